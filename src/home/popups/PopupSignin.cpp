/*
 * Each button leads through its Connect method to Toggle, which signs out at once or starts a
 * sign-in and marks it as pending. The result comes back through the network-wide social connect
 * event, not as a return value. Start subscribes to that event, and its handler lifts the loading
 * overlay and calls Close. Close passes the caller's callback to the popup manager, and the
 * closing flag lets that happen once.
 */
#include "home/popups/PopupSignin.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"
#include "services/social/SignInAppleManager.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSignin>("PopupSignin");

// A button's label, the text among its children; a button without one is left alone.
void SetLabel(const engine::Ref<engine::ui::Button>& button, std::string text) {
    if (!button) {
        return;
    }
    if (auto* label = button->GetObject().GetComponentInChildren<engine::ui::Text>(true)) {
        label->SetText(std::move(text));
    }
}

std::string SignedInLabel(bool signedIn, std::string_view signInKey) {
    return App::T(signedIn ? "signOut" : signInKey);
}

}  // namespace

// The callback is run even when the popup can't be created, so a caller waiting for the popup to
// close still gets to go on.
PopupSignin* PopupSignin::Show(std::function<void()> onCloseCall) {
    auto* popup = dynamic_cast<PopupSignin*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        if (onCloseCall) {
            onCloseCall();
        }
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    PopupManager::Show(popup);
    return popup;
}

void PopupSignin::Start() {
    Popup::Start();
    socialConnect = CoreNetwork::OnSocialConnect().Subscribe(*this, [this] { OnSocialConnect(); });
    // The table holds the address of each button reference beside its handler, so a button missing
    // from the template is skipped below while the others still work.
    const std::pair<engine::Ref<engine::ui::Button>*, void (PopupSignin::*)()> bindings[] = {
        {&signInFB, &PopupSignin::ConnectFacebook},
        {&signInAPPLE, &PopupSignin::ConnectApple},
        {&signInGP, &PopupSignin::ConnectGooglePlay},
    };
    for (const auto& [button, connect] : bindings) {
        if (*button) {
            (*button)->onClick.Subscribe(*this, [this, connect = connect] { (this->*connect)(); });
        }
    }
    UpdateButtons();
}

void PopupSignin::OnDestroy() {
    CoreNetwork::OnSocialConnect().Unsubscribe(socialConnect);
}

void PopupSignin::UpdateButtons() {
    SetLabel(signInFB, SignedInLabel(FacebookManager::IsLogged(), "signinWithSocial"));
    // The reference is tested here because the button's object is used directly; SetLabel tests
    // its own argument. The button is hidden where the platform doesn't support this sign-in.
    if (signInAPPLE) {
        signInAPPLE->GetObject().SetActive(SignInAppleManager::IsCurrentPlatformSupported());
        SetLabel(signInAPPLE, SignedInLabel(SignInAppleManager::IsLogged(), "signinWithApple"));
    }
    SetLabel(signInGP, SignedInLabel(GPGSManager::IsLogged(), "signinWithGP"));
}

void PopupSignin::Toggle(bool signedIn, const std::function<void()>& signOut, const std::function<void()>& signIn) {
    // A press is ignored once a sign-in is pending or the popup is closing, so two sign-ins can't
    // overlap.
    if (closing || signingIn) {
        return;
    }
    // Signing out is tested before the network, so it also works offline.
    if (signedIn) {
        signOut();
    } else if (!App::Internet()) {
        PopupInfo::Show("networkError", "unableToConnect");
    } else {
        // The flag and the overlay must be set before signIn runs, because the outcome can be
        // raised inside that call, as when the games manager is null. An overlay shown afterwards
        // would stay up with nobody left to lift it. The flag is never reset: the outcome closes
        // the popup, so one popup carries at most one sign-in.
        signingIn = true;
        App::ShowLoading(true);
        signIn();
    }
}

void PopupSignin::ConnectFacebook() {
    Toggle(FacebookManager::IsLogged(), &FacebookManager::LogOut, &FacebookManager::LogIn);
}

void PopupSignin::ConnectGooglePlay() {
    Toggle(GPGSManager::IsLogged(), &GPGSManager::Logout, [] {
        if (GPGSManager* games = App::GPGS()) {
            games->SignIn();
        } else {
            // No front to answer: nothing would ever announce an outcome.
            CoreNetwork::OnSocialConnect().Raise();
        }
    });
}

void PopupSignin::ConnectApple() {
    Toggle(SignInAppleManager::IsLogged(), &SignInAppleManager::Logout, [] {
        if (SignInAppleManager* apple = App::SignInApple()) {
            apple->SignIn(true);
        } else {
            // With no manager to sign in, raising the event here makes the popup lift its overlay
            // and close.
            CoreNetwork::OnSocialConnect().Raise();
        }
    });
}

// The event carries no result, so success, failure and cancelling look the same here.
void PopupSignin::OnSocialConnect() {
    base::Log::Info("PopupSignin - Received\nOnSocialConnect...");
    App::ShowLoading(false);
    Close();
}

void PopupSignin::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // The back key and a tap outside arrive here too; while a sign-in is under way its outcome closes the popup.
    if (Tag(buttonTag) == "close" && !signingIn) {
        Close();
    }
}

void PopupSignin::Close() {
    // The outcome of a sign-out and a close in the same frame closes once.
    if (std::exchange(closing, true)) {
        return;
    }
    PopupManager::Done(this, onClose);
}

void PopupSignin::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("signInFB", signInFB).Add("signInAPPLE", signInAPPLE).Add("signInGP", signInGP);
}

}  // namespace core
