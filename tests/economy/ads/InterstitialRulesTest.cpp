// The interstitials' rules: which remote profile the scene-change ad takes and what that logs, each step of its
// decision against the stored times and the ads manager's readiness, and the end-of-episode configuration with its
// default. The ads manager runs over a stand-in service whose interstitial is ready when the test says so.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/Constants.h"
#include "core/launch/RunnerLaunch.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/EndEpisodeAd.h"
#include "economy/ads/SceneChangeAd.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

class ReadyAds final : public sdk::Ads {
public:
    bool ready = true;

    void SetServiceKey(std::string) override {}
    // Raises the start event inside the call itself, so a listener hears of the start before Start
    // returns and the fixture need not run any frames.
    void Start(std::string, std::string) override { Started.Raise({true, "US"}); }
    void SetUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void LoadInterstitial(const std::string&) override {}
    // Answers for whatever ad unit is asked about, from the flag as it stands at that moment; a
    // change to the flag needs no event to be noticed here.
    bool IsInterstitialReady(const std::string&) const override { return ready; }
    void ShowInterstitial(const std::string&, const std::string&) override {}
    void LoadRewarded(const std::string&) override {}
    bool IsRewardedReady(const std::string&) const override { return false; }
    void ShowRewarded(const std::string&, const std::string&) override {}
    void ShowMediationDebugger() override {}
};

constexpr std::string_view DISABLED = "--- Scene Change Ads don't seem correct or it's disabled";
constexpr std::string_view NO_PROFILES = "--- Scene Change Ads don't seem correct";
// The id of the chosen profile follows this text in the log, so the cases append it: SELECTED plus
// "rich", for example.
constexpr std::string_view SELECTED = "--- Scene Change Ads seem correct, profile selected: ";
constexpr std::string_view NONE_SELECTED = "--- Scene Change Ads aren't correct or no one meets the conditions";

// The cases sit on both sides of these limits: scene 2 against 3, an ad 299 against 300 seconds
// ago, gems spent 119 against 120 seconds ago. Changing a number here means moving those cases
// with it.
constexpr std::string_view RULES = R"({"profiles": [{"id": "rules", "startScene": 3, "timeSinceLastAd": 300,
    "timeSinceGemSpent": 120, "excludeEpisode": [1, 7]}]})";

// The member initialisers run before the constructor's body, so the profile is already started
// when the body adds the default profile and sets up the ads.
class InterstitialRulesTest : public ProfileTest {
protected:
    InterstitialRulesTest() {
        AddDefaultProfile();
        auto service = std::make_unique<ReadyAds>();
        // The raw pointer has to be taken before the move, which leaves the unique pointer empty.
        // From then on the service table owns the object and this member merely borrows it.
        ads = service.get();
        sdk::GetServices().ads = std::move(service);
        auto& manager = engine::Object::Create("Ads").AddComponent<AdsManager>();
        manager.Initialize();
        RunnerLaunch::OnTransparencyChecked().Raise();
        // Confirms that the setup really ends with an ad available. Without this, the tests that
        // expect false from ShowAd could pass because no ad was ready, whatever the rules said.
        EXPECT_TRUE(manager.IsInterstitialReady());
    }

    // Whole seconds, the unit of the stored stamps; the division drops the milliseconds, so 1,999
    // ms counts as 1 second.
    std::int64_t Now() const { return host.NowMilliseconds() / 1000; }
    // An empty optional removes the key instead of writing an empty text, so a case can stand for
    // something that never happened, and the stamp of the case before it does not linger.
    void Store(std::string_view key, const std::optional<std::string>& text) {
        if (text) {
            preferences.SetString(key, *text);
        } else {
            preferences.DeleteKey(key);
        }
    }
    // A negative argument gives a stamp in the future: Ago(-60) is one minute from now. The text
    // is fixed when it is built, so the host clock must not move between building a table and
    // using it.
    std::string Ago(std::int64_t seconds) const { return std::to_string(Now() - seconds); }
    // The log lines of the scene-change ads written since the last call.
    std::vector<std::string> AdLines() {
        std::vector<std::string> found;
        for (std::size_t i = seen; i < Lines().size(); ++i) {
            if (Lines()[i].starts_with("--- Scene Change Ads") || Lines()[i].starts_with("Cannot read")) {
                found.push_back(Lines()[i]);
            }
        }
        // Moves past all lines, the ones not returned included, so the next call looks solely at
        // what is logged from here on. Calling it and ignoring the result is how the tests discard
        // earlier lines.
        seen = Lines().size();
        return found;
    }
    std::string Selected() const {
        const SceneChangeAd::SceneChangeAdProfile* profile = SceneChangeAd::SelectedProfile();
        return profile != nullptr ? profile->id : "none";
    }

