/*
 * Fetches the remote parameters, hands each one's text to the part of the game that owns it, and
 * answers the front's getters with a remote value or a bundled document. The cycle runs
 * SetDefaultValues, FetchDataAsync, OnFetched and Distribute, each started from the one before or
 * from its completion. When a fetch is throttled or fails, values stored on the device can stand
 * in for fresh ones. The receivers and the distributed flag live in the current World's state,
 * while the initialised flag and the time of the last fetch belong to the RemoteConfig object.
 */
#include "services/cloud/RemoteConfig.h"

#include <array>

#include "avatars/closet/ClosetConfig.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/ABTests.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/EndEpisodeAd.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/SceneChangeAd.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/seasonal/SeasonalGift.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Host.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "home/banners/Banners.h"
#include "sdk/RemoteValues.h"
#include "sdk/Services.h"
#include "services/cloud/CloudReconciliation.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

// Compared as exact text: "{}" counts as the empty object, "{ }" with a space does not.
constexpr std::string_view EMPTY_OBJECT = "{}";

// Which values count as present: any non-empty text, or one that is also not the empty object.
enum class Presence { NotEmpty, NotEmptyObject };

// One row of the hand-out. The name is a function, so the deployment variable is read at each
// delivery and not when the table is built. The receiver is a member pointer, so it picks whatever
// the current state holds in that slot. An empty missing text means an absent value is passed over
// without a log line.
struct Delivery {
    std::optional<std::string> (*name)();
    Presence presence;
    RemoteConfig::Receivers::Receiver RemoteConfig::Receivers::*receiver;
    std::string_view missing;
};

// Kept out of the table because Distribute has to run Game::OnLoaded between this delivery and the
// others.
constexpr Delivery CONFIG_DELIVERY{
    &FirebaseManager::KEY_CONFIG, Presence::NotEmpty, &RemoteConfig::Receivers::config, {}};

// The order in which the owners receive their values, after the game configuration and the A/B group.
constexpr std::array DELIVERIES{
    Delivery{&FirebaseManager::KEY_SHOP, Presence::NotEmpty, &RemoteConfig::Receivers::shop, {}},
    Delivery{&FirebaseManager::KEY_SPECIALOFFER, Presence::NotEmpty, &RemoteConfig::Receivers::specialOffer, {}},
    Delivery{&FirebaseManager::KEY_SEASONALGIFT, Presence::NotEmptyObject, &RemoteConfig::Receivers::seasonalGift, {}},
    Delivery{&FirebaseManager::KEY_INITIAL_VALUES, Presence::NotEmpty, &RemoteConfig::Receivers::initialValues, {}},
    Delivery{&FirebaseManager::KEY_CLOSET, Presence::NotEmpty, &RemoteConfig::Receivers::closet, {}},
    Delivery{&FirebaseManager::KEY_DAILY_PRIZES, Presence::NotEmptyObject, &RemoteConfig::Receivers::dailyPrizes, {}},
    Delivery{&FirebaseManager::KEY_HOME_REWARDED_AD, Presence::NotEmptyObject, &RemoteConfig::Receivers::homeRewardedAd,
             "Not config received for Home Rewarded Ads"},
    Delivery{&FirebaseManager::KEY_SCENE_CHANGE_AD, Presence::NotEmptyObject, &RemoteConfig::Receivers::sceneChangeAd,
             "Not config received for Scene Change Ads"},
    Delivery{&FirebaseManager::KEY_BANNERS, Presence::NotEmptyObject, &RemoteConfig::Receivers::banners,
             "Not config received for Banners"},
    Delivery{&FirebaseManager::KEY_AB_S5_UNLOCK_ALL_CLOSET, Presence::NotEmptyObject,
             &RemoteConfig::Receivers::abS5UnlockAllCloset, "Not config received for AB S5UnlockAllCloset Test"},
    Delivery{&FirebaseManager::KEY_AB_NARRATIVE, Presence::NotEmptyObject, &RemoteConfig::Receivers::abNarrative,
             "Not config received for AB Narrative Test"},
    Delivery{&FirebaseManager::KEY_END_EPISODE_AD, Presence::NotEmptyObject, &RemoteConfig::Receivers::endEpisodeAd,
             "Not config received for End Episode Ad"},
};

struct RemoteState {
    RemoteConfig::Receivers receivers;
    bool distributed = false;
};

// Looked up on each call and never cached, so the answer belongs to whichever World is current.
RemoteState& State() {
    return engine::World::Current().State<RemoteState>();
}

// Can be null; code that uses the pointer tests it first.
sdk::RemoteValues* Service() {
    return sdk::GetServices().remoteValues.get();
}

