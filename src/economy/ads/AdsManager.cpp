/*
 * Runs the ads from service start to analytics: Initialize starts the service, its Started report
 * leads through the transparency event to the wait for accepted terms, and OnTermsAccepted
 * subscribes to both units and asks for the first loads. From then on a unit feeds itself: a
 * closed ad or one that failed to display asks for the next, and a failed load asks again after a
 * growing delay. The placement and the latest revenue figures are kept as members, because the
 * view and impression reports are put together later, when an ad ends. Service is looked up at
 * each use and may be null.
 */
#include "economy/ads/AdsManager.h"

#include <cmath>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/RunnerLaunch.h"
#include "core/popups/PopupInfo.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FTUE_Steps.h"
#include "services/consent/UserConsent.h"

namespace core {

namespace {

// Never read: the initializer is there for its effect, which is to register the class under this
// name.
const bool registered = engine::RegisterComponent<AdsManager>("AdsManager");

constexpr std::string_view OPTION_ADS = "TC_OPTION_ADS";
constexpr std::string_view OPTION_SELL_INFO = "TC_OPTION_SELLINFO";
constexpr std::string_view OFFLINE_TITLE = "networkError";
constexpr std::string_view OFFLINE_BODY = "unableToConnect";

// Makes the revenue event state of the world and not of one manager, so listeners can subscribe
// whether or not a manager exists yet.
struct RevenueHolder {
    AdsManager::RevenueEvent event;
};

// An undefined variable gives an empty string, so Initialize still starts the service when a key
// or unit is not configured.
std::string Variable(std::string_view name) {
    return DeploymentAccessor::Current().Variable(name).value_or("");
}

}  // namespace

// Null until some manager has been enabled, since the claim is made in OnEnable.
AdsManager* AdsManager::Instance() {
    return engine::SoleInstance<AdsManager>::Get();
}

AdsManager::RevenueEvent& AdsManager::OnInterstitialAdRevenuePaid() {
    return engine::World::Current().State<RevenueHolder>().event;
}

// Read without making the services: the manager also ends while the world itself is being taken down.
sdk::Ads* AdsManager::Service() {
    const engine::World* world = engine::World::CurrentOrNull();
    const sdk::Services* services = world != nullptr ? world->FindState<sdk::Services>() : nullptr;
    return services != nullptr ? services->ads.get() : nullptr;
}

// The subscription must exist before Initialize is called, as the outcome of the start comes back
// only through Started. The test of startReport keeps a repeated enable from subscribing twice.
void AdsManager::OnEnable() {
    engine::SoleInstance<AdsManager>::ClaimIfNone(*this);
    if (sdk::Ads* ads = Service(); ads != nullptr && !startReport) {
        startReport = ads->Started.Subscribe(
            *this, [this](const sdk::AdsConfiguration& configuration) { OnSdkInitialized(configuration); });
    }
}

void AdsManager::OnDisable() {
    if (sdk::Ads* ads = Service(); ads != nullptr && startReport) {
        ads->Started.Unsubscribe(startReport);
    }
    // Emptied even when the service is already gone; a token left here would make the next
    // OnEnable skip its subscription.
    startReport = {};
}

// Can run more than once: a failed start comes back here from OnSdkInitialized, and the units and
// key are then read afresh. The key is set before Start is called.
void AdsManager::Initialize() {
    base::Log::Info("--- AdsManager Initialize");
    sdk::Ads* ads = Service();
    if (ads == nullptr) {
        base::Log::Warning("--- AdsManager: no ad service is installed");
        return;
    }
    adUnitInterstitial = Variable(VARIABLE_INTERSTITIAL_UNIT);
    adUnitRewarded = Variable(VARIABLE_REWARDED_UNIT);
    ads->SetServiceKey(Variable(VARIABLE_SERVICE_KEY));
    ads->Start(adUnitInterstitial, adUnitRewarded);
}

void AdsManager::OnSdkInitialized(const sdk::AdsConfiguration& configuration) {
    if (!configuration.success) {
        base::Log::Error("--- AdsManager: the ad service failed to start; starting it again");
        Initialize();
        return;
    }
    // Kept for the revenue log lines in OnRevenuePaid.
    countryCode = configuration.countryCode;
    // Dropping the earlier token first leaves one subscription however often the service reports a
    // start. It is made before the launch is told below, so an event raised during that call is
    // heard.
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparency);
    transparency = RunnerLaunch::OnTransparencyChecked().Subscribe(*this, [this] { OnTransparencyChecked(); });
    // The first-time-user step is sent only when this call answers true.
    if (UserConsent::TryAcceptLegalTerms()) {
        Analytics::Send_FTUE(FTUE_Steps::STEP_004_TERMS_ACCEPTED);
    }
    if (auto* launch = App::Runner<RunnerLaunch>()) {
        launch->TransparencyChecked(configuration);
    }
}

