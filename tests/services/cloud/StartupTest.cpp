/*
 * Takes the account front through start-up, linking, account switches, reauthentication and
 * deletion, using fake account, database and login services. A test first arranges those fakes,
 * then brings the front up with StartUp or by raising the transparency event and accepting the
 * terms itself. Results arrive over later frames, so the world is advanced with Seconds or Step
 * before they are checked. Outcomes are read from events, from the calls the fakes recorded and
 * from the log, which lets a test tell a refusal from a failed request.
 */
#include "core/util/Util.h"
#include "services/cloud/CloudAccounts.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

using StartupTest = CloudTest;

TEST_F(StartupTest, AFirstLaunchSignsInUploadsTheProfileAndTellsOnceItIsReady) {
    int initialized = 0;
    int socialConnects = 0;
    std::vector<std::optional<std::string>> instanceIds;
    // Registered before start-up, so the counter sees the first completion. The handler added near
    // the end covers the opposite order, registration after completion.
    FirebaseManager::OnInitialized([&] { ++initialized; });
    FirebaseManager::OnInstanceId().Subscribe([&](std::optional<std::string> id) { instanceIds.push_back(id); });
    CoreNetwork::OnSocialConnect().Subscribe([&] { ++socialConnects; });
    EXPECT_EQ(FirebaseManager::PlayerId(), "") << "nobody before start-up, never null";
    EXPECT_FALSE(FirebaseManager::IsRunning());

    RunnerLaunch::OnTransparencyChecked().Raise();
    // The wait gives a premature start time to show. Without it the next check would pass simply
    // because no frame had run.
    Seconds(1);
    EXPECT_FALSE(FirebaseManager::IsRunning()) << "nothing starts before the terms are accepted";
    UserConsent::TryAcceptLegalTerms();
    Seconds(2);

    EXPECT_EQ(FirebaseManager::PlayerId(), "anon-1");
    EXPECT_TRUE(FirebaseManager::IsRunningandConnected());
    EXPECT_TRUE(FirebaseManager::IsRunningRemoteConfig());
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_EQ(instanceIds, (std::vector<std::optional<std::string>>{"instance-7", std::nullopt}))
        << "the instance id when it arrives, then nothing at the end of start-up";
    // The whole map is compared, so an extra property fails as well as a missing one. The
    // first-open time is read back from the preferences, which ties the reported value to the
    // stored one.
    EXPECT_EQ(Analytics().properties, (std::map<std::string, std::string>{
                                          {"(collection)", "on"},
                                          {"allow_personalized_ads", "True"},
                                          {"environment", "dev"},
                                          {"first_open_time_sv", preferences.GetString("QORM2_first_open_time")},
                                          {"id", "anon-1"}}));
    EXPECT_GE(socialConnects, 1);
    // A new player's profile has no time stamp; with no cloud node the local profile is uploaded whole.
    const base::Json* node = Database().At("anon-1");
    // An assertion, not an expectation, because the next check dereferences the node.
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Contains("progress"));
    EXPECT_TRUE(preferences.HasKey(Constants::PREFS_FIRST_OPEN_TIME));

    int late = 0;
    const auto subscription = FirebaseManager::OnInitialized([&] { ++late; });
    EXPECT_EQ(late, 1) << "a late handler runs at once";
    // Removed before the profile is saved and more time passes, so the last check also shows that
    // a removed handler stays silent.
    FirebaseManager::RemoveOnInitialized(subscription);

    // The profile's uploads now reach the player's node one second after a save.
    Profile().SetGems(77);
    Profile().Save(true, true);
    // Half a second longer than the upload delay, so the write has happened when the node is read.
    Seconds(1.5);
    EXPECT_EQ((*Database().At("anon-1"))["status"].GetString("gems"), "77");
    EXPECT_EQ(late, 1) << "exactly once for that subscription";
}

