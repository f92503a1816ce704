/*
 * Checks how a local profile and a cloud copy are reconciled when the player's progress is read.
 * The fixture prepares both sides before start-up and replaces the conflict question with a
 * recorder, so a test can leave the question open and answer it whenever it likes. A table of
 * cases covers the decision itself, which rests on the two time stamps, the number of games played
 * and the cloud copy's version. The other tests follow what happens around it: uploads while the
 * question is open, unreadable story variables, remote values that come late, and reads that fail.
 * Most of them end by checking that start-up finished and the overlay is gone.
 */
#include <stdexcept>

#include "core/popups/PopupManager.h"
#include "core/profile/InitialValues.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

// What a case must lead to. Nothing means that both sides already agree and no write goes out;
// Ignored means that the cloud copy is rejected for its format and the local profile stays.
enum class Outcome { KeepLocal, GetCloud, Ask, Nothing, Ignored };

struct Case {
    const char* name;
    // The local profile's time stamp; 0 with no games played describes a new game.
    std::int64_t local;
    int gamesPlayed;
    // The cloud copy's progress time stamp and version; no stamp means there is no cloud node.
    const char* cloudStamp;
    const char* cloudVersion;
    Outcome expected;
};

class ReconciliationTest : public CloudTest {
protected:
    ReconciliationTest() {
        // The two answers are stored and not called, so the question stays open until a test runs
        // getCloud or keepLocal. That is what lets a test save, wait or answer twice in between.
        CloudReconciliation::Outlets().askConflict = [this](std::int64_t, std::int64_t, const base::Json& progress,
                                                            std::function<void()> cloud, std::function<void()> local) {
            ++asked;
            askedProgress = progress;
            getCloud = std::move(cloud);
            keepLocal = std::move(local);
        };
        // Gives the upload fixed story variables, so a case that keeps the local profile can look
        // for known/vars/01/001/met.
        CloudReconciliation::Outlets().fullCloudVars = [] {
            return FirebaseManager::FullNarrativeVars{{"01", {{"001", {{"met", true}}}}}};
        };
    }
    // A remembered player whose progress is then queried twice, as every start-up with a known user does.
    void StartWith(const Case& c) {
        PlayedLocally(c.local, c.gamesPlayed);
        RememberUser("known", c.cloudStamp != nullptr ? CloudProfile(c.cloudStamp, c.cloudVersion) : base::Json());
        // The overlay is switched on first; otherwise the later check that it is hidden would pass
        // without any finish having hidden it.
        App::ShowLoading(true);
        StartUp();
    }
    // Counts sets and updates, the two calls that store data. Reads and removals do not count, so
    // 0 means that the cloud copy was left as it was.
    int Writes() const {
        const auto& calls = static_cast<FakeDatabase&>(*sdk::GetServices().database).calls;
        return Count(calls, "set") + Count(calls, "update");
    }

    int asked = 0;
    base::Json askedProgress;
    std::function<void()> getCloud;
    std::function<void()> keepLocal;
};

class OutcomeTest : public ReconciliationTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OutcomeTest, TheTimeStampsDecideWhichProfileWins) {
    const Case& c = GetParam();
    StartWith(c);
    // An open question holds start-up back, so the manager counts as initialized in all outcomes
    // but Ask.
    EXPECT_EQ(FirebaseManager::IsInitialized(), c.expected != Outcome::Ask);
    EXPECT_EQ(asked, c.expected == Outcome::Ask ? 1 : 0) << "the second answer waits for the question";
    if (c.expected != Outcome::Ask) {
        EXPECT_FALSE(App::IsLoading()) << "every finish hides the overlay";
    }
    switch (c.expected) {
        case Outcome::KeepLocal:
            ASSERT_NE(Database().At("known/progress/timestamp"), nullptr);
            EXPECT_EQ(Database().At("known/progress/timestamp")->AsString(), Profile().Timestamp());
            EXPECT_NE(Database().At("known/vars/01/001/met"), nullptr) << "the story variables follow the profile";
            break;
        case Outcome::GetCloud:
            // Both values come from the cloud copy: the cases that take it start with 0 games
            // played, so 4 cannot be the local count.
            EXPECT_EQ(Profile().Gems(), 99);
            EXPECT_EQ(Profile().GamesPlayed(), 4);
            break;
        case Outcome::Ask: EXPECT_EQ(askedProgress.GetString("timestamp"), c.cloudStamp); break;
        case Outcome::Nothing: EXPECT_EQ(Writes(), 0); break;
        case Outcome::Ignored:
            EXPECT_NE(Profile().Gems(), 99);
            EXPECT_TRUE(Logged("--- Firebase: cloud savegame has a not compatible format"));
            break;
    }
}

