/*
 * Checks the desktop database client against a local backend: writes, partial updates, removals,
 * the inbox and the ways a read or write can fail. The accounts and database clients share one
 * session, so signing in through the first is what lets the second act as that user. The helpers
 * turn each callback into a returned result and, on the way, check that it did not arrive inside
 * the call.
 */
#include "sdk/desktop/DesktopAccounts.h"
#include "sdk/desktop/DesktopDatabase.h"
#include "server/Operator.h"
#include "tests/sdk/ClientFixture.h"

namespace sdk::desktop::testing {
namespace {

class DesktopDatabaseTest : public ClientTest {
protected:
    // Members are initialised before this body runs, so both clients exist here. ASSERT cannot be
    // used in a constructor, hence EXPECT. Waiting for success instead of arrival means that a
    // failed sign-in shows as a timeout.
    DesktopDatabaseTest() {
        Outcome signedIn;
        accounts->SignInAnonymously(signedIn.Done());
        EXPECT_TRUE(Await([&] { return signedIn.Succeeded(); }));
        uid = session->Uid();
    }

    TaskResult Run(const std::function<void(TaskDone)>& operation) {
        Outcome outcome;
        operation(outcome.Done());
        EXPECT_FALSE(outcome.Arrived());
        EXPECT_TRUE(Await([&] { return outcome.Arrived(); }));
        return outcome.result.value_or(TaskResult{});
    }
    // Like Run, but keeps the snapshot together with the result, since a read reports both.
    std::pair<TaskResult, Snapshot> Read(const std::string& path) {
        std::optional<std::pair<TaskResult, Snapshot>> read;
        database->Read(path,
                       [&](const TaskResult& result, const Snapshot& snapshot) { read.emplace(result, snapshot); });
        EXPECT_FALSE(read.has_value());
        EXPECT_TRUE(Await([&] { return read.has_value(); }));
        return read.value_or(std::pair<TaskResult, Snapshot>{});
    }

    std::unique_ptr<Accounts> accounts = MakeDesktopAccounts(Client());
    std::unique_ptr<Database> database = MakeDesktopDatabase(Client());
    std::string uid;
};

TEST_F(DesktopDatabaseTest, WritesAndReadsTheUsersNode) {
    const std::string profile = R"({"progress":{"timestamp":"9","version":"1"},"vars":{"06":{"002":{"b":1,"a":2}}}})";
    ASSERT_TRUE(Run([&](TaskDone done) { database->SetRaw(uid, profile, std::move(done)); }).Succeeded());
    const auto [read, snapshot] = Read(uid);
    ASSERT_TRUE(read.Succeeded()) << read.error;
    EXPECT_EQ(snapshot.path, uid);
    // The text is compared exactly: "b" stands before "a" in the profile, so the members' order
    // must survive the round trip as well.
    EXPECT_EQ(snapshot.value.Dump(), profile);

    // Child paths work with or without a leading slash, and a null value removes the child.
    const std::vector<std::pair<std::string, base::Json>> children = {
        {"/progress/timestamp", "12"}, {"status/gems", 30}, {"/vars/06/002/a", nullptr}};
    ASSERT_TRUE(Run([&](TaskDone done) { database->Update(uid, children, std::move(done)); }).Succeeded());
    ASSERT_TRUE(Run([&](TaskDone done) {
                    database->Set(uid + "/vars/07", base::Json::Parse(R"({"001":{"x":true}})"), std::move(done));
                }).Succeeded());
    // The timestamp went from 9 to 12 while its neighbour version stayed, "a" is gone and "b"
    // remains, and the new status node follows the existing ones.
    EXPECT_EQ(Read(uid).second.value.Dump(),
              R"({"progress":{"timestamp":"12","version":"1"},"vars":{"06":{"002":{"b":1}},"07":{"001":{"x":true}}},)"
              R"("status":{"gems":30}})");

    ASSERT_TRUE(Run([&](TaskDone done) { database->Remove(uid + "/vars", std::move(done)); }).Succeeded());
    const auto [gone, missing] = Read(uid + "/vars");
    // Reading a path that holds nothing is a success with an empty snapshot, not an error.
    EXPECT_TRUE(gone.Succeeded());
    EXPECT_FALSE(missing.Exists());
}

TEST_F(DesktopDatabaseTest, ReadsAndEmptiesItsOwnInboxOnly) {
    std::string error;
    // The message is put in on the server's side, because a user may read and remove the inbox but
    // not write to it, as the refused Set below shows.
    ASSERT_TRUE(server::PutInboxMessage(Data(), uid, R"({"uid":"g1","text":{"en":"Hi"}})", error)) << error;
    const auto [read, inbox] = Read("inbox/" + uid);
    ASSERT_TRUE(read.Succeeded());
    EXPECT_EQ(inbox.value["g1"]["text"].GetString("en"), "Hi");
    ASSERT_TRUE(Run([&](TaskDone done) { database->Remove("inbox/" + uid, std::move(done)); }).Succeeded());
    EXPECT_FALSE(Read("inbox/" + uid).second.Exists());

    EXPECT_FALSE(Run([&](TaskDone done) { database->Set("inbox/" + uid, 1, std::move(done)); }).Succeeded());
    // Another user's node can be neither read nor written.
    EXPECT_FALSE(Read("someone").first.Succeeded());
    EXPECT_FALSE(Run([&](TaskDone done) { database->Set("someone", 1, std::move(done)); }).Succeeded());
}

TEST_F(DesktopDatabaseTest, AFailedReadHandsBackNoValue) {
    // A value is stored first, so an empty snapshot below comes from the failed read and not from
    // an empty node.
    ASSERT_TRUE(
        Run([&](TaskDone done) { database->Set(uid, base::Json::Parse(R"({"a":1})"), std::move(done)); }).Succeeded());
    for (const ClientFault fault : {ClientFault::Fail, ClientFault::Offline}) {
        faults->Set(fault);
        const auto [read, snapshot] = Read(uid);
        EXPECT_FALSE(read.Succeeded());
        EXPECT_FALSE(snapshot.Exists());
    }
    faults->Set(ClientFault::None);
    // The client's switch is off again; from here on the fault lies in the backend's replies to
    // database requests.
    backend->SetFault("/db/", server::Fault::Unavailable);
    const auto [refused, nothing] = Read(uid);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_FALSE(nothing.Exists());
    // For a corrupt reply only the missing value is checked: broken data must not reach the caller
    // as a snapshot.
    backend->SetFault("/db/", server::Fault::Corrupt);
    EXPECT_FALSE(Read(uid).second.Exists());
}

TEST_F(DesktopDatabaseTest, RefusesATextThatIsNotJsonAndWritesNothing) {
    ASSERT_TRUE(Run([&](TaskDone done) { database->SetRaw(uid, R"({"a":1})", std::move(done)); }).Succeeded());
    // The text breaks off after the colon. The write must fail and leave the earlier value whole,
    // which the next read confirms.
    EXPECT_FALSE(Run([&](TaskDone done) { database->SetRaw(uid, R"({"a":)", std::move(done)); }).Succeeded());
    EXPECT_EQ(Read(uid).second.value.Dump(), R"({"a":1})");
}

TEST_F(DesktopDatabaseTest, SignedOutNothingGoesOut) {
    accounts->SignOut();
    // The fixture still holds the uid, so the path is one that worked while signed in; only the
    // signed-in user is missing.
    EXPECT_FALSE(Read(uid).first.Succeeded());
    EXPECT_FALSE(Run([&](TaskDone done) { database->Set(uid, 1, std::move(done)); }).Succeeded());
}

}  // namespace
}  // namespace sdk::desktop::testing