TEST_F(StartupTest, TermsAcceptedEarlierLetStartUpBeginWithTheTransparencyStep) {
    // Acceptance is put straight into the preferences and cached before the event is raised, so
    // nothing is left for the front to wait for after the transparency step.
    preferences.SetInt(Constants::PREFS_TC_ACCEPTED, 1);
    UserConsent::CacheConsent();
    RunnerLaunch::OnTransparencyChecked().Raise();
    // The second raise is the point of the test. A front that still listened would log its line
    // twice and could sign in anonymously a second time.
    RunnerLaunch::OnTransparencyChecked().Raise();
    Seconds(2);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_EQ(Count(Lines(), "--- FirebaseManager OnTransparencyChecked"), 1) << "the front waits for it once";
    EXPECT_EQ(Accounts().calls, std::vector<std::string>{"anonymous"}) << "one start-up";
}

TEST_F(StartupTest, WithoutNetworkStartUpNeverCompletesAndEveryAccountCallRefuses) {
    // Set before start-up, so the anonymous sign-in itself fails and no player ever exists in this
    // test.
    Accounts().offline = true;
    int initialized = 0;
    int socialConnects = 0;
    FirebaseManager::OnInitialized([&] { ++initialized; });
    CoreNetwork::OnSocialConnect().Subscribe([&] { ++socialConnects; });
    StartUp(3);

    EXPECT_TRUE(Logged("--- NOT signed auth.CurrentUser is null"));
    // The event is raised although nobody was signed in, so code waiting for the social step is
    // released on failure too.
    EXPECT_EQ(socialConnects, 1);
    EXPECT_EQ(initialized, 0);
    // Running does not imply a player: the dependencies were found, so this is true while the
    // player id stays empty. The test with a failed dependency check shows the other case, where
    // it is false.
    EXPECT_TRUE(FirebaseManager::IsRunning());
    EXPECT_EQ(FirebaseManager::PlayerId(), "");
    EXPECT_FALSE(FirebaseManager::SaveCloud({{"/status/gems", "3"}}));
    EXPECT_EQ(FirebaseManager::GetAuthProviders(), std::nullopt);

    // Linking needs a user to link to.
    Social().login = sdk::AccessToken{"token", "fb-1"};
    FirebaseManager::LinkFacebook();
    FirebaseManager::LinkGP("code");
    Seconds(1);
    EXPECT_TRUE(Logged("Trying to link Facebook account to Firebase but it is not properly running"));
    EXPECT_TRUE(Logged("Trying to link Games Services account to Firebase but it is not properly running"));
    // One raise from start-up plus one for each of the two refused links makes 3. A refused link
    // still has to raise the event.
    EXPECT_EQ(socialConnects, 3);
    EXPECT_EQ(Count(Accounts().calls, "link"), 0);
}

