/*
 * Drives the login SDK from start to account link and reports through events kept in the current
 * World's state. Init() starts the SDK, or only activates the app when it already runs, and
 * OnInitComplete() announces the end of a start whether it worked or not. LogIn() needs a started
 * SDK and hands its answer to AuthCallback(), which links the account unless `AlreadyLinked` was
 * set for this login. The service pointer may be null, so calls to it are made behind Started(),
 * IsLogged() or a null check.
 */
#include "services/social/FacebookManager.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "sdk/SocialLogin.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

// Exists for its side effect: the component is registered under this name during static
// initialisation.
const bool registered = engine::RegisterComponent<FacebookManager>("FacebookManager");

const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email"};

struct FacebookEvents {
    engine::Event<bool, std::optional<std::string>> onSignIn;
    engine::Event<> onFBLoaded;
    engine::Event<> onInitalized;
};

FacebookEvents& Events() {
    return engine::World::Current().State<FacebookEvents>();
}

sdk::SocialLogin* Service() {
    return sdk::GetServices().socialLogin.get();
}

bool Started() {
    const sdk::SocialLogin* service = Service();
    return service != nullptr && service->IsStarted();
}

// A login asked for only to prove who the player is again, before the account is deleted: its answer links nothing,
// as the account already holds this login. The flag serves that one login.
bool TakeAlreadyLinked() {
    FacebookManager* front = App::Facebook();
    return front != nullptr && std::exchange(front->AlreadyLinked, false);
}

// Raises both events, since listeners for the connection state and for the login answer are
// separate.
void ReportFailure() {
    CoreNetwork::OnSocialConnect().Raise();
    Events().onSignIn.Raise(false, std::nullopt);
}

// The advertiser id is collected only from a returning player who limits neither ads nor data.
bool MayCollectAdvertiserId() {
    Game* game = App::GetGame();
    return game != nullptr && game->GamesPlayed() > 0 && !StoredPrefsEx::Get(Constants::PREFS_TC_OPT_OUT_ADS) &&
           !StoredPrefsEx::Get(Constants::PREFS_TC_OPT_OUT_DATA);
}

}  // namespace

engine::Event<bool, std::optional<std::string>>& FacebookManager::OnSignIn() {
    return Events().onSignIn;
}

engine::Event<>& FacebookManager::OnFBLoaded() {
    return Events().onFBLoaded;
}

engine::Event<>& FacebookManager::OnInitalized() {
    return Events().onInitalized;
}

// Can be called again: with the SDK running it skips the start and raises OnInitalized() but not
// OnFBLoaded().
void FacebookManager::Init() {
    if (!Started()) {
        Initialize();
        return;
    }
    Service()->ActivateApp();
    OnInitalized().Raise();
}

void FacebookManager::Initialize() {
    sdk::SocialLogin* service = Service();
    if (service == nullptr) {
        // No SDK on this device: the launch must not wait for it.
        OnInitComplete();
        return;
    }
    // The SDK may answer after the component is gone, so both callbacks test this reference before
    // using it.
    engine::Ref<FacebookManager> self(*this);
    service->Start(
        [self] {
            if (self) self->OnInitComplete();
        },
        [self](bool shown) {
            if (self) self->OnHideGame(shown);
        });
}

void FacebookManager::OnInitComplete() {
    if (Started()) {
        // The player's choice is applied before the app is activated. It is read here only, so a
        // later change of the opt-outs does not reach the SDK through Init().
        Service()->SetAdvertiserIdCollection(MayCollectAdvertiserId());
        Service()->ActivateApp();
        Constants::LogVerbose("--- Facebook initialization OK");
    } else {
        base::Log::Warning("--- Failed to Initialize the Facebook SDK");
    }
    OnFBLoaded().Raise();
    OnInitalized().Raise();
}

// True means that the game is visible again. Time stops at scale 0 and resumes at 1, not at
// whatever scale was set before.
void FacebookManager::OnHideGame(bool shown) {
    GetWorld().GetTime().timeScale = shown ? 1 : 0;
}

void FacebookManager::LogIn() {
    if (!Started()) {
        base::Log::Warning("Facebook not initialized");
        // The login will get no answer, so the flag is used up here; left set, it would keep the
        // next ordinary login from being linked.
        TakeAlreadyLinked();
        ReportFailure();
        return;
    }
    Service()->LogIn(READ_PERMISSIONS, [](const sdk::LoginResult& result) { AuthCallback(result); });
}

void FacebookManager::AuthCallback(const sdk::LoginResult& result) {
    // Taken before the token is checked, so that a cancelled or failed login uses up the flag too.
    const bool alreadyLinked = TakeAlreadyLinked();
    if (!result.accessToken) {
        ReportFailure();
        return;
    }
    if (!alreadyLinked) {
        FirebaseManager::LinkFacebook(result.accessToken->userId, result.accessToken->token);
    }
    Analytics::Send_SocialAction(Social_Action::LOGIN);
    OnSignIn().Raise(true, GetAccessToken());
}

std::optional<std::string> FacebookManager::GetAccessToken() {
    const sdk::SocialLogin* service = Service();
    const sdk::AccessToken* token = service != nullptr ? service->CurrentAccessToken() : nullptr;
    return token != nullptr ? std::optional<std::string>(token->token) : std::nullopt;
}

// The event is raised even when nobody was logged in, so a listener waiting for the outcome is
// still told; the analytics action is sent only for a real logout.
void FacebookManager::LogOut() {
    if (IsLogged()) {
        Service()->LogOut();
        Analytics::Send_SocialAction(Social_Action::LOGOUT);
    }
    CoreNetwork::OnSocialConnect().Raise();
}

void FacebookManager::LogOutDeveloper() {
    if (IsLogged()) {
        Service()->LogOut();
    }
}

bool FacebookManager::IsLogged() {
    return Started() && Service()->CurrentAccessToken() != nullptr;
}

std::string FacebookManager::UserId() {
    return IsLogged() ? Service()->CurrentAccessToken()->userId : std::string();
}

bool FacebookManager::IsInitialized() {
    return Started();
}

// The event lives in the World's state and would outlast the component, so its listeners are
// removed by hand.
void FacebookManager::OnDestroy() {
    OnInitalized().Clear();
}

}  // namespace core