// Answers once: the subscription is dropped before the wait for the terms begins, so a later
// transparency event does not start a second wait.
void AdsManager::OnTransparencyChecked() {
    base::Log::Info("--- AdsManager OnTransparencyChecked ");
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparency);
    transparency = {};
    UserConsent::WhenTermsAccepted(*this, [this] { OnTermsAccepted(); });
}

void AdsManager::OnTermsAccepted() {
    // Set before the two early returns, so Initialized() can be true with no service or with ads
    // switched off. The readiness tests therefore check those conditions themselves.
    initialized = true;
    sdk::Ads* ads = Service();
    if (ads == nullptr) {
        return;
    }
    // Said both ways, so that a choice changed since an earlier start is never left standing.
    ads->SetUserConsent(StoredPrefsEx::Not(OPTION_ADS));
    ads->SetDoNotSell(StoredPrefsEx::Get(OPTION_SELL_INFO));
    // The consent choices above are handed over even when ads are off; only the subscriptions and
    // loads are skipped.
    if (!Config::AdsEnabled()) {
        return;
    }
    ads->Interstitial().RevenuePaid.Subscribe(
        *this, [this](const std::string&, const sdk::AdInfo& info) { OnRevenuePaid(true, info); });
    ads->Rewarded().RevenuePaid.Subscribe(
        *this, [this](const std::string&, const sdk::AdInfo& info) { OnRevenuePaid(false, info); });
    // Each unit's handlers are in place before its first load is asked for, so a quick answer is
    // not missed.
    SubscribeInterstitial(*ads);
    LoadInterstitial();
    SubscribeRewarded(*ads);
    LoadRewardedAd();
}

// A successful load sets the retry count back to 0, so the next failure waits 2 s again and not
// the longer delay reached before.
void AdsManager::SubscribeInterstitial(sdk::Ads& ads) {
    sdk::AdUnitEvents& unit = ads.Interstitial();
    unit.Loaded.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) { retryAttemptInterstitial = 0; });
    unit.LoadFailed.Subscribe(*this,
                              [this](const std::string&, const sdk::AdError& error) { LoadFailed(true, error); });
    unit.DisplayFailed.Subscribe(*this, [this](const std::string& adUnit, const sdk::AdError& error,
                                               const sdk::AdInfo&) { OnInterstitialFailedToDisplay(adUnit, error); });
    unit.Hidden.Subscribe(*this,
                          [this](const std::string& adUnit, const sdk::AdInfo&) { OnInterstitialHidden(adUnit); });
}

void AdsManager::SubscribeRewarded(sdk::Ads& ads) {
    sdk::AdUnitEvents& unit = ads.Rewarded();
    unit.Loaded.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) {
        // The count is reset before listeners hear of the loaded ad, so one that reads
        // RetryAttemptRewarded sees 0.
        retryAttemptRewarded = 0;
        OnRewardedLoaded.Raise();
    });
    unit.LoadFailed.Subscribe(*this,
                              [this](const std::string&, const sdk::AdError& error) { LoadFailed(false, error); });
    unit.DisplayFailed.Subscribe(
        *this, [this](const std::string&, const sdk::AdError&, const sdk::AdInfo&) { OnRewardedFailedToDisplay(); });
    // Set when the ad is on screen, not when it is asked for. OnRewardReceived and
    // OnRewardedHidden use the flag to settle each view once.
    unit.Displayed.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) { playingRewarded = true; });
    unit.Clicked.Subscribe(*this, [](const std::string&, const sdk::AdInfo&) {});
    unit.Hidden.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) { OnRewardedHidden(); });
    unit.RewardReceived.Subscribe(
        *this, [this](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { OnRewardReceived(); });
}

// Stays false until the terms are accepted, whatever the service has loaded. The null test stands
// before the call on ads, and a true answer therefore also proves that Service() is not null.
bool AdsManager::IsInterstitialReady() const {
    const sdk::Ads* ads = Service();
    return initialized && Config::AdsEnabled() && App::Internet() && ads != nullptr &&
           ads->IsInterstitialReady(adUnitInterstitial);
}

bool AdsManager::IsRewardedReady() const {
    const sdk::Ads* ads = Service();
    return initialized && Config::AdsEnabled() && App::Internet() && ads != nullptr &&
           ads->IsRewardedReady(adUnitRewarded);
}

// An empty name keeps the previous placement: after "shop", a call with "" is shown and reported
// as "shop" again.
void AdsManager::Remember(std::string_view asked) {
    if (!asked.empty()) {
        placement = std::string(asked);
    }
}

