/*
 * Starts the cloud services and offers static entry points to them. Init waits for the
 * transparency check, then for accepted terms; after that one routine waits for the dependency
 * check, sets up the queue and the analytics, signs in, waits for the reconciliation to set
 * cloudDataInitialised and announces the result. The static functions look up the living front in
 * the world's shared state and pass the call to the accounts or the queue. Without a front they
 * log and return or raise a negative answer, so callers need no check of their own. The events and
 * the initialised flag live in that shared state, which lets others subscribe before a front
 * exists.
 */
#include "services/cloud/FirebaseManager.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/RunnerLaunch.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Accounts.h"
#include "sdk/Analytics.h"
#include "sdk/Services.h"
#include "services/cloud/CloudAccounts.h"
#include "services/cloud/CloudQueue.h"
#include "services/cloud/CloudReconciliation.h"
#include "services/cloud/RemoteConfig.h"
#include "services/consent/UserConsent.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"
#include "services/social/SignInAppleManager.h"

namespace core {

namespace {

// The constant exists for the effect of its initialiser, which registers the component before the
// program's main code runs.
const bool registered = engine::RegisterComponent<FirebaseManager>("FirebaseManager");

constexpr double POLL_SECONDS = 0.1;

// The analytics user properties set at start.
constexpr std::string_view ALLOW_AD_PERSONALIZATION_SIGNALS = "allow_personalized_ads";
constexpr std::string_view FIRST_OPEN_TIME_PROPERTY = "first_open_time_sv";
constexpr std::string_view ENVIRONMENT_PROPERTY = "environment";

// What the front keeps for the life of the process.
struct Shared {
    // Set by Init and emptied by OnDestroy; the static functions find the front through it.
    engine::Ref<FirebaseManager> instance;
    // Lets OnInitialized call a handler at once when it subscribes after the event has been
    // raised.
    bool isInitialized = false;
    engine::Event<> onInitialized;
    // Raised with the id once it has been fetched, and with no value at the end of the start-up.
    // The two come from separate routines, so handlers must accept both, in either order.
    engine::Event<std::optional<std::string>> onInstanceId;
    engine::Event<bool> onReauthentication;
    engine::Event<bool> onUserDeleted;
    engine::Event<bool> onUserDataDeleted;
};

Shared& State() {
    return engine::World::Current().State<Shared>();
}

// Any status other than Available is logged under the one name UnavailableOther.
std::string_view StatusName(sdk::DependencyStatus status) {
    return status == sdk::DependencyStatus::Available ? "Available" : "UnavailableOther";
}

// An empty list gives an empty object, not null.
base::Json VarsObject(const FirebaseManager::NarrativeVars& vars) {
    base::Json object = base::Json::Object();
    for (const auto& [name, value] : vars) {
        object.Set(name, value);
    }
    return object;
}

// Prints a path's segments as a JSON array for the log; the write itself uses the segments.
std::string SegmentsText(const std::vector<std::string>& segments) {
    base::Json list = base::Json::Array();
    for (const std::string& segment : segments) {
        list.Push(segment);
    }
    return list.Dump();
}

}  // namespace

// The parts receive a reference to a front that is still being constructed. The queue and the
// reconciliation just store it, and a part's constructor must not call back into the front, whose
// later members do not exist yet.
FirebaseManager::FirebaseManager()
    : accounts(std::make_unique<CloudAccounts>(*this)),
      queue(std::make_unique<CloudQueue>(*this)),
      reconciliation(std::make_unique<CloudReconciliation>(*this)),
      remote(std::make_unique<RemoteConfig>(*this)) {}

// Defined here because deleting the parts through their unique pointers needs the complete types,
// which this file includes.
FirebaseManager::~FirebaseManager() = default;

// --- Start-up.

void FirebaseManager::Init() {
    Shared& state = State();
    state.instance = engine::Ref<FirebaseManager>(*this);
    state.isInitialized = false;
    // Drops an earlier subscription first, so that a second Init does not leave two handlers
    // behind.
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparencySubscription);
    transparencySubscription =
        RunnerLaunch::OnTransparencyChecked().Subscribe(*this, [this] { OnTransparencyChecked(); });
    // Captures nothing: the static SaveCloud looks up the current front at each call, so the hook
    // stays valid when this front goes away and then returns false.
    Game::GetOutlets().saveCloud = [](const Game::UploadQueue& paths) { return SaveCloud(paths); };
}

