/*
 * Brings the attribution service up in stages and then passes events and ad revenue to it. Wake
 * subscribes to the transparency check, that check leads to a subscription for the analytics
 * instance id, and the first id starts the service and opens the revenue subscription. Each stage
 * drops the subscription that led to it, and the flags idle and started keep a stage from running
 * without a service or a second time. The event operations are static and depend on none of these
 * stages: they go straight to the service.
 */
#include "services/attribution/AppsFlyerWrapper.h"

#include <map>

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/launch/RunnerLaunch.h"
#include "core/util/StoredPrefsEx.h"
#include "economy/ads/AdsManager.h"
#include "engine/host/Host.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Attribution.h"
#include "sdk/Services.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

// Runs during static initialisation and makes the component known under this name; the constant
// itself is not read here.
const bool registered = engine::RegisterComponent<AppsFlyerWrapper>("AppsFlyerWrapper");

// Looked up on each use and possibly null, so callers test the pointer before they use it.
sdk::Attribution* Service() {
    return sdk::GetServices().attribution.get();
}

bool DevelopmentBuild() {
    return Device::Host().IsDevelopmentBuild();
}

// Every event: nothing in a development build, and nothing the service throws reaches the caller.
void Send(std::string name, std::map<std::string, std::string> values = {}) {
    if (DevelopmentBuild()) {
        return;
    }
    try {
        // Without a service the event is dropped silently; only Wake logs that it is missing.
        if (sdk::Attribution* service = Service()) {
            service->SendEvent(std::move(name), std::move(values));
        }
    } catch (const std::exception&) {
        // Attribution is best effort.
    }
}

}  // namespace

// Subscribes as soon as the front exists: the ad service's start report, which raises the launch's transparency
// check, comes on the frame after the start-up, before the components made in it have run their Start.
void AppsFlyerWrapper::Wake() {
    // Returning here leaves idle at true, and that turns OnTransparencyChecked and Initialize into
    // no-ops for the life of the component.
    if (Service() == nullptr) {
        // A service that is missing is one that never answers, as in a test or a tool.
        base::Log::Error("AppsFlyerWrapper: the attribution service is missing; attribution stays idle");
        return;
    }
    idle = false;
    // Climbs to the topmost object, since it is the root that is kept across scenes; everything
    // else under that root stays alive with it.
    engine::Object* root = &GetObject();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    GetWorld().KeepAcrossScenes(*root);
    transparencySubscription =
        RunnerLaunch::OnTransparencyChecked().Subscribe(*this, [this] { OnTransparencyChecked(); });
}

void AppsFlyerWrapper::OnTransparencyChecked() {
    if (idle) {
        return;
    }
    base::Log::Info("--- AppsFlyerWrapper OnTransparencyChecked");
    // One check is enough. The handle is cleared too, so that OnDestroy does not work with a spent
    // one.
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparencySubscription);
    transparencySubscription = {};
    // A repeated call must neither subscribe twice nor wait for an id once the service has
    // started.
    if (!instanceIdSubscription && !started) {
        instanceIdSubscription = FirebaseManager::OnInstanceId().Subscribe(
            *this, [this](std::optional<std::string> id) { Initialize(std::move(id)); });
    }
}

void AppsFlyerWrapper::Initialize(std::optional<std::string> googleInstanceId) {
    // Given up before any test, so only the first id counts, whether or not it leads to a start.
    FirebaseManager::OnInstanceId().Unsubscribe(instanceIdSubscription);
    instanceIdSubscription = {};
    sdk::Attribution* service = Service();
    if (idle || started || service == nullptr) {
        return;
    }
    // Set before the call, so a start that throws is logged and not tried again.
    started = true;
    try {
        // Both data choices are read at this moment; a choice the player changes later is not
        // passed on from here.
        service->Start({StoredPrefsEx::Get(Constants::PREFS_TC_OPT_OUT_DATA),
                        StoredPrefsEx::Get(Constants::PREFS_TC_OPT_OUT_DATA_POPUP), std::move(googleInstanceId)});
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("AppsFlyerWrapper: ") + exception.what());
    }
    // Reached even when the start above threw, so revenue reporting is set up in either case.
    service->StartAdRevenue(DevelopmentBuild());
    revenueSubscription = AdsManager::OnInterstitialAdRevenuePaid().Subscribe(
        *this,
        [this](const std::string& network, const std::string& mediation, double revenue, const std::string& currency,
               const std::string& unit) { OnInterstitialAdRevenuePaid(network, mediation, revenue, currency, unit); });
}

void AppsFlyerWrapper::OnDestroy() {
    // How many of these handles are in use depends on how far the start got, so all three are
    // given back.
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparencySubscription);
    FirebaseManager::OnInstanceId().Unsubscribe(instanceIdSubscription);
    AdsManager::OnInterstitialAdRevenuePaid().Unsubscribe(revenueSubscription);
}

void AppsFlyerWrapper::OnInterstitialAdRevenuePaid(std::string_view monetizationNetwork,
                                                   std::string_view mediationNetwork, double eventRevenue,
                                                   std::string_view revenueCurrency, std::string_view adUnit) {
    if (Constants::VERBOSE()) {
        base::Log::Info("--- OnInterstitialAdRevenuePaid {0} {1} {2} {3} {4} ---", monetizationNetwork,
                        mediationNetwork, eventRevenue, revenueCurrency, adUnit);
    }
    sdk::Attribution* service = Service();
    if (DevelopmentBuild() || service == nullptr) {
        return;
    }
    try {
        // The mediation id comes from the service; the mediationNetwork argument is used only in
        // the verbose log line.
        service->LogAdRevenue({std::string(monetizationNetwork),
                               service->MediationNetworkId(),
                               eventRevenue,
                               std::string(revenueCurrency),
                               {{"ad_unit", std::string(adUnit)}}});
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("AppsFlyerWrapper: ") + exception.what());
    }
}

// The values of an event are all text, so prices and numeric ids are converted: a price of 25 is
// sent as "25".
void AppsFlyerWrapper::Send_CharacterCustomizationGemsSpent(std::string_view type, std::string_view id, int price) {
    Send("spend_gems_closet", {{"af_content_type", std::string(type)},
                               {"af_content_id", std::string(id)},
                               {"af_price", std::to_string(price)}});
}

void AppsFlyerWrapper::Send_ChoiceGemsSpent(std::string_view id, int price) {
    Send("spend_gems_choice",
         {{"af_content_type", "choice"}, {"af_content_id", std::string(id)}, {"af_price", std::to_string(price)}});
}

// The caller's content text goes out as the content type, which is how uses of tickets are told
// apart under one event name.
void AppsFlyerWrapper::Send_TicketSpent(std::string_view content, int id, int price) {
    Send("spend_tickets", {{"af_content_type", std::string(content)},
                           {"af_content_id", std::to_string(id)},
                           {"af_price", std::to_string(price)}});
}

void AppsFlyerWrapper::Send_ChoiceSelected(std::string_view id) {
    Send("choice_selected", {{"af_content_id", std::string(id)}});
}

void AppsFlyerWrapper::Send_QuestCompleted(std::string_view id) {
    Send("quest_completed", {{"af_content_id", std::string(id)}});
}

void AppsFlyerWrapper::Send_AppOpened() {
    Send("app_opened");
}

}  // namespace core
