// The home's phone on a narrow, a common and a wide phone: the footer's inbox tab opens it on the quests, its tabs
// answer taps, the daily tab counts down once its set is done, the gifts tab shows its messages or says that none
// wait, and the badges count what waits and drop when it is claimed. A picture of each screen goes to
// build/pictures/phone.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/time/NetworkTime.h"
#include "economy/inbox/Inbox.h"
#include "economy/phone/BadgeManager.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/QuestItemPanel.h"
#include "engine/ui/Text.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

using core::GameItem;
using core::GameItemType;
using Status = core::Quest::QuestStatusInfo;

Status Step(std::string name, int value, int require, std::vector<GameItem> rewards, int tier = 0,
            bool hidden = false) {
    Status status;
    status.category = core::Quest::GetCategoryFromString(name);
    status.strCategory = name;
    status.strGroup = "global";
    status.text = "quest_" + name;
    status.value = value;
    status.require = require;
    status.tier = tier;
    status.hidden = hidden;
    status.rewards = std::move(rewards);
    return status;
}

core::Inbox::InboxItem Message(std::string uid, std::string text, std::vector<GameItem> rewards) {
    core::Inbox::InboxItem item;
    item.uid = std::move(uid);
    item.creationTS = 1'700'000'000;
    item.text["en"] = std::move(text);
    item.rewards = std::move(rewards);
    return item;
}

class PhonePanelJourney : public PhoneJourney {
protected:
    PhonePanelJourney() : PhoneJourney("phone") {}

    core::MobileTab& Tab(core::MobilePanel& panel, std::string_view key) {
        for (const engine::Ref<core::MobileTab>& tab : panel.tabs) {
            if (tab->key == key) return *tab;
        }
        throw std::runtime_error("no tab " + std::string(key));
    }
    bool PageShows(core::MobileTab& tab) { return tab.mainPage->ActiveInHierarchy(); }
};

TEST_P(PhonePanelJourney, TheInboxTabOpensThePhoneOnItsQuestsAndEachTabShowsItsPage) {
    LaunchHomeAfterTheFirstEpisode();
    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->mobilePanel) << "the scene hands the runner its phone";
    core::MobilePanel& panel = *runner->mobilePanel;

    Run("tap Inbox");
    Run("wait 1");
    ASSERT_TRUE(panel.GetObject().ActiveInHierarchy());
    EXPECT_TRUE(PageShows(Tab(panel, "quest"))) << "a phone never opened shows its quests";

    // The quests as the manager would list them, to see their tiles in the order of the page.
    Tab(panel, "quest")
        .ShowQuests({{
            Step("episodes", 2, 5, {{GameItemType::gems, 20}}),
            Step("changeclothes", 3, 3, {{GameItemType::gems, 15}, {GameItemType::lives, 1}}),
            Step("welcome", 1, 1, {{GameItemType::gems, 10}}, -1),
            Step("kissormiss", 0, 1, {{GameItemType::gems, 50}}, 0, true),
            Step("bikini", 1, 4, {{GameItemType::bikini, 1}}),
        }});
    runner->footerUI->GetFooterItem("inbox")->badge->Show(3, true);
    Picture("phone-quests");

    Run("tap Daily");
    Run("wait 0.5");
    core::MobileTab& daily = Tab(panel, "daily");
    EXPECT_TRUE(PageShows(daily));
    EXPECT_EQ(core::MobilePanel::LastTab(), "daily");
    core::Quest::GroupStatus done;
    done.dailyGroup.unlockTS = core::NetworkTime::NowTS() + 5 * 3600 + 17 * 60 + 42;
    daily.ShowDaily(done);
    Run("wait 0.6");
    EXPECT_TRUE(daily.areaTx->GetObject().ActiveInHierarchy()) << "a finished set counts down to the next";
    Picture("phone-daily-countdown");

    Run("tap Gifts");
    Run("wait 0.5");
    auto& inbox = static_cast<core::MobileTabInbox&>(Tab(panel, "inbox"));
    EXPECT_TRUE(PageShows(inbox));
    inbox.ShowMessages({});
    Picture("phone-inbox-empty");
    inbox.ShowMessages({
        Message("welcome", "Welcome to the villa! Here is a little something to start your summer.",
                {{GameItemType::gems, 100}, {GameItemType::lives, 2}}),
        Message("sorry", "Sorry for the storm last night. The pool is open again: have a drink on us.",
                {{GameItemType::gems, 50}}),
    });
    Picture("phone-inbox");

    // Away and back, the phone opens on the tab last chosen.
    Run("tap Home");
    Run("wait 0.6");
    Run("tap Inbox");
    Run("wait 1");
    EXPECT_TRUE(PageShows(inbox));
}

