/*
 * Runs the account deletion as a chain of one-shot events started by the second "yes".
 * DeleteAccount picks a sign-in from the linked providers, or goes straight to DeleteUserData when
 * there are none; each handler unsubscribes from its event, then subscribes to the next one before
 * making the request that answers it. The end of the chain only sets two flags, which
 * WaitForUserDeleted polls before it wipes the device. Failures once deletion has begun meet in
 * OnError, which stops the routine and drops the subscriptions still held.
 */
#include "home/deletion/PopupDeleteAccount.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/cloud/FirebaseManager.h"
#include "services/social/FacebookManager.h"
#include "services/social/SignInAppleManager.h"

namespace core {

namespace {

// The constant is there for its initialiser, which registers the component under its name while
// static data is set up.
const bool registered = engine::RegisterComponent<PopupDeleteAccount>("PopupDeleteAccount");

bool Holds(const std::vector<std::string>& providers, std::string_view id) {
    return std::ranges::find(providers, id) != providers.end();
}

}  // namespace

// The cast gives null both for a popup that could not be created and for a template carrying
// another class. Initialize comes before the manager shows the popup, so the first text and step
// are already in place.
PopupDeleteAccount* PopupDeleteAccount::Show() {
    auto* popup = dynamic_cast<PopupDeleteAccount*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->Initialize();
    PopupManager::Show(popup);
    return popup;
}

// The pulse swings to 1.1 and back, 0.33 s each way, until it is killed. The scale returns to 1
// first, since a pulse killed halfway, say at 1.05, would otherwise leave the next one starting
// from there.
void PopupDeleteAccount::Initialize() {
    DialogText::Set(body, App::T("delete_account1"));
    step = 0;
    StopPulse();
    if (buttonNoBg) {
        buttonNoBg->GetTransform().SetLocalScale(1);
        pulse = engine::motion::Tween::Scale(buttonNoBg, PULSE_SCALE, PULSE_SECONDS)
                    .SetEase(engine::motion::Ease::Linear)
                    .SetLoops(-1, engine::motion::LoopType::Yoyo);
    }
}

void PopupDeleteAccount::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // The waiting routine and the backend's answers belong to this popup: closing it now would leave the account
    // half deleted, the device unwiped and the loading overlay up.
    if (deleting || closing) {
        return;
    }
    // Any tag other than "yes" counts as a refusal, at either step.
    if (Tag(buttonTag) != "yes") {
        Close();
    } else if (step == 0) {
        UpdateContent();
        step = 1;
    } else {
        DeleteAccount();
    }
}

// Swaps in the second question while the group is invisible: 0.25 s out, the new text, 0.25 s of
// pause, 0.25 s in, so 0.75 s in all. Without a container the text changes at once.
void PopupDeleteAccount::UpdateContent() {
    if (!container) {
        DialogText::Set(body, App::T("delete_account2"));
        return;
    }
    // An earlier fade still running would drive the same alpha against the new one.
    fade.Kill();
    // The tween calls back later, so it holds a reference to check at each call and not a bare
    // pointer to a group that may be gone by then.
    const engine::Ref<engine::ui::CanvasGroup> group = container;
    const auto setAlpha = [group](float alpha) {
        if (engine::ui::CanvasGroup* live = group.Get()) {
            live->SetAlpha(alpha);
        }
    };
    const engine::Ref<engine::ui::Text> label = body;
    fade = engine::motion::Sequence::Create()
               .Append(engine::motion::Tween::Number(*container, container->Alpha(), 0, FADE_SECONDS, setAlpha))
               .AppendCallback([label] { DialogText::Set(label, App::T("delete_account2")); })
               .AppendInterval(FADE_SECONDS)
               .Append(engine::motion::Tween::Number(*container, 0, 1, FADE_SECONDS, setAlpha))
               .BindTo(*this);
}

// --- Deletion.

