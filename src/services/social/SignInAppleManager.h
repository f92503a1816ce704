// The front to Apple sign-in. This platform has none: signing in only records a fake signed-in player, and the
// nonce helpers and the waiting routine are the hooks a real Apple sign-in would use.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

namespace core {

class SignInAppleManager : public engine::Component {
public:
    static constexpr std::string_view FAKE_USER = "FAKE_APPLE_USER";

    // Nothing raises it on this platform.
    static engine::Event<>& OnSignIn();
    static bool IsCurrentPlatformSupported() { return false; }

    void SignIn(bool linkFirebase);
    static bool IsLogged();
    static void Logout();
    void GetCredentialState(std::string_view /*userId*/) {}
    void GetNewCredential(std::function<void()> /*onComplete*/) {}
    engine::Routine WaitingSignCo();

    // A raw nonce of that many characters, each a lower-case letter or a digit.
    static std::string GenerateRandomString(int length);
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

    bool signing = false;
    // Secret: never stored.
    std::string identityToken;

protected:
    void OnDestroy() override;
};

}  // namespace core