void FirebaseManager::OnTransparencyChecked() {
    base::Log::Info("--- FirebaseManager OnTransparencyChecked");
    // The check is needed once, so the front stops listening before it goes on to the terms.
    if (transparencySubscription) {
        RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparencySubscription);
        transparencySubscription = {};
    }
    // Terms accepted earlier continue at once, inside this call.
    UserConsent::WhenTermsAccepted(*this, [this] { OnTermsAccepted(); });
}

void FirebaseManager::OnTermsAccepted() {
    // A second acceptance would start another start-up routine and another dependency check, so it
    // is ignored.
    if (startupBegun) {
        return;
    }
    startupBegun = true;
    Initialize();
}

void FirebaseManager::Initialize() {
    // The order of these two does not matter for the result: the routine polls a flag, so it
    // notices an answer that comes at once as well as a late one.
    StartRoutine(WaitForDependenciesCheck());
    CheckAndFixDependencies();
}

void FirebaseManager::CheckAndFixDependencies() {
    Constants::LogVerbose("Firebase: CheckAndFixDependences...");
    sdk::Accounts* service = sdk::GetServices().accounts.get();
    // Without an accounts service no answer comes, dependenciesChecked stays false and the
    // start-up routine remains in its first loop.
    if (service == nullptr) {
        return;
    }
    const engine::Ref<FirebaseManager> self(*this);
    service->CheckDependencies([self](sdk::DependencyStatus status) {
        if (self) {
            self->OnDependenciesChecked(status);
        }
    });
}

void FirebaseManager::OnDependenciesChecked(sdk::DependencyStatus status) {
    Constants::LogVerbose("Firebase: CheckDependences Result: " + std::string(StatusName(status)));
    sdk::Accounts* service = sdk::GetServices().accounts.get();
    if (status != sdk::DependencyStatus::Available || service == nullptr) {
        base::Log::Error("--- Could not resolve all Firebase dependencies: {0}", StatusName(status));
    } else {
        // The service is handed over before dependenciesOK is set, because from then on PlayerId
        // asks the accounts for their user.
        accounts->auth = service;
        dependenciesOK = true;
        const sdk::BackendApp app = service->App();
        base::Log::Info("FIREBASE: app.Name: " + app.name);
        base::Log::Info("FIREBASE: app.Options.AppId: " + app.appId);
        base::Log::Info("FIREBASE: app.Options.ProjectId: " + app.projectId);
        base::Log::Info("FIREBASE: app.Options.DatabaseUrl: {0}", app.databaseUrl);
        Constants::LogVerbose("--- Firebase dependencies OK");
    }
    // Set last and on both outcomes. The routine reads dependenciesOK as soon as it sees this
    // flag, so that value must be settled by then.
    dependenciesChecked = true;
}