void PopupDeleteAccount::DeleteAccount() {
    // Checked before anything is marked as started: the popup stays at its second step and "yes"
    // can be tapped again once the connection is back.
    if (!App::Internet()) {
        PopupInfo::Show("networkError", "unableToConnect");
        return;
    }
    deleting = true;
    App::ShowLoading(true);
    // No list at all is a failure, while an empty list means an account with no linked sign-in,
    // which needs no proof of identity.
    const std::optional<std::vector<std::string>> providers = FirebaseManager::GetAuthProviders();
    if (!providers) {
        OnError();
        return;
    }
    StopAllRoutines();
    // Started ahead of the chain because the routine clears both result flags when it begins;
    // started afterwards, it could erase an answer already given.
    StartRoutine(WaitForUserDeleted());
    if (providers->empty()) {
        // The order of the cases matters for an account linked to both providers: Apple is taken
        // where the platform supports it, Facebook otherwise.
        DeleteUserData();
    } else if (Holds(*providers, APPLE_PROVIDER_ID) && SignInAppleManager::IsCurrentPlatformSupported()) {
        SignInWithApple();
    } else if (Holds(*providers, FACEBOOK_PROVIDER_ID)) {
        SignInWithFacebook();
    } else {
        base::Log::Info("--- DeleteAccount: unknown provider");
        OnError();
    }
}

void PopupDeleteAccount::SignInWithApple() {
    // The device maker's front announces its sign-in and keeps what it received; a platform without that sign-in
    // hands over neither an authorisation code nor a nonce, and the attempt fails.
    appleSignIn = SignInAppleManager::OnSignIn().Subscribe(*this, [this] {
        const SignInAppleManager* front = App::SignInApple();
        std::optional<AppleCredential> credential;
        if (front != nullptr && !front->identityToken.empty()) {
            credential = AppleCredential{front->identityToken, {}};
        }
        OnAppleSignIn(credential.has_value(), credential, {});
    });
    // With no front to ask, no event would come, so the failure is reported through the same
    // handler, which also removes the subscription just made.
    if (SignInAppleManager* front = App::SignInApple()) {
        front->SignIn(false);
    } else {
        OnAppleSignIn(false, std::nullopt, {});
    }
}

void PopupDeleteAccount::SignInWithFacebook() {
    if (FacebookManager* front = App::Facebook()) {
        front->AlreadyLinked = true;
    }
    // Subscribed before LogIn, so that even an immediate answer is heard.
    facebookSignIn = FacebookManager::OnSignIn().Subscribe(
        *this,
        [this](bool success, std::optional<std::string> accessToken) { OnFacebookSignIn(success, accessToken); });
    FacebookManager::LogIn();
}

void PopupDeleteAccount::OnAppleSignIn(bool success, const std::optional<AppleCredential>& credential,
                                       std::string_view rawNonce) {
    // The exchange blanks the stored handle as it passes the old one on, so a later LeaveEvents
    // does not hand in the same subscription twice.
    SignInAppleManager::OnSignIn().Unsubscribe(std::exchange(appleSignIn, {}));
    if (!success || !credential || rawNonce.empty()) {
        base::Log::Info("--- OnAppleSignIn: the sign-in with the device account failed");
        OnError();
        return;
    }
    reauthentication =
        FirebaseManager::OnReauthentication().Subscribe(*this, [this](bool ok) { OnReauthentication(ok); });
    FirebaseManager::ReauthenticateApple(credential->identityToken, credential->authorizationCode, rawNonce);
}

void PopupDeleteAccount::OnFacebookSignIn(bool success, const std::optional<std::string>& accessToken) {
    FacebookManager::OnSignIn().Unsubscribe(std::exchange(facebookSignIn, {}));
    // An empty token is treated like a refused sign-in, so the backend is not asked to check it.
    if (!success || !accessToken || accessToken->empty()) {
        base::Log::Info("--- OnFacebookSignIn: the social network's sign-in failed");
        OnError();
        return;
    }
    reauthentication =
        FirebaseManager::OnReauthentication().Subscribe(*this, [this](bool ok) { OnReauthentication(ok); });
    FirebaseManager::ReauthenticateFacebook(*accessToken);
}

// Both sign-ins meet here; from this point the chain is the same as for an account without
// providers.
void PopupDeleteAccount::OnReauthentication(bool success) {
    FirebaseManager::OnReauthentication().Unsubscribe(std::exchange(reauthentication, {}));
    base::Log::Info("--- OnReauthentication success: {0}", success);
    if (success) {
        DeleteUserData();
    } else {
        OnError();
    }
}

