// The front to the social network's login: it starts the network's SDK, logs the player in with it and hands the
// access token to the cloud backend to link the account. Every outcome of a login or logout is announced through
// CoreNetwork::OnSocialConnect.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace sdk {
struct LoginResult;
}

namespace core {

class FacebookManager : public engine::Component {
public:
    // Whether the login succeeded, with the access token when it did.
    static engine::Event<bool, std::optional<std::string>>& OnSignIn();
    static engine::Event<>& OnFBLoaded();
    // Spelled so.
    static engine::Event<>& OnInitalized();

    // Set by account deletion before it asks for a login: that login only proves who the player is and links
    // nothing. The next login answer clears it.
    bool AlreadyLinked = false;

    void Init();
    void Initialize();
    void OnInitComplete();
    void OnHideGame(bool shown);

    static void LogIn();
    static void AuthCallback(const sdk::LoginResult& result);
    static std::optional<std::string> GetAccessToken();
    static void LogOut();
    // Logs out without telling anyone: the local-data wipe uses it.
    static void LogOutDeveloper();
    static bool IsLogged();
    static std::string UserId();
    static bool IsInitialized();

protected:
    void OnDestroy() override;
};

}  // namespace core