// With the local stamp at 1000 and the cloud's at 500, the games played decide: one game asks,
// three keep the local profile. Against a cloud stamp of 2000 even three games ask. A new game
// takes the cloud copy without asking, unless that copy's version is "0", which is refused
// although its stamp is newer.
INSTANTIATE_TEST_SUITE_P(Reconciliation, OutcomeTest,
                         ::testing::Values(Case{"NoCloudNode", 1000, 3, nullptr, "1", Outcome::KeepLocal},
                                           Case{"NewGameOnThisDevice", 0, 0, "2000", "1", Outcome::GetCloud},
                                           Case{"LocalNewerAfterOneGame", 1000, 1, "500", "1", Outcome::Ask},
                                           Case{"LocalNewerAfterMoreGames", 1000, 3, "500", "1", Outcome::KeepLocal},
                                           Case{"LocalOlder", 1000, 3, "2000", "1", Outcome::Ask},
                                           Case{"Equal", 1000, 3, "1000", "1", Outcome::Nothing},
                                           Case{"CloudVersionZero", 0, 0, "2000", "0", Outcome::Ignored}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ReconciliationTest, TakingTheCloudProfileDropsWhatTheDiscardedOneStillHadToUpload) {
    StartWith({"conflict", 1000, 1, "500", "1", Outcome::Ask});
    ASSERT_EQ(asked, 1);
    Profile().SetGems(5);
    // This save would normally upload. While the question is open it has to wait, and once the
    // cloud copy is taken it must be dropped, or the 5 gems would overwrite the 99 in the cloud.
    Profile().Save(true, true);
    Seconds(1.5);
    EXPECT_EQ(Writes(), 0) << "no upload while the question is open";
    getCloud();
    // The second call stands for a repeated answer and must have no effect. The three reads
    // counted at the end prove it, since another download would make four.
    getCloud();
    Seconds(2);
    EXPECT_EQ(Profile().Gems(), 99);
    EXPECT_EQ((*Database().At("known"))["status"].GetString("gems"), "99") << "the discarded gems never reach it";
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_FALSE(App::IsLoading());
    EXPECT_EQ(Count(Database().calls, "read known"), 3) << "two progress answers and one download";
}

TEST_F(ReconciliationTest, TheCloudProfileTakenKeepsTheGroupTheRemoteValuesGive) {
    Remote().server["KEY_TESTAB"] = "groupB";
    PlayedLocally(0, 0);
    base::Json cloud = CloudProfile("2000");
    // The cloud copy carries groupA while the remote values say groupB. Taking the copy must not
    // bring the old group back, and the correction has to be uploaded as well.
    cloud["status"].Set("test_ab", "groupA");
    RememberUser("known", std::move(cloud));
    StartUp();
    ASSERT_EQ(Profile().Gems(), 99) << "the cloud copy was taken";
    EXPECT_EQ(Profile().test_ab(), "groupB");
    Seconds(2);
    EXPECT_EQ((*Database().At("known"))["status"].GetString("test_ab"), "groupB") << "and the cloud copy learns it";
}

TEST_F(ReconciliationTest, KeepingTheLocalProfileOverwritesTheCloudCopy) {
    StartWith({"conflict", 1000, 3, "2000", "1", Outcome::Ask});
    keepLocal();
    Seconds(2);
    EXPECT_EQ(Database().At("known/progress/timestamp")->AsString(), Profile().Timestamp());
    EXPECT_NE(Profile().Gems(), 99);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
}

TEST_F(ReconciliationTest, CloudVariablesThatCannotBeReadKeepTheLocalProfileAndFinish) {
    // The loader fails in the middle of taking the cloud copy. The 99 gems must not remain in the
    // profile after that, and start-up must still finish with the queue idle.
    CloudReconciliation::Outlets().loadVarsFromCloud = [](const std::string&, std::map<std::string, std::string>&) {
        throw std::runtime_error("not a variable document");
    };
    base::Json node = CloudProfile("2000");
    node.Set("vars", "garbage");
    PlayedLocally(0, 0);
    RememberUser("known", node);
    StartUp();
    EXPECT_TRUE(Logged("--- Firebase: cloud savegame has a not compatible format"));
    EXPECT_NE(Profile().Gems(), 99);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_FALSE(Front().Queue().Working());
}

TEST_F(ReconciliationTest, AnAnswerBeforeTheRemoteValuesIsAskedForAgainOnceTheyArrive) {
    // Without remote values there are no initial values either, so the progress answer is ignored
    // and start-up stays unfinished instead of deciding too early.
    Remote().offline = true;
    PlayedLocally(1000, 3);
    RememberUser("known", CloudProfile("500"));
    StartUp();
    EXPECT_FALSE(InitialValues::Exists());
    EXPECT_FALSE(FirebaseManager::IsInitialized()) << "ignored, nothing changed";
    EXPECT_EQ(Writes(), 0);

    Remote().offline = false;
    world.SetPaused(true);
    // Ten seconds pass while the game is paused, enough for the resume to fetch the remote values
    // again. Their arrival asks for the progress once more, and 1000 against 500 after three games
    // then keeps the local profile.
    host.Advance(10'000);
    world.SetPaused(false);
    Seconds(2);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_EQ(Database().At("known/progress/timestamp")->AsString(), Profile().Timestamp());
}

TEST_F(ReconciliationTest, AFailedProgressReadFinishesStartUpThenOffersARetry) {
    Database().offline = true;
    StartUp();
    EXPECT_TRUE(FirebaseManager::IsInitialized()) << "the first failure finishes without changing anything";
    EXPECT_EQ(Writes(), 0);

    // A failure after start-up is treated differently from the first one: it brings up a
    // PopupInfo, and closing that popup starts the retry. The database therefore has to be back
    // before the popup is closed.
    Front().Reconciliation().CheckProgress();
    Seconds(1);
    EXPECT_EQ(PopupManager::FrontPopupName(), std::optional<std::string>("PopupInfo"));
    Database().offline = false;
    PopupManager::CloseFront();
    Seconds(2);
    EXPECT_EQ(Count(Database().calls, "read anon-1/progress"), 3) << "start-up, the check, its retry";
    EXPECT_NE(Database().At("anon-1"), nullptr) << "the retry reconciled";
    EXPECT_FALSE(App::IsLoading());
}

TEST_F(ReconciliationTest, AReturningPlayerOfflinePlaysOnAndLaterReachesTheCloud) {
    Database().offline = true;
    PlayedLocally(1000, 3);
    RememberUser("known", CloudProfile("500"));
    App::ShowLoading(true);
    StartUp();
    // Both reads fail. The first failure finishes start-up, and the second must not open the retry
    // popup over a game that is already running.
    EXPECT_EQ(Count(Database().calls, "read known/progress"), 2) << "the remembered player is still asked twice";
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_EQ(PopupManager::FrontPopupName(), std::nullopt) << "the repeated start-up answer asks nothing";
    EXPECT_FALSE(App::IsLoading());

    Database().offline = false;
    // Start-up finished without a reconciliation, yet an ordinary save must reach the remembered
    // player's node once the database answers again.
    Profile().SetGems(7);
    Profile().Save(true, true);
    Seconds(1.5);
    EXPECT_EQ((*Database().At("known"))["status"].GetString("gems"), "7");
}

}  // namespace
}  // namespace core::testing
