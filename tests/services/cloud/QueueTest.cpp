/*
 * Drives the cloud request queue against a fake database and compares the exact list of calls that
 * reaches it. Requests enter through the FirebaseManager calls or straight through the queue's own
 * operations, and leave one by one as the world steps. Holding the database's answers keeps one
 * request in flight, so a test can pile up others, change the account or try a removal behind it.
 * Releasing the hold and stepping the world lets the queue run on. The tests cover order, the rest
 * after a write, the node a request belongs to, failures and the form in which story variables are
 * stored.
 */
#include <stdexcept>

#include "engine/scene/Object.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

class QueueTest : public CloudTest {
protected:
    // Starting up makes calls of its own, so the three logs are emptied afterwards. Without that,
    // the exact comparisons and the index-by-index timing check below would include start-up
    // traffic.
    QueueTest() {
        StartUp();
        Database().calls.clear();
        Database().callTimes.clear();
        Database().answerTimes.clear();
    }
    CloudQueue& Queue() { return Front().Queue(); }
    // Requests that differ in one value, so the database's calls show their order.
    static bool Upload(std::string_view gems) {
        return FirebaseManager::SaveCloud({{"/status/gems", std::string(gems)}});
    }
};

TEST_F(QueueTest, RequestsRunOneAtATimeInArrivalOrderEvenInTheStepAfterAWrite) {
    Database().hold = true;
    ASSERT_TRUE(Upload("1"));
    ASSERT_TRUE(Upload("2"));
    // An empty path stands for the player's own node, which the database logs as "read anon-1".
    Queue().QueryOp({"", nullptr});
    ASSERT_TRUE(Upload("3"));
    Step(2);
    EXPECT_EQ(Database().calls.size(), 1u) << "one request in flight";
    // The first write completes; a request that arrives while the queue rests after it goes behind those waiting.
    Database().Release();
    while (Queue().Working()) Step(1);
    // Still waiting are the second upload, the read and the third upload. The queue reports that
    // it is not working although it is not empty, which is the moment the fourth upload must not
    // use to jump ahead.
    ASSERT_EQ(Queue().Waiting(), 3u);
    ASSERT_TRUE(Upload("4"));
    Seconds(2);
    EXPECT_EQ(Database().calls,
              (std::vector<std::string>{"update anon-1 status/gems", "update anon-1 status/gems", "read anon-1",
                                        "update anon-1 status/gems", "update anon-1 status/gems"}));
    EXPECT_EQ((*Database().At("anon-1"))["status"].GetString("gems"), "4") << "the newest value is the one kept";
    const auto& calls = Database().callTimes;
    const auto& answers = Database().answerTimes;
    ASSERT_EQ(calls.size(), Database().calls.size());
    ASSERT_EQ(answers.size(), calls.size());
    for (std::size_t i = 1; i < calls.size(); ++i) {
        // Call i is measured from the answer to call i - 1, not from its start. With the five
        // calls above, i = 1, 2 and 4 follow an update and must show the rest; i = 3 follows the
        // read and is not checked.
        if (Database().calls[i - 1].rfind("update", 0) == 0) {
            EXPECT_GE(calls[i] - answers[i - 1], CloudQueue::POLL_SECONDS) << "a rest after each write: " << i;
        }
    }
}

TEST_F(QueueTest, ARequestKeepsTheNodeOfThePlayerItWasQueuedFor) {
    Database().hold = true;
    ASSERT_TRUE(Upload("1"));
    ASSERT_TRUE(Upload("2"));
    // A full save replaces the whole vars node, so it appears as a "set", while the gem uploads
    // appear as an "update".
    FirebaseManager::SaveFullNarrativeVars({{"01", {{"001", {{"met", true}}}}}});
    Queue().QueryOp({"", nullptr});
    Queue().DeleteOp({"", nullptr});
    // The account changes under the waiting requests.
    Accounts().current = sdk::User{"owner", "", {}};
    // The last four requests are sent after this point, with "owner" already signed in. They must
    // still go to anon-1, so the node has to be fixed when a request is queued, not when it is
    // sent.
    Database().Release();
    Seconds(2);
    EXPECT_EQ(Database().calls, (std::vector<std::string>{"update anon-1 status/gems", "update anon-1 status/gems",
                                                          "set anon-1/vars", "read anon-1", "remove anon-1"}));
}

