// The backend's accounts: every player gets an anonymous user, to which a social or games-services credential can
// be linked; signing in with a credential that another user owns switches to that user. The signed-in user is
// remembered across launches.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Task.h"

namespace sdk {

enum class CredentialProvider { Facebook, Google, Apple };

// A credential from an outside sign-in, as the backend takes it.
struct Credential {
    CredentialProvider provider = CredentialProvider::Facebook;
    // The social network's access token, the games services' server code, or the Apple identity token.
    std::string token;
    // Apple only.
    std::string rawNonce;
    std::string accessToken;
};

struct User {
    std::string uid;
    std::string displayName;
    // The provider ids linked to the user ("facebook.com", "playgames.google.com", "apple.com").
    std::vector<std::string> providerIds;
};

// Whether the backend can be used at all.
enum class DependencyStatus { Available, UnavailableOther };

// What the log shows of the backend's application.
struct BackendApp {
    std::string name;
    std::string appId;
    std::string projectId;
    std::string databaseUrl;
};

class Accounts {
public:
    virtual ~Accounts() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual BackendApp App() const = 0;

    // The signed-in user, remembered from an earlier launch or signed in since; null when nobody is.
    virtual const User* CurrentUser() const = 0;

    virtual void SignInAnonymously(TaskDone done) = 0;
    // Signs in to the user that owns the credential (a new one when nobody does yet).
    virtual void SignInWithCredential(Credential credential, TaskDone done) = 0;
    // Links the credential to the current user; faults when another user owns it.
    virtual void LinkWithCredential(Credential credential, TaskDone done) = 0;
    virtual void Unlink(std::string providerId, TaskDone done) = 0;
    virtual void Reauthenticate(Credential credential, TaskDone done) = 0;
    virtual void DeleteUser(TaskDone done) = 0;
    virtual void SignOut() = 0;
};

}  // namespace sdk
