// The game's one front to the cloud backend: the anonymous account every player gets and the social accounts linked
// to it, the cloud copy of the profile and the story variables behind a queue that keeps one request in flight, the
// reconciliation of the local and the cloud profile at start, and the remote configuration handed to its owners.
//
// It is a component on a child of the root object. Start-up waits for the launch's ad-consent step and for the
// accepted terms, then signs in and reconciles; OnInitialized tells when it is done. The work is spread over
// collaborators: the accounts (CloudAccounts), the request queue (CloudQueue), the reconciliation
// (CloudReconciliation) and the remote configuration (RemoteConfig); the server inbox and the push messages are
// its own (CloudInbox.cpp). Every call here is safe before start-up and without a backend: queries answer empty or
// false, operations refuse with a log line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

namespace engine {
class Scene;
}

namespace sdk {
enum class DependencyStatus;
class RemoteValues;
struct PushMessage;
struct Snapshot;
}  // namespace sdk

namespace core {

class CloudAccounts;
class DeploymentAccessor;
class CloudQueue;
class CloudReconciliation;
class RemoteConfig;

class FirebaseManager : public engine::Component {
public:
    // Which credential the next SignIn uses; anything but Firebase means switching to the account that owns it.
    enum class SignProvider { Firebase = 0, Facebook = 1, Apple = 2, Google = 3 };

    // A story variable map: name to value, in the order the variables were set (couples relink in that order).
    using NarrativeVars = std::vector<std::pair<std::string, base::Json>>;
    // Season ("00") to episode ("000") to variables, in the store's order.
    using FullNarrativeVars = std::vector<std::pair<std::string, std::vector<std::pair<std::string, NarrativeVars>>>>;

    FirebaseManager();
    ~FirebaseManager() override;

    // --- Start-up.
    // Called once by App.Startup: takes the instance and waits for the launch's transparency step.
    void Init();
    // The launch's ad-consent step has ended: start-up now waits for the accepted terms.
    void OnTransparencyChecked();
    // The terms are accepted: checks the backend and runs the start-up routine.
    void OnTermsAccepted();

    // Raised once at the end of start-up; a handler added after that runs at once (and stays subscribed).
    static engine::Subscription OnInitialized(std::function<void()> handler);
    static engine::Subscription OnInitialized(const engine::Trackable& owner, std::function<void()> handler);
    static void RemoveOnInitialized(engine::Subscription subscription);
    static bool IsInitialized();
    // The analytics instance id when it arrives, and nothing once more at the end of start-up.
    static engine::Event<std::optional<std::string>>& OnInstanceId();
    static engine::Event<bool>& OnReauthentication();
    static engine::Event<bool>& OnUserDeleted();
    static engine::Event<bool>& OnUserDataDeleted();

    // --- State queries; none throws.
    static FirebaseManager* Instance();
    static bool IsRunning();
    static bool IsRunningandConnected();
    // The signed-in user's id; empty, never null, before start-up or without a user.
    static std::string PlayerId();
    static bool IsRunningRemoteConfig();
    static bool CloudDataInitialised();
    static std::string GetDatabaseEnv();
    static std::string DATABASE_URL();
    static DeploymentAccessor& Deployment();

    // --- Accounts.
    static void SignIn();
    // Links the social network's current login to the signed-in user; the social front hands the login it just
    // got (its user id and access token).
    static void LinkFacebook();
    static void LinkFacebook(std::string_view facebookUserId, std::string_view accessToken);
    static void LinkGP(std::string_view authCode);
    static void LinkApple(std::string_view idToken, std::string_view rawNonce, std::string_view accessToken);
    static void UnlinkProviderAsync(std::function<void(bool)> onUnlinked,
                                    std::function<void(const std::string&)> onError);
    // The provider ids linked to the signed-in user, or nothing when nobody is connected.
    static std::optional<std::vector<std::string>> GetAuthProviders();
    static void ReauthenticateFacebook(std::string_view accessToken);
    static void ReauthenticateApple(std::string_view identityToken, std::string_view authorizationCode,
                                    std::string_view rawNonce);
    static void DeleteUser();
    static void SignOutDeveloper();
    // A social network, Apple or the games services has a player logged in.
    static bool IsLogged();
    // Signs out whoever the accounts service still holds, front or no front.
    static void DisposePreviousFirebaseInstance();

