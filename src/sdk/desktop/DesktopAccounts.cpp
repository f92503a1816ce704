/*
 * Keeps who is signed in and turns account operations into requests to the local backend. Two
 * records have to agree: the session, which holds the uid and token and is shared with the other
 * clients, and the user kept here with its name and providers. A sign-in writes the session first
 * and then fetches the user's details; operations on an existing user fail without a request when
 * there is none. Answers may arrive after the user has changed, so a handler that stores details
 * first checks whom they belong to.
 */
#include "sdk/desktop/DesktopAccounts.h"

#include <array>

namespace sdk::desktop {

namespace {

// A new CredentialProvider needs a row here and a larger array size; without a row ProviderName
// returns an empty name, and that is what the request would carry.
constexpr std::array<std::pair<CredentialProvider, std::string_view>, 3> PROVIDER_NAMES = {{
    {CredentialProvider::Facebook, "facebook"},
    {CredentialProvider::Google, "google"},
    {CredentialProvider::Apple, "apple"},
}};

std::string ProviderName(CredentialProvider provider) {
    for (const auto& [known, name] : PROVIDER_NAMES) {
        if (known == provider) return std::string(name);
    }
    return {};
}

TaskResult Outcome(const BackendAnswer& answer) {
    return answer.ok ? TaskResult::Done() : TaskResult::Failed(answer.error);
}

// Entries that are not strings are skipped, so a list of "google" and 7 gives just "google".
std::vector<std::string> ProviderIds(const base::Json& list) {
    std::vector<std::string> ids;
    for (const base::Json& id : list.Items()) {
        if (id.IsString()) ids.push_back(id.AsString());
    }
    return ids;
}

base::Json CredentialBody(const Credential& credential) {
    // An Apple credential's identity token is what the backend checks; the others carry theirs in token too.
    return base::Json::Object()
        .Set("provider", ProviderName(credential.provider))
        .Set("accessToken", credential.token.empty() ? credential.accessToken : credential.token);
}

class DesktopAccounts final : public Accounts {
public:
    explicit DesktopAccounts(BackendClientOptions options) : client(std::move(options)) {
        // A session left from an earlier launch gives a user with only its uid. The name and
        // providers stay empty until details are fetched.
        if (client.Session().SignedIn()) user = User{client.Session().Uid(), {}, {}};
    }

    // The check is local, as on a phone; a remembered user is refreshed from the backend on the way, and forgotten
    // when the backend no longer knows its token.
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        // This fault answers without asking the backend, and it is the one path here that reports
        // anything but Available.
        if (client.Faults().Get() == ClientFault::Fail) {
            client.Later([done = std::move(done)] { done(DependencyStatus::UnavailableOther); });
            return;
        }
        if (!client.Session().SignedIn()) {
            client.Later([done = std::move(done)] { done(DependencyStatus::Available); });
            return;
        }
        // The token is copied at the time of asking so the handler can tell whether the session is
        // still the same. If A's token was asked about and B has signed in since, a 401 for A must
        // not forget B's session.
        client.Send(engine::HttpMethod::Get, "/auth/user", {}, true,
                    [this, asked = client.Session().Token(), done = std::move(done)](const BackendAnswer& answer) {
                        if (asked != client.Session().Token()) {
                            // Another sign-in came first; its user holds.
                        } else if (answer.ok) {
                            Remember(answer.body);
                        } else if (answer.status == 401) {
                            // Only a 401 drops the user. After other failures the remembered uid
                            // stays, and done still hears Available.
                            client.Session().Forget();
                            user.reset();
                        }
                        done(DependencyStatus::Available);
                    });
    }

    BackendApp App() const override {
        return {"[DEFAULT]", "sunvara-desktop", "sunvara-local", client.Options().address + "/db"};
    }

    // Points into this object, so it must not be kept across a sign-in or sign-out; null when
    // nobody is signed in.
    const User* CurrentUser() const override { return user ? &*user : nullptr; }

