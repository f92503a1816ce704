/*
 * Runs the desktop accounts client against a local backend: signing in, remembering the user
 * between launches, linking credentials and failing on demand. Operations only start a request;
 * their callback arrives while Await polls the shared HTTP object. A relaunch or a second device
 * is played by another client with its own BackendSession, opened on the same file for a relaunch
 * and on a different one for another device.
 */
#include <sys/stat.h>

#include "base/Files.h"
#include "base/Log.h"
#include "sdk/desktop/DesktopAccounts.h"
#include "tests/sdk/ClientFixture.h"

namespace sdk::desktop::testing {
namespace {

class DesktopAccountsTest : public ClientTest {
protected:
    // Client() reads http, the session and the fault switch, which exist by now because base class
    // members are constructed first.
    std::unique_ptr<Accounts> accounts = MakeDesktopAccounts(Client());

    // A failed ASSERT leaves only this helper, not the test that called it.
    void SignIn() {
        Outcome signedIn;
        accounts->SignInAnonymously(signedIn.Done());
        ASSERT_TRUE(Await([&] { return signedIn.Arrived(); }));
        ASSERT_TRUE(signedIn.Succeeded()) << signedIn.result->error;
    }
    // The same account name stands for the same Facebook identity, which lets two clients compete
    // for "ann".
    Credential Facebook(std::string_view account) {
        return {CredentialProvider::Facebook, SocialToken("facebook", account), {}, {}};
    }
    // Starts one operation and polls until its callback has come. If it does not come in time, the
    // expectation fails and a default TaskResult is returned.
    TaskResult Run(const std::function<void(TaskDone)>& operation) {
        Outcome outcome;
        operation(outcome.Done());
        EXPECT_TRUE(Await([&] { return outcome.Arrived(); }));
        return outcome.result.value_or(TaskResult{});
    }
};

TEST_F(DesktopAccountsTest, RemembersTheUserInAnOwnerOnlyFileAndNeverLogsTheToken) {
    std::vector<std::string> lines;
    // Installed before the sign-in, so that lines logged while the token arrives are captured too.
    base::Log::ScopedSink capture([&](base::Log::Level, std::string_view text) { lines.emplace_back(text); });
    Outcome signedIn;
    accounts->SignInAnonymously(signedIn.Done());
    EXPECT_FALSE(signedIn.Arrived());  // never inside the call
    ASSERT_TRUE(Await([&] { return signedIn.Arrived(); }));
    ASSERT_NE(accounts->CurrentUser(), nullptr);
    const std::string uid = accounts->CurrentUser()->uid;

    struct stat info {};
    ASSERT_EQ(stat(session->File().c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 means the owner may read and write and nobody else
    // may do either.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The token must be in the file; that also shows the search below looks for a real token.
    EXPECT_NE(base::ReadFile(session->File())->find(session->Token()), std::string::npos);
    for (const std::string& line : lines) EXPECT_EQ(line.find(session->Token()), std::string::npos) << line;

    // The next launch finds the same user.
    auto relaunched = MakeDesktopAccounts(Client(BackendSession::Open(Device())));
    ASSERT_NE(relaunched->CurrentUser(), nullptr);
    EXPECT_EQ(relaunched->CurrentUser()->uid, uid);
}

TEST_F(DesktopAccountsTest, ForgetsAUserTheBackendNoLongerKnows) {
    SignIn();
    // The same user on another device deletes it.
    auto copy = std::make_shared<BackendSession>(folder.Path() / "copy.json");
    // The copy has the same user and token but its own file, so the deletion leaves the first
    // device's file still naming the user.
    copy->Replace(session->Uid(), session->Token());
    auto elsewhere = MakeDesktopAccounts(Client(copy));
    ASSERT_TRUE(Run([&](TaskDone done) { elsewhere->DeleteUser(std::move(done)); }).Succeeded());

    std::optional<DependencyStatus> status;
    auto relaunched = MakeDesktopAccounts(Client(BackendSession::Open(Device())));
    relaunched->CheckDependencies([&](DependencyStatus given) { status = given; });
    ASSERT_TRUE(Await([&] { return status.has_value(); }));
    // The backend is reachable, so the status is Available even though the remembered user is
    // dropped by the same check.
    EXPECT_EQ(*status, DependencyStatus::Available);
    EXPECT_EQ(relaunched->CurrentUser(), nullptr);
}

TEST_F(DesktopAccountsTest, LinksACredentialOrSwitchesToItsOwner) {
    SignIn();
    const std::string first = accounts->CurrentUser()->uid;
    ASSERT_TRUE(
        Run([&](TaskDone done) { accounts->LinkWithCredential(Facebook("ann"), std::move(done)); }).Succeeded());
    EXPECT_EQ(accounts->CurrentUser()->providerIds, std::vector<std::string>{"facebook.com"});
    // Reauthenticating works with a credential linked to the current user; the other device below
    // fails the same call because "ann" is not linked to its user.
    EXPECT_TRUE(Run([&](TaskDone done) { accounts->Reauthenticate(Facebook("ann"), std::move(done)); }).Succeeded());

    // Another device: its anonymous user cannot take the credential, but can sign in to its owner.
    auto other = MakeDesktopAccounts(Client(std::make_shared<BackendSession>(folder.Path() / "other.json")));
    ASSERT_TRUE(Run([&](TaskDone done) { other->SignInAnonymously(std::move(done)); }).Succeeded());
    const TaskResult taken = Run([&](TaskDone done) { other->LinkWithCredential(Facebook("ann"), std::move(done)); });
    EXPECT_FALSE(taken.Succeeded());
    EXPECT_EQ(taken.error, "credential-already-in-use");
    EXPECT_FALSE(Run([&](TaskDone done) { other->Reauthenticate(Facebook("ann"), std::move(done)); }).Succeeded());
    ASSERT_TRUE(Run([&](TaskDone done) { other->SignInWithCredential(Facebook("ann"), std::move(done)); }).Succeeded());
    // Signing in replaced the other device's anonymous user with the owner, whose linked providers
    // come along.
    EXPECT_EQ(other->CurrentUser()->uid, first);
    EXPECT_EQ(other->CurrentUser()->providerIds, std::vector<std::string>{"facebook.com"});

    // Unlinking takes the provider's id, "facebook.com", the same string that providerIds lists.
    ASSERT_TRUE(Run([&](TaskDone done) { accounts->Unlink("facebook.com", std::move(done)); }).Succeeded());
    EXPECT_TRUE(accounts->CurrentUser()->providerIds.empty());
}

TEST_F(DesktopAccountsTest, WithoutAUserAccountOperationsFailOnALaterPoll) {
    ASSERT_EQ(accounts->CurrentUser(), nullptr);
    // Each of these needs a current user. The refusal must still come through the callback on a
    // later poll, so callers see one order of events for success and failure.
    const std::vector<std::function<void(TaskDone)>> operations = {
        [&](TaskDone done) { accounts->LinkWithCredential(Facebook("bo"), std::move(done)); },
        [&](TaskDone done) { accounts->Unlink("facebook.com", std::move(done)); },
        [&](TaskDone done) { accounts->DeleteUser(std::move(done)); },
    };
    for (const auto& operation : operations) {
        Outcome outcome;
        operation(outcome.Done());
        EXPECT_FALSE(outcome.Arrived());
        ASSERT_TRUE(Await([&] { return outcome.Arrived(); }));
        EXPECT_FALSE(outcome.Succeeded());
    }
}

TEST_F(DesktopAccountsTest, TheFaultSwitchFailsStallsOrCutsTheNetwork) {
    for (const ClientFault fault : {ClientFault::Fail, ClientFault::Offline}) {
        // The client was built with a shared pointer to this switch, so a change reaches it
        // without building a new one.
        faults->Set(fault);
        Outcome outcome;
        accounts->SignInAnonymously(outcome.Done());
        EXPECT_FALSE(outcome.Arrived());
        ASSERT_TRUE(Await([&] { return outcome.Arrived(); }));
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_EQ(accounts->CurrentUser(), nullptr);
    }
    faults->Set(ClientFault::Stall);
    Outcome stalled;
    accounts->SignInAnonymously(stalled.Done());
    // A stalled request gives no answer at all, so the test can only poll a fixed number of times,
    // 40, and see that nothing came.
    Polls(40);
    EXPECT_FALSE(stalled.Arrived());

    faults->Set(ClientFault::None);
    // The same client signs in normally once the switch is back to None, even after the stalled
    // attempt.
    SignIn();
}

}  // namespace
}  // namespace sdk::desktop::testing
