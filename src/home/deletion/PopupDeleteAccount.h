// Deletes the player's account for good. After two confirmations it proves who the player is again with the social
// sign-in the account is linked to (an anonymous account needs none), removes the player's node from the cloud
// database, deletes the backend user, then wipes everything the game keeps on the device and quits. Any failure
// tells the player and closes the popup; once deletion has started nothing but a failure stops it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace core {

class PopupDeleteAccount : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupDeleteAccount";
    // The backend's names of the two sign-ins that can prove the player's identity again.
    static constexpr std::string_view APPLE_PROVIDER_ID = "apple.com";
    static constexpr std::string_view FACEBOOK_PROVIDER_ID = "facebook.com";
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.33f;
    static constexpr float FADE_SECONDS = 0.25f;
    static constexpr double POLL_SECONDS = 0.5;

    // What the device maker's sign-in hands back for a reauthentication.
    struct AppleCredential {
        std::string identityToken;
        std::string authorizationCode;
    };

    // Opens the first confirmation; null when the template is missing.
    static PopupDeleteAccount* Show();

    void Initialize();
    void UpdateContent();
    void DeleteAccount();
    void DeleteUserData();
    void OnAppleSignIn(bool success, const std::optional<AppleCredential>& credential, std::string_view rawNonce);
    void OnFacebookSignIn(bool success, const std::optional<std::string>& accessToken);
    void OnReauthentication(bool success);
    void OnUserDataDeleted(bool success);
    void OnUserDeleted(bool success);
    void OnError();

    // Deletion has started and has not failed: every button, the back key and a tap outside are ignored.
    bool Deleting() const { return deleting; }

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    // Confirmations given, 0 or 1.
    int step = 0;
    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::ui::CanvasGroup> container;
    engine::Ref<engine::Object> buttonNoBg;
    bool userDeleted = false;
    bool userDeletedSuccess = false;

protected:
    void OnDestroy() override;

private:
    engine::Routine WaitForUserDeleted();
    void SignInWithApple();
    void SignInWithFacebook();
    void WipeDeviceAndQuit();
    void StopPulse();
    void Close();
    void LeaveEvents();

    bool deleting = false;
    bool closing = false;
    engine::motion::Tween pulse;
    engine::motion::Tween fade;
    engine::Subscription appleSignIn;
    engine::Subscription facebookSignIn;
    engine::Subscription reauthentication;
    engine::Subscription userDataDeleted;
    engine::Subscription userDeletedSubscription;
};

}  // namespace core