// "" is absent under both rules; "{}" is present under NotEmpty and absent under NotEmptyObject.
bool IsPresent(std::string_view value, Presence presence) {
    return !value.empty() && (presence == Presence::NotEmpty || value != EMPTY_OBJECT);
}

// With an absent value the receiver is not called at all, so an owner is never handed an empty
// text.
void Deliver(const Delivery& delivery) {
    // A parameter whose name is not deployed also comes back as an empty text, and so ends in the
    // same branch as one without a value.
    const std::string value = RemoteConfig::Value(delivery.name());
    if (!IsPresent(value, delivery.presence)) {
        if (!delivery.missing.empty()) {
            base::Log::Info(delivery.missing);
        }
        return;
    }
    // The member access binds tighter than the pointer-to-member operator, so this reads
    // delivery.receiver first and then selects that slot. An unset receiver is skipped.
    if (const auto& receiver = State().receivers.*delivery.receiver) {
        receiver(value);
    }
}

std::optional<std::string> Variable(std::string_view name) {
    return Game::Deployment().Variables()[name];
}

// A document that cannot be loaded becomes an empty text, so the getters that fall back on it can
// still return an empty string.
std::string BuiltIn(std::string_view logicalPath) {
    return App::LoadTextBundled(logicalPath, {}, true).value_or(std::string());
}

// Integer division drops the part below a second: 1999 ms becomes 1 s.
std::string FetchTimeText(std::int64_t milliseconds) {
    return NetworkTime::TimestampToString(milliseconds / 1000, false);
}

}  // namespace

RemoteConfig::Receivers::Receivers()
    : config(Config::UpdateConfigRemote),
      shop(ShopConfig::LoadRemote),
      specialOffer(SpecialOffer::LoadJson),
      seasonalGift(SeasonalGift::LoadJson),
      initialValues(InitialValues::LoadJson),
      closet(ClosetConfig::LoadJson),
      dailyPrizes([](std::string_view json) {
          // The instance is looked up at delivery time; without one the value is dropped and is
          // not kept for later.
          if (DailyPrizes* prizes = DailyPrizes::Instance()) {
              prizes->LoadRemote(json);
          }
      }),
      homeRewardedAd(HomeRewardedAd::LoadRemote),
      sceneChangeAd(SceneChangeAd::LoadRemote),
      banners(Banners::LoadRemote),
      abS5UnlockAllCloset(ABTests::LoadTestS5UnlockAllCloset),
      abNarrative(ABTests::LoadTestNarrative),
      endEpisodeAd(EndEpisodeAd::LoadRemote) {}

// Gives out the live set: a receiver replaced here is used from the next delivery on.
RemoteConfig::Receivers& RemoteConfig::GetReceivers() {
    return State().receivers;
}

// An empty result can mean no name, no service or an empty parameter; callers cannot tell these
// apart.
std::string RemoteConfig::Value(const std::optional<std::string>& name) {
    const sdk::RemoteValues* service = Service();
    return name && service != nullptr ? service->GetString(*name) : std::string();
}

// True once a hand-out has begun, whether its values were fresh or stored.
bool RemoteConfig::Distributed() {
    return State().distributed;
}

// --- The fetch cycle.

void RemoteConfig::SetDefaultValues() {
    sdk::RemoteValues* service = Service();
    if (service == nullptr) {
        return;
    }
    // The completion can arrive after the front is gone, so it holds a Ref and tests it before
    // use.
    const engine::Ref<FirebaseManager> self(owner);
    // The set of defaults is empty; the call matters for its completion, which lets fetching
    // begin. Fallback values come from the bundled documents in the getters.
    service->SetDefaults({}, [self](const sdk::TaskResult&) {
        if (!self) {
            return;
        }
        // Must be set before the fetch, which returns at once while this flag is false.
        self->Remote().isRemoteConfigInitialized = true;
        self->Remote().FetchDataAsync();
    });
}

void RemoteConfig::FetchDataAsync() {
    sdk::RemoteValues* service = Service();
    if (!FirebaseManager::IsRunning() || !isRemoteConfigInitialized || service == nullptr) {
        return;
    }
    // Stamped when the request starts, so a fetch that later fails also restarts the interval
    // OnResume measures.
    lastFetch = NetworkTime::NowTS();
    // A development build passes zero so that cached values do not satisfy the fetch.
    const std::int64_t expiry = Device::Host().IsDevelopmentBuild() ? 0 : CACHE_EXPIRY_SECONDS;
    const engine::Ref<FirebaseManager> self(owner);
    service->Fetch(expiry, [self](const sdk::TaskResult& result) {
        if (self) {
            self->Remote().OnFetched(result);
        }
    });
}