    Game& game = StartProfile();
    ReadyAds* ads = nullptr;
    // Index into the log of the first line AdLines has not looked at yet.
    std::size_t seen = 0;
};

// Each document in turn, against what the earlier ones left selected.
TEST_F(InterstitialRulesTest, TheFirstProfileThePlayerMeetsIsSelectedAndADocumentSelectingNoneKeepsTheLastOne) {
    game.SetGems(20);
    // The null and the 5 are no profiles and have to be passed over without spoiling the rest.
    // With 20 gems the "rich" condition fails and the empty condition of "everyone" is met; with
    // 60 gems "rich" comes first and wins. "later" has no condition either, but is never reached
    // because the search stops at the first match.
    const std::string CONDITIONED = R"({"profiles": [null, 5, {"id": "payers", "condition": "{payer}"},
        {"id": "rich", "condition": "{gems>=50}"}, {"id": "everyone", "condition": ""}, {"id": "later"}]})";
    struct Case {
        std::string document;
        int gems;
        std::string selected;
        std::vector<std::string> logged;
    };
    // The order matters, as the selection carries over from row to row. Nothing is selected until
    // the sixth row; then "everyone" gives way to "rich", which survives both a profile with a
    // broken condition and a disabled document. A document that cannot be read logs two lines, the
    // reading error and then the line for a disabled configuration.
    const std::vector<Case> cases{
        {"{\"profiles\": [", 20, "none", {"Cannot read the scene-change ads", std::string(DISABLED)}},
        {R"({"enabled": false, "profiles": [{"id": "off"}]})", 20, "none", {std::string(DISABLED)}},
        {"null", 20, "none", {"Cannot read the scene-change ads", std::string(DISABLED)}},
        {R"({"profiles": []})", 20, "none", {std::string(NO_PROFILES)}},
        {R"({"enabled": true})", 20, "none", {std::string(NO_PROFILES)}},
        {R"({"profiles": [{"id": "payers", "condition": "{payer}"}]})", 20, "none", {std::string(NONE_SELECTED)}},
        {CONDITIONED, 20, "everyone", {std::string(SELECTED) + "everyone"}},
        {CONDITIONED, 60, "rich", {std::string(SELECTED) + "rich"}},
        {R"({"profiles": [{"id": "broken", "condition": "{gems>="}]})", 60, "rich", {std::string(NONE_SELECTED)}},
        {R"({"enabled": false})", 60, "rich", {std::string(DISABLED)}},
    };
    for (const Case& c : cases) {
        game.SetGems(c.gems);
        // Drops what was logged before this row, such as anything the gem change wrote.
        AdLines();
        SceneChangeAd::LoadRemote(c.document);
        EXPECT_EQ(Selected(), c.selected) << c.document;
        const std::vector<std::string> logged = AdLines();
        // An assertion, not an expectation, because the loop below indexes the expected lines by
        // the position of the logged ones.
        ASSERT_EQ(logged.size(), c.logged.size()) << c.document << ": " << ::testing::PrintToString(logged);
        for (std::size_t i = 0; i < logged.size(); ++i) {
            EXPECT_TRUE(logged[i].starts_with(c.logged[i])) << c.document << ": " << logged[i];
        }
    }
}

