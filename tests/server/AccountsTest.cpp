/*
 * Checks accounts over plain HTTP: anonymous sessions, bearer tokens, and social credentials that
 * are linked, used to sign in, unlinked and freed by deletion. Each test makes its users through
 * the fixture and passes their tokens with the requests. A credential is an access token from the
 * simulated social network, and it leads to whichever user holds that social account at the
 * moment.
 */
#include "base/Files.h"
#include "server/Operator.h"
#include "tests/server/BackendFixture.h"

namespace server::testing {
namespace {

using AccountsTest = BackendTest;

TEST_F(AccountsTest, KeepsOnlyDigestsOfTokens) {
    const Session first = Anonymous();
    const Session second = Anonymous();
    const std::string social = SocialToken("facebook", "ann");
    EXPECT_NE(first.uid, second.uid);
    EXPECT_NE(first.token, second.token);
    EXPECT_EQ(Call("GET", "/auth/user", {}, first.token).json.GetString("uid"), first.uid);

    // Stopped first, so that the files are read when the backend no longer writes to them.
    backend->Stop();
    std::string stored;
    // SQLite may hold recent writes in the -wal file beside the database, so a token could sit
    // there and not in the main file. A file that is absent adds nothing.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        stored += base::ReadFile(DatabaseFile(Data()).string() + suffix).value_or("");
    }
    // Without this the searches below would pass on an empty text.
    ASSERT_FALSE(stored.empty());
    for (const std::string& token : {first.token, second.token, social}) {
        EXPECT_EQ(stored.find(token), std::string::npos);
    }
}

TEST_F(AccountsTest, RefusesMissingAndUnknownTokens) {
    const Session session = Anonymous();
    httplib::Headers none;
    // No header, an empty token, a real token with one character too many, and the right token
    // under the wrong scheme.
    const std::vector<httplib::Headers> refused = {
        {},
        {{"Authorization", "Bearer "}},
        {{"Authorization", "Bearer " + session.token + "x"}},
        {{"Authorization", "Basic " + session.token}},
    };
    for (const httplib::Headers& headers : refused) {
        // The database path is the session's own node, so only the token can be the reason for the
        // refusal.
        for (const std::string& path : std::vector<std::string>{"/auth/user", "/db/" + session.uid + ".json"}) {
            const auto result = client->Get(path, headers);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 401) << path;
        }
    }
}

TEST_F(AccountsTest, ACredentialBelongsToOneUser) {
    const Session ann = Anonymous();
    const Session other = Anonymous();
    const std::string credential =
        base::Json::Object().Set("provider", "facebook").Set("accessToken", SocialToken("facebook", "ann")).Dump();

    const Answer linked = Call("POST", "/auth/link", credential, ann.token);
    ASSERT_EQ(linked.status, 200) << linked.text;
    // Linking takes the short name "facebook", while the user's list, and the unlink request
    // below, use "facebook.com".
    EXPECT_EQ(linked.json["providers"], base::Json::Parse(R"(["facebook.com"])"));
    EXPECT_EQ(Call("GET", "/auth/user", {}, ann.token).json.GetString("displayName"), "ann");

    // The refusal goes by the owner: the credential is genuine, but ann already holds it.
    const Answer taken = Call("POST", "/auth/link", credential, other.token);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.json.GetString("error"), "credential-already-in-use");

    // A new login of the same account signs in to its owner, with a session of its own.
    const std::string again =
        base::Json::Object().Set("provider", "facebook").Set("accessToken", SocialToken("facebook", "ann")).Dump();
    // Sent without a session token, so the credential alone has to find ann.
    const Answer signedIn = Call("POST", "/auth/signin", again);
    ASSERT_EQ(signedIn.status, 200) << signedIn.text;
    EXPECT_EQ(signedIn.json.GetString("uid"), ann.uid);
    EXPECT_NE(signedIn.json.GetString("token"), ann.token);

    EXPECT_EQ(Call("POST", "/auth/reauthenticate", again, ann.token).status, 200);
    // Both the session and the credential are valid here; they belong to different users, hence
    // 403 and not 401.
    EXPECT_EQ(Call("POST", "/auth/reauthenticate", again, other.token).status, 403);

    const Answer unlinked = Call("POST", "/auth/unlink", R"({"provider": "facebook.com"})", ann.token);
    ASSERT_EQ(unlinked.status, 200) << unlinked.text;
    EXPECT_EQ(unlinked.json["providers"].Size(), 0u);
    // Nobody owns the credential now: signing in with it makes a new user.
    const Answer fresh = Call("POST", "/auth/signin", again);
    EXPECT_EQ(fresh.status, 200);
    EXPECT_NE(fresh.json.GetString("uid"), ann.uid);
}

TEST_F(AccountsTest, RefusesCredentialsTheSocialNetworkDidNotIssue) {
    const Session session = Anonymous();
    const std::string google = SocialToken("google", "bo");
    // A token nobody issued, a google token shown as a facebook one, an unknown provider, and no
    // token at all.
    const std::vector<std::string> bodies = {
        R"({"provider": "facebook", "accessToken": "made-up"})",
        base::Json::Object().Set("provider", "facebook").Set("accessToken", google).Dump(),
        base::Json::Object().Set("provider", "elsewhere").Set("accessToken", google).Dump(),
        R"({"provider": "google"})",
    };
    for (const std::string& body : bodies) {
        // Which refusal it is stays open. A request that gets no response has status 0 and fails
        // this check too.
        EXPECT_GE(Call("POST", "/auth/signin", body).status, 400) << body;
        EXPECT_GE(Call("POST", "/auth/link", body, session.token).status, 400) << body;
    }
    // None of the refused links may have left a provider behind.
    EXPECT_EQ(Call("GET", "/auth/user", {}, session.token).json["providers"].Size(), 0u);
}

TEST_F(AccountsTest, ADeletedUserIsGone) {
    const Session session = Anonymous();
    // Linked before the deletion, so that there is a credential for the deletion to release.
    ASSERT_EQ(Call("POST", "/auth/link",
                   base::Json::Object().Set("provider", "apple").Set("accessToken", SocialToken("apple", "cy")).Dump(),
                   session.token)
                  .status,
              200);
    EXPECT_EQ(Call("DELETE", "/auth/user", {}, session.token).status, 200);
    EXPECT_EQ(Call("GET", "/auth/user", {}, session.token).status, 401);
    // Its credential is free again.
    const Answer signedIn =
        Call("POST", "/auth/signin",
             base::Json::Object().Set("provider", "apple").Set("accessToken", SocialToken("apple", "cy")).Dump());
    EXPECT_NE(signedIn.json.GetString("uid"), session.uid);
}

}  // namespace
}  // namespace server::testing