void PopupDeleteAccount::DeleteUserData() {
    base::Log::Info("--- DeleteUserData: starting deletion process");
    userDataDeleted = FirebaseManager::OnUserDataDeleted().Subscribe(*this, [this](bool ok) { OnUserDataDeleted(ok); });
    FirebaseManager::DeleteUserData();
}

void PopupDeleteAccount::OnUserDataDeleted(bool success) {
    FirebaseManager::OnUserDataDeleted().Unsubscribe(std::exchange(userDataDeleted, {}));
    base::Log::Info("--- OnUserDataDeleted success: {0}", success);
    // The backend user is deleted only after its data is reported gone, so a failure here leaves
    // the user in place.
    if (!success) {
        OnError();
        return;
    }
    userDeletedSubscription = FirebaseManager::OnUserDeleted().Subscribe(*this, [this](bool ok) { OnUserDeleted(ok); });
    FirebaseManager::DeleteUser();
}

void PopupDeleteAccount::OnUserDeleted(bool success) {
    FirebaseManager::OnUserDeleted().Unsubscribe(std::exchange(userDeletedSubscription, {}));
    base::Log::Info("--- OnUserDeleted success: {0}", success);
    // The result is stored before the flag that ends the wait, so the routine finds it ready when
    // it leaves its loop.
    userDeletedSuccess = success;
    userDeleted = true;
}

// The outside services answer in their own time; the sign-in sheet even stops the game's clock while it covers the
// screen, so the wait follows real time.
engine::Routine PopupDeleteAccount::WaitForUserDeleted() {
    // Clears what an earlier attempt may have left; an old true would end the wait at once.
    userDeleted = false;
    userDeletedSuccess = false;
    while (!userDeleted) {
        // An answer is noticed at the next half-second check: one given after 1.2 s is acted on at
        // about 1.5 s. A step that fails earlier does not set the flag; OnError stops the routine.
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    if (userDeletedSuccess) {
        WipeDeviceAndQuit();
    } else {
        OnError();
    }
}

// The profile still in memory is forgotten before the files go, so that neither the wipe nor the quit that follows
// writes it back.
void PopupDeleteAccount::WipeDeviceAndQuit() {
    if (Game* game = App::GetGame()) {
        game->Forget();
    }
    Util::DeleteLocalData();
    GetWorld().Quit();
}

// Whatever waited ends here. The loading overlay lies above every popup and would take the message's taps, so it goes
// as the message comes.
void PopupDeleteAccount::OnError() {
    StopAllRoutines();
    // A late answer from a service must not carry the chain on after the failure has been
    // announced.
    LeaveEvents();
    App::ShowLoading(false);
    deleting = false;
    // The message may outlive this popup, so its callback checks the reference before closing.
    const engine::Ref<PopupDeleteAccount> self(*this);
    PopupInfo::Show("error", "process_error", [self] {
        if (PopupDeleteAccount* popup = self.Get()) {
            popup->Close();
        }
    });
}

// --- Closing.

void PopupDeleteAccount::StopPulse() {
    pulse.Kill();
}

// Buttons and the error message's callback can both lead here; the exchange lets only the first
// call reach the manager.
void PopupDeleteAccount::Close() {
    if (std::exchange(closing, true)) {
        return;
    }
    StopPulse();
    PopupManager::Done(this);
}

void PopupDeleteAccount::LeaveEvents() {
    SignInAppleManager::OnSignIn().Unsubscribe(std::exchange(appleSignIn, {}));
    FacebookManager::OnSignIn().Unsubscribe(std::exchange(facebookSignIn, {}));
    FirebaseManager::OnReauthentication().Unsubscribe(std::exchange(reauthentication, {}));
    FirebaseManager::OnUserDataDeleted().Unsubscribe(std::exchange(userDataDeleted, {}));
    FirebaseManager::OnUserDeleted().Unsubscribe(std::exchange(userDeletedSubscription, {}));
}

// Covers a popup destroyed without passing through Close, and the fade, which Close leaves alone.
void PopupDeleteAccount::OnDestroy() {
    pulse.Kill();
    fade.Kill();
}

void PopupDeleteAccount::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("body", body).Add("container", container).Add("buttonNoBg", buttonNoBg);
}

}  // namespace core
