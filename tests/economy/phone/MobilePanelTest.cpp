// The phone panel from the game's own template: which tab a key selects and which one the panel opens on, the order
// of the quest page, the daily countdown and what ends it, the inbox page with and without messages, the clean-up
// of a finished tab, and the badges' counts and celebration.
#include <string>
#include <vector>

#include "economy/inbox/InboxItemPanel.h"
#include "economy/phone/BadgeManager.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/QuestItemPanel.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

using Status = Quest::QuestStatusInfo;

// Makes a status by hand, so the tab's code can be tested without a quest manager. The defaults
// give an open, visible first tier; a negative tier stands for a quest whose tiers are claimed.
Status Step(int value, int require, int tier = 0, bool hidden = false) {
    Status status;
    status.value = value;
    status.require = require;
    status.tier = tier;
    status.hidden = hidden;
    // The category is made from both numbers, so Step(9, 10) becomes "q9_10" and a sorted list can
    // be checked by its names.
    status.strCategory = "q" + std::to_string(value) + "_" + std::to_string(require);
    return status;
}

class MobilePanelTest : public PopupTest {
protected:
    MobilePanelTest() {
        // The clock is set before the panel exists, so the countdown tests can work out their
        // times from START_MS.
        host.SetNow(START_MS);
        const auto found = assets.LoadTemplate("Prefabs/MobilePanel");
        EXPECT_TRUE(found);
        panel = found->Instantiate().GetComponent<MobilePanel>();
        Frames(1);
    }

    // Compares keys exactly, in lower case as the template has them. An unknown key throws, which
    // fails the test at once instead of letting it go on without a tab.
    MobileTab& Tab(std::string_view key) {
        for (const engine::Ref<MobileTab>& tab : panel->tabs) {
            if (tab->key == key) return *tab;
        }
        throw std::runtime_error("no tab " + std::string(key));
    }
    // The tab whose page shows; "" when none or more than one.
    std::string Shown() {
        std::string shown;
        int count = 0;
        for (const engine::Ref<MobileTab>& tab : panel->tabs) {
            // The page and the selected mark have to agree: a tab with just one of them active is
            // not counted, so a half-done switch gives "" too.
            if (tab->mainPage->ActiveSelf() && tab->selected->ActiveSelf()) {
                shown = tab->key;
                ++count;
            }
        }
        return count == 1 ? shown : "";
    }
    // Hides and shows the same panel rather than making a new one, so whatever it remembers or
    // still has running is carried into the next show.
    void Reopen() {
        panel->GetObject().SetActive(false);
        panel->GetObject().SetActive(true);
        Frames(1);
    }

    // In milliseconds, as the host's clock takes it. Unlock times are in seconds, which is why the
    // tests divide it by 1000.
    static constexpr std::int64_t START_MS = 1'800'000'000'000;
    MobilePanel* panel = nullptr;
};

TEST_F(MobilePanelTest, QuestsAreOrderedByHowNearTheyAreToBeingClaimed) {
    struct Case {
        Status status;
        int priority;
    };
    // The open quests fit value * 10 / require, cut to a whole number: 3 of 4 is 7.5 and gives 7,
    // 12 of 10 gives 12. A target of 0 counts as just met and gives 10. Below its target a hidden
    // quest drops to -1, under the open ones, and a claimed one to -2, under everything else here.
    const std::vector<Case> cases = {
        {Step(3, 4), 7},
        {Step(15, 20), 7},
        {Step(10, 10), 10},
        {Step(12, 10), 12},
        {Step(0, 0), 10},
        {Step(2, 5, 0, true), -1},
        {Step(0, 5, -1), -2},
        // A hidden quest at or past its target shows Collect and sorts with the claimable ones.
        {Step(5, 5, 0, true), 10},
        {Step(7, 5, 0, true), 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileTab::QuestPriority(c.status), c.priority) << c.status.strCategory << " tier " << c.status.tier;
    }

    std::vector<std::string> order;
    // The priorities in the order given are -2, 1, -1, 10, 9 and 12, so the expected order runs
    // 12, 10, 9, 1, -1, -2.
    for (const Status& status : MobileTab::SortByPriority(
             {Step(0, 5, -1), Step(1, 10), Step(2, 5, 0, true), Step(5, 5), Step(9, 10), Step(6, 5, 0, true)})) {
        order.push_back(status.strCategory + (status.tier < 0 ? " claimed" : ""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"q6_5", "q5_5", "q9_10", "q1_10", "q2_5", "q0_5 claimed"}));
}

