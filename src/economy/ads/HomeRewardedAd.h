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

    static void LoadRemote(std::string_view json);
    static bool AdEnabled();
    static bool ItemInShop();
    static int AdsInTheRow();
    static std::int64_t GetCooldown();
    static bool MoreAds(int adNumber);
    static int GetGems(int adNumber);
    static int AdsCounter();
    static void SetAdsCounter(int value);
    // Shows the ad's gems in the reward overlay and grants them when it closes; onClose hears the overlay close.
    static void ClaimReward(int adNumber, std::function<void()> onClose);
    static void CleanInstance();
};

}  // namespace core
