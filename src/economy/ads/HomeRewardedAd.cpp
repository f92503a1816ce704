#include "economy/ads/HomeRewardedAd.h"

#include "base/JsonFields.h"

namespace core {

void HomeRewardedAd::HomeRewardedAdProfile::Map(base::JsonFields& fields) {
    fields("id", id)("condition", condition)("cooldown", cooldown)("gems", gems)("maxPerDay", maxPerDay);
}

void HomeRewardedAd::LoadRemote(std::string_view /*json*/) {}
bool HomeRewardedAd::AdEnabled() {
    return false;
}
bool HomeRewardedAd::ItemInShop() {
    return false;
}
int HomeRewardedAd::AdsInTheRow() {
    return 0;
}
std::int64_t HomeRewardedAd::GetCooldown() {
    return DEFAULT_COOLDOWN;
}
bool HomeRewardedAd::MoreAds(int /*adNumber*/) {
    return false;
}
int HomeRewardedAd::GetGems(int /*adNumber*/) {
    return 1;
}
int HomeRewardedAd::AdsCounter() {
    return 0;
}
void HomeRewardedAd::SetAdsCounter(int /*value*/) {}
void HomeRewardedAd::ClaimReward(int /*adNumber*/, std::function<void()> /*onClose*/) {}
void HomeRewardedAd::CleanInstance() {}

}  // namespace core
