/*
 * Plays the social, games, Apple and engine services sign-ins against scripted services, and
 * checks what the fronts announce, log, store and pass on to the accounts backend. A test sets a
 * scripted answer, calls a front, lets the world run with Step or Seconds, then reads the recorded
 * calls. Where no time passes between call and check, the test demands that the effect happens
 * within the call itself. Connect announcements are compared with a count taken earlier in the
 * same test, so their absolute number does not matter.
 */
#include <set>

#include "engine/host/Preferences.h"
#include "services/social/EngineServicesInitializer.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"
#include "services/social/SignInAppleManager.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

using ::testing::ElementsAre;

class SignInFrontsTest : public FrontsTest {
protected:
    // Dereferences what App holds without a check, as Games does, so the fronts must already exist
    // when a test calls either helper.
    FacebookManager& Facebook() { return *App::Facebook(); }
    GPGSManager& Games() { return *App::GPGS(); }
    std::vector<std::string> Outcomes() const { return *outcomes; }

    // The handler holds its own share of the list, so the list stays valid for as long as the
    // handler exists, even past the end of the fixture. A missing token is written as "null": a
    // refused login becomes "failed null", a good one "signed in token-alex".
    std::shared_ptr<std::vector<std::string>> outcomes = [] {
        auto heard = std::make_shared<std::vector<std::string>>();
        FacebookManager::OnSignIn().Subscribe([heard](bool ok, std::optional<std::string> token) {
            heard->push_back(std::string(ok ? "signed in " : "failed ") + token.value_or("null"));
        });
        return heard;
    }();
};

TEST_F(SignInFrontsTest, TheSocialNetworkStartsOnceAndTellsTheLaunchItIsReady) {
    std::vector<std::string> heard;
    FacebookManager::OnFBLoaded().Subscribe([&] { heard.emplace_back("loaded"); });
    FacebookManager::OnInitalized().Subscribe([&] { heard.emplace_back("initialised"); });
    Step(1);
    EXPECT_THAT(heard, ElementsAre("loaded", "initialised"));
    EXPECT_EQ(social->advertiserIdCollection, false) << "never on the very first launch";
    EXPECT_TRUE(FacebookManager::IsInitialized());

    // Cleared so that the second Init is judged alone: it must repeat the "initialised"
    // announcement but not "loaded", and the start count must stay at 1.
    heard.clear();
    Facebook().Init();
    EXPECT_THAT(heard, ElementsAre("initialised")) << "already started: at once, without starting again";
    EXPECT_EQ(social->startCalls, 1);
}

// Calls OnInitComplete directly, so the decision is taken anew for each row without starting the
// SDK again. One game played and no option set gives collection; either option alone, or no game
// played, prevents it.
TEST_F(SignInFrontsTest, AdvertiserIdsAreCollectedOnlyFromAReturningPlayerWhoLimitsNothing) {
    struct Case {
        int gamesPlayed;
        const char* option;
        bool collected;
    };
    Step(1);
    for (const Case& c : {Case{1, nullptr, true}, Case{1, "TC_OPTION_ADS", false}, Case{3, "TC_OPTION_DATA", false},
                          Case{0, nullptr, false}}) {
        // Both options are removed before each row, or the one set by an earlier row would still
        // count: "TC_OPTION_ADS" from the second row would decide the third, which is about
        // "TC_OPTION_DATA" alone.
        preferences.DeleteKey("TC_OPTION_ADS");
        preferences.DeleteKey("TC_OPTION_DATA");
        if (c.option != nullptr) preferences.SetInt(c.option, 1);
        Profile().SetGamesPlayed(c.gamesPlayed);
        Facebook().OnInitComplete();
        EXPECT_EQ(social->advertiserIdCollection, c.collected) << c.gamesPlayed << " " << (c.option ? c.option : "");
    }
}

