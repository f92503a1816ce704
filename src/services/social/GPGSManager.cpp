/*
 * Signs the player in to the games services in a chain of callbacks: SignIn() authenticates,
 * ProcessAuthentication() records the success in the preferences and asks for a server code, and
 * the code goes to FirebaseManager::LinkGP(). A failed login ends the chain early by raising
 * CoreNetwork::OnSocialConnect(). The event and the last code are kept in the current World's
 * state, which the static methods share.
 */
#include "services/social/GPGSManager.h"

#include "base/Log.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<GPGSManager>("GPGSManager");

struct GamesServicesState {
    engine::Event<> onInitalized;
    std::optional<std::string> cachedAuthCode;
};

GamesServicesState& State() {
    return engine::World::Current().State<GamesServicesState>();
}

sdk::GamesServices* Service() {
    return sdk::GetServices().gamesServices.get();
}

}  // namespace

engine::Event<>& GPGSManager::OnInitalized() {
    return State().onInitalized;
}

const std::optional<std::string>& GPGSManager::cachedAuthCode() {
    return State().cachedAuthCode;
}

// OnInitalized() is raised with or without the service, so a launch waiting for it goes on either
// way.
void GPGSManager::Init() {
    if (sdk::GamesServices* service = Service()) {
        service->Activate(Device::Host().IsDevelopmentBuild());
    }
    OnInitalized().Raise();
    Constants::LogVerbose("--- GPGSManager Init");
}

void GPGSManager::SignIn() {
    sdk::GamesServices* service = Service();
    if (service == nullptr) {
        // A missing service takes the same path as a failed login, so that listeners still get
        // their OnSocialConnect().
        ProcessAuthentication(sdk::SignInStatus::InternalError);
        return;
    }
    engine::Ref<GPGSManager> self(*this);
    service->Authenticate([self](sdk::SignInStatus status) {
        if (self) self->ProcessAuthentication(status);
    });
}

void GPGSManager::ProcessAuthentication(sdk::SignInStatus status) {
    base::Log::Info(std::string("--- GPGS login result: ") + sdk::SignInStatusName(status));
    if (status != sdk::SignInStatus::Success) {
        CoreNetwork::OnSocialConnect().Raise();
        return;
    }
    if (engine::Preferences* preferences = Device::Preferences()) {
        // Written before the server code is requested: the player counts as signed in on this
        // device even if no code arrives.
        preferences->SetInt(Constants::PREFS_GP_SIGNED, 1);
    }
    RequestServerAuthCodeAsync([](const std::string& code) { FirebaseManager::LinkGP(code); });
}

void GPGSManager::RequestServerAuthCodeAsync(std::function<void(const std::string& code)> onComplete) {
    base::Log::Info("--- GPGS RequestServerAuthCodeAsync");
    // Dropped first so that an old code cannot be mistaken for the answer to this request. Without
    // a service it stays empty and `onComplete` is not called.
    State().cachedAuthCode.reset();
    sdk::GamesServices* service = Service();
    if (service == nullptr) {
        return;
    }
    service->RequestServerSideAccess(false, [onComplete = std::move(onComplete)](std::string code) {
        base::Log::Info("--- GPGS OnServerTokenReceived");
        // Cached before `onComplete` runs, so the callback already finds the new code in
        // cachedAuthCode().
        State().cachedAuthCode = code;
        if (onComplete) {
            onComplete(code);
        }
    });
}

bool GPGSManager::IsLogged() {
    const engine::Preferences* preferences = Device::Preferences();
    // Only the key's presence counts, not its value; that is why Logout() deletes it, as storing 0
    // would still read as signed in.
    return preferences != nullptr && preferences->HasKey(Constants::PREFS_GP_SIGNED);
}

void GPGSManager::Logout() {
    base::Log::Info("Delete LoginInfo for GP...\n");
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->DeleteKey(Constants::PREFS_GP_SIGNED);
        preferences->Save();
    }
    CoreNetwork::OnSocialConnect().Raise();
}

void GPGSManager::OnDestroy() {
    OnInitalized().Clear();
}

}  // namespace core