    // --- The cloud copy.
    // Queues one multi-path update of the player's node ("/progress/timestamp" and the like); false, queuing
    // nothing, when nobody is signed in or the conflict question is open.
    static bool SaveCloud(const std::map<std::string, std::string>& data);
    static void SaveLevelNarrativeVars(int seasonID, int episodeID, const NarrativeVars& data);
    static void SaveFullNarrativeVars(const FullNarrativeVars& data);
    // Removes the player's node outside the queue; the outcome comes through OnUserDataDeleted.
    static void DeleteUserData();

    // --- Remote configuration: the parameter names (deployment variables of the same names) and the getters.
    static std::optional<std::string> KEY_CONFIG();
    static std::optional<std::string> KEY_SHOP();
    static std::optional<std::string> KEY_CHESTPRIZES();
    static std::optional<std::string> KEY_SPINNER();
    static std::optional<std::string> KEY_SPECIALOFFER();
    static std::optional<std::string> KEY_SEASONALGIFT();
    static std::optional<std::string> KEY_FEATURED_BOOKS();
    static std::optional<std::string> KEY_INITIAL_VALUES();
    static std::optional<std::string> KEY_CLOSET();
    static std::optional<std::string> KEY_DAILY_PRIZES();
    static std::optional<std::string> KEY_HOME_REWARDED_AD();
    static std::optional<std::string> KEY_SCENE_CHANGE_AD();
    static std::optional<std::string> KEY_BANNERS();
    static std::optional<std::string> KEY_AB_S5_UNLOCK_ALL_CLOSET();
    static std::optional<std::string> KEY_AB_NARRATIVE();
    static std::optional<std::string> KEY_END_EPISODE_AD();
    static std::optional<std::string> KEY_PROMPT_NEXT_SEASON_BOOL();
    static std::optional<std::string> KEY_TESTAB();

    // The remote values service, or null.
    static sdk::RemoteValues* CurrentConfig();
    static std::string ConfigJson();
    static std::optional<std::string> ShopConfigJsonRemote();
    static std::string ShopConfigJsonLocal();
    static std::string ChestPrizesJson();
    static std::string SpinWheelJson();
    // Nothing when the backend is not running.
    static std::optional<std::string> TestAB();
    static std::vector<std::string> GetFeaturedBooks();
    static bool GetPromptNextSeason();
    // Fetches again (subject to the cache) when nothing is fetching yet.
    void RemoteConfigFetchDataAsync();

    // --- The server inbox and push messages.
    // Each load of the home scene reads the player's server inbox, at most once in the configured minutes, merges
    // it into the local inbox and, once that is saved, removes what it read from the server.
    void OnSceneLoaded(engine::Scene& scene);
    // The inbox read has completed; node is the server inbox that was read.
    void OnInboxCheck(const sdk::Snapshot* snapshot, bool ok, const std::string& node);
    // Listens to the messaging service's tokens and messages, which the game only logs.
    void InitializeCloudMessaging();
    void OnDestroyCloudMessaging();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const sdk::PushMessage& message);
    // The server inbox below the database root, keyed by the player's id.
    static std::string InboxNode(std::string_view uid);

    // The collaborators, for each other.
    CloudAccounts& Accounts() { return *accounts; }
    CloudQueue& Queue() { return *queue; }
    CloudReconciliation& Reconciliation() { return *reconciliation; }
    RemoteConfig& Remote() { return *remote; }

    // --- Start-up state, shared by the collaborators.
    bool dependenciesChecked = false;
    bool dependenciesOK = false;
    bool fetchingInstanceId = false;
    // The last sign-in attempt has completed, successfully or not.
    bool signAttemptDone = false;
    std::string instanceId;
    bool cloudDataInitialised = false;
    // Epoch seconds of the device clock at the last server inbox read of this process; 0 reads at the first visit.
    std::int64_t lastInboxFetch = 0;

protected:
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    void Initialize();
    void CheckAndFixDependencies();
    void OnDependenciesChecked(sdk::DependencyStatus status);
    void OnSdkInitialized();
    void RequestInstanceId();
    void SetAnalyticsProperties();
    engine::Routine WaitForDependenciesCheck();
    engine::Routine FetchingInstanceIdCo();

    std::unique_ptr<CloudAccounts> accounts;
    std::unique_ptr<CloudQueue> queue;
    std::unique_ptr<CloudReconciliation> reconciliation;
    std::unique_ptr<RemoteConfig> remote;
    engine::Subscription transparencySubscription;
    engine::Subscription sceneLoadedSubscription;
    engine::Subscription tokenSubscription;
    engine::Subscription messageSubscription;
    // The start-up chain runs once per process.
    bool startupBegun = false;
};

}  // namespace core