TEST_F(SignInFrontsTest, ALoginLinksTheAccountAndEveryOtherOutcomeIsAnnouncedAsAFailure) {
    StartBackend();
    // Taken after the backend has started, so that announcements made by the start are not
    // mistaken for the link's.
    const int before = SocialConnects();
    FacebookManager::LogIn();
    Seconds(1);
    EXPECT_THAT(social->askedPermissions, ElementsAre("public_profile", "email"));
    EXPECT_THAT(accounts->calls, ::testing::Contains("link facebook:token-alex"));
    EXPECT_THAT(Outcomes(), ElementsAre("signed in token-alex"));
    EXPECT_EQ(analytics->events.back().name, "social_action");
    EXPECT_EQ(analytics->events.back().Text("social_action_id"), "LOGIN");
    EXPECT_GT(SocialConnects(), before) << "the backend announces the link";
    EXPECT_TRUE(FacebookManager::IsLogged());
    EXPECT_EQ(FacebookManager::UserId(), "fb-alex");

    FacebookManager::LogOut();
    EXPECT_FALSE(FacebookManager::IsLogged());
    EXPECT_EQ(analytics->events.back().Text("social_action_id"), "LOGOUT");

    // With no account to hand out, the scripted network answers the next login as a cancelled one.
    social->loginAccount.reset();
    // Counted afresh after the logout, so that exactly one further announcement can be demanded
    // for each failed login below.
    const int connects = SocialConnects();
    FacebookManager::LogIn();
    Step(1);
    EXPECT_EQ(Outcomes().back(), "failed null") << "a cancelled login";
    EXPECT_EQ(SocialConnects(), connects + 1);

    social->isStarted = false;
    FacebookManager::LogIn();
    EXPECT_EQ(Outcomes().back(), "failed null") << "without the SDK, at once";
    // The previous failure left the same text at the end of the outcomes, so this count is what
    // shows that a second announcement was made.
    EXPECT_EQ(SocialConnects(), connects + 2);
    EXPECT_TRUE(Logged("Facebook not initialized"));
}

TEST_F(SignInFrontsTest, TheSocialNetworksScreensPauseTheGameWhileTheyCoverIt) {
    // The argument tells whether the game is visible again: false stops time at scale 0, true
    // brings it back to 1.
    social->cover(false);
    EXPECT_EQ(world.GetTime().timeScale, 0);
    social->cover(true);
    EXPECT_EQ(world.GetTime().timeScale, 1);
}

TEST_F(SignInFrontsTest, TheGamesServicesSignInStoresItsMarkAndLinksWithTheServerCode) {
    StartBackend();
    Games().SignIn();
    Seconds(1);
    EXPECT_TRUE(GPGSManager::IsLogged());
    EXPECT_EQ(GPGSManager::cachedAuthCode(), "server-code");
    EXPECT_THAT(accounts->calls, ::testing::Contains("link google:server-code"));

    const int connects = SocialConnects();
    GPGSManager::Logout();
    EXPECT_FALSE(GPGSManager::IsLogged());
    // Logging out announces once, and the cancelled sign-in below announces once more although it
    // stores nothing, which makes two in all.
    EXPECT_EQ(SocialConnects(), connects + 1);

    games->status = sdk::SignInStatus::Canceled;
    Games().SignIn();
    Step(1);
    EXPECT_FALSE(GPGSManager::IsLogged()) << "a failed sign-in writes no mark";
    EXPECT_EQ(SocialConnects(), connects + 2);
    EXPECT_TRUE(Logged("--- GPGS login result: Canceled"));
}

TEST_F(SignInFrontsTest, AppleSignInIsFakedOnThisPlatform) {
    EXPECT_FALSE(SignInAppleManager::IsCurrentPlatformSupported());
    const int connects = SocialConnects();
    // No step follows, so the mark must be stored before SignIn returns. This sign-in and the
    // logout after it account for the two announcements expected at the end.
    App::SignInApple()->SignIn(true);
    EXPECT_TRUE(SignInAppleManager::IsLogged()) << "although no account was linked";
    EXPECT_EQ(preferences.GetString("QORM2_Apple_Linked"), "FAKE_APPLE_USER");
    SignInAppleManager::Logout();
    EXPECT_FALSE(SignInAppleManager::IsLogged());
    EXPECT_EQ(SocialConnects(), connects + 2);
}

