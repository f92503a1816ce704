// The account popup's sign-ins: one button each for the social network, the device account and the games services, each
// signing in, or out when already signed in. The popup closes as soon as any sign-in outcome is announced. A sign-in
// under way keeps the popup until its outcome, since the popup takes away the loading overlay the sign-in shows, and a
// popup on its way out starts none.
#pragma once

#include <functional>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"

namespace engine::ui {
class Button;
}

namespace core {

class PopupSignin : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSignin";

    static PopupSignin* Show(std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    void UpdateButtons();
    void ConnectFacebook();
    void ConnectGooglePlay();
    void ConnectApple();
    void OnSocialConnect();

    std::function<void()> onClose;
    engine::Ref<engine::ui::Button> signInFB;
    engine::Ref<engine::ui::Button> signInAPPLE;
    engine::Ref<engine::ui::Button> signInGP;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Signs out at once when signed in; otherwise, with a network, signs in behind the loading overlay.
    void Toggle(bool signedIn, const std::function<void()>& signOut, const std::function<void()>& signIn);
    void Close();

    engine::Subscription socialConnect;
    bool closing = false;
    // A sign-in has begun and its outcome is awaited.
    bool signingIn = false;
};

}  // namespace core
