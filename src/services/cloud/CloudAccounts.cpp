/*
 * Signs the player in, links social accounts to the backend user, switches to another account when
 * a link fails, and reauthenticates or deletes the user. The requests answer through callbacks
 * that only set flags; routines started on the owning manager poll the flags and carry on from
 * there. A failed link leads from Link through WaitForLink to SignIn and WaitForSignIn, and then
 * to the progress check. signProvider steers that path: Firebase stands for the ordinary anonymous
 * flow, any other value for a switch under way. The id of a switch is also stored, so that its
 * check can survive a restart.
 */
#include "services/cloud/CloudAccounts.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/util/Extensions.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "sdk/Analytics.h"
#include "sdk/Services.h"
#include "services/cloud/CloudReconciliation.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"

namespace core {

namespace {

// The pause between two looks at a flag, and so roughly the longest delay between an answer and
// the reaction to it.
constexpr double POLL_SECONDS = 0.1;
// The one unlink the game knows is the Apple account's.
constexpr std::string_view APPLE_PROVIDER_ID = "apple.com";

void RaiseSocialConnect() {
    CoreNetwork::OnSocialConnect().Raise();
}

// Used for log lines only. Firebase leaves the switch and shares the final return with any value
// outside the enumeration.
std::string_view ProviderName(FirebaseManager::SignProvider provider) {
    switch (provider) {
        case FirebaseManager::SignProvider::Facebook: return "Facebook";
        case FirebaseManager::SignProvider::Apple: return "Apple";
        case FirebaseManager::SignProvider::Google: return "Google";
        case FirebaseManager::SignProvider::Firebase: break;
    }
    return "Firebase";
}

// The stored preference that holds the player id an account switch moved to, until that account's progress has been
// reconciled with this device's.
constexpr std::string_view PREFS_ACCOUNT_SWITCH_UNCHECKED = "QORM2_Account_Switch_Unchecked";

// The player id of a switch whose check is still to come, empty when there is none.
std::string UncheckedSwitch() {
    // Without preferences there is nothing to remember, which reads the same as no switch pending.
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr ? preferences->GetString(PREFS_ACCOUNT_SWITCH_UNCHECKED) : std::string();
}

void StoreUncheckedSwitch(const std::string& playerId) {
    engine::Preferences* preferences = Device::Preferences();
    // An unchanged id is not written again, so repeated calls cost no save. Clearing an entry that
    // is already empty also ends here.
    if (preferences == nullptr || UncheckedSwitch() == playerId) {
        return;
    }
    // An empty id removes the key, so "no switch" has a single stored form.
    if (playerId.empty()) {
        preferences->DeleteKey(PREFS_ACCOUNT_SWITCH_UNCHECKED);
    } else {
        preferences->SetString(PREFS_ACCOUNT_SWITCH_UNCHECKED, playerId);
    }
    preferences->Save();
}

// The log lines of a finished task by its outcome; true when it succeeded.
bool LogOutcome(const sdk::TaskResult& result, std::string_view cancelled, std::string_view faulted) {
    // A fault carries the service's error text, which is appended to the prefix; a cancellation
    // has only its fixed line. Both count as failure.
    switch (result.outcome) {
        case sdk::TaskOutcome::Cancelled: base::Log::Error(cancelled); return false;
        case sdk::TaskOutcome::Faulted: base::Log::Error(std::string(faulted) + result.error); return false;
        case sdk::TaskOutcome::Completed: break;
    }
    return true;
}

}  // namespace

// The log lines of one provider's link, plus the provider to sign in with when the link faults. In
// linked, {0} is the user's display name and {1} the user id.
struct CloudAccounts::LinkTexts {
    std::string_view cancelled;
    std::string_view faulted;
    std::string_view linked;
    SignProvider onFailure;
};

// The log lines of one provider's reauthentication; refused is for a credential with a missing
// part, which is never sent.
struct CloudAccounts::ReauthenticationTexts {
    std::string_view refused;
    std::string_view cancelled;
    std::string_view faulted;
    std::string_view succeeded;
};

// Null when there is no auth service as well as when nobody is signed in, so one test covers both.
const sdk::User* CloudAccounts::CurrentUser() const {
    return auth != nullptr ? auth->CurrentUser() : nullptr;
}

// --- Signing in.

void CloudAccounts::SignIn() {
    base::Log::Info("SignIn");
    // Each of the three refusals below raises the social connect event, so a listener that waits
    // for the end of the attempt gets an answer. None of them touches signAttemptDone.
    if (FirebaseManager::Instance() != &owner) {
        base::Log::Error("--- FirebaseManager instance is null");
        RaiseSocialConnect();
        return;
    }
    if (!owner.dependenciesChecked) {
        base::Log::Warning("--- FirebaseManager dependencies not available yet");
        RaiseSocialConnect();
        return;
    }
    if (!owner.dependenciesOK || auth == nullptr) {
        base::Log::Error("--- FirebaseManager dependencies not present");
        RaiseSocialConnect();
        return;
    }
    base::Log::Info("--- Firebase SignIn signProvider: " + std::string(ProviderName(signProvider)));
    // Only the anonymous flow may stop at an existing user. With a social provider a user is
    // normally present already, and the aim is to replace that user with the credential's owner.
    if (CurrentUser() != nullptr && signProvider == SignProvider::Firebase) {
        Constants::LogVerbose("--- SignIn auth.CurrentUser != null already logged!");
        OnUserAuthenticated();
        owner.signAttemptDone = true;
        return;
    }
    // Remembered before the request, because afterwards the id may already be the new account's.
    // OnUserAuthenticated compares the two to see whether the player really changed.
    playerId_PreSign = FirebaseManager::PlayerId();
    base::Log::Info("--- SignIn  playerId_PreSign " + playerId_PreSign);
    if (signProvider == SignProvider::Firebase) {
        base::Log::Info("--- SignIn with FIREBASE...");
        // The answer may come after the manager is gone, so the callback holds a reference it can
        // test instead of a plain pointer to this.
        const engine::Ref<FirebaseManager> self(owner);
        auth->SignInAnonymously([self](const sdk::TaskResult& result) {
            if (!self) {
                return;
            }
            LogOutcome(result, "--- SignInAnonymouslyAsync was canceled.",
                       "--- SignInAnonymouslyAsync encountered an error: ");
            // Set on failure too: the flag says that the attempt is over, not that it worked.
            // Whoever waits looks at the current user for the result.
            self->signAttemptDone = true;
        });
        return;
    }
    switch (signProvider) {
        case SignProvider::Google: {
            base::Log::Info("--- SignIn with GOOGLE...");
            const engine::Ref<FirebaseManager> self(owner);
            // Google's code is itself fetched asynchronously, so there are two steps before the
            // backend is asked. The callback goes through the manager to reach this object again,
            // after testing that it still exists.
            GPGSManager::RequestServerAuthCodeAsync([self](const std::string& code) {
                if (!self) {
                    return;
                }
                if (code.empty()) {
                    self->Accounts().NoUsableCredential();
                } else {
                    self->Accounts().SignInWithCredential({sdk::CredentialProvider::Google, code, {}, {}});
                }
            });
            return;
        }
        case SignProvider::Facebook: {
            base::Log::Info("--- SignIn with FACEBOOK...");
            const std::optional<std::string> token = FacebookManager::GetAccessToken();
            // The token must already be there from an earlier Facebook login; none is requested
            // here.
            if (!token || token->empty()) {
                NoUsableCredential();
            } else {
                SignInWithCredential({sdk::CredentialProvider::Facebook, *token, {}, {}});
            }
            return;
        }
        // Apple has no sign-in from here, so its attempt ends without a request. Firebase has been
        // dealt with above and is listed to complete the switch.
        case SignProvider::Apple:
        case SignProvider::Firebase: NoUsableCredential(); return;
    }
}

// A sign-in with a provider whose credential cannot be had (no social login, an empty code, Apple's) ends at once,
// so that nothing waits for it for ever.
void CloudAccounts::NoUsableCredential() {
    base::Log::Warning("--- SignIn " + std::string(ProviderName(signProvider)) + ": no usable credential");
    owner.signAttemptDone = true;
}

void CloudAccounts::SignInWithCredential(sdk::Credential credential) {
    // Noted before the credential is moved away. It only selects the log lines; both providers
    // take the same path.
    const bool google = credential.provider == sdk::CredentialProvider::Google;
    const engine::Ref<FirebaseManager> self(owner);
    auth->SignInWithCredential(std::move(credential), [self, google](const sdk::TaskResult& result) {
        if (!self) {
            return;
        }
        const bool ok = google ? LogOutcome(result, "---  Google Sign In SignInWithCredentialAsync was canceled.",
                                            "---  Google Sign SignInWithCredentialAsync encountered an error: ")
                               : LogOutcome(result, "---  Facebook SignInWithCredentialAsync was canceled.",
                                            "---  Facebook SignInWithCredentialAsync encountered an error: ");
        if (ok) {
            base::Log::Info(google ? "--- Signed with Google OK" : "--- Signed with Facebook OK");
        }
        // Comes last and for any outcome, since WaitForSignIn polls until it is set.
        self->signAttemptDone = true;
    });
}

// Returns true when a progress check was started and false when the social connect event was
// raised instead. WaitForSignIn relies on this to know whether the switch is still open.
bool CloudAccounts::OnUserAuthenticated() {
    const sdk::User* user = CurrentUser();
    if (Constants::VERBOSE() && user != nullptr) {
        base::Log::Info("--- OnUserAuthenticated UserId: " + user->uid +
                        ", ProviderId:" + (user->providerIds.empty() ? std::string() : user->providerIds.front()));
    }
    // Tags the analytics user with the player id; an empty id is not written, so it cannot replace
    // an earlier one.
    if (const std::string playerId = FirebaseManager::PlayerId(); !playerId.empty()) {
        if (sdk::Analytics* analytics = sdk::GetServices().analytics.get()) {
            analytics->SetUserProperty("id", playerId);
        }
    }
    CloudReconciliation& reconciliation = owner.Reconciliation();
    // The ordinary flow checks the progress once per start. A switch passes here each time, since
    // another account's progress may differ.
    if (!reconciliation.startProgressCheckDone || signProvider != SignProvider::Firebase) {
        const std::string playerId = FirebaseManager::PlayerId();
        // The check runs only in the launch and library scenes, not during the story. After a
        // switch the id must also have changed: from "A" to "A" there is nothing to compare, from
        // "A" to "B" there is, and an empty earlier id counts as a change.
        if ((U::SceneIs(Constants::SCENE_LAUNCH) || U::SceneIs(Constants::SCENE_LIBRARY)) &&
            (signProvider == SignProvider::Firebase || playerId_PreSign.empty() || playerId_PreSign != playerId)) {
            reconciliation.CheckProgress();
            return true;
        }
    } else {
        base::Log::Info("--- progress already Checked");
    }
    // Reached when no check was started, so listeners are told the connection is finished here.
    RaiseSocialConnect();
    return false;
}

// --- Linking.

bool CloudAccounts::RefuseLink(std::string_view warning) const {
    // The common end of a link that cannot be tried: no routine is started and no state changes,
    // so the event raised here is the only answer listeners get.
    base::Log::Warning(warning);
    RaiseSocialConnect();
    return false;
}

void CloudAccounts::LinkFacebook(std::string_view facebookUserId, std::string_view accessToken) {
    // Linking needs a current user: after a failed anonymous sign-in there is none to link to.
    if (!FirebaseManager::IsRunningandConnected()) {
        RefuseLink("Trying to link Facebook account to Firebase but it is not properly running");
        return;
    }
    if (facebookUserId.empty()) {
        RefuseLink("Trying to link Facebook account to Firebase but Facebook's id is null or empty");
        return;
    }
    if (accessToken.empty()) {
        RefuseLink("Trying to link Facebook account to Firebase but Facebook's access token is not valid");
        return;
    }
    // On a fault the Facebook token is used a second time, to sign in to the account that may
    // already own it.
    static constexpr LinkTexts TEXTS{
        "--- LinkWithCredentialAsync was canceled.", "--- LinkWithCredentialAsync encountered an error: ",
        "--- Credentials successfully linked to Firebase user: {0} ({1})", SignProvider::Facebook};
    Link({sdk::CredentialProvider::Facebook, std::string(accessToken), {}, {}}, TEXTS);
}

void CloudAccounts::LinkGP(std::string_view authCode) {
    if (!FirebaseManager::IsRunningandConnected()) {
        RefuseLink("Trying to link Games Services account to Firebase but it is not properly running");
        return;
    }
    if (authCode.empty()) {
        RefuseLink("Trying to link Games Services account to Firebase but auth code is null or empty");
        return;
    }
    static constexpr LinkTexts TEXTS{"--- LinkGP - SignInWithCredentialAsync was canceled.",
                                     "--- LinkGP - SignInWithCredentialAsync encountered an error: ",
                                     "--- GP Credentials successfully linked to Firebase user: {0} ({1})",
                                     SignProvider::Google};
    Link({sdk::CredentialProvider::Google, std::string(authCode), {}, {}}, TEXTS);
}

// All three parts are required. Since SignIn has no way to use an Apple credential, a faulted link
// ends as follows: the sign-in stops at once, the player id is the same as before, no check starts
// and EndSwitchWithoutCheck restores the ordinary flow.
void CloudAccounts::LinkApple(std::string_view idToken, std::string_view rawNonce, std::string_view accessToken) {
    if (!FirebaseManager::IsRunningandConnected()) {
        RefuseLink("Trying to link Apple account to Firebase but it is not properly running");
        return;
    }
    if (idToken.empty()) {
        RefuseLink("Trying to link Apple account to Firebase but Apple's id token is null or empty");
        return;
    }
    if (rawNonce.empty()) {
        RefuseLink("Trying to link Apple account to Firebase but Apple's rawNonce is null or empty");
        return;
    }
    if (accessToken.empty()) {
        RefuseLink("Trying to link Apple account to Firebase but Apple's accessToken is null or empty");
        return;
    }
    static constexpr LinkTexts TEXTS{
        "--- Apple LinkWithCredentialAsync was canceled.", "--- Apple LinkWithCredentialAsync encountered an error: ",
        "--- Apple Credentials successfully linked to Firebase user: {0} ({1})", SignProvider::Apple};
    Link({sdk::CredentialProvider::Apple, std::string(idToken), std::string(rawNonce), std::string(accessToken)},
         TEXTS);
}

void CloudAccounts::Link(sdk::Credential credential, const LinkTexts& texts) {
    // Each attempt starts from the anonymous provider, so that an earlier failure cannot make this one count as
    // failed and switch accounts.
    signProvider = SignProvider::Firebase;
    // Started before the request, because the routine begins by clearing linked. Clearing it after
    // an early answer would wipe that answer and leave the routine polling.
    owner.StartRoutine(WaitForLink());
    const engine::Ref<FirebaseManager> self(owner);
    // The texts are copied into the callback. Their views point at string literals, so they stay
    // valid however late the answer comes.
    auth->LinkWithCredential(std::move(credential), [self, texts](const sdk::TaskResult& result) {
        if (!self) {
            return;
        }
        CloudAccounts& accounts = self->Accounts();
        if (LogOutcome(result, texts.cancelled, texts.faulted)) {
            const sdk::User* user = accounts.CurrentUser();
            base::Log::Info(texts.linked, user != nullptr ? user->displayName : std::string(),
                            user != nullptr ? user->uid : std::string());
        } else if (result.outcome == sdk::TaskOutcome::Faulted) {
            // Only a fault asks for a switch of account. A cancelled link keeps the Firebase
            // provider, so WaitForLink just reports the end and the player stays where they were.
            accounts.signProvider = texts.onFailure;
        }
        // Must follow the choice of provider above: WaitForLink reads signProvider as soon as it
        // sees this flag.
        accounts.linked = true;
    });
}

engine::Routine CloudAccounts::WaitForLink() {
    linked = false;
    while (!linked) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    // Any provider other than Firebase was put there by a faulted link, so this is the point where
    // linking turns into switching.
    if (signProvider != SignProvider::Firebase) {
        switchingAccount = true;
        // The waiting routine comes before SignIn for the same reason as in Link: it clears
        // signAttemptDone, and SignIn can set that flag before it returns, for example when there
        // is no Facebook token.
        owner.StartRoutine(WaitForSignIn());
        SignIn();
    } else {
        RaiseSocialConnect();
    }
}

// After switching to the account that owns the credential, the reconciliation compares that account's progress
// with this device's before anything is saved over it.
engine::Routine CloudAccounts::WaitForSignIn() {
    owner.signAttemptDone = false;
    while (!owner.signAttemptDone) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    bool checking = false;
    // A user being present does not prove the switch: after a failed sign-in the earlier user can
    // still be there. OnUserAuthenticated sorts that out by comparing the player ids.
    if (CurrentUser() != nullptr && signProvider != SignProvider::Firebase) {
        // Stored before the check begins, so that if the game is closed before a decision,
        // ResumeUncheckedSwitch finds the switch at a later start.
        StoreUncheckedSwitch(FirebaseManager::PlayerId());
        checking = OnUserAuthenticated();
    } else {
        RaiseSocialConnect();
    }
    // When a check is running the stored id and the flags must stay as they are; EndSwitchCheck
    // settles them once it is over.
    if (!checking) {
        EndSwitchWithoutCheck();
    }
}

// A switch that failed, had no credential or asked for nothing leaves the player as before, in the ordinary flow: a
// later check must not compare as after a switch.
void CloudAccounts::EndSwitchWithoutCheck() {
    StoreUncheckedSwitch({});
    switchingAccount = false;
    // Back to the anonymous provider, or the next SignIn would again try the social one.
    signProvider = SignProvider::Firebase;
}

bool CloudAccounts::SwitchAwaitsCheck() const {
    const std::string playerId = UncheckedSwitch();
    // A stored id counts only while that same player is signed in. The test for empty comes first
    // because with nobody signed in both sides could be empty and would match.
    return !playerId.empty() && playerId == FirebaseManager::PlayerId();
}

void CloudAccounts::ResumeUncheckedSwitch() {
    // Takes up a switch whose check was cut short. An id stored for a player who is not the
    // current one is out of date and is removed, so it cannot come to life later.
    if (SwitchAwaitsCheck()) {
        base::Log::Info("--- An account switch awaits its progress check");
        switchingAccount = true;
    } else {
        StoreUncheckedSwitch({});
    }
}

void CloudAccounts::EndSwitchCheck(bool decided) {
    // Only a decision removes the stored id. Without one, as when the check could not be finished,
    // the id stays and the switch is still pending.
    if (decided) {
        StoreUncheckedSwitch({});
    }
    // Derived from the store instead of being set to false: after a decision the id is gone and
    // this gives false, while an undecided switch of the current player stays true.
    switchingAccount = SwitchAwaitsCheck();
}

// The outcome reaches the caller in three ways: onUnlinked(true) on success, onUnlinked(false)
// when nobody is signed in, and onError with the text when the request fails. Either callback may
// be empty. No flag or routine is involved.
void CloudAccounts::UnlinkProviderAsync(std::function<void(bool)> onUnlinked,
                                        std::function<void(const std::string&)> onError) {
    if (CurrentUser() == nullptr) {
        base::Log::Error("User is not logged in.");
        if (onUnlinked) {
            onUnlinked(false);
        }
        return;
    }
    // The callback uses only the two functions moved into it and nothing of this object, so it
    // needs no reference to the manager.
    auth->Unlink(std::string(APPLE_PROVIDER_ID),
                 [onUnlinked = std::move(onUnlinked), onError = std::move(onError)](const sdk::TaskResult& result) {
                     if (result.Succeeded()) {
                         if (onUnlinked) {
                             onUnlinked(true);
                         }
                         return;
                     }
                     base::Log::Error("Apple unlink failed: " + result.error);
                     if (onError) {
                         onError(result.error);
                     }
                 });
}

// No value means that the backend is not ready, while an empty list means a signed-in user without
// any provider; callers can tell the two apart.
std::optional<std::vector<std::string>> CloudAccounts::GetAuthProviders() const {
    if (!FirebaseManager::IsRunningandConnected()) {
        base::Log::Warning("--- GetAuthProviders: Firebase not ready.");
        return std::nullopt;
    }
    std::vector<std::string> providers;
    // Only a guess at the usual size; more providers are taken as well.
    providers.reserve(2);
    // The current user is used without a null test here and relies on the check at the top of the
    // method.
    for (const std::string& id : CurrentUser()->providerIds) {
        providers.push_back(id);
    }
    if (providers.empty()) {
        base::Log::Info("--- GetAuthProviders: providers not found");
    } else {
        base::Log::Info("--- GetAuthProviders: {0} provider(s) found", providers.size());
        for (const std::string& id : providers) {
            base::Log::Info("--- GetAuthProviders: " + id);
        }
    }
    return providers;
}

// --- Reauthentication and deletion.

void CloudAccounts::ReauthenticateFacebook(std::string_view accessToken) {
    static constexpr ReauthenticationTexts FACEBOOK_REAUTHENTICATION{
        "--- ReauthenticateFacebook: reauthentication failed", "--- ReauthenticateFacebook async was canceled.",
        "--- ReauthenticateFacebook async encountered an error: ",
        "--- ReauthenticateFacebook async User reauthenticated successfully."};
    // Each refusal raises the event with false, so whoever asked for the reauthentication gets
    // exactly one answer and does not wait for a request that was never made.
    if (!FirebaseManager::IsRunningandConnected()) {
        base::Log::Error("--- Firebase not ready");
        FirebaseManager::OnReauthentication().Raise(false);
        return;
    }
    if (accessToken.empty()) {
        base::Log::Info(FACEBOOK_REAUTHENTICATION.refused);
        FirebaseManager::OnReauthentication().Raise(false);
        return;
    }
    Reauthenticate({sdk::CredentialProvider::Facebook, std::string(accessToken), {}, {}}, FACEBOOK_REAUTHENTICATION);
}

void CloudAccounts::ReauthenticateApple(std::string_view identityToken, std::string_view authorizationCode,
                                        std::string_view rawNonce) {
    static constexpr ReauthenticationTexts APPLE_REAUTHENTICATION{
        "--- ReauthenticateApple: reauthentication failed", "--- ReauthenticateApple async was canceled.",
        "--- ReauthenticateApple async encountered an error: ",
        "--- ReauthenticateApple async User reauthenticated successfully."};
    if (!FirebaseManager::IsRunningandConnected()) {
        base::Log::Error("--- Firebase not ready");
        FirebaseManager::OnReauthentication().Raise(false);
        return;
    }
    if (identityToken.empty() || authorizationCode.empty() || rawNonce.empty()) {
        base::Log::Info(APPLE_REAUTHENTICATION.refused);
        FirebaseManager::OnReauthentication().Raise(false);
        return;
    }
    // The authorization code travels in the field that holds the access token when an Apple
    // account is linked; the raw nonce goes with the identity token.
    Reauthenticate({sdk::CredentialProvider::Apple, std::string(identityToken), std::string(rawNonce),
                    std::string(authorizationCode)},
                   APPLE_REAUTHENTICATION);
}

void CloudAccounts::Reauthenticate(sdk::Credential credential, const ReauthenticationTexts& texts) {
    // Started ahead of the request because it resets both flags first; a reset after the answer
    // would lose it.
    owner.StartRoutine(WaitForReauthentication());
    const engine::Ref<FirebaseManager> self(owner);
    auth->Reauthenticate(std::move(credential), [self, texts](const sdk::TaskResult& result) {
        if (!self) {
            return;
        }
        CloudAccounts& accounts = self->Accounts();
        if (LogOutcome(result, texts.cancelled, texts.faulted)) {
            // Set before the flag that ends the wait, so the routine cannot see a finished request
            // with the success still missing.
            accounts.reauthenticationSuccess = true;
            base::Log::Info(texts.succeeded);
        }
        // Set for every outcome; a cancelled or failed request would otherwise keep the routine
        // polling for ever.
        accounts.reauthenticated = true;
    });
}

engine::Routine CloudAccounts::WaitForReauthentication() {
    // Clears what an earlier attempt left, so that an old success cannot be reported for this one.
    reauthenticated = false;
    reauthenticationSuccess = false;
    while (!reauthenticated) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    // Raised from the routine and not from the service's callback, so listeners run in the
    // manager's own flow, up to one polling pause after the answer.
    FirebaseManager::OnReauthentication().Raise(reauthenticationSuccess);
    reauthenticated = false;
}

void CloudAccounts::DeleteUser() {
    base::Log::Info("--- DeleteUser 1");
    if (!FirebaseManager::IsRunningandConnected()) {
        base::Log::Warning("--- Firebase Delete User Failed: not valid session.");
        FirebaseManager::OnUserDeleted().Raise(false);
        return;
    }
    base::Log::Info("--- DeleteUser 2");
    // Captures nothing: the event is static, so the answer can be reported even when the manager
    // that asked no longer exists.
    auth->DeleteUser([](const sdk::TaskResult& result) {
        const bool ok = LogOutcome(result, "--- Firebase DeleteUserAsync was canceled.",
                                   "--- Firebase DeleteUserAsync encountered an error: ");
        if (ok) {
            base::Log::Info("--- Firebase USER Deleted Successfully.");
        }
        // The answer may arrive while the game is closing; without a world there are no listeners
        // left to tell.
        if (engine::World::CurrentOrNull() != nullptr) {
            FirebaseManager::OnUserDeleted().Raise(ok);
        }
    });
}

}  // namespace core
