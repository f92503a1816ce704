/*
 * Sends events through the static Analytics senders and reads back what a recording analytics
 * service received: names, order and parameters. The senders draw the common parameters from
 * shared state, namely the profile, the signed-in account, the scene, the preferences and the
 * host's clock, so a test sets that state first and sends afterwards. Recorded events pile up in
 * one list, which is why tests clear it between steps or count it before reading the last entry.
 * Some tests change the profile or call ProcessEvent directly to reach the same pipeline from
 * another side.
 */
#include "core/app/CoreInstance.h"
#include "core/profile/Game.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "services/analytics/Analytics.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnalyticsTest : public FrontsTest {
protected:
    // The base fixture is fully built before this member, so the profile is there to bind to.
    Game& game = Profile();
    // Needs at least one recorded event, since back() on an empty vector is undefined. The
    // reference dies when the list is cleared or grows.
    const LoggedEvent& Last() const { return analytics->events.back(); }
};

TEST_F(AnalyticsTest, EveryEventCarriesItsOwnParametersThenTheCommonOnesInOrder) {
    StartBackend();
    game.SetGems(120);
    // Two parameters come from this one id: season passes it on as it stands, while episode_name
    // needs the catalogue and falls back to zeros.
    game.SetBookLast("sunvara_4");
    Analytics::Send_SeasonCompleted("marco");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(Last().name, "season_completed");
    // ElementsAre checks order and completeness at once: partner_id is the event's own parameter,
    // the nine after it are the common ones.
    EXPECT_THAT(Last().Names(), ElementsAre("partner_id", "fb_pid", "balance_tickets", "balance_gems", "season",
                                            "episode_number", "episode_name", "dvid", "adid", "playtime_seconds"));
    EXPECT_EQ(Last().Text("fb_pid"), "anon-1");
    EXPECT_EQ(Last().Integer("balance_gems"), 120);
    EXPECT_EQ(Last().Text("season"), "sunvara_4");
    EXPECT_EQ(Last().Text("episode_name"), "S00_V00_E00") << "a book the catalogue does not hold";

    // With no account the id is still sent, as the text none, so the parameter list keeps its
    // shape.
    accounts->current.reset();
    // The end of the infinite period lies 600 seconds ahead of the host's clock, so it is running
    // when the event is built.
    game.SetInfiniteTicketsTS(host.NowSeconds() + 600);
    Analytics::Send_EpisodeStart();
    EXPECT_EQ(Last().Text("fb_pid"), "none");
    EXPECT_EQ(Last().Integer("balance_tickets"), -1) << "infinite lives, whatever the count";
}

TEST_F(AnalyticsTest, EachEventBuildsItsParametersAsTheStreamExpects) {
    struct Case {
        std::function<void()> send;
        std::string name;
        // Only the parameters a case is about; the others an event carries go unchecked here.
        std::vector<std::pair<std::string, std::string>> texts;
    };
    const std::vector<Case> cases = {
        {[] { Analytics::Send_SelectChoice("Node", 2, "", 3, "", 15); }, "selectChoice", {{"variant", "base"}}},
        {[] { Analytics::Send_SelectChoice("Node", 2, "g", 3, "B", 15); }, "selectChoice", {{"variant", "B"}}},
        {[] {
             // Items are numbered from 1 in the order given, one parameter each.
             Analytics::Send_WardrobePurchasePopup({"hair.3", "top.1", "shoes.9"}, 60);
         },
         "wardrobe_purchase_popup",
         {{"item1", "hair.3"}, {"item2", "top.1"}, {"item3", "shoes.9"}}},
        {[] { Analytics::Send_VirtualCurrencyEarn("GEM", "REWARD QUEST _ daily", 5); },
         "earn_virtual_currency",
         {{"source_id", "REWARDQUEST_daily"}, {"virtual_currency_name", "GEM"}}},
        {[] { Analytics::Send_VirtualCurrencySpend("TICKET", std::nullopt, 1); },
         "spend_virtual_currency",
         {{"item_name", ""}}},
        {[] { Analytics::Send_NextSeasonPrompt("sunvara_5", false); },
         "next_season_prompted",
         {{"did_follow_prompt", "no"}}},
        {[] { Analytics::Send_SocialAction(Social_Action::SEND_PHOTO); },
         "social_action",
         {{"social_action_id", "SEND_PHOTO"}}},
        {[] { Analytics::Send_AdView("rewarded", "home", "shown", 0.5, std::nullopt); },
         "ad_view",
         {{"ad_network", "unknown"}}},
        {[] { Analytics::Send_OpenStore(); }, "open_store", {{"from", "home"}}},
    };
    for (const Case& c : cases) {
        analytics->events.clear();
        c.send();
        // Comparing the whole list also fails on an extra event, and the fatal check keeps Last()
        // off an empty list.
        ASSERT_EQ(analytics->Names(), std::vector<std::string>{c.name});
        for (const auto& [key, value] : c.texts) {
            EXPECT_EQ(Last().Text(key), value) << c.name << " " << key;
        }
    }
    analytics->events.clear();
    Analytics::Send_WardrobePurchasePopup({"a"}, 10);
    EXPECT_EQ(Last().Integer("totalPrice"), 10);
    // The from parameter follows the current scene: the table's open_store ran before this load
    // and reported home.
    world.LoadScene("6_Narrative");
    Step(1);
    Analytics::Send_OpenWardrobe();
    EXPECT_EQ(Last().Text("from"), "narrative");
}