// Asks twice: before any document has arrived, and after a disabled one whose profile must not be
// taken.
TEST_F(InterstitialRulesTest, WithoutAProfileNoSceneChangeAdShows) {
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 10));
    SceneChangeAd::LoadRemote(R"({"enabled": false, "profiles": [{"id": "off"}]})");
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 10));
}

TEST_F(InterstitialRulesTest, EachStepOfTheDecisionCanHoldTheAdBack) {
    SceneChangeAd::LoadRemote(RULES);
    struct Case {
        std::string_view what;
        int episode;
        int scene;
        std::optional<std::string> lastAd;
        std::optional<std::string> gemSpent;
        bool ready;
        bool shows;
    };
    // Each refusing row breaks one rule and satisfies the others, so the failing step is known.
    // The gem rows put the last ad 900 seconds back, well past its 300, which leaves the 120
    // seconds for gems to decide. Both minimums are inclusive: 300 and 120 seconds exactly let the
    // ad through. A stamp 60 seconds ahead gives an elapsed time of -60, below 300, and holds the
    // ad back.
    const std::vector<Case> cases{
        {"a later scene of a later episode, never an ad nor a spend", 2, 3, std::nullopt, std::nullopt, true, true},
        {"an excluded episode", 1, 5, std::nullopt, std::nullopt, true, false},
        {"another excluded episode", 7, 5, std::nullopt, std::nullopt, true, false},
        {"before the first scene", 2, 2, std::nullopt, std::nullopt, true, false},
        {"the last ad too recent", 2, 4, Ago(299), std::nullopt, true, false},
        {"the last ad just long enough ago", 2, 4, Ago(300), std::nullopt, true, true},
        {"a last ad stamped in the future", 2, 4, Ago(-60), std::nullopt, true, false},
        {"gems spent too recently", 2, 4, Ago(900), Ago(119), true, false},
        {"gems spent just long enough ago", 2, 4, Ago(900), Ago(120), true, true},
        {"no interstitial ready", 2, 4, Ago(900), Ago(900), false, false},
    };
    for (const Case& c : cases) {
        Store(Constants::PREFS_LAST_AD_TIME, c.lastAd);
        Store(Constants::PREFS_LAST_GEM_SPENT, c.gemSpent);
        ads->ready = c.ready;
        EXPECT_EQ(SceneChangeAd::ShowAd(c.episode, c.scene), c.shows) << c.what;
    }
}

TEST_F(InterstitialRulesTest, OnlyGemsSpentWithATagRestartTheWait) {
    SceneChangeAd::LoadRemote(RULES);
    game.SetGems(100);
    // A tagged spend at this very second, so 0 of the 120 seconds have passed.
    game.GemsAdd(-10, "choice");
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 4));
    // In milliseconds: exactly the 120 seconds of the rule, so the wait from the first spend is
    // just over. Had either of the next two changes restarted it, the ad would be held back again.
    host.Advance(120'000);
    game.GemsAdd(50, "REWARDQUEST");
    game.GemsAdd(-5, "");
    EXPECT_TRUE(SceneChangeAd::ShowAd(2, 4)) << "neither gems received nor an untagged change count";
    game.GemsAdd(-5, "CLOSET");
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 4));
}

TEST_F(InterstitialRulesTest, WithoutMinimumsEveryQualifyingSceneShowsTheAdAndNoStampIsRead) {
    SceneChangeAd::LoadRemote(R"({"profiles": [{"id": "often", "startScene": 1}]})");
    Store(Constants::PREFS_LAST_AD_TIME, Ago(0));
    // Neither a time nor a number, so reading it would leave a "Cannot read" line in the log. Its
    // absence proves that a rule without a minimum does not touch the stamp. The last ad, stamped
    // this second, would likewise fail a positive minimum.
    Store(Constants::PREFS_LAST_GEM_SPENT, "yesterday");
    EXPECT_TRUE(SceneChangeAd::ShowAd(1, 1));
    EXPECT_TRUE(SceneChangeAd::ShowAd(1, 2));
    EXPECT_FALSE(Logged("Cannot read")) << "a stamp no rule asks for is left unread";
}