engine::Routine FirebaseManager::WaitForDependenciesCheck() {
    while (!dependenciesChecked) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    if (dependenciesOK) {
        // Does not hold up the start-up: the id is fetched by a routine of its own while this one
        // goes on.
        RequestInstanceId();
        remote->SetDefaultValues();
        SetAnalyticsProperties();
        // Must come before the sign-in: the queue ignores requests made before it is created, and
        // the progress check after sign-in is such a request.
        queue->Create();
        sceneLoadedSubscription = engine::World::Current().SceneLoaded.Subscribe(
            *this, [this](engine::Scene& scene) { OnSceneLoaded(scene); });
        InitializeCloudMessaging();
        // With this provider and no switch pending, Compare uses its normal flow, where a newer
        // local profile can overwrite the cloud without a question.
        accounts->signProvider = SignProvider::Firebase;
        accounts->SignIn();
        // The flag says that the attempt has ended, not that it succeeded, which is why the
        // current user is tested next.
        while (!signAttemptDone) {
            co_await engine::NextFrame();
        }
        if (accounts->CurrentUser() != nullptr) {
            // An interrupted switch is taken up before the authentication is handled, since
            // Compare asks SwitchAwaitsCheck to choose its flow.
            accounts->ResumeUncheckedSwitch();
            accounts->OnUserAuthenticated();
        } else {
            base::Log::Warning("--- NOT signed auth.CurrentUser is null");
            CoreNetwork::OnSocialConnect().Raise();
        }
    }
    // A failed check or sign-in never reconciles: start-up then waits here for good, and the launch goes on after
    // its own time-out.
    while (!cloudDataInitialised) {
        co_await engine::NextFrame();
    }
    OnSdkInitialized();
}

