// The accounts: anonymous users, the simulated social network's login, and the credentials it issues, which sign
// in to, link to, reauthenticate and unlink from a user.
#include <array>
#include <utility>

#include "base/Clock.h"
#include "server/Digest.h"
#include "server/Routes.h"

namespace server {

namespace {

// Counted in bytes, since it is compared with std::string::size(); an account of exactly 128 still
// passes and 129 is refused.
constexpr std::size_t MAX_ACCOUNT_LENGTH = 128;

// The sign-ins the backend takes, by the name a request gives and the provider id a user lists.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> PROVIDERS = {{
    {"facebook", "facebook.com"},
    {"google", "playgames.google.com"},
    {"apple", "apple.com"},
}};

// The provider id of a name or of an id; nothing for anything else.
std::optional<std::string> ProviderId(std::string_view name) {
    // The comparison is exact and case-sensitive. Either spelling leads to the same id: "google"
    // and "playgames.google.com" both give "playgames.google.com", while "Google" matches nothing.
    // The store is therefore only ever handed the long form from here.
    for (const auto& [shortName, id] : PROVIDERS) {
        if (name == shortName || name == id) return std::string(id);
    }
    return std::nullopt;
}

// Follows the convention of the helpers here: an empty result means the refusal has already been
// written to the response, so the caller just returns and must not answer again.
std::optional<std::string> RequiredProvider(const base::Json& body, httplib::Response& response) {
    auto name = RequiredText(body, "provider", response);
    if (!name) return std::nullopt;
    auto id = ProviderId(*name);
    if (!id) Refuse(response, 400, "unknown-provider");
    return id;
}

// Names an account at a provider, with the provider in its id form. It holds copies of both
// strings, so it stays valid after the request body it was read from is gone.
struct Credential {
    std::string provider;
    std::string account;
};

// The social account whose access token the body carries; answers 400 or 401 and gives nothing otherwise.
std::optional<Credential> ReadCredential(BackendContext& context, const base::Json& body, httplib::Response& response) {
    auto provider = RequiredProvider(body, response);
    if (!provider) return std::nullopt;
    auto token = RequiredText(body, "accessToken", response);
    if (!token) return std::nullopt;
    // The store is asked by the token's hash, never by the token itself. The hash must be made
    // exactly as SocialLogin makes it when issuing the token, or no credential would be found.
    auto account = context.store.SocialAccount(*provider, Sha256Hex(*token));
    if (!account) {
        Refuse(response, 401, "invalid-credential");
        return std::nullopt;
    }
    return Credential{*provider, *account};
}

base::Json Providers(BackendContext& context, const std::string& uid) {
    base::Json list = base::Json::Array();
    // The list returned by the store lives until the loop ends, so its strings can be moved out
    // instead of copied.
    for (std::string& provider : context.store.LinkedProviders(uid)) list.Push(std::move(provider));
    return list;
}

// Reads the providers from the store at the time of the call, so Link and Unlink call it after
// their change for the reply to show the new list.
base::Json UserWithProviders(BackendContext& context, const std::string& uid) {
    return base::Json::Object().Set("uid", uid).Set("providers", Providers(context, uid));
}

base::Json Session(const std::string& uid, const std::string& token) {
    return base::Json::Object().Set("uid", uid).Set("token", token);
}

// Needs neither a body nor a signed-in user. The store gets the hash of the token, and the plain
// token goes out in this reply, so the client has to keep it.
void Anonymous(BackendContext& context, httplib::Response& response) {
    const std::string uid = NewId();
    const std::string token = NewToken();
    if (!context.store.CreateUser(uid, Sha256Hex(token), base::UnixMilliseconds()))
        return Refuse(response, 500, "store-failed");
    Reply(response, Session(uid, token));
}

void CurrentUser(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto uid = Authenticate(context, request, response);
    if (!uid) return;
    base::Json user = base::Json::Object();
    user.Set("uid", *uid)
        .Set("displayName", context.store.DisplayName(*uid))
        .Set("providers", Providers(context, *uid));
    Reply(response, user);
}

void SocialLogin(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto body = ReadBody(request, response);
    if (!body) return;
    const auto provider = RequiredProvider(*body, response);
    if (!provider) return;
    const auto account = RequiredText(*body, "account", response);
    if (!account) return;
    // Checked before a token is made or the store is touched, so a refused login leaves nothing
    // behind.
    if (account->size() > MAX_ACCOUNT_LENGTH) return Refuse(response, 400, "account-too-long");
    const std::string token = NewToken();
    // The reply carries the id the store returns, not the fresh one offered to it here. An empty
    // id is how this call reports failure.
    const std::string userId = context.store.SocialLogin(*provider, *account, NewId(), Sha256Hex(token));
    if (userId.empty()) return Refuse(response, 500, "store-failed");
    Reply(response, base::Json::Object().Set("accessToken", token).Set("userId", userId));
}