// A stamp that is no number counts as now: the ad waits its whole interval, whatever time has really passed.
TEST_F(InterstitialRulesTest, AnUnreadableStampIsReportedAndHoldsTheAdBack) {
    SceneChangeAd::LoadRemote(RULES);
    // Both keys are cleared on each pass so that one bad stamp is present at a time, and the
    // refusal and its log line can be tied to that key.
    for (const std::string_view key : {Constants::PREFS_LAST_AD_TIME, Constants::PREFS_LAST_GEM_SPENT}) {
        preferences.DeleteKey(Constants::PREFS_LAST_AD_TIME);
        preferences.DeleteKey(Constants::PREFS_LAST_GEM_SPENT);
        // Begins with digits on purpose: a reader that stopped at the colon would take it for 12
        // seconds, long past, and let the ad through.
        preferences.SetString(key, "12:30");
        AdLines();
        EXPECT_FALSE(SceneChangeAd::ShowAd(2, 4)) << key;
        const std::vector<std::string> logged = AdLines();
        ASSERT_EQ(logged.size(), 1U) << key;
        EXPECT_EQ(logged[0], "Cannot read " + std::string(key) + ": \"12:30\" is not a whole number of seconds");
    }
}

TEST_F(InterstitialRulesTest, TheEndOfAnEpisodeShowsOneAdUntilAConfigurationSaysOtherwise) {
    EXPECT_TRUE(EndEpisodeAd::IsEnabled());
    // The argument is the number of ads already shown in a row. With the default of one, 0 lets
    // the first through and 1 refuses a second.
    EXPECT_TRUE(EndEpisodeAd::ShowAnotherAd(0));
    EXPECT_FALSE(EndEpisodeAd::ShowAnotherAd(1));

    struct Case {
        std::string_view document;
        bool enabled;
        int ads;  // how many in a row the rule lets through
    };
    // A count of 0 switches the ad off even when enabled is true, while a disabled document still
    // keeps its count of 3, since ShowAnotherAd looks at the count alone. The number may come as
    // text. The last row follows a count of 2 and expects 1, so a missing field falls back to its
    // default and not to the previous document.
    const std::vector<Case> cases{
        {R"({"enabled": true, "adNumber": 2})", true, 2},
        {R"({"enabled": true, "adNumber": 0})", false, 0},
        {R"({"enabled": false, "adNumber": 3})", false, 3},
        {R"({"adNumber": "2"})", true, 2},
        {"{}", true, 1},
    };
    for (const Case& c : cases) {
        EndEpisodeAd::LoadRemote(c.document);
        EXPECT_EQ(EndEpisodeAd::IsEnabled(), c.enabled) << c.document;
        int shown = 0;
        // The limit of 10 ends the loop should the rule never refuse; it lies above the largest
        // count in the table.
        while (shown < 10 && EndEpisodeAd::ShowAnotherAd(shown)) {
            ++shown;
        }
        EXPECT_EQ(shown, c.ads) << c.document;
    }
}

TEST_F(InterstitialRulesTest, AnEndOfEpisodeDocumentThatIsNoRecordKeepsTheConfigurationInPlace) {
    // Two differs from the default of one, so ShowAnotherAd(1) is true below only while this
    // configuration is still in place. With a count of one, falling back to the default would go
    // unnoticed.
    EndEpisodeAd::LoadRemote(R"({"adNumber": 2})");
    for (const std::string_view bad : {std::string_view("{\"adNumber\": "), std::string_view("null"),
                                       std::string_view("[1, 2]"), std::string_view("7")}) {
        // The same message is expected for each bad document, so the last line alone could be left
        // from the pass before. The growing size shows that a new line was written.
        const std::size_t before = Lines().size();
        EndEpisodeAd::LoadRemote(bad);
        EXPECT_TRUE(EndEpisodeAd::ShowAnotherAd(1)) << bad;
        EXPECT_EQ(Lines().back(), "--- End episode ad config doesn't seem correct") << bad;
        EXPECT_GT(Lines().size(), before) << bad;
    }
}

}  // namespace
}  // namespace core::testing