void FirebaseManager::RequestInstanceId() {
    sdk::Analytics* analytics = sdk::GetServices().analytics.get();
    if (analytics == nullptr) {
        return;
    }
    // Set before the routine starts. Otherwise the routine could find it false at its first look
    // and announce an id that has not been fetched.
    fetchingInstanceId = true;
    StartRoutine(FetchingInstanceIdCo());
    const engine::Ref<FirebaseManager> self(*this);
    try {
        analytics->GetInstanceId([self](std::string id) {
            if (self) {
                // The id is stored before the flag is lowered, because the routine raises the
                // event with it as soon as the flag is down.
                self->instanceId = std::move(id);
                self->fetchingInstanceId = false;
            }
        });
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
}

engine::Routine FirebaseManager::FetchingInstanceIdCo() {
    while (fetchingInstanceId) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    // Raised from the routine, so the handlers do not run inside the analytics callback.
    State().onInstanceId.Raise(instanceId);
}

// The ad-personalisation switch follows the player's data choice; the first launch's time is kept for good.
void FirebaseManager::SetAnalyticsProperties() {
    std::string firstOpen;
    // This part comes before the test for analytics, so the first launch's time is recorded even
    // when no analytics service exists. Without preferences the text stays empty and nothing is
    // stored.
    if (engine::Preferences* preferences = Device::Preferences()) {
        firstOpen = preferences->GetString(Constants::PREFS_FIRST_OPEN_TIME);
        if (firstOpen.empty()) {
            firstOpen = std::to_string(NetworkTime::NowTS());
            preferences->SetString(Constants::PREFS_FIRST_OPEN_TIME, firstOpen);
            preferences->Save();
        }
    }
    sdk::Analytics* analytics = sdk::GetServices().analytics.get();
    if (analytics == nullptr) {
        return;
    }
    analytics->SetUserProperty(std::string(ALLOW_AD_PERSONALIZATION_SIGNALS),
                               StoredPrefsEx::Not(Constants::PREFS_TC_OPT_OUT_DATA) ? "True" : "False");
    analytics->SetCollectionEnabled(true);
    analytics->SetUserProperty(std::string(FIRST_OPEN_TIME_PROPERTY), firstOpen);
    analytics->SetUserProperty(std::string(ENVIRONMENT_PROPERTY), Device::Host().IsDevelopmentBuild() ? "dev" : "prod");
}

void FirebaseManager::OnSdkInitialized() {
    // Set before the event, so that IsInitialized is already true inside the handlers, and a
    // handler that subscribes another one gets it called.
    State().isInitialized = true;
    State().onInitialized.Raise();
    State().onInstanceId.Raise(std::nullopt);
}

engine::Subscription FirebaseManager::OnInitialized(std::function<void()> handler) {
    // The handler is copied, not moved, into the event because it may still be called below. A
    // caller that comes after the start-up therefore gets its call at once, inside this function,
    // before it holds the subscription.
    const engine::Subscription subscription = State().onInitialized.Subscribe(handler);
    if (State().isInitialized && handler) {
        handler();
    }
    return subscription;
}

engine::Subscription FirebaseManager::OnInitialized(const engine::Trackable& owner, std::function<void()> handler) {
    // Works like the overload above, but the subscription is also given its owner.
    const engine::Subscription subscription = State().onInitialized.Subscribe(owner, handler);
    if (State().isInitialized && handler) {
        handler();
    }
    return subscription;
}

void FirebaseManager::RemoveOnInitialized(engine::Subscription subscription) {
    State().onInitialized.Unsubscribe(subscription);
}

bool FirebaseManager::IsInitialized() {
    return State().isInitialized;
}

engine::Event<std::optional<std::string>>& FirebaseManager::OnInstanceId() {
    return State().onInstanceId;
}
engine::Event<bool>& FirebaseManager::OnReauthentication() {
    return State().onReauthentication;
}
engine::Event<bool>& FirebaseManager::OnUserDeleted() {
    return State().onUserDeleted;
}
engine::Event<bool>& FirebaseManager::OnUserDataDeleted() {
    return State().onUserDataDeleted;
}

void FirebaseManager::OnPause(bool paused) {
    // Going into the background needs nothing; coming back is passed on to the remote
    // configuration.
    if (!paused) {
        remote->OnResume();
    }
}

void FirebaseManager::OnDestroy() {
    // At shutdown the world can be gone before its components. The shared state and the scene
    // event belong to it, so nothing is left to undo.
    if (engine::World::CurrentOrNull() == nullptr) {
        return;
    }
    Shared& state = State();
    // Clears the entry just when it still names this front; a newer one that has run Init in the
    // meantime stays registered.
    if (state.instance.Get() == this) {
        state.instance.Reset();
    }
    state.onInitialized.Clear();
    state.onInstanceId.Clear();
    state.onReauthentication.Clear();
    state.onUserDataDeleted.Clear();
    state.onUserDeleted.Clear();
    // Still needed when the front goes away before the transparency check has been reported;
    // afterwards the subscription is already empty.
    RunnerLaunch::OnTransparencyChecked().Unsubscribe(transparencySubscription);
    transparencySubscription = {};
    engine::World::Current().SceneLoaded.Unsubscribe(sceneLoadedSubscription);
    sceneLoadedSubscription = {};
    OnDestroyCloudMessaging();
}

// --- State queries.

FirebaseManager* FirebaseManager::Instance() {
    // Tests for a world first, so that the static functions can be called while none exists and
    // see a null front.
    return engine::World::CurrentOrNull() != nullptr ? State().instance.Get() : nullptr;
}

bool FirebaseManager::IsRunning() {
    const FirebaseManager* front = Instance();
    // True from the successful dependency check on, so possibly before anyone is signed in.
    return front != nullptr && front->dependenciesOK;
}

bool FirebaseManager::IsRunningandConnected() {
    // Connected means that a user with an id is signed in; the network itself is not tested.
    return !PlayerId().empty();
}

std::string FirebaseManager::PlayerId() {
    if (!IsRunning()) {
        return {};
    }
    // Instance() needs no null test here, because IsRunning has just found a front.
    const sdk::User* user = Instance()->accounts->CurrentUser();
    return user != nullptr ? user->uid : std::string();
}

bool FirebaseManager::CloudDataInitialised() {
    const FirebaseManager* front = Instance();
    return front != nullptr && front->cloudDataInitialised;
}

std::string FirebaseManager::GetDatabaseEnv() {
    return Game::Deployment().DATABASE_ENV().value_or(std::string());
}

std::string FirebaseManager::DATABASE_URL() {
    return Game::Deployment().DATABASE_URL().value_or(std::string());
}

bool FirebaseManager::IsLogged() {
    // One of the three providers is enough. This asks the social managers, not the cloud account,
    // so it can differ from IsRunningandConnected.
    return FacebookManager::IsLogged() || SignInAppleManager::IsLogged() || GPGSManager::IsLogged();
}

DeploymentAccessor& FirebaseManager::Deployment() {
    return Game::Deployment();
}

// --- Accounts: each refuses, with its own log line, without a front.

void FirebaseManager::SignIn() {
    if (FirebaseManager* front = Instance()) {
        front->accounts->SignIn();
        return;
    }
    base::Log::Info("SignIn");
    base::Log::Error("--- FirebaseManager instance is null");
    // Raised although nothing was tried, so that listeners waiting for the end of a sign-in can go
    // on. The link functions below do the same.
    CoreNetwork::OnSocialConnect().Raise();
}

void FirebaseManager::LinkFacebook() {
    // Uses the current Facebook session; a missing token is passed on as an empty text.
    LinkFacebook(FacebookManager::UserId(), FacebookManager::GetAccessToken().value_or(std::string()));
}

void FirebaseManager::LinkFacebook(std::string_view facebookUserId, std::string_view accessToken) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->LinkFacebook(facebookUserId, accessToken);
        return;
    }
    base::Log::Warning("Trying to link Facebook account to Firebase but it is not properly running");
    CoreNetwork::OnSocialConnect().Raise();
}