TEST_F(SignInFrontsTest, TheNonceHelpersGiveLowerCaseLettersAndDigitsAndTheirDigest) {
    const std::string nonce = SignInAppleManager::GenerateRandomString(32);
    ASSERT_EQ(nonce.size(), 32u);
    // A result of npos means that no character lies outside the 36 permitted ones.
    EXPECT_EQ(nonce.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    // Two draws of 32 characters out of 36 could be equal by chance, but far too rarely to disturb
    // the test.
    EXPECT_NE(nonce, SignInAppleManager::GenerateRandomString(32));
    EXPECT_EQ(SignInAppleManager::GenerateRandomString(0), "");
    EXPECT_EQ(SignInAppleManager::GenerateSHA256NonceFromRawNonce(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(SignInFrontsTest, AFailedEngineServicesStartLogsItsReasonAndARequestsErrorCode) {
    struct Case {
        sdk::TaskResult result;
        std::string_view line;
    };
    for (const Case& c :
         {Case{sdk::TaskResult::RequestFailed("the request was refused", 7),
               "Engine services request failed with error code 7"},
          Case{sdk::TaskResult::Failed("the services are unreachable"), "Engine services failed to initialise"}}) {
        // Without this, the second row would still find the "error code" line logged by the first,
        // although its own result carries no code.
        lines->clear();
        Profile().StartRoutine(EngineServicesInitializer::Initialize());
        Step(1);
        // Answers the pending start; the steps after it let the waiting routine resume and write
        // its log lines.
        games->engineDone(c.result);
        Step(2);
        EXPECT_TRUE(Logged(c.result.error)) << c.line;
        EXPECT_TRUE(Logged(c.line));
        // Code 7 in the first row must bring the words "error code" into the log, and the second
        // row, which has no code, must keep them out.
        EXPECT_EQ(Logged("error code"), c.result.code.has_value()) << c.line;
        EXPECT_FALSE(EngineServicesInitializer::initializing());
    }
}

TEST_F(SignInFrontsTest, OnlyTheFirstCallerStartsTheEngineServicesAndEveryEndReleasesTheOthers) {
    int finished = 0;
    // A coroutine lambda reaches its captures through the closure object, so the closure is kept
    // in a named variable that outlives the suspended routines. A temporary would be gone when
    // they resume.
    auto await = [&]() -> engine::Routine {
        co_await EngineServicesInitializer::Initialize();
        ++finished;
    };
    Profile().StartRoutine(await());
    // The second caller finds a start under way and waits for its answer, which is why a single
    // start is counted and nobody has finished yet.
    Profile().StartRoutine(await());
    Step(2);
    EXPECT_EQ(games->engineStarts, 1);
    EXPECT_EQ(games->startedEnvironment, "production");
    EXPECT_EQ(finished, 0);
    games->engineDone(sdk::TaskResult::Failed("error 7"));
    Step(2);
    EXPECT_EQ(finished, 2) << "a failure to start lets every caller go on";
    EXPECT_FALSE(EngineServicesInitializer::IsInitialised());
    EXPECT_FALSE(EngineServicesInitializer::initializing());

    games->throwOnStart = true;
    Profile().StartRoutine(await());
    EXPECT_FALSE(EngineServicesInitializer::initializing()) << "an unexpected failure must not hold the others";
    games->throwOnStart = false;
    Profile().StartRoutine(await());
    // Answered without a step in between, which relies on StartRoutine running the routine up to
    // its request for the start.
    games->engineDone(sdk::TaskResult::Done());
    Step(2);
    EXPECT_TRUE(EngineServicesInitializer::IsInitialised());
    Profile().StartRoutine(await());
    // The starts are the one that failed, the one that threw and the one that succeeded. The last
    // caller adds none.
    EXPECT_EQ(games->engineStarts, 3) << "started: callers complete at once";
}

}  // namespace
}  // namespace core::testing
