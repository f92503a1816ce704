// The ad-mediation service: started with a key, one interstitial and one rewarded unit, each loaded, tested and shown,
// with callbacks in the order the ad is displayed, pays, rewards and hides.
//
// Every report is an event of the service, raised on the main thread on a later frame, never inside the call that
// caused it. The reports of one unit come on that unit's events (Interstitial() or Rewarded()).
#pragma once

#include <string>

#include "engine/scene/Event.h"

namespace sdk {

// What the service tells at its start.
struct AdsConfiguration {
    bool success = false;
    // The player's country as the service sees it ("US"); empty when unknown.
    std::string countryCode;
};

// What the service knows of an ad it loaded or showed.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    // In US dollars; 0 until the ad has paid.
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The reports of one ad unit, each with the unit's id.
struct AdUnitEvents {
    engine::Event<const std::string&, const AdInfo&> Loaded;
    engine::Event<const std::string&, const AdError&> LoadFailed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> DisplayFailed;
    engine::Event<const std::string&, const AdInfo&> Displayed;
    engine::Event<const std::string&, const AdInfo&> Clicked;
    engine::Event<const std::string&, const AdInfo&> RevenuePaid;
    // Rewarded units only.
    engine::Event<const std::string&, const AdReward&, const AdInfo&> RewardReceived;
    engine::Event<const std::string&, const AdInfo&> Hidden;
};

class Ads {
public:
    virtual ~Ads() = default;

    virtual void SetServiceKey(std::string key) = 0;
    // Starts the service with its two units; `Started` reports the outcome. A failed start may be tried again.
    virtual void Start(std::string interstitialUnit, std::string rewardedUnit) = 0;
    engine::Event<const AdsConfiguration&> Started;

    // The player's consent to personalised ads, and the do-not-sell choice.
    virtual void SetUserConsent(bool consents) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement) = 0;
    virtual void LoadRewarded(const std::string& adUnit) = 0;
    virtual bool IsRewardedReady(const std::string& adUnit) const = 0;
    virtual void ShowRewarded(const std::string& adUnit, const std::string& placement) = 0;

    // The service's own screen of networks and units, for developers.
    virtual void ShowMediationDebugger() = 0;

    AdUnitEvents& Interstitial() { return interstitial; }
    AdUnitEvents& Rewarded() { return rewarded; }

private:
    AdUnitEvents interstitial;
    AdUnitEvents rewarded;
};

}  // namespace sdk