// The task's result only feeds the verbose log; what happens next depends on the status the
// service reports for its last fetch.
void RemoteConfig::OnFetched(const sdk::TaskResult& result) {
    if (Constants::VERBOSE()) {
        switch (result.outcome) {
            case sdk::TaskOutcome::Cancelled: base::Log::Warning("--- RC Remote Config Fetch canceled."); break;
            case sdk::TaskOutcome::Faulted: base::Log::Error("--- RC Remote Config Fetch encountered an error."); break;
            case sdk::TaskOutcome::Completed:
                base::Log::Info("--- RC ↓ Remote Config Fetch Completed successfully!");
                break;
        }
    }
    sdk::RemoteValues* service = Service();
    if (service == nullptr) {
        return;
    }
    const sdk::FetchInfo info = service->LastFetch();
    switch (info.status) {
        // Nothing is handed out here, not even stored values.
        case sdk::FetchStatus::Pending: base::Log::Info("--- Latest Fetch call still pending..."); return;
        case sdk::FetchStatus::Throttled:
            base::Log::Warning("--- Fetch throttled until " + FetchTimeText(info.throttleEndMs));
            DistributeLastActivated();
            return;
        case sdk::FetchStatus::Failure:
        case sdk::FetchStatus::NoFetchYet:
            base::Log::Error("--- Fetch failed for unknown reason");
            DistributeLastActivated();
            return;
        case sdk::FetchStatus::Success: break;
    }
    const engine::Ref<FirebaseManager> self(owner);
    // The flag passed to the callback is ignored, so the values are handed out whether it is true
    // or false.
    service->Activate([self](bool) {
        if (self) {
            self->Remote().Distribute();
        }
    });
}

// Without any values in this run (an offline launch), the ones last activated here stand in, so the receivers
// and the profile's save gate get what this device last knew.
void RemoteConfig::DistributeLastActivated() {
    sdk::RemoteValues* service = Service();
    // After one hand-out in this state, a later failed fetch leaves the owners with what they
    // already have.
    if (Distributed() || service == nullptr || !service->HasStoredValues()) {
        return;
    }
    base::Log::Warning("--- Remote Config: handing out the values last activated on this device");
    // Has to precede Distribute, which reads each value through the service.
    service->ActivateStored();
    Distribute();
}

void RemoteConfig::OnResume() {
    // The comparison is strict: a resume exactly at the interval does not fetch yet.
    if (FirebaseManager::IsRunning() && isRemoteConfigInitialized &&
        NetworkTime::NowTS() - lastFetch > REFETCH_AFTER_SECONDS) {
        FetchDataAsync();
    }
}

// Runs again after every successful fetch, so the receivers, Game::OnLoaded and the reconciliation
// must all tolerate repeated calls.
void RemoteConfig::Distribute() {
    // Set before the deliveries, so code called from a receiver already sees Distributed() as
    // true.
    State().distributed = true;
    if (Constants::VERBOSE()) {
        const sdk::RemoteValues* service = Service();
        base::Log::Info("--- Remote data loaded and ready Last fetch time {0}.",
                        FetchTimeText(service != nullptr ? service->LastFetch().fetchTimeMs : 0));
    }
    Deliver(CONFIG_DELIVERY);
    if (Game* game = Game::Instance()) {
        game->OnLoaded();
    }
    for (const Delivery& delivery : DELIVERIES) {
        Deliver(delivery);
    }
    // Comes last, when the receivers have had their values.
    owner.Reconciliation().OnRemoteValuesDistributed();
}

// --- The parameter names and the getters of the front.

std::optional<std::string> FirebaseManager::KEY_CONFIG() {
    // The literal names a deployment variable, and that variable's content is the parameter name
    // asked of the service. The functions below work the same way.
    return Variable("KEY_CONFIG");
}
std::optional<std::string> FirebaseManager::KEY_SHOP() {
    return Variable("KEY_SHOP");
}
std::optional<std::string> FirebaseManager::KEY_CHESTPRIZES() {
    return Variable("KEY_CHESTPRIZES");
}
std::optional<std::string> FirebaseManager::KEY_SPINNER() {
    return Variable("KEY_SPINNER");
}
std::optional<std::string> FirebaseManager::KEY_SPECIALOFFER() {
    return Variable("KEY_SPECIALOFFER");
}
std::optional<std::string> FirebaseManager::KEY_SEASONALGIFT() {
    return Variable("KEY_SEASONALGIFT");
}
std::optional<std::string> FirebaseManager::KEY_FEATURED_BOOKS() {
    return Variable("KEY_FEATURED_BOOKS");
}
std::optional<std::string> FirebaseManager::KEY_INITIAL_VALUES() {
    return Variable("KEY_INITIAL_VALUES");
}
std::optional<std::string> FirebaseManager::KEY_CLOSET() {
    return Variable("KEY_CLOSET");
}
std::optional<std::string> FirebaseManager::KEY_DAILY_PRIZES() {
    return Variable("KEY_DAILY_PRIZES");
}
std::optional<std::string> FirebaseManager::KEY_HOME_REWARDED_AD() {
    return Variable("KEY_HOME_REWARDED_AD");
}
std::optional<std::string> FirebaseManager::KEY_SCENE_CHANGE_AD() {
    return Variable("KEY_SCENE_CHANGE_AD");
}
std::optional<std::string> FirebaseManager::KEY_BANNERS() {
    return Variable("KEY_BANNERS");
}
std::optional<std::string> FirebaseManager::KEY_AB_S5_UNLOCK_ALL_CLOSET() {
    return Variable("KEY_AB_S5_UNLOCK_ALL_CLOSET");
}
std::optional<std::string> FirebaseManager::KEY_AB_NARRATIVE() {
    return Variable("KEY_AB_NARRATIVE");
}
std::optional<std::string> FirebaseManager::KEY_END_EPISODE_AD() {
    return Variable("KEY_END_EPISODE_AD");
}
std::optional<std::string> FirebaseManager::KEY_PROMPT_NEXT_SEASON_BOOL() {
    return Variable("KEY_PROMPT_NEXT_SEASON_BOOL");
}
std::optional<std::string> FirebaseManager::KEY_TESTAB() {
    return Variable("KEY_TESTAB");
}