void FirebaseManager::LinkGP(std::string_view authCode) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->LinkGP(authCode);
        return;
    }
    base::Log::Warning("Trying to link Games Services account to Firebase but it is not properly running");
    CoreNetwork::OnSocialConnect().Raise();
}

void FirebaseManager::LinkApple(std::string_view idToken, std::string_view rawNonce, std::string_view accessToken) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->LinkApple(idToken, rawNonce, accessToken);
        return;
    }
    base::Log::Warning("Trying to link Apple account to Firebase but it is not properly running");
    CoreNetwork::OnSocialConnect().Raise();
}

void FirebaseManager::UnlinkProviderAsync(std::function<void(bool)> onUnlinked,
                                          std::function<void(const std::string&)> onError) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->UnlinkProviderAsync(std::move(onUnlinked), std::move(onError));
        return;
    }
    base::Log::Error("User is not logged in.");
    // The refusal is reported through onUnlinked with false; onError is not called in this case.
    if (onUnlinked) {
        onUnlinked(false);
    }
}

std::optional<std::vector<std::string>> FirebaseManager::GetAuthProviders() {
    if (const FirebaseManager* front = Instance()) {
        return front->accounts->GetAuthProviders();
    }
    base::Log::Warning("--- GetAuthProviders: Firebase not ready.");
    // No value means that there is no front to ask, which callers can tell apart from an empty
    // list of providers.
    return std::nullopt;
}

void FirebaseManager::ReauthenticateFacebook(std::string_view accessToken) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->ReauthenticateFacebook(accessToken);
        return;
    }
    base::Log::Error("--- Firebase not ready");
    // The outcome of a reauthentication is reported by this event, so a refusal must raise it too
    // or the caller would wait for an answer.
    OnReauthentication().Raise(false);
}

void FirebaseManager::ReauthenticateApple(std::string_view identityToken, std::string_view authorizationCode,
                                          std::string_view rawNonce) {
    if (FirebaseManager* front = Instance()) {
        front->accounts->ReauthenticateApple(identityToken, authorizationCode, rawNonce);
        return;
    }
    base::Log::Error("--- Firebase not ready");
    OnReauthentication().Raise(false);
}

void FirebaseManager::DeleteUser() {
    if (FirebaseManager* front = Instance()) {
        front->accounts->DeleteUser();
        return;
    }
    base::Log::Info("--- DeleteUser 1");
    base::Log::Warning("--- Firebase Delete User Failed: not valid session.");
    // The same event that reports a deletion carries the refusal, with false.
    OnUserDeleted().Raise(false);
}