TEST_F(MobilePanelTest, TheFirstShowOpensOnQuestsAndLaterShowsOnTheLastTabChosen) {
    EXPECT_EQ(Shown(), "quest");
    EXPECT_EQ(MobilePanel::LastTab(), "quest");

    EXPECT_TRUE(panel->DoSelection("Daily")) << "a selection by key ignores case";
    EXPECT_EQ(Shown(), "daily");
    // Differs from the key "inbox" in its capital alone. The same spelling would do for
    // DoSelection, but here it must leave the daily page showing.
    panel->OnTabClick("Inbox");
    EXPECT_EQ(Shown(), "daily") << "a tap names its tab exactly";
    EXPECT_FALSE(panel->DoSelection(""));
    EXPECT_FALSE(panel->DoSelection("news"));
    EXPECT_EQ(Shown(), "daily") << "a key of no tab changes nothing";

    // Goes through the tab's real button, so this also checks that the template's click is wired
    // to the panel.
    Tab("inbox").btt->Click();
    EXPECT_EQ(Shown(), "inbox");
    Reopen();
    EXPECT_EQ(Shown(), "inbox") << "the last tab chosen";
    EXPECT_FALSE(Tab("quest").mainPageTemplate->ActiveSelf()) << "the templates stay hidden";
}

TEST_F(MobilePanelTest, TheHeaderGrowsInEachTimeThePhoneIsShown) {
    engine::ui::LayoutElement& header = *panel->headers.front();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(header.Min().y, MobilePanel::HEADER_TO);

    Reopen();
    // Stops in the middle of the growth on purpose: the header is past 60 but the growth has not
    // ended, which is the state the second Reopen has to cope with.
    Seconds(0.25);
    EXPECT_GT(header.Min().y, 60) << "nearly grown";
    // Shown again before it has settled: it starts over, and the growth under way no longer moves it.
    Reopen();
    // The old growth had already passed 60, so if it still wrote to the header, one of these
    // frames would read above 50.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_LT(header.Min().y, 50) << "frame " << frame;
        Frames(1);
    }
    Seconds(0.6);
    EXPECT_FLOAT_EQ(header.Min().y, MobilePanel::HEADER_TO);
}

TEST_F(MobilePanelTest, TheQuestPageBuildsOneTileAFrameAndTheDailyPageAllAtOnce) {
    MobileTab& quests = Tab("quest");
    quests.ShowQuests({{Step(1, 5), Step(5, 5), Step(2, 5)}});
    // The first tile is there straight after the call; the other two need a frame each. The three
    // frames further down are more than needed, which shows that building stops at three.
    EXPECT_EQ(quests.Tiles().size(), 1u);
    Frames(1);
    EXPECT_EQ(quests.Tiles().size(), 2u);
    Frames(3);
    EXPECT_EQ(quests.Tiles().size(), 3u);
    for (const engine::Ref<engine::Object>& tile : quests.Tiles()) {
        EXPECT_EQ(tile->GetComponent<QuestItemPanel>()->mobilePanel.Get(), panel) << "a tile knows its panel";
    }
    quests.ShowQuests({});
    // The old tiles are checked a frame later, not straight after the call.
    Frames(1);
    EXPECT_TRUE(quests.Tiles().empty()) << "the old tiles go";

    panel->DoSelection("daily");
    MobileTab& daily = Tab("daily");
    // The braces fill a group status: the list first, then its counts, where the last number
    // matches the two open quests listed.
    daily.ShowDaily({{Step(0, 3), Step(1, 3)}, 0, 2});
    EXPECT_EQ(daily.Tiles().size(), 2u);
    EXPECT_FALSE(daily.areaTx->GetObject().ActiveSelf()) << "no countdown while quests are open";
}