bool FirebaseManager::IsRunningRemoteConfig() {
    const FirebaseManager* front = Instance();
    // Turns true once the defaults are set, before a fetch has completed, so a getter may still
    // find an empty value and use its bundled document.
    return front != nullptr && front->dependenciesOK && front->remote->isRemoteConfigInitialized;
}

sdk::RemoteValues* FirebaseManager::CurrentConfig() {
    return Service();
}

std::string FirebaseManager::ConfigJson() {
    // A remote "{}" is accepted here, since only an empty text leads to the bundled document.
    const std::string value = IsRunningRemoteConfig() ? RemoteConfig::Value(KEY_CONFIG()) : std::string();
    return !value.empty() ? value : BuiltIn(Config::LOCAL_DOCUMENT);
}

std::optional<std::string> FirebaseManager::ShopConfigJsonRemote() {
    const std::string value = RemoteConfig::Value(KEY_SHOP());
    // Nothing, rather than an empty text, tells the caller that no remote shop exists; the bundled
    // one has its own getter.
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

std::string FirebaseManager::ShopConfigJsonLocal() {
    return BuiltIn("Data/ShopConfig");
}

std::string FirebaseManager::ChestPrizesJson() {
    const std::string value = IsRunningRemoteConfig() ? RemoteConfig::Value(KEY_CHESTPRIZES()) : std::string();
    return !value.empty() ? value : BuiltIn("Data/KeyChestsPrizes");
}

std::string FirebaseManager::SpinWheelJson() {
    const std::string value = IsRunningRemoteConfig() ? RemoteConfig::Value(KEY_SPINNER()) : std::string();
    // Unlike the chest prizes, a remote "{}" also falls back to the bundled wheel.
    return IsPresent(value, Presence::NotEmptyObject) ? value : BuiltIn("Data/spinwheel");
}

std::optional<std::string> FirebaseManager::TestAB() {
    if (!IsRunning()) {
        return std::nullopt;
    }
    // While the backend runs, a missing value comes back as an empty text; nothing is reserved for
    // a backend that is not running.
    std::string value = RemoteConfig::Value(KEY_TESTAB());
    Constants::LogVerbose("--- Remote Test:" + value);
    return value;
}

std::vector<std::string> FirebaseManager::GetFeaturedBooks() {
    std::vector<std::string> books;
    if (!IsRunning()) {
        return books;
    }
    const std::string value = IsRunningRemoteConfig() ? RemoteConfig::Value(KEY_FEATURED_BOOKS()) : std::string();
    // An empty or unparsable text gives an empty list.
    const std::optional<base::Json> record = value.empty() ? std::nullopt : base::Json::TryParse(value);
    if (!record) {
        return books;
    }
    for (const base::Json& item : (*record)["featuredList"].Items()) {
        // Entries that are not strings are skipped and order is kept: ["a", 3, "b"] gives "a" and
        // "b".
        if (item.IsString()) {
            books.push_back(item.AsString());
        }
    }
    return books;
}

bool FirebaseManager::GetPromptNextSeason() {
    const sdk::RemoteValues* service = Service();
    const std::optional<std::string> name = KEY_PROMPT_NEXT_SEASON_BOOL();
    // False also stands for a missing service or an undeployed name.
    return service != nullptr && name && service->GetBool(*name);
}

void FirebaseManager::RemoteConfigFetchDataAsync() {
    // Does nothing, without a log line, while FetchDataAsync's own conditions are not met.
    remote->FetchDataAsync();
}

}  // namespace core