void SignIn(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto body = ReadBody(request, response);
    if (!body) return;
    const auto credential = ReadCredential(context, *body, response);
    if (!credential) return;
    const std::string token = NewToken();
    // The uid to answer with is the one the store gives back; the new id is only passed in. Each
    // sign-in makes its own session token, again stored as a hash.
    const auto uid = context.store.SignInWithCredential(credential->provider, credential->account, NewId(),
                                                        Sha256Hex(token), base::UnixMilliseconds());
    if (!uid) return Refuse(response, 500, "store-failed");
    Reply(response, Session(*uid, token));
}

// The signed-in user and the credential the body carries; answers and gives nothing when either is missing.
std::optional<std::pair<std::string, Credential>> UserAndCredential(BackendContext& context,
                                                                    const httplib::Request& request,
                                                                    httplib::Response& response) {
    // The user is authenticated before the body is read, so a request that fails both gets the
    // authentication answer.
    auto uid = Authenticate(context, request, response);
    if (!uid) return std::nullopt;
    const auto body = ReadBody(request, response);
    if (!body) return std::nullopt;
    auto credential = ReadCredential(context, *body, response);
    if (!credential) return std::nullopt;
    return std::pair{std::move(*uid), std::move(*credential)};
}

// Linking a credential the user already owns changes nothing and succeeds, so a repeated request
// gets the same kind of reply as the first.
void Link(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto asked = UserAndCredential(context, request, response);
    if (!asked) return;
    const auto& [uid, credential] = *asked;
    const auto owner = context.store.CredentialOwner(credential.provider, credential.account);
    // Ownership by another user is tested first, so that conflict is the one reported even if this
    // user also has an account of the same provider.
    if (owner && *owner != uid) return Refuse(response, 409, "credential-already-in-use");
    if (!owner) {
        // A user holds one account per provider: with facebook account A linked, linking an
        // unowned facebook account B is refused until A is unlinked.
        if (context.store.LinkedAccount(uid, credential.provider)) {
            return Refuse(response, 409, "provider-already-linked");
        }
        if (!context.store.Link(uid, credential.provider, credential.account)) {
            return Refuse(response, 500, "store-failed");
        }
    }
    Reply(response, UserWithProviders(context, uid));
}

void Unlink(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto uid = Authenticate(context, request, response);
    if (!uid) return;
    const auto body = ReadBody(request, response);
    if (!body) return;
    const auto provider = RequiredProvider(*body, response);
    if (!provider) return;
    // Tells a provider that was never linked, a 400, from a store that fails to remove it, a 500.
    if (!context.store.LinkedAccount(*uid, *provider)) return Refuse(response, 400, "no-such-provider");
    if (!context.store.Unlink(*uid, *provider)) return Refuse(response, 500, "store-failed");
    Reply(response, UserWithProviders(context, *uid));
}

void Reauthenticate(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto asked = UserAndCredential(context, request, response);
    if (!asked) return;
    const auto& [uid, credential] = *asked;
    const auto owner = context.store.CredentialOwner(credential.provider, credential.account);
    // A valid credential that nobody has linked is refused just like one linked to another user.
    // Nothing is stored and no new token is issued on success.
    if (!owner || *owner != uid) return Refuse(response, 403, "user-mismatch");
    Reply(response, base::Json::Object().Set("uid", uid));
}

// The user to delete comes from the authentication alone, not from a body, so a request can name
// no other user.
void DeleteUser(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto uid = Authenticate(context, request, response);
    if (!uid) return;
    if (!context.store.DeleteUser(*uid)) return Refuse(response, 500, "store-failed");
    Reply(response, base::Json::Object().Set("uid", *uid));
}

}  // namespace

void AddAuthRoutes(httplib::Server& http, BackendContext& context) {
    // The handlers keep this pointer and run long after this function returns, so the context must
    // outlive the server's use of them.
    BackendContext* shared = &context;
    http.Post("/auth/anonymous",
              [shared](const httplib::Request&, httplib::Response& response) { Anonymous(*shared, response); });
    http.Get("/auth/user", [shared](const httplib::Request& request, httplib::Response& response) {
        CurrentUser(*shared, request, response);
    });
    http.Delete("/auth/user", [shared](const httplib::Request& request, httplib::Response& response) {
        DeleteUser(*shared, request, response);
    });
    using Route = void (*)(BackendContext&, const httplib::Request&, httplib::Response&);
    constexpr std::array<std::pair<const char*, Route>, 5> POSTS = {{
        {"/auth/social/login", SocialLogin},
        {"/auth/signin", SignIn},
        {"/auth/link", Link},
        {"/auth/unlink", Unlink},
        {"/auth/reauthenticate", Reauthenticate},
    }};
    for (const auto& [path, route] : POSTS) {
        // The route is copied into the handler under its own name, because the loop's binding
        // refers to the local table, which is gone by the time a request arrives.
        http.Post(path, [shared, route = route](const httplib::Request& request, httplib::Response& response) {
            route(*shared, request, response);
        });
    }
}

}  // namespace server