TEST_F(MobilePanelTest, AFinishedDailySetCountsDownAndTheNextSetIsListedWhenTheTimeHasPassed) {
    panel->DoSelection("daily");
    MobileTab& daily = Tab("daily");
    Quest::GroupStatus empty;
    // 3661 seconds are 1 hour, 1 minute and 1 second, hence 01:01:01 in the text below.
    empty.dailyGroup.unlockTS = START_MS / 1000 + 3661;
    daily.ShowDaily(empty);
    ASSERT_TRUE(daily.areaTx->GetObject().ActiveSelf()) << "an empty set counts as all claimed";
    EXPECT_TRUE(daily.Tiles().empty());
    const std::string& text = daily.areaTx->GetText();
    EXPECT_NE(text.find("mobile_dailyComplete"), std::string::npos) << text;
    EXPECT_NE(text.find("<size=60><color=#5522aaff>01:01:01</color></size>"), std::string::npos) << text;

    // One second passes on the clock, then frames run so that the tab gets to rewrite its text:
    // 3660 seconds are left, 01:01:00.
    host.Advance(1000);
    Seconds(0.6);
    EXPECT_NE(daily.areaTx->GetText().find("01:01:00"), std::string::npos) << "rewritten as time passes";

    // Past the time the tab lists again; without a manager that is a set with no time of its own, which does not
    // start another round.
    host.Advance(3700 * 1000);
    Seconds(0.6);
    EXPECT_FALSE(daily.areaTx->GetObject().ActiveSelf());
    EXPECT_EQ(Shown(), "daily");

    Quest::GroupStatus later;
    // The clock has moved on by at least 1 + 3700 seconds since START_MS, so of 3 days and 3661
    // seconds at most 259160 remain. That is 40 seconds short of three days, so two whole days
    // show.
    later.dailyGroup.unlockTS = (START_MS / 1000) + 3 * 86400 + 3661;
    daily.ShowDaily(later);
    EXPECT_NE(daily.areaTx->GetText().find("+2 "), std::string::npos) << daily.areaTx->GetText();

    daily.ShowDaily({{Step(0, 3)}, 0, 1});
    // Runs longer than the rewrites above needed, so a countdown left over from the previous set
    // would have time to show itself again.
    Seconds(1);
    EXPECT_FALSE(daily.areaTx->GetObject().ActiveSelf()) << "a page rebuilt with quests ends its countdown";
}

TEST_F(MobilePanelTest, ACleanedTabShrinksItsTilesAway) {
    MobileTab& quests = Tab("quest");
    quests.ShowQuests({{Step(1, 5), Step(5, 5)}});
    // Lets both tiles be built before the clean-up starts, since the quest page adds them frame by
    // frame.
    Frames(2);
    panel->CleanTab("QUEST");
    EXPECT_TRUE(Logged("Clean Tab:quest"));
    Seconds(0.7);
    // The tiles stay in the list after shrinking. The size is asserted because the loop below
    // would pass without checking anything on an empty list.
    ASSERT_EQ(quests.Tiles().size(), 2u);
    for (const engine::Ref<engine::Object>& tile : quests.Tiles()) {
        EXPECT_NEAR(tile->GetTransform().LocalScale().x, 0, 1e-3);
    }
}

TEST_F(MobilePanelTest, TheInboxPageShowsOneTileAMessageOrTheEmptyInbox) {
    panel->DoSelection("inbox");
    // The cast relies on the template having a MobileTabInbox under this key.
    auto& inbox = static_cast<MobileTabInbox&>(Tab("inbox"));
    EXPECT_TRUE(inbox.emptyInbox->ActiveSelf()) << "no inbox manager: nothing waits";
    EXPECT_TRUE(Logged("Found #0 items in the Inbox"));

    Inbox::InboxItem first;
    first.uid = "a";
    Inbox::InboxItem second;
    second.uid = "b";
    inbox.ShowMessages({first, second});
    EXPECT_FALSE(inbox.emptyInbox->ActiveSelf());
    EXPECT_EQ(inbox.Tiles().size(), 2u);
    EXPECT_NE(inbox.Tiles().front()->GetComponent<InboxItemPanel>(), nullptr);

    inbox.ShowMessages({});
    Frames(1);
    EXPECT_TRUE(inbox.Tiles().empty());
    EXPECT_TRUE(inbox.emptyInbox->ActiveSelf());
}

