// The game's front to the ad service: one component on the root object. It starts the service with one interstitial
// and one rewarded unit, finishes its own start once the service has started, the launch has passed its
// transparency step and the terms are accepted, hands the player's consent choices to the service, keeps one ad of
// each kind loaded (a failed load is tried again after 2, 4, 8 ... s), shows ads for named placements and turns the
// service's reports into the game's ad events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

namespace sdk {
class Ads;
struct AdsConfiguration;
struct AdInfo;
struct AdError;
}  // namespace sdk

namespace core {

class AdsManager : public engine::Component {
public:
    // The ad kinds and view outcomes as analytics names them.
    enum class Ad_Type { INTERSTITIAL = 0, REWARDED = 1 };
    enum class Ad_State { USER_INTERRUPTED = -1, SERVER_FAIL = 0, VIEW_SUCCESS = 1 };

    static constexpr std::string_view MEDIATION_NETWORK = "applovin";
    static constexpr std::string_view ADS_REVENUE_CURRENCY = "USD";
    // The ad platform as impressions name it.
    static constexpr std::string_view IMPRESSION_PLATFORM = "AppLovin";
    // The deployment variables that name the service key and the two units.
    static constexpr std::string_view VARIABLE_SERVICE_KEY = "appLovin/SDKKey";
    static constexpr std::string_view VARIABLE_INTERSTITIAL_UNIT = "appLovin/adUnitInterstitial";
    static constexpr std::string_view VARIABLE_REWARDED_UNIT = "appLovin/adUnitRewarded";

    // The manager on the root object, or null.
    static AdsManager* Instance();

    void Initialize();
    void Init() { Initialize(); }

    bool IsInterstitialReady() const;
    bool IsRewardedReady() const;
    void ShowInterstitial(std::string_view placement);
    void ShowRewarded(std::string_view placement);
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowMediationDebugger();

    bool Initialized() const { return initialized; }
    const std::string& Placement() const { return placement; }
    int RetryAttemptInterstitial() const { return retryAttemptInterstitial; }
    int RetryAttemptRewarded() const { return retryAttemptRewarded; }

    engine::Event<> OnRewardedLoaded;
    engine::Event<> OnRewardedFailToDisplay;
    engine::Event<> OnRewardedDismiss;
    engine::Event<> OnRewardedViewed;
    // True when the interstitial was shown and closed; false when it failed to show or was skipped offline.
    engine::Event<bool> OnInterstitialDismiss;
    // Network name, mediation name, revenue, currency, placement; raised when an interstitial closes.
    using RevenueEvent =
        engine::Event<const std::string&, const std::string&, double, const std::string&, const std::string&>;
    static RevenueEvent& OnInterstitialAdRevenuePaid();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static sdk::Ads* Service();
    void OnSdkInitialized(const sdk::AdsConfiguration& configuration);
    void OnTransparencyChecked();
    void OnTermsAccepted();
    void SubscribeInterstitial(sdk::Ads& ads);
    void SubscribeRewarded(sdk::Ads& ads);
    void Remember(std::string_view placement);
    void LoadFailed(bool interstitial, const sdk::AdError& error);
    engine::Routine CR_LoadAgain(bool interstitial, double seconds);
    void OnRevenuePaid(bool interstitial, const sdk::AdInfo& info);
    // The view and impression reports, named by the placement and the last revenue report of the kind.
    void ReportView(Ad_Type type, Ad_State state) const;
    void ReportImpression(Ad_Type type) const;
    void OnInterstitialFailedToDisplay(const std::string& adUnit, const sdk::AdError& error);
    void OnInterstitialHidden(const std::string& adUnit);
    void OnRewardReceived();
    void OnRewardedHidden();
    void OnRewardedFailedToDisplay();

    std::string adUnitInterstitial;
    std::string adUnitRewarded;
    std::string countryCode;
    bool initialized = false;
    bool playingRewarded = false;
    std::string placement;
    double revenueInterstitial = 0;
    double revenueRewarded = 0;
    // The network of the last revenue report of each kind; nothing before the first one.
    std::optional<std::string> networkNameInterstitial;
    std::optional<std::string> networkNameRewarded;
    std::int32_t retryAttemptInterstitial = 0;
    std::int32_t retryAttemptRewarded = 0;
    engine::Subscription startReport;
    engine::Subscription transparency;
};

}  // namespace core
