// The front to the games services' sign-in: it activates the services, authenticates the player and fetches the
// one-time server code with which the cloud backend links the account. Signed in on this device means the stored
// preference "QORM2_GP_Signed" exists.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "sdk/GamesServices.h"

namespace core {

class GPGSManager : public engine::Component {
public:
    // Spelled so.
    static engine::Event<>& OnInitalized();
    // The last server code received; nothing while a request runs.
    static const std::optional<std::string>& cachedAuthCode();

    void Init();
    void SignIn();
    void ProcessAuthentication(sdk::SignInStatus status);

    static void RequestServerAuthCodeAsync(std::function<void(const std::string& code)> onComplete);
    static bool IsLogged();
    static void Logout();

protected:
    void OnDestroy() override;
};

}  // namespace core