// The real quests: a step of progress makes a tier claimable; the badges count it once the home hears of it, and the
// quest page, chosen again, lists it first.
TEST_P(PhonePanelJourney, AClaimableQuestIsCountedByTheBadgesAndListedFirst) {
    LaunchHomeAfterTheFirstEpisode();
    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    core::badgeManager& footerBadge = *runner->footerUI->GetFooterItem("inbox")->badge;
    const int before = core::badgeManager::Get(core::BadgeType::myMobile);
    EXPECT_EQ(footerBadge.currentValue, before);

    core::Quest::Instance()->OnEventAdd(core::Quest::Category::changeclothes, 1);
    runner->OnEvent({"updateBadges", "none", {}});
    // One outfit change makes two quests claimable: the global tier and today's quest of the same action.
    EXPECT_EQ(footerBadge.currentValue, before + 2);
    EXPECT_TRUE(footerBadge.root->ActiveSelf());

    Run("tap Inbox");
    Run("wait 1.5");
    core::MobilePanel& panel = *runner->mobilePanel;
    core::MobileTab& quests = Tab(panel, "quest");
    const std::vector<engine::Ref<engine::Object>> tiles = quests.Tiles();
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front()->GetComponent<core::QuestItemPanel>()->Status().strCategory, "changeclothes");
    const engine::Ref<core::badgeManager> questBadge(
        Tab(panel, "quest").GetObject().Find("Badge")->GetComponent<core::badgeManager>());
    EXPECT_EQ(questBadge->currentValue, core::badgeManager::Get(core::BadgeType::quest_general));
    Picture("phone-quest-claimable");

    // Claimed from its tile, the quest no longer waits: the home hears of the claim and every badge drops.
    const int claimable = questBadge->currentValue;
    ASSERT_TRUE(Run("tap Collect").GetBool("ok"));
    ASSERT_TRUE(CollectReward());
    EXPECT_EQ(questBadge->currentValue, claimable - 1);
    EXPECT_EQ(footerBadge.currentValue, before + 1) << "today's quest still waits";
}

// Messages that reach the inbox are counted on the gifts tab and the footer, listed oldest first, and a claimed
// one leaves both counts.
TEST_P(PhonePanelJourney, TheBadgesCountTheInboxMessagesAndDropWhenOneIsClaimed) {
    LaunchHomeAfterTheFirstEpisode();
    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    core::badgeManager& footerBadge = *runner->footerUI->GetFooterItem("inbox")->badge;
    const int before = footerBadge.currentValue;

    ASSERT_TRUE(core::Inbox::Instance()->AddItems(R"({"inbox": {
        "later": {"creationTS": 1700000500, "text": {"en": "A second gift"},
                  "rewards": [{"key": "gems", "quantity": 5}]},
        "first": {"creationTS": 1700000100, "text": {"en": "A first gift"},
                  "rewards": [{"key": "gems", "quantity": 10}]}}})"));
    runner->OnEvent({"updateBadges", "none", {}});
    EXPECT_EQ(footerBadge.currentValue, before + 2);

    Run("tap Inbox");
    Run("wait 1");
    Run("tap Gifts");
    Run("wait 1");
    core::MobilePanel& panel = *runner->mobilePanel;
    core::MobileTab& gifts = Tab(panel, "inbox");
    core::badgeManager& giftsBadge = *gifts.GetObject().Find("Badge")->GetComponent<core::badgeManager>();
    EXPECT_EQ(giftsBadge.currentValue, 2);
    std::vector<std::string> order;
    for (const engine::Ref<engine::Object>& tile : gifts.Tiles()) {
        order.push_back(tile->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"inbox_1700000100", "inbox_1700000500"}));

    ASSERT_TRUE(Run("tap Collect").GetBool("ok"));
    ASSERT_TRUE(CollectReward());
    EXPECT_EQ(giftsBadge.currentValue, 1);
    EXPECT_EQ(footerBadge.currentValue, before + 1);
    Picture("phone-inbox-claimed");
}

// A gift the operators send while the player is away is counted on the footer as soon as the home has fetched it.
TEST_P(PhonePanelJourney, AGiftFetchedAtHomeIsCountedOnTheFooterAtOnce) {
    LaunchHomeAfterTheFirstEpisode();
    WriteInboxMessage("phone", base::Json::TryParse(R"({"category": "gift", "creationTS": 1700000100,
        "text": {"en": "A gift from the villa"}, "rewards": [{"key": "gems", "quantity": 10}], "status": 1})")
                                   .value());
    Quit();
    Launch();
    Arrive("2_MyLibrary");
    for (int wait = 0; wait < 50 && core::Inbox::Instance()->GetData().empty(); ++wait) {
        Run("wait 0.1");
    }
    ASSERT_EQ(core::Inbox::Instance()->GetData().size(), 1u) << "the home fetches the server's inbox";
    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->footerUI->GetFooterItem("inbox")->badge->currentValue,
              core::badgeManager::Get(core::BadgeType::myMobile));
    EXPECT_GE(runner->footerUI->GetFooterItem("inbox")->badge->currentValue, 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, PhonePanelJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