void AdsManager::ShowInterstitial(std::string_view asked) {
    if (!App::Internet()) {
        // The popup's callback may run after this manager is gone, so it holds a Ref and tests it
        // instead of capturing this.
        engine::Ref<AdsManager> self(*this);
        PopupInfo::Show(OFFLINE_TITLE, OFFLINE_BODY, [self] {
            if (self) {
                self->OnInterstitialDismiss.Raise(false);
            }
        });
        return;
    }
    // When online with no ad ready the call does nothing, and OnInterstitialDismiss is not raised.
    if (IsInterstitialReady()) {
        Remember(asked);
        // Service() is used without a test because IsInterstitialReady has just found it present.
        Service()->ShowInterstitial(adUnitInterstitial, placement);
    }
}

void AdsManager::ShowRewarded(std::string_view asked) {
    if (!App::Internet()) {
        PopupInfo::Show(OFFLINE_TITLE, OFFLINE_BODY);
        // Raised at once, without waiting for the popup to close as ShowInterstitial does. A
        // refused call always ends in this event, so a caller waiting for an outcome is not left
        // hanging.
        OnRewardedDismiss.Raise();
        return;
    }
    if (!IsRewardedReady()) {
        OnRewardedDismiss.Raise();
        return;
    }
    Remember(asked);
    Service()->ShowRewarded(adUnitRewarded, placement);
}

void AdsManager::LoadInterstitial() {
    if (sdk::Ads* ads = Service()) {
        ads->LoadInterstitial(adUnitInterstitial);
    }
}

void AdsManager::LoadRewardedAd() {
    if (sdk::Ads* ads = Service()) {
        ads->LoadRewarded(adUnitRewarded);
    }
}

void AdsManager::ShowMediationDebugger() {
    base::Log::Info("--- AdsManager ShowMediationDebugger, initialized: " +
                    std::string(initialized ? "True" : "False"));
    // Needs the finished start as well as the service, so it does nothing before the terms are
    // accepted.
    if (sdk::Ads* ads = Service(); ads != nullptr && initialized) {
        ads->ShowMediationDebugger();
    }
}

// The attempt is counted before the delay is worked out: the first failure gives 2^1 = 2 s, the
// third 2^3 = 8 s. The exponent stops at 30, about 1.07 billion seconds, while the count itself
// goes on rising. Each kind has its own count, so failing rewarded loads do not slow the
// interstitials.
void AdsManager::LoadFailed(bool interstitial, const sdk::AdError& error) {
    std::int32_t& attempts = interstitial ? retryAttemptInterstitial : retryAttemptRewarded;
    ++attempts;
    const double delay = std::pow(2.0, std::min(attempts, 30));
    base::Log::Info("--- AdsManager {0} failed to load ({1}: {2}); trying again in {3} s",
                    interstitial ? "interstitial" : "rewarded", error.code, error.message, delay);
    StartRoutine(CR_LoadAgain(interstitial, delay));
}

// Both parameters are taken by value, so they outlive the wait. The service is looked up again
// afterwards by the load method, in case it has gone in the meantime.
engine::Routine AdsManager::CR_LoadAgain(bool interstitial, double seconds) {
    co_await engine::Seconds(seconds);
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardedAd();
    }
}

// The figures are stored before anything is logged, because ReportView, ReportImpression and the
// interstitial revenue event read them when the ad ends. They stay until the next revenue report
// of the same kind replaces them.
void AdsManager::OnRevenuePaid(bool interstitial, const sdk::AdInfo& info) {
    (interstitial ? revenueInterstitial : revenueRewarded) = info.revenue;
    (interstitial ? networkNameInterstitial : networkNameRewarded) = info.networkName;
    struct RevenueLines {
        std::string_view revenue;
        std::string_view prefix;
    };
    static constexpr RevenueLines INTERSTITIAL{"-- AD interstitial revenue: {0}", "-- AD interstitial "};
    static constexpr RevenueLines REWARDED{"-- AD rewarded revenue: {0}", "-- AD rewarded "};
    const RevenueLines& lines = interstitial ? INTERSTITIAL : REWARDED;
    // An exception while formatting or writing the log stops here and does not travel back into
    // the service that raised the event.
    try {
        base::Log::Info(lines.revenue, info.revenue);
        const std::string prefix(lines.prefix);
        base::Log::Info(prefix + "countryCode: " + countryCode);
        base::Log::Info(prefix + "networkName: " + info.networkName);
        base::Log::Info(prefix + "adUnitIdentifier: " + info.adUnitId);
        base::Log::Info(prefix + "placement: " + info.placement);
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("-- AD revenue could not be logged: ") + exception.what());
    }
}