TEST_F(StartupTest, AFailedDependencyCheckLeavesEveryOperationRefusing) {
    Accounts().available = false;
    StartUp();
    EXPECT_TRUE(Logged("--- Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_FALSE(FirebaseManager::IsRunning());
    FirebaseManager::SignIn();
    EXPECT_TRUE(Logged("--- FirebaseManager dependencies not present"));
    FirebaseManager::LinkFacebook();
    EXPECT_TRUE(Logged("Trying to link Facebook account to Firebase but it is not properly running"));
    // Starts as true, so the check below passes only if the event really arrives and carries
    // false.
    bool deleted = true;
    FirebaseManager::OnUserDeleted().Subscribe([&](bool ok) { deleted = ok; });
    FirebaseManager::DeleteUser();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(Accounts().calls.empty());
    EXPECT_FALSE(FirebaseManager::IsInitialized());
}

TEST_F(StartupTest, ARememberedUsersProgressIsQueriedTwice) {
    RememberUser("known", CloudProfile("500"));
    StartUp();
    // An exact count: a change to start-up that adds or drops a read of the progress node shows up
    // here.
    EXPECT_EQ(Count(Database().calls, "read known/progress"), 2);
    EXPECT_EQ(Accounts().calls, std::vector<std::string>{}) << "no new sign-in";
    EXPECT_TRUE(FirebaseManager::IsInitialized());
}

TEST_F(StartupTest, LinkingACredentialThatAnotherAccountOwnsSwitchesAndReconcilesWithThatAccount) {
    StartUp();
    // The local progress is stamped 1000 and the owner's cloud copy 2000. Those two numbers are
    // what the conflict question must receive, in that order.
    PlayedLocally(1000, 3);
    Database().root.Set("owner", CloudProfile("2000"));
    // Marks the credential as belonging to another account, so linking it to the anonymous player
    // cannot succeed and the front switches to the owner instead.
    Accounts().owners["facebook:their-token"] = "owner";
    std::vector<std::int64_t> asked;
    // The handler records the stamps and calls neither of the two continuations. The question
    // therefore stays open, which is why saving is still refused further down.
    CloudReconciliation::Outlets().askConflict = [&](std::int64_t local, std::int64_t cloud, const base::Json&,
                                                     std::function<void()>, std::function<void()>) {
        asked = {local, cloud};
    };
    world.LoadScene("2_MyLibrary");
    Step(1);

    Social().login = sdk::AccessToken{"their-token", "fb-1"};
    FirebaseManager::LinkFacebook();
    // Steps single frames and stops as soon as the player id changes, to catch the short window
    // between the sign-in and the comparison. Advancing by whole seconds would run past it.
    for (int frame = 0; frame < 120 && FirebaseManager::PlayerId() != "owner"; ++frame) Step(1);
    ASSERT_EQ(FirebaseManager::PlayerId(), "owner");
    ASSERT_TRUE(asked.empty()) << "signed in as the owner, not compared yet";
    // This write would put the local stamp 1000 over the owner's 2000 before the two were
    // compared, so it has to be refused.
    EXPECT_FALSE(FirebaseManager::SaveCloud({{"/progress/timestamp", "1000"}})) << "no upload during the switch";
    Seconds(1);
    EXPECT_EQ(Database().At("owner/progress/timestamp")->AsString(), "2000");
    EXPECT_EQ(Accounts().calls.back(), "signin facebook:their-token");
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1000, 2000})) << "the owner's progress is compared, not overwritten";
    EXPECT_FALSE(FirebaseManager::SaveCloud({{"/status/gems", "1"}})) << "nothing uploads while the question is open";

    // A later link that succeeds counts as a success, whatever the earlier one left behind.
    const std::size_t before = Accounts().calls.size();
    FirebaseManager::LinkGP("fresh-code");
    Seconds(1);
    EXPECT_EQ(Accounts().calls.size(), before + 1);
    EXPECT_EQ(Accounts().calls.back(), "link google:fresh-code");
    EXPECT_EQ(FirebaseManager::PlayerId(), "owner");
}