TEST_F(MobilePanelTest, AProgressRefreshFindsItsTileByNameAndAMissingOneIsLogged) {
    panel->DoSelection("daily");
    MobileTab& daily = Tab("daily");
    Status catchemall = Step(1, 3);
    catchemall.strCategory = "catchemall";
    daily.ShowDaily({{Step(0, 2), catchemall}, 0, 2});
    catchemall.value = 2;
    // A tile is found by its group and category joined with an underscore, here
    // "daily_catchemall".
    EXPECT_TRUE(daily.UpdateTile("DAILY_CatchEmAll", catchemall)) << "tile names compare ignoring case";
    bool updated = false;
    for (const engine::Ref<engine::Object>& tile : daily.Tiles()) {
        const QuestItemPanel& quest = *tile->GetComponent<QuestItemPanel>();
        if (quest.Status().strCategory == "catchemall") {
            updated = quest.Status().value == 2 && quest.progressTx->GetText() == "2 / 3";
        } else {
            EXPECT_EQ(quest.Status().value, 0) << "the other tiles keep theirs";
        }
    }
    EXPECT_TRUE(updated);
    EXPECT_FALSE(daily.UpdateTile("daily_bikini", catchemall));

    // The event name and its code together give the tile's name, "daily" and "catchemall". The
    // event is reported as handled although no tile was updated.
    EXPECT_TRUE(panel->UpdateItem({"questProgress_daily", "catchemall", nullptr}));
    EXPECT_TRUE(Logged("Not found TabItem:daily_catchemall")) << "no quest manager to give its status";
}

TEST_F(MobilePanelTest, ABadgeCelebratesOnlyWhenItsCountGrows) {
    badgeManager& badge = *Tab("inbox").GetObject().Find("Badge")->GetComponent<badgeManager>();
    engine::Object& parent = *badge.particleTemplate->Parent();
    // Counts active particle objects beside the template, so a template that is hidden does not
    // count as a sparkle.
    const auto sparkles = [&parent] {
        int count = 0;
        for (const engine::Ref<engine::Object>& child : parent.Children()) {
            count += child->GetComponent<engine::motion::Particles>() != nullptr && child->ActiveSelf();
        }
        return count;
    };
    EXPECT_FALSE(badge.root->ActiveSelf()) << "nothing counted: no badge";

    badge.Show(2, true);
    EXPECT_TRUE(badge.root->ActiveSelf());
    EXPECT_EQ(badge.counterTx->GetText(), "2");
    EXPECT_EQ(sparkles(), 1);
    Seconds(0.3);
    EXPECT_NE(badge.root->GetTransform().LocalScale().x, 1) << "punching";
    Seconds(1);
    EXPECT_FLOAT_EQ(badge.root->GetTransform().LocalScale().x, 1) << "and back";

    // Going from 2 to 1 and then from 1 to 1 covers both a lower and an equal count, each with
    // celebration asked for.
    badge.Show(1, true);
    EXPECT_EQ(badge.counterTx->GetText(), "1");
    badge.Show(1, true);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(badge.root->GetTransform().LocalScale().x, 1) << "a lower or equal count does not punch";
    Seconds(2);
    EXPECT_EQ(sparkles(), 0) << "the sparkles go once spent";

    badge.Show(0, true);
    EXPECT_FALSE(badge.root->ActiveSelf());
    EXPECT_EQ(badge.currentValue, 0);
    // The count was just reset to 0, so 3 is a growth and the false argument alone keeps the badge
    // still.
    badge.Show(3, false);
    Seconds(0.3);
    EXPECT_EQ(badge.counterTx->GetText(), "3");
    EXPECT_FLOAT_EQ(badge.root->GetTransform().LocalScale().x, 1) << "a quiet refresh, as when shown, does not punch";
    EXPECT_EQ(sparkles(), 0);
    for (BadgeType type : {BadgeType::unknown, BadgeType::news, BadgeType::myMobile, BadgeType::inbox}) {
        EXPECT_EQ(badgeManager::Get(type), 0) << "nothing to count without the managers";
    }
}

}  // namespace
}  // namespace core::testing
