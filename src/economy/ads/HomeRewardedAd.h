// The rules of the home rewarded ad: a remote profile sets how many ads may be watched in a row and the gems each
// pays, the cooldown before the next chain and a cap of ads a local day.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class JsonFields;
}

namespace core {

class HomeRewardedAd {
public:
    struct HomeRewardedAdProfile {
        std::string id;
        std::string condition;
        std::int64_t cooldown = 0;
        std::vector<std::int32_t> gems;
        std::int32_t maxPerDay = 0;
        void Map(base::JsonFields& fields);
    };

    static constexpr std::int64_t DEFAULT_COOLDOWN = 1800;

    // Chooses the first profile whose condition holds and whose chain pays something; a document that chooses
    // none leaves an earlier choice in place.
    static void LoadRemote(std::string_view json);
    // A rewarded ad is ready, a profile is chosen, the device clock is trusted and the day's cap leaves an ad.
    static bool AdEnabled();
    // The day's cap leaves another ad (always without a cap); the count starts again on a new local day.
    static bool UnderDailyCap();
    static bool ItemInShop();
    static int AdsInTheRow();
    static std::int64_t GetCooldown();
    static bool MoreAds(int adNumber);
    // The gems the ad of that number (from 1) pays; 1 without a profile or outside the chain.
    static int GetGems(int adNumber);
    static int AdsCounter();
    static void SetAdsCounter(int value);
    // Shows the ad's gems in the reward overlay and grants them when it closes; onClose hears the overlay close.
    static void ClaimReward(int adNumber, std::function<void()> onClose);
    static void CleanInstance();
};

}  // namespace core