// The state goes out as its number in text: "-1" interrupted, "0" failed, "1" viewed. The network
// is passed as an optional, so a view before the first revenue report carries none, where
// ReportImpression sends an empty string.
void AdsManager::ReportView(Ad_Type type, Ad_State state) const {
    const bool interstitial = type == Ad_Type::INTERSTITIAL;
    Analytics::Send_AdView(interstitial ? "INTERSTITIAL" : "REWARDED", placement,
                           std::to_string(static_cast<int>(state)),
                           interstitial ? revenueInterstitial : revenueRewarded,
                           interstitial ? networkNameInterstitial : networkNameRewarded);
}

void AdsManager::ReportImpression(Ad_Type type) const {
    const bool interstitial = type == Ad_Type::INTERSTITIAL;
    Analytics::Send_AdImpression(IMPRESSION_PLATFORM, interstitial ? "Interstitial" : "Rewarded",
                                 (interstitial ? networkNameInterstitial : networkNameRewarded).value_or(""), placement,
                                 ADS_REVENUE_CURRENCY, interstitial ? revenueInterstitial : revenueRewarded);
}

void AdsManager::OnInterstitialFailedToDisplay(const std::string& adUnit, const sdk::AdError& error) {
    if (Constants::VERBOSE()) {
        base::Log::Info("--- AdsManager InterstitialFailedToDisplayEvent, adUnitId: {0}, errorCode: {1}", adUnit,
                        error.code);
    }
    // Listeners get false, the same answer as after the offline popup, so they can carry on in
    // both cases.
    OnInterstitialDismiss.Raise(false);
    ReportView(Ad_Type::INTERSTITIAL, Ad_State::SERVER_FAIL);
    LoadInterstitial();
}

// Beyond the view and the impression, a closed interstitial raises the world's revenue event from
// the stored figures. The next load comes last, after the reports have used them.
void AdsManager::OnInterstitialHidden(const std::string& adUnit) {
    Constants::LogVerbose("--- AdsManager OnInterstitialDismissedEvent, adUnitId: " + adUnit);
    OnInterstitialDismiss.Raise(true);
    ReportView(Ad_Type::INTERSTITIAL, Ad_State::VIEW_SUCCESS);
    ReportImpression(Ad_Type::INTERSTITIAL);
    OnInterstitialAdRevenuePaid().Raise(networkNameInterstitial.value_or(""), std::string(MEDIATION_NETWORK),
                                        revenueInterstitial, std::string(ADS_REVENUE_CURRENCY), placement);
    LoadInterstitial();
}

// Clearing the flag marks the view as paid, so the Hidden that follows reports no interruption. A
// second reward report for the same view is ignored.
void AdsManager::OnRewardReceived() {
    if (playingRewarded) {
        OnRewardedViewed.Raise();
        ReportView(Ad_Type::REWARDED, Ad_State::VIEW_SUCCESS);
        ReportImpression(Ad_Type::REWARDED);
    }
    playingRewarded = false;
}

// A flag still set means the ad closed before any reward came, which counts as interrupted. The
// next ad is loaded in either case.
void AdsManager::OnRewardedHidden() {
    if (playingRewarded) {
        OnRewardedDismiss.Raise();
        ReportView(Ad_Type::REWARDED, Ad_State::USER_INTERRUPTED);
    }
    playingRewarded = false;
    LoadRewardedAd();
}

// Raises its own event and not OnRewardedDismiss, so callers must listen to both to hear of every
// unpaid outcome.
void AdsManager::OnRewardedFailedToDisplay() {
    ReportView(Ad_Type::REWARDED, Ad_State::SERVER_FAIL);
    OnRewardedFailToDisplay.Raise();
    LoadRewardedAd();
}

void AdsManager::OnDestroy() {
    OnRewardedLoaded.Clear();
    OnRewardedFailToDisplay.Clear();
    OnRewardedDismiss.Clear();
    OnRewardedViewed.Clear();
    OnInterstitialDismiss.Clear();
    // The revenue event belongs to the world and would outlive the manager, so it is cleared here.
    // FindState only looks up what exists and creates nothing during teardown.
    if (engine::World* world = engine::World::CurrentOrNull()) {
        if (auto* holder = world->FindState<RevenueHolder>()) {
            holder->event.Clear();
        }
        if (auto* launch = world->FindState<RunnerLaunch::Events>()) {
            launch->transparencyChecked.Unsubscribe(transparency);
        }
    }
    // Gives up the claim made in OnEnable, so a later manager can take the place.
    engine::SoleInstance<AdsManager>::Release(*this);
}

}  // namespace core