TEST_F(AnalyticsTest, GuardedEventsSendNothingForAnEmptyArgument) {
    Analytics::Send_StoreTapProduct("");
    Analytics::Send_PurchaseNotCompleted("");
    Analytics::Send_ExceptionSavingCloud("");
    Analytics::Send_DeveloperLog("", "info");
    Analytics::Send_WardrobePurchasePopup({}, 10);
    // The last two calls go to the pipeline itself, one without a name and one without parameters;
    // either lack is enough to drop the event.
    Analytics::ProcessEvent("", EventParams{});
    Analytics::ProcessEvent("custom", std::nullopt);
    EXPECT_THAT(analytics->events, IsEmpty());
    EXPECT_TRUE(Logged("event not valid, null or empty or params null"));
}

TEST_F(AnalyticsTest, ATruthValueIsNoParameterTheStreamTakesAndIsLeftOut) {
    Analytics::Send_PushNotificationStatus(true);
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"notification_status"});
    // Find gives null for an absent parameter. The event itself still goes out, only without the
    // flag.
    EXPECT_EQ(Last().Find("notifications_enabled"), nullptr);
    EXPECT_TRUE(Logged("Analytics: Not valid type for parameter notifications_enabled true bool"));
}

TEST_F(AnalyticsTest, TheFirstSpendAfterAPurchaseIsReportedOnce) {
    // One transaction sends two events, with purchase_completed last, so Last() reads the product
    // from that one.
    Analytics::Send_TransactionIAP("gems_small", "t-1", "2026-12-29", "v-1");
    EXPECT_THAT(analytics->Names(), ElementsAre("transactionIAP", "purchase_completed"));
    EXPECT_EQ(Last().Text("product"), "gems_small");
    analytics->events.clear();
    Analytics::Send_VirtualCurrencySpend("GEM", "CLOSET", 30);
    Analytics::Send_VirtualCurrencySpend("GEM", "CLOSET", 30);
    // The first spend sends its own event and then the extra one; the second spend finds the
    // purchase already accounted for and sends just its own. The extra event therefore sits at
    // index 1.
    EXPECT_THAT(analytics->Names(),
                ElementsAre("spend_virtual_currency", "first_spend_after_purchase", "spend_virtual_currency"));
    EXPECT_EQ(analytics->events[1].Text("item_name"), "CLOSET");
}

TEST_F(AnalyticsTest, ALandmarkIsSentOnceAboveTheStoredOneAndRaisesIt) {
    OpenSaveGate();
    Analytics::Send_FTUE(FTUE_Steps::STEP_003_TERMS_SHOWN);
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"ftue_landmark"});
    EXPECT_EQ(Last().Text("step_number"), "3");
    EXPECT_EQ(Last().Text("step_name"), "TERMS_SHOWN");
    EXPECT_EQ(game.FTUE_Landmark(), 3);
    // Read from storage rather than from the running profile, where the landmark is a number; the
    // stored form is the text 3.
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["status"].GetString("ftue_landmark"), "3") << "the profile is saved";

    // Dropped so that only the skip lines of the next three calls are counted.
    lines->clear();
    Analytics::Send_FTUE(FTUE_Steps::STEP_003_TERMS_SHOWN);
    Analytics::Send_FTUE(FTUE_Steps::STEP_003_TERMS_SHOWN);
    // Step 1 is below the stored 3, and the two calls before it only equal 3, so none is sent and
    // the list keeps its single event. The repeated step 3 logs one skip and step 1 another, which
    // makes two.
    Analytics::Send_FTUE(FTUE_Steps::STEP_001_NOTIFICATIONS_SHOWN);
    EXPECT_EQ(analytics->events.size(), 1u);
    int skips = 0;
    for (const std::string& line : Lines()) skips += line.find("Skipped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(skips, 2) << "one skip line per step in a row";
}