    void SignInAnonymously(TaskDone done) override {
        client.Send(engine::HttpMethod::Post, "/auth/anonymous", base::Json::Object(), false,
                    [this, done = std::move(done)](const BackendAnswer& answer) { SignedIn(answer, done); });
    }

    void SignInWithCredential(Credential credential, TaskDone done) override {
        client.Send(engine::HttpMethod::Post, "/auth/signin", CredentialBody(credential), false,
                    [this, done = std::move(done)](const BackendAnswer& answer) { SignedIn(answer, done); });
    }

    void LinkWithCredential(Credential credential, TaskDone done) override {
        SendAsUser("/auth/link", CredentialBody(credential), std::move(done), true);
    }

    void Unlink(std::string providerId, TaskDone done) override {
        SendAsUser("/auth/unlink", base::Json::Object().Set("provider", providerId), std::move(done), true);
    }

    void Reauthenticate(Credential credential, TaskDone done) override {
        SendAsUser("/auth/reauthenticate", CredentialBody(credential), std::move(done), false);
    }

    void DeleteUser(TaskDone done) override {
        if (!user) return FailWithoutUser(std::move(done));
        client.Send(engine::HttpMethod::Delete, "/auth/user", {}, true,
                    [this, done = std::move(done)](const BackendAnswer& answer) {
                        // Signing out comes before done, so the caller already finds no current
                        // user. After a failure the user and session stay.
                        if (answer.ok) SignOut();
                        done(Outcome(answer));
                    });
    }

    // Sends no request; it clears the session and the user together so that the two keep agreeing.
    void SignOut() override {
        client.Session().Forget();
        user.reset();
    }

private:
    void SignedIn(const BackendAnswer& answer, const TaskDone& done) {
        const std::string uid = answer.body.GetString("uid");
        const std::string token = answer.body.GetString("token");
        // An ok answer that lacks a uid or token is a failure as well. Returning here leaves an
        // earlier user and session untouched.
        if (!answer.ok || uid.empty() || token.empty()) {
            done(answer.ok ? TaskResult::Failed("the backend gave no session") : Outcome(answer));
            return;
        }
        // The session must hold the new token before the next request, which is sent on behalf of
        // the signed-in user.
        client.Session().Replace(uid, token);
        user = User{uid, {}, {}};
        // The providers of a user signed in with a credential come with its details.
        client.Send(engine::HttpMethod::Get, "/auth/user", {}, true, [this, done](const BackendAnswer& details) {
            // The uid is compared again because the user may have changed meanwhile. If the
            // details fail, the sign-in still counts as done, with just the uid known.
            if (details.ok && user && details.body.GetString("uid") == user->uid) Remember(details.body);
            done(TaskResult::Done());
        });
    }

    // Link and unlink pass true for updatesProviders, because their answers carry the new list of
    // providers; reauthentication passes false and leaves the user as it is.
    void SendAsUser(const std::string& path, base::Json body, TaskDone done, bool updatesProviders) {
        if (!user) return FailWithoutUser(std::move(done));
        client.Send(engine::HttpMethod::Post, path, body, true,
                    [this, done = std::move(done), updatesProviders](const BackendAnswer& answer) {
                        // The user may have signed out or changed while the request was under way,
                        // and one user's providers must not land on another.
                        if (answer.ok && updatesProviders && user && answer.body.GetString("uid") == user->uid) {
                            user->providerIds = ProviderIds(answer.body["providers"]);
                        }
                        done(Outcome(answer));
                    });
    }

    void FailWithoutUser(TaskDone done) {
        client.Later([done = std::move(done)] { done(TaskResult::Failed("nobody is signed in")); });
    }

    // Replaces the user as a whole, so the name and providers come from the same answer as the
    // uid.
    void Remember(const base::Json& details) {
        user = User{details.GetString("uid"), details.GetString("displayName"), ProviderIds(details["providers"])};
    }

    BackendClient client;
    std::optional<User> user;
};

}  // namespace

std::unique_ptr<sdk::Accounts> MakeDesktopAccounts(BackendClientOptions options) {
    return std::make_unique<DesktopAccounts>(std::move(options));
}

}  // namespace sdk::desktop
