// The remote configuration's fetch cycle: fetched at start and again on resume, activated, then handed value by
// value, in a fixed order, to the owners that take them. A run whose fetches all fail hands out the values last
// activated on this device instead, so an offline launch still opens the profile's save gate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/Task.h"

namespace core {

class FirebaseManager;

class RemoteConfig {
public:
    // Who takes each value. The game configuration, the initial values, the wardrobe prices, the store catalogue,
    // the special offers, the home rewarded ad, the scene-change and end-of-episode ads, the banners and the A/B
    // tests are taken here; the other owners set theirs when they come up. A value without a receiver is not
    // handed out.
    struct Receivers {
        Receivers();
        using Receiver = std::function<void(std::string_view json)>;
        Receiver config;
        Receiver shop;
        Receiver specialOffer;
        Receiver seasonalGift;
        Receiver initialValues;
        Receiver closet;
        Receiver dailyPrizes;
        Receiver homeRewardedAd;
        Receiver sceneChangeAd;
        Receiver banners;
        Receiver abS5UnlockAllCloset;
        Receiver abNarrative;
        Receiver endEpisodeAd;
    };

    static constexpr std::int64_t CACHE_EXPIRY_SECONDS = 3 * 60 * 60;
    // A resume fetches again only when the last fetch is older than this.
    static constexpr std::int64_t REFETCH_AFTER_SECONDS = 9;

    explicit RemoteConfig(FirebaseManager& owner) : owner(owner) {}

    static Receivers& GetReceivers();
    // The active value of the parameter of that name; empty without a name or a service.
    static std::string Value(const std::optional<std::string>& name);
    // Whether this process has handed out any values yet.
    static bool Distributed();

    void SetDefaultValues();
    void FetchDataAsync();
    void OnResume();
    void Distribute();

    bool isRemoteConfigInitialized = false;
    std::int64_t lastFetch = 0;

private:
    void OnFetched(const sdk::TaskResult& result);
    void DistributeLastActivated();

    FirebaseManager& owner;
};

}  // namespace core