TEST_F(AnalyticsTest, ALandmarkEventThatIsNotAboveTheStoredOneIsDroppedByThePipelineToo) {
    game.SetFTUE_Landmark(5);
    // Bypasses Send_FTUE, so the pipeline's own check is what drops these: 4 is below the stored
    // 5, and x is no number at all.
    Analytics::ProcessEvent("ftue_landmark", EventParams{{"step_number", std::string("4")}});
    Analytics::ProcessEvent("ftue_landmark", EventParams{{"step_number", std::string("x")}});
    EXPECT_THAT(analytics->events, IsEmpty());
    EXPECT_EQ(game.FTUE_Landmark(), 5);
}

TEST_F(AnalyticsTest, PlayTimeAddsThisRunToTheStoredTotalEvenBeforeTheStart) {
    preferences.SetInt("playtimeSeconds", 100);
    // Ten frames of half a second make 5 seconds, so the event reports 100 + 5 = 105 and writes
    // that total back.
    Frames(10, 0.5);
    Analytics::Send_EpisodeStart();
    EXPECT_EQ(Last().Integer("playtime_seconds"), 105) << "the stored total is not lost to an early event";
    EXPECT_EQ(preferences.GetInt("playtimeSeconds"), 105);
    // Two more seconds give 107. Adding the run's 7 seconds to the 105 just written would give
    // 112.
    Frames(4, 0.5);
    Analytics::Send_EpisodeStart();
    EXPECT_EQ(Last().Integer("playtime_seconds"), 107) << "read once, not added again";
}

TEST_F(AnalyticsTest, TheStartWaitsForASignedInPlayerThenTakesTheIdentifiers) {
    Step(3);
    EXPECT_FALSE(Analytics::IsInitialized()) << "the start waits for the backend";
    StartBackend();
    ASSERT_TRUE(Analytics::IsInitialized());
    ASSERT_EQ(analytics->advertisingRequests.size(), 1u) << "no debug request outside a development build";
    // The service kept the callback, so the test decides when the advertising id arrives; events
    // sent afterwards carry it.
    analytics->advertisingRequests[0]({"ad-9", true, ""});
    Analytics::Send_EpisodeStart();
    EXPECT_EQ(Last().Text("dvid"), "device-1");
    EXPECT_EQ(Last().Text("adid"), "ad-9");
}

TEST_F(AnalyticsTest, CurrencyChangesReportTheirSourceAsTheProfileMakesThem) {
    struct Case {
        std::function<void()> change;
        std::vector<std::string> names;
        std::string currency;
        // Empty for the case that sends nothing, where Last() must not be read.
        std::optional<std::int64_t> value;
    };
    // The two currencies differ: spent gems are reported as a positive 5, spent tickets keep their
    // sign as -1. Without a source a gem change is silent, while a ticket change is still
    // reported.
    const std::vector<Case> cases = {
        {[&] { game.GemsAdd(-5, "CLOSET"); }, {"spend_virtual_currency"}, "GEM", 5},
        {[&] { game.GemsAdd(7, "INBOX"); }, {"earn_virtual_currency"}, "GEM", 7},
        {[&] { game.GemsAdd(7, ""); }, {}, "", std::nullopt},
        {[&] { game.TicketsAdd(-1, "UNLOCKEPISODE"); }, {"spend_virtual_currency"}, "TICKET", -1},
        {[&] { game.TicketsAdd(2, ""); }, {"earn_virtual_currency"}, "TICKET", 2},
    };
    for (const Case& c : cases) {
        analytics->events.clear();
        c.change();
        ASSERT_EQ(analytics->Names(), c.names);
        if (c.value) {
            EXPECT_EQ(Last().Text("virtual_currency_name"), c.currency);
            EXPECT_EQ(Last().Integer("value"), c.value);
        }
    }
}

}  // namespace
}  // namespace core::testing