void FirebaseManager::SignOutDeveloper() {
    const FirebaseManager* front = Instance();
    // Signs out through the accounts' own service pointer, which is set during the dependency
    // check; before that there is nothing to sign out.
    if (front != nullptr && front->dependenciesChecked && front->dependenciesOK && front->accounts->auth != nullptr) {
        front->accounts->auth->SignOut();
    }
}

void FirebaseManager::DisposePreviousFirebaseInstance() {
    // Asks the service directly and not through the front, so it also works before Init has
    // registered one.
    sdk::Accounts* service = sdk::GetServices().accounts.get();
    if (service != nullptr && service->CurrentUser() != nullptr) {
        service->SignOut();
    }
}

// --- The cloud copy.

bool FirebaseManager::SaveCloud(const std::map<std::string, std::string>& data) {
    FirebaseManager* front = Instance();
    // While the account switches, or the player decides between the two profiles, nothing of either may reach the
    // cloud; the profile keeps what it meant to upload.
    if (!IsRunningandConnected() || !front->queue->Exists() || front->accounts->switchingAccount ||
        front->reconciliation->resolvingConflict) {
        base::Log::Info("--- ↑ CAN'T SAVE CLOUD. Keys saved:{0}", data.size());
        return false;
    }
    base::Log::Info("--- ↑ Request to save in cloud. Keys saved:{0}", data.size());
    // All the entries go into one request as child paths with their values. Three changed keys,
    // for example, make one update with three children and not three writes that could be
    // separated by other requests.
    CloudSave::Paths paths;
    paths.children.reserve(data.size());
    for (const auto& [key, value] : data) {
        base::Log::Info("--- " + key + ": " + value);
        paths.children.emplace_back(key, value);
    }
    front->queue->SaveOp({std::move(paths), nullptr, {}});
    // True means that the write is queued, not that it has reached the cloud.
    return true;
}

void FirebaseManager::SaveLevelNarrativeVars(int seasonID, int episodeID, const NarrativeVars& data) {
    if (!IsRunningandConnected()) {
        return;
    }
    // The season and episode keys of the local store: two and three digits at least.
    std::vector<std::string> segments{"vars", base::ZeroPadded(seasonID, 2), base::ZeroPadded(episodeID, 3)};
    base::Log::Info("--- ↑ Request to cloud-Save Narrative VARS at:" + SegmentsText(segments));
    // The segments are moved into the request, so the log line that prints them has to come first.
    Instance()->queue->SaveOp({CloudSave::Raw{VarsObject(data).Dump()}, nullptr, std::move(segments)});
}

void FirebaseManager::SaveFullNarrativeVars(const FullNarrativeVars& data) {
    if (!IsRunningandConnected()) {
        return;
    }
    // Builds one nested object, from season to episode to variable. The keys are used as they
    // come, so they must already have the padded form that SaveLevelNarrativeVars writes, or the
    // same episode would end up under two keys.
    base::Json seasons = base::Json::Object();
    for (const auto& [season, episodes] : data) {
        base::Json episodeObjects = base::Json::Object();
        for (const auto& [episode, vars] : episodes) {
            episodeObjects.Set(episode, VarsObject(vars));
        }
        seasons.Set(season, std::move(episodeObjects));
    }
    base::Log::Info("--- ↑ Request to save FULL Narrative in cloud");
    // One write at "vars" covers all the seasons, where SaveLevelNarrativeVars writes a single
    // episode two levels further down.
    Instance()->queue->SaveOp({CloudSave::Raw{seasons.Dump()}, nullptr, {"vars"}});
}

void FirebaseManager::DeleteUserData() {
    if (FirebaseManager* front = Instance()) {
        // With a front the queue does the removal; without one the event below is raised with
        // false, so a listener gets an answer here as well.
        front->queue->DeleteUserData();
        return;
    }
    base::Log::Info("--- DeleteUserData 1");
    base::Log::Warning("--- Firebase Delete User Data Failed: not valid session.");
    OnUserDataDeleted().Raise(false);
}

}  // namespace core
