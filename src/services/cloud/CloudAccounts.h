// The cloud front's accounts: the anonymous sign-in every player gets, the linking of a social or games-services
// account to it (and the switch to the account that already owns such a credential), reauthentication and the
// deletion of the backend user. Each outcome is raised on the main thread once a routine of the front sees it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"
#include "sdk/Accounts.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

class CloudAccounts {
public:
    using SignProvider = FirebaseManager::SignProvider;

    explicit CloudAccounts(FirebaseManager& owner) : owner(owner) {}

    // The accounts service, once the dependency check has succeeded.
    sdk::Accounts* auth = nullptr;
    const sdk::User* CurrentUser() const;

    void SignIn();
    // True when it asked for the player's progress, whose answer reconciles.
    bool OnUserAuthenticated();
    void LinkFacebook(std::string_view facebookUserId, std::string_view accessToken);
    void LinkGP(std::string_view authCode);
    void LinkApple(std::string_view idToken, std::string_view rawNonce, std::string_view accessToken);
    void UnlinkProviderAsync(std::function<void(bool)> onUnlinked, std::function<void(const std::string&)> onError);
    std::optional<std::vector<std::string>> GetAuthProviders() const;
    void ReauthenticateFacebook(std::string_view accessToken);
    void ReauthenticateApple(std::string_view identityToken, std::string_view authorizationCode,
                             std::string_view rawNonce);
    void DeleteUser();

    // Which credential the next SignIn uses; it also picks the reconciliation's account-switch comparison.
    SignProvider signProvider = SignProvider::Firebase;
    bool linked = false;
    // From a link that switches to the account owning its credential until that account's progress has been
    // reconciled (or the switch ended without one): nothing of this device's profile is uploaded meanwhile.
    bool switchingAccount = false;
    // The switch's mark in the stored preferences outlives a kill: until that account's progress has been
    // reconciled, the next start-up compares as after a switch, so the player is asked before either profile is
    // written over the other.
    bool SwitchAwaitsCheck() const;
    // At start-up, once signed in: a mark for this player resumes the switch; one for another player is dropped.
    void ResumeUncheckedSwitch();
    // The reconciliation decided (true) or could not read the cloud and will check again at the next start-up.
    void EndSwitchCheck(bool decided);
    std::string playerId_PreSign;
    bool reauthenticated = false;
    bool reauthenticationSuccess = false;

private:
    // The texts of a link attempt's log lines and the provider a failure switches to.
    struct LinkTexts;
    // The texts of a reauthentication's log lines.
    struct ReauthenticationTexts;

    bool RefuseLink(std::string_view warning) const;
    void Link(sdk::Credential credential, const LinkTexts& texts);
    void SignInWithCredential(sdk::Credential credential);
    void NoUsableCredential();
    void EndSwitchWithoutCheck();
    void Reauthenticate(sdk::Credential credential, const ReauthenticationTexts& texts);
    engine::Routine WaitForLink();
    engine::Routine WaitForSignIn();
    engine::Routine WaitForReauthentication();

    FirebaseManager& owner;
};

}  // namespace core