TEST_F(QueueTest, AFailedReadHandsOnNoSnapshotAndAThrowingCallbackJamsNothing) {
    std::vector<std::string> answers;
    Queue().QueryOp({"anon-1/progress", [&](const sdk::Snapshot* snapshot, bool ok) {
                         answers.emplace_back(ok && snapshot != nullptr && snapshot->Exists() ? "node" : "nothing");
                     }});
    Seconds(0.5);
    // The first read has already answered "node". If its snapshot were kept and passed to the
    // failing read, the second receiver would note "stale" instead of "failed".
    Database().offline = true;
    Queue().QueryOp({"anon-1/progress", [&](const sdk::Snapshot* snapshot, bool ok) {
                         answers.emplace_back(snapshot == nullptr && !ok ? "failed" : "stale");
                         // The throw comes after the answer is noted, so the test sees both that
                         // the receiver ran and that the upload queued next still gets through.
                         throw std::runtime_error("a receiver broke");
                     }});
    Seconds(0.5);
    Database().offline = false;
    EXPECT_TRUE(Upload("9"));
    Seconds(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"node", "failed"}));
    EXPECT_FALSE(Queue().Working());
    EXPECT_EQ((*Database().At("anon-1"))["status"].GetString("gems"), "9");
    EXPECT_TRUE(Logged("a receiver broke"));
}

TEST_F(QueueTest, RemovingThePlayersNodeRefusesWhileBusyAndAFailedRemovalLetsTheQueueGoOn) {
    std::vector<bool> outcomes;
    FirebaseManager::OnUserDataDeleted().Subscribe([&](bool ok) { outcomes.push_back(ok); });
    Database().hold = true;
    Upload("1");
    // The held upload makes the manager busy, so the removal is refused and its listeners are told
    // false. That is the first of the two false outcomes checked below; the second comes from the
    // removal that the database fails.
    FirebaseManager::DeleteUserData();
    EXPECT_TRUE(Logged("--- Firebase Delete User Data Failed: manager is busy due to pending operations."));
    Database().Release();
    Seconds(0.5);

    Database().failRemovals = true;
    FirebaseManager::DeleteUserData();
    EXPECT_TRUE(Upload("2")) << "queued behind the removal";
    Seconds(0.5);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_EQ((*Database().At("anon-1"))["status"].GetString("gems"), "2") << "resumed without another request";

    Database().failRemovals = false;
    FirebaseManager::DeleteUserData();
    Seconds(0.5);
    EXPECT_EQ(outcomes.back(), true);
    EXPECT_EQ(Database().At("anon-1"), nullptr);
}

TEST_F(QueueTest, StoryVariablesGoBelowThePlayersNodeAndLosingTheUserDropsWhatWaits) {
    FirebaseManager::SaveLevelNarrativeVars(2, 7, {{"met_nolan", true}, {"name", "Ada"}});
    // This replaces everything below vars, including the 02/007 node written just before. The dump
    // below therefore holds only book 01.
    FirebaseManager::SaveFullNarrativeVars({{"01", {{"001", {{"a", 1}}}}}});
    Seconds(0.5);
    EXPECT_EQ(Database().calls, (std::vector<std::string>{"set anon-1/vars/02/007", "set anon-1/vars"}));
    EXPECT_TRUE(Logged(R"(--- ↑ Request to cloud-Save Narrative VARS at:["vars","02","007"])"));
    EXPECT_EQ(Database().At("anon-1/vars")->Dump(), R"({"01":{"001":{"a":1}}})");

    Database().hold = true;
    Upload("1");
    Upload("2");
    // The first upload is already in flight and still counts as the one update. The second was
    // queued for a player who is now gone and is dropped, so the queue ends up empty.
    Accounts().current.reset();
    Database().Release();
    Upload("3");
    Seconds(0.5);
    EXPECT_EQ(Queue().Waiting(), 0u);
    EXPECT_EQ(Count(Database().calls, "update"), 1);
    EXPECT_FALSE(Upload("4")) << "nobody to save for";
}

TEST_F(QueueTest, AnEpisodesEndUploadsOnlyItsPersistedVariablesUnderCloudNamesInTheirOrder) {
    auto& ram = engine::Object::Create("Story").AddComponent<NarrativeVarsRAM>();
    NarrativeVarsRAM::Params params;
    // Book 5 and episode 3 give the name prefix "$s05003_" and the cloud path vars/05/003.
    params.bookID = 5;
    params.bookKey = "sunvara_5";
    params.episodeID = 3;
    ram.LoadStoredVars(params, true);
    ram.SetValue("$s05003_z", 1.0F);
    ram.SetValue("$scratch", true);
    ram.SetValue("$global_a", "x");
    // The prefix names book 04, so this value stays out of the upload, as does "$scratch", which
    // has neither the episode's prefix nor the global one.
    ram.SetValue("$s04003_wrong", 1.0F);
    ram.SetValue("$s05003_a", false);
    ram.SaveLevelVars();
    Seconds(0.5);
    ASSERT_NE(Database().At("anon-1/vars/05/003"), nullptr);
    // The comparison is on text, so it fixes the order too: z, global_a, a, as they were set and
    // not sorted. The leading "$" of a name becomes "*" in the cloud.
    EXPECT_EQ(Database().At("anon-1/vars/05/003")->Dump(), R"({"*s05003_z":1,"*global_a":"x","*s05003_a":false})");
}

}  // namespace
}  // namespace core::testing