TEST_F(StartupTest, ASwitchWhoseLoginIsGoneEndsAtOnceOnTheSameAccount) {
    StartUp();
    Accounts().owners["facebook:their-token"] = "owner";
    int socialConnects = 0;
    // Subscribed after start-up, so the count below covers the two link attempts and nothing
    // earlier.
    CoreNetwork::OnSocialConnect().Subscribe([&] { ++socialConnects; });
    FirebaseManager::LinkFacebook();
    EXPECT_TRUE(Logged("Trying to link Facebook account to Firebase but Facebook's id is null or empty"));
    Social().login = sdk::AccessToken{"their-token", "fb-1"};
    FirebaseManager::LinkFacebook();
    // The login vanishes after the link was requested but before any frame runs. The link fails
    // because the token has an owner, and the switch that follows then finds no login to sign in
    // with.
    Social().login.reset();
    Seconds(1);
    EXPECT_TRUE(Logged("--- SignIn Facebook: no usable credential"));
    EXPECT_EQ(FirebaseManager::PlayerId(), "anon-1");
    EXPECT_EQ(Count(Accounts().calls, "signin"), 0);
    // One raise for the link refused without a login and one for the switch that ended early.
    EXPECT_EQ(socialConnects, 2);

    // What the failed switch leaves behind is the ordinary player: uploads go on, and a later check overwrites an
    // older cloud copy of this account instead of asking as a switch would.
    EXPECT_TRUE(FirebaseManager::SaveCloud({{"/status/gems", "3"}}));
    int asked = 0;
    CloudReconciliation::Outlets().askConflict = [&](std::int64_t, std::int64_t, const base::Json&,
                                                     std::function<void()>, std::function<void()>) { ++asked; };
    // Local progress at 1000 is newer than the cloud's 500, so an ordinary check uploads it. A
    // leftover switch state would ask the player instead and raise the counter.
    PlayedLocally(1000, 3);
    Database().root.Set("anon-1", CloudProfile("500"));
    Front().Reconciliation().CheckProgress();
    Seconds(1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Database().At("anon-1/progress/timestamp")->AsString(), Profile().Timestamp());
}

TEST_F(StartupTest, AGamesServicesSwitchSignsInWithAFreshServerCode) {
    StartUp();
    // Both codes belong to the same account: the first makes the link fail, the second is what the
    // switch must sign in with.
    Accounts().owners["google:spent-code"] = "owner";
    Accounts().owners["google:fresh-code"] = "owner";
    Games().code = "fresh-code";
    FirebaseManager::LinkGP("spent-code");
    Seconds(1);
    EXPECT_EQ(Accounts().calls.back(), "signin google:fresh-code") << "a one-time code is never used twice";
    EXPECT_EQ(FirebaseManager::PlayerId(), "owner");

    Games().code = "";
    // Puts the anonymous player back after the successful switch, so the final check can show that
    // a switch without a code keeps the current account.
    RememberUser("anon-1");
    FirebaseManager::LinkGP("spent-code");
    Seconds(1);
    EXPECT_TRUE(Logged("--- SignIn Google: no usable credential"));
    EXPECT_EQ(FirebaseManager::PlayerId(), "anon-1");
}

TEST_F(StartupTest, AccountOutcomesReachTheirEvents) {
    std::vector<std::string> outcomes;
    FirebaseManager::OnReauthentication().Subscribe(
        [&](bool ok) { outcomes.emplace_back(ok ? "reauth" : "no reauth"); });
    FirebaseManager::OnUserDeleted().Subscribe([&](bool ok) { outcomes.emplace_back(ok ? "deleted" : "not deleted"); });
    // Called before start-up on purpose. It gives the first "no reauth", and the empty token after
    // start-up gives the second.
    FirebaseManager::ReauthenticateFacebook("token");
    StartUp();
    FirebaseManager::ReauthenticateFacebook("");
    FirebaseManager::ReauthenticateFacebook("token");
    // Each request is given time to finish before the next, so the outcomes arrive in the order
    // the list expects.
    Seconds(0.5);
    FirebaseManager::ReauthenticateApple("id", "code", "nonce");
    Seconds(0.5);
    Accounts().offline = true;
    FirebaseManager::DeleteUser();
    Seconds(0.5);
    Accounts().offline = false;
    FirebaseManager::DeleteUser();
    Seconds(0.5);
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"no reauth", "no reauth", "reauth", "reauth", "not deleted", "deleted"}));
    EXPECT_EQ(FirebaseManager::PlayerId(), "");

    // The deletion left nobody signed in, so a user is put back for the wipe to sign out.
    Accounts().current = sdk::User{"anon-9", "", {}};
    Util::DeleteLocalData();
    EXPECT_EQ(Accounts().signOuts, 1) << "the local-data wipe signs the player out";
    EXPECT_EQ(FirebaseManager::PlayerId(), "");
}

}  // namespace
}  // namespace core::testing
