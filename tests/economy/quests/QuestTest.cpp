// The quest manager over a profile and a small definitions file: how a count and the claimed tiers make a status,
// what a progress event stores, sends and shows, claims, the daily set's rotation, and what happens without
// definitions. The toast and the tile are built from the game's own templates.
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "avatars/wardrobe/cart/ClosetShop.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/time/NetworkTime.h"
#include "economy/quests/PopUpQuest.h"
#include "economy/quests/PopupQuestInfo.h"
#include "economy/quests/Quest.h"
#include "economy/quests/QuestItemPanel.h"
#include "economy/quests/QuestRewardItem.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

using Category = Quest::Category;
using Group = Quest::Group;

// Episodes in tiers of 5 and 10; a hidden one-step quest; one that counts only in another book; two daily sets,
// the second empty.
constexpr std::string_view DEFINITIONS = R"({"version": "7", "tag": "test",
  "quest": {
    "episodes": {"order": 2, "require": 5, "rewards": [{"key": "gems", "quantity": 10}],
                 "next": {"order": 2, "require": 10, "rewards": [{"key": "gems", "quantity": 20},
                                                                  {"key": "lives", "quantity": 1}]}},
    "kissormiss": {"order": 1, "require": 1, "hidden": true, "rewards": [{"key": "gems", "quantity": 40}]},
    "s5_number_one_girl": {"order": 3, "require": 1, "seasons": ["sunvara_5"], "rewards": []},
    "catchemall": {"order": 4, "require": 3, "rewards": [{"key": "gems", "quantity": 30}]},
    "nosuchquest": {"order": 5, "require": 1}
  },
  "daily": {
    "daily0": {"changeclothes": {"order": 1, "require": 1, "rewards": [{"key": "gems", "quantity": 5}]}},
    "daily1": {}
  }})";

// A runner that keeps what the manager and the tiles tell it.
class RecordingRunner : public Runner {
public:
    // Keeps name and code in the order sent, so a test can compare the whole sequence. Returning
    // true reports the event as handled.
    bool OnEvent(const CoreEvent& event) override {
        events.emplace_back(event.eventName, event.eventCode);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> events;

protected:
    // Makes this component the application's runner once it wakes, so events sent through App end
    // up in the list above.
    void Wake() override { App::SetRunner(*this); }
};

// A profile, a quest manager and a recording runner for every test, with helpers that write and
// read quest state directly in the profile. The members are initialised in the order they are
// declared, and before the constructor's body runs, so the body can already use root. Definitions
// are not loaded here: a test calls Define, or leaves it out to see how the manager does without.
class QuestTest : public ProfileTest {
protected:
    QuestTest() {
        AddDefaultProfile();
        // The built-in content is mounted before the language is loaded, because the tests compare
        // real titles such as "Finish 5 episodes".
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        App::State()._language = &root.AddComponent<Language>();
        App::LoadLanguage();
        // The current book decides which quests count. Here it is not "sunvara_5", so the quest
        // limited to that season stays out until a test switches books.
        App::SetBook("sunvara_4");
    }

    void Define(std::string_view text = DEFINITIONS) {
        // The content goes in before the load, under the path the manager reads. The assertion
        // below ends this helper alone, not the test that called it.
        AddContent("Data/Quests/quests.json", text);
        ASSERT_TRUE(quests.LoadDefinition());
    }
    // The stored state of a category: count and claimed tiers.
    void Store(Category category, int count, int claimed, Group group = Group::global) {
        const std::string name = Quest::CategoryName(category);
        // Clears what an earlier case stored, claims included. Without it, a case with one claim
        // that follows a case with two would keep the higher number.
        game.ResetQuestProgress(group, name);
        game.SaveQuestProgress(group, name, count);
        // A claim is recorded one tier per call, so two claimed tiers take two calls. All of this
        // bypasses the manager, so it sends no events and raises no toasts.
        for (int i = 0; i < claimed; ++i) {
            game.SaveQuestClaim(group, name);
        }
    }
    // Reads the profile rather than the manager's status, so it shows what was really saved; a
    // status gives 0 once every tier is claimed.
    int Count(Category category, Group group = Group::global) {
        return game.GetQuestProgress(group, Quest::CategoryName(category));
    }
    void EndToasts() {
        // Runs until no toast is showing, for at most 40 half seconds. The limit keeps a toast
        // that never ends from hanging the test; the checks after the call then fail instead.
        for (int i = 0; i < 40 && PopUpQuest::Current() != nullptr; ++i) {
            Seconds(0.5);
        }
    }

    // Has to stay above root, quests and runner: root is taken from it, and quests is added to
    // root.
    Game& game = StartProfile();
    engine::Object& root = game.GetObject();
    Quest& quests = root.AddComponent<Quest>();
    RecordingRunner& runner = engine::Object::Create("Runner").AddComponent<RecordingRunner>();
};

TEST_F(QuestTest, TheCountAndTheClaimedTiersGiveTheCurrentTier) {
    Define();
    // A tier is passed when it is claimed and its target is reached. With 7 counted and 1 claimed,
    // tier 0 (5) is passed and tier 1 asks for 10. With 3 counted and 2 claimed the first target
    // is not reached, so the status stays on tier 0 in spite of the claims. With 12 and 2 both are
    // passed: tier -1, value 0, and the last target, 10, is kept.
    const struct Case {
        int count;
        int claimed;
        int tier;
        int value;
        int require;
        bool claimable;
    } cases[] = {
        {7, 1, 1, 7, 10, false}, {7, 0, 0, 7, 5, true},    {3, 0, 0, 3, 5, false},
        {3, 2, 0, 3, 5, false},  {12, 1, 1, 12, 10, true}, {12, 2, -1, 0, 10, false},
    };
    for (const Case& c : cases) {
        Store(Category::episodes, c.count, c.claimed);
        const auto status = quests.GetCurrentStatus(Group::global, Category::episodes);
        // Asserted rather than expected, because the lines below read through the status.
        ASSERT_TRUE(status) << c.count << "/" << c.claimed;
        EXPECT_EQ(std::make_tuple(status->tier, status->value, status->require, status->IsClaimable()),
                  std::make_tuple(c.tier, c.value, c.require, c.claimable))
            << c.count << " counted, " << c.claimed << " claimed";
    }
    EXPECT_FALSE(quests.GetCurrentStatus(Group::global, Category::bikini)) << "no definition, no status";
}

TEST_F(QuestTest, TitlesCarryTheTargetAndTheTierAsARomanNumeral) {
    Define();
    Store(Category::episodes, 0, 0);
    auto status = quests.GetCurrentStatus(Group::global, Category::episodes);
    EXPECT_EQ(status->GetTitle(), "Finish 5 episodes");
    EXPECT_EQ(status->GetBody(), App::T("quest_episodes_info"));
    // The first tier has no numeral and the second one shows I, so the numeral is the tier's index
    // counted from 0, not its place in the chain. The status is fetched again because the stored
    // state has changed.
    Store(Category::episodes, 5, 1);
    status = quests.GetCurrentStatus(Group::global, Category::episodes);
    EXPECT_EQ(status->GetTitle(), "Finish 10 episodes I");

    // A label adds its number to the text key, so "quest_episodes" becomes "quest_episodes1" and
    // the target and numeral give way to that text.
    status->label = 1;
    EXPECT_EQ(status->GetTitle(), App::T("quest_episodes1"));
    EXPECT_EQ(status->GetBody(), App::T("quest_episodes1_info"));
    EXPECT_EQ(base::Json::Parse(status->ToString()).GetInt("require"), 10);
}

TEST_F(QuestTest, ProgressBelowTheTargetIsStoredSentAndToasted) {
    Define();
    Store(Category::episodes, 3, 0);
    // Goes from 3 to 4 of 5: still short of the target, so the step is saved, sent to the runner
    // and shown.
    ASSERT_TRUE(quests.OnEventAdd(Category::episodes, 1));
    EXPECT_EQ(Count(Category::episodes), 4);
    EXPECT_EQ(runner.events, (std::vector<std::pair<std::string, std::string>>{{"questProgress_global", "episodes"}}));
    ASSERT_NE(PopUpQuest::Current(), nullptr) << "the toast shows at once";

    // Reaching the target is a progress step too; the next one, on a claimable tier, is only stored.
    quests.CheckEpisodesQuest();
    // The check before this added one and brought the count to 5, so tier 0 is now claimable.
    // These 2 are added to make 7, but the runner still has two events and no third toast is
    // queued.
    quests.OnEventAdd(Category::episodes, 2);
    EXPECT_EQ(Count(Category::episodes), 7);
    EXPECT_EQ(runner.events.size(), 2u);
    // The number queued includes the toast on screen: one for the step to 4 and one for the step
    // to 5.
    EXPECT_EQ(PopUpQuest::Queued(), 2u) << "one toast on screen, one waiting, none for the silent step";
    EndToasts();
    EXPECT_EQ(PopUpQuest::Queued(), 0u);
}

TEST_F(QuestTest, EventsThatCountNothing) {
    // Not loaded yet: the first event loads the definitions before it looks at the quest's books.
    AddContent("Data/Quests/quests.json", DEFINITIONS);
    // Both tiers of episodes are reached and claimed, so the case below meets the end of the chain
    // and 10 has to stay 10.
    Store(Category::episodes, 10, 2);
    const struct Case {
        const char* what;
        Category category;
        int quantity;
    } cases[] = {
        {"another book's quest", Category::s5_number_one_girl, 1},
        {"every tier claimed", Category::episodes, 1},
        {"quantity 0", Category::kissormiss, 0},
        {"category none", Category::none, 1},
        {"no definition", Category::bikini, 1},
    };
    for (const Case& c : cases) {
        // True means the category was understood, not that something was counted; a name that is
        // no category gives false further down.
        EXPECT_TRUE(quests.OnEventAdd(c.category, c.quantity)) << c.what;
    }
    EXPECT_EQ(Count(Category::episodes), 10);
    EXPECT_EQ(Count(Category::kissormiss), 0);
    EXPECT_EQ(Count(Category::s5_number_one_girl), 0);
    EXPECT_EQ(Count(Category::bikini), 0);
    EXPECT_TRUE(Logged("Add bikini Value = 1"));
    EXPECT_TRUE(runner.events.empty());
    EXPECT_EQ(PopUpQuest::Queued(), 0u);

    EXPECT_FALSE(quests.OnEventAdd(std::string_view("winvillas"), 1));
    EXPECT_TRUE(Logged("Unknown Quest Event Category:\n>winvillas"));
    // The same quest that counted nothing in the table above now counts, with nothing changed but
    // the book.
    App::SetBook("sunvara_5");
    EXPECT_TRUE(quests.OnEventAdd(std::string_view("s5_number_one_girl"), 1));
    EXPECT_EQ(Count(Category::s5_number_one_girl), 1) << "counts while its book is the current one";
}

TEST_F(QuestTest, ClaimsRecordOneTierAtATime) {
    Define();
    // 12 covers both targets, 5 and 10, so two claims can follow each other without further
    // progress.
    Store(Category::episodes, 12, 0);
    const auto first = quests.DoClaim(Group::global, Category::episodes);
    ASSERT_TRUE(first);
    // The status returned is that of the tier just claimed, not of the one that comes next; the
    // event's JSON carries the same tier.
    EXPECT_EQ(first->tier, 0);
    EXPECT_EQ(runner.events.back().first, "questClaim");
    EXPECT_EQ(base::Json::Parse(runner.events.back().second).GetInt("tier"), 0);
    ASSERT_TRUE(quests.DoClaim(Group::global, Category::episodes));
    EXPECT_EQ(quests.GetCurrentStatus(Group::global, Category::episodes)->tier, -1);
    EXPECT_FALSE(quests.DoClaim(Group::global, Category::episodes)) << "the end of the chain";
    EXPECT_EQ(Count(Category::episodes), 12) << "claims never take from the count";

    // At 0 of 1 there is nothing to claim, so the refusal must leave the claimed count at 0 as
    // well.
    Store(Category::kissormiss, 0, 0);
    EXPECT_FALSE(quests.DoClaim(Group::global, Category::kissormiss));
    EXPECT_TRUE(Logged("No claimable."));
    EXPECT_EQ(game.GetQuestCategoryClaimed(Group::global, "kissormiss"), 0);
}

TEST_F(QuestTest, ADailySetRunsUntilAllIsClaimedThenSwitchesAfterItsTimer) {
    Define();
    Quest::DailyGroup group;
    // Asking for the list is what starts a set: with none stored, daily0 is chosen and its key is
    // written to group.
    EXPECT_EQ(quests.GetDailyList(group), std::vector<Category>{Category::changeclothes});
    EXPECT_EQ(group.key, "daily0");
    // Stored after the set has been listed, because starting a set clears its daily counts, as the
    // end of this test shows.
    Store(Category::changeclothes, 1, 0, Group::daily);
    Store(Category::catchemall, 0, 0);

    Quest::GroupStatus status = quests.GetGroupStatusList(Group::daily);
    ASSERT_EQ(status.list.size(), 1u);
    EXPECT_EQ(status.numClaimable, 1);
    EXPECT_EQ(status.dailyGroup.unlockTS, 0) << "no timer while a quest is open";

    // One action with two effects: the daily quest is claimed and the global catchemall goes from
    // 0 to 1. As this was the set's last open quest, the claim also starts the timer.
    ASSERT_TRUE(quests.DoClaim(Group::daily, Category::changeclothes));
    EXPECT_EQ(Count(Category::catchemall), 1) << "a daily claim counts for the global catch-them-all";
    const Quest::DailyGroup stored = Quest::DailyGroup::FromText(game.GetDailyQuestGroup());
    // The time is compared exactly; this holds because the clock is not moved between the claim
    // and this line.
    EXPECT_EQ(stored.unlockTS, NetworkTime::NowTS() + 24 * 3600) << "all claimed: the timer starts";

    // 86401 seconds, one more than the timer runs, so the unlock time has certainly passed. The
    // next request for the list then moves on to daily1.
    host.Advance((24 * 3600 + 1) * 1000LL);
    EXPECT_TRUE(quests.GetDailyList(group).empty());
    EXPECT_EQ(group.key, "daily1");
    EXPECT_EQ(Count(Category::changeclothes, Group::daily), 0) << "the new set starts afresh";
    EXPECT_TRUE(quests.GetGroupStatusList(Group::daily).IsAllClaimed()) << "an empty set counts as claimed";
}

TEST_F(QuestTest, AnActionCountsForTheDailyQuestOfTheCurrentSetToo) {
    Define();
    Store(Category::changeclothes, 0, 0, Group::daily);
    // Before a set has been listed there is none for the action to count in, even though
    // changeclothes belongs to the first one.
    quests.OnEventAdd(Category::changeclothes, 1);
    EXPECT_EQ(Count(Category::changeclothes, Group::daily), 0) << "no daily set listed yet";

    Quest::DailyGroup group;
    quests.GetDailyList(group);
    runner.events.clear();
    // With daily0 current, changeclothes counts in the daily group, while episodes, which is not
    // in that set, counts in the global group alone. The event name tells the two apart by its
    // ending.
    quests.OnEventAdd(Category::changeclothes, 1);
    quests.OnEventAdd(Category::episodes, 1);
    EXPECT_EQ(Count(Category::changeclothes, Group::daily), 1);
    EXPECT_EQ(Count(Category::episodes, Group::daily), 0) << "not in the current set";
    EXPECT_EQ(runner.events, (std::vector<std::pair<std::string, std::string>>{{"questProgress_daily", "changeclothes"},
                                                                               {"questProgress_global", "episodes"}}));
    EXPECT_EQ(quests.GetGroupStatusList(Group::daily).numClaimable, 1);

    runner.events.clear();
    ASSERT_TRUE(quests.DoClaim(Group::daily, Category::changeclothes));
    // The claim leaves the count at 1, and this further action must not raise it to 2.
    quests.OnEventAdd(Category::changeclothes, 1);
    EXPECT_EQ(Count(Category::changeclothes, Group::daily), 1) << "a claimed daily quest counts no more";
}

TEST_F(QuestTest, TheDailySetsStoredForm) {
    // The stored form is the key, a semicolon and the unlock time in seconds. Without a semicolon
    // there is no key at all, even if the text would be a valid one. If the time is not a number
    // the key is kept and the time becomes 0, which means no timer is running.
    const struct Case {
        const char* text;
        std::optional<std::string> key;
        std::int64_t unlock;
    } cases[] = {
        {"daily1;1700000000", "daily1", 1700000000},
        {"daily0", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"daily0;soon", "daily0", 0},
    };
    for (const Case& c : cases) {
        const Quest::DailyGroup group = Quest::DailyGroup::FromText(c.text);
        EXPECT_EQ(group.key, c.key) << c.text;
        EXPECT_EQ(group.unlockTS, c.unlock) << c.text;
    }
    EXPECT_EQ((Quest::DailyGroup{"daily1", 42}).ToText(), "daily1;42");
    // A new set is due when there is no key yet or when the unlock time has passed. A time of 0
    // does not count as passed, or a set still being played would be replaced at once.
    EXPECT_TRUE((Quest::DailyGroup{}).needRefresh());
    EXPECT_FALSE((Quest::DailyGroup{"daily0", 0}).needRefresh());
    EXPECT_TRUE((Quest::DailyGroup{"daily0", NetworkTime::NowTS() - 1}).needRefresh());
}

TEST_F(QuestTest, WithoutDefinitionsEveryAnswerIsEmpty) {
    // Three ways to have no definitions: empty text, valid JSON with no quests in it, and text
    // that is not JSON. Each must make the load fail without stopping the manager.
    for (const char* text : {"", "{\"version\": 1}", "not json"}) {
        AddContent("Data/Quests/quests.json", text);
        EXPECT_FALSE(quests.LoadDefinition()) << text;
    }
    EXPECT_TRUE(Logged("Unable to load QUESTS json"));
    EXPECT_TRUE(Logged("Invalid Quest Definition!\nnot json"));
    EXPECT_FALSE(quests.GetCurrentStatus(Group::global, Category::episodes));
    const Quest::GroupStatus status = quests.GetGroupStatusList(Group::global);
    EXPECT_TRUE(status.list.empty());
    EXPECT_FALSE(quests.DoClaim(Group::global, Category::episodes));
    // Must do nothing rather than fail, since the count it would raise belongs to a quest with no
    // definition.
    quests.CheckEpisodesQuest();
    EXPECT_EQ(Count(Category::episodes), 0);
}

TEST_F(QuestTest, TheGlobalListSkipsUnknownNamesAndSortsByOrder) {
    // The unknown name has order 0, so it would head the list if it were not dropped. The unknown
    // reward key is merely logged, and its quest stays listed.
    Define(R"({"quest": {"episodes": {"order": 2, "require": 5, "rewards": [{"key": "rubies", "quantity": 1}]},
                         "nosuchquest": {"order": 0, "require": 1},
                         "kissormiss": {"order": 1, "require": 1, "hidden": true}}})");
    EXPECT_TRUE(Logged("Invalid Quest Reward Key:\nrubies=none"));
    // Claims the one tier of kissormiss. It still comes first in the list, since the manager sorts
    // by order alone, and it is counted as collected while episodes is in progress.
    Store(Category::kissormiss, 1, 1);
    const Quest::GroupStatus status = quests.GetGroupStatusList(Group::global);
    ASSERT_EQ(status.list.size(), 2u);
    EXPECT_EQ(status.list[0].category, Category::kissormiss);
    EXPECT_EQ(status.list[1].category, Category::episodes);
    EXPECT_EQ(std::make_tuple(status.numCollected, status.numInProgress, status.numClaimable),
              std::make_tuple(1, 1, 0));
    EXPECT_TRUE(Logged("Invalid Quest Key Category:\nnosuchquest"));
}

TEST_F(QuestTest, CategoryNamesRoundTrip) {
    // 4 and 25 are the ends of the numbered range and 117 lies inside it. Category 117 is given by
    // its number and must come out as s5_quest_17.
    for (const Category category : {Category::episodes, Category::collectRed, Category::beachvolley,
                                    Category::s5_quest_4, static_cast<Category>(117), Category::s5_quest_25}) {
        EXPECT_EQ(Quest::GetCategoryFromString(Quest::CategoryName(category)), category);
    }
    EXPECT_EQ(Quest::CategoryName(static_cast<Category>(117)), "s5_quest_17");
    // Names have to match exactly: no capital, nothing just outside 4 to 25, no leading zero and
    // no empty text.
    for (const char* name : {"Episodes", "s5_quest_3", "s5_quest_26", "s5_quest_04", ""}) {
        EXPECT_EQ(Quest::GetCategoryFromString(name), Category::none) << name;
    }
    EXPECT_TRUE(Logged("Quest category not found"));
}

TEST_F(QuestTest, WardrobePurchasesCountForTheQuestOfTheirSet) {
    Define(R"({"quest": {"bikini": {"require": 10}, "shoes": {"require": 10}, "hairstyles": {"require": 10},
                         "partywear": {"require": 10}, "daywear": {"require": 10}}})");
    // Case and a "prop" ending make no difference, so swimwear and SwimwearProp both count for
    // bikini, and hair and hairprop for hairstyles. Sleep and eveningwear add to none of the five
    // quests. Items of one set are added up first, so the runner hears of bikini once with 2, not
    // twice with 1.
    ClosetShop::CountWardrobeQuests(
        {"swimwear", "SwimwearProp", "shoes", "hair", "hairprop", "partywear", "sleep", "eveningwear"});
    EXPECT_EQ(Count(Category::bikini), 2);
    EXPECT_EQ(Count(Category::shoes), 1);
    EXPECT_EQ(Count(Category::hairstyles), 2);
    EXPECT_EQ(Count(Category::partywear), 1);
    EXPECT_EQ(Count(Category::daywear), 0);
    EXPECT_EQ(runner.events.size(), 4u) << "one progress step for each set that counted";
}

// ---- The toast, the tile and the information popup, from the game's templates.

class QuestScreensTest : public QuestTest {
protected:
    // Titles and statuses need definitions, so these are loaded for every screen test. The popup
    // manager is made only when there is none, since it is reached through one shared instance.
    QuestScreensTest() {
        Define();
        if (PopupManager::Instance() == nullptr) {
            PopupManager::Initialize();
        }
    }

    // A tile as the phone's tab lays it out: the fields by name, one reward template below it.
    QuestItemPanel& MakeTile() {
        engine::Object& tile = engine::Object::Create("Tile");
        // Inactive while its fields are filled in, so the panel is not shown half wired.
        tile.SetActive(false);
        auto& panel = tile.AddComponent<QuestItemPanel>();
        auto add = [&tile](const char* name) -> engine::Object& { return engine::Object::Create(name, &tile); };
        panel.icon = engine::Ref<engine::ui::Image>(add("Icon").AddComponent<engine::ui::Image>());
        panel.infoTx = engine::Ref<engine::ui::Text>(add("Title").AddComponent<engine::ui::Text>());
        panel.hiddenTx = engine::Ref<engine::ui::Text>(add("Hidden").AddComponent<engine::ui::Text>());
        panel.progress = engine::Ref<engine::ui::Slider>(add("Bar").AddComponent<engine::ui::Slider>());
        panel.progressTx = engine::Ref<engine::ui::Text>(add("Count").AddComponent<engine::ui::Text>());
        panel.bttCollect = engine::Ref<engine::Object>(add("Collect"));
        panel.bttInProgress = engine::Ref<engine::Object>(add("InProgress"));
        panel.claimed = engine::Ref<engine::Object>(add("Claimed"));
        panel.showPanel = engine::Ref<engine::Object>(add("Show"));
        panel.hiddenPanel = engine::Ref<engine::Object>(add("HiddenPanel"));
        // The reward template sits under a parent of its own inside the tile, where RewardTexts
        // finds the rewards by searching the tile's children.
        engine::Object& rewards = add("Rewards");
        engine::Object& reward = engine::Object::Create("Reward", &rewards);
        auto& item = reward.AddComponent<QuestRewardItem>();
        item.icon =
            engine::Ref<engine::ui::Image>(engine::Object::Create("Icon", &reward).AddComponent<engine::ui::Image>());
        item.quantityTx =
            engine::Ref<engine::ui::Text>(engine::Object::Create("Qty", &reward).AddComponent<engine::ui::Text>());
        panel.rewardTemplate = engine::Ref<QuestRewardItem>(item);
        return panel;
    }
    // An empty reference counts as not showing. It looks at the object's own switch, so a hidden
    // parent makes no difference.
    static bool Shows(const engine::Ref<engine::Object>& object) { return object && object->ActiveSelf(); }
    // Expects the search to pass over the inactive template; otherwise the template's own text
    // would turn up among the rewards.
    static std::vector<std::string> RewardTexts(const QuestItemPanel& panel) {
        std::vector<std::string> texts;
        for (QuestRewardItem* item : panel.GetObject().GetComponentsInChildren<QuestRewardItem>()) {
            texts.push_back(item->quantityTx->GetText());
        }
        return texts;
    }
    // Lets the reward overlay reveal its items, taps it and lets it close.
    void CloseTheOverlay() {
        // The wait comes before the tap because the items have to be revealed first. The assertion
        // ends this helper alone, so the test goes on to its own checks.
        Seconds(3);
        ASSERT_NE(RewardClaim::Find(), nullptr);
        RewardClaim::Find()->OnClick();
        Seconds(2);
    }
};

TEST_F(QuestScreensTest, TheToastRunsItsBarAndMakesWayForTheNext) {
    Store(Category::episodes, 4, 0);
    quests.CheckEpisodesQuest();
    // A second quest makes progress while the first toast is showing, so its toast has to wait in
    // the queue.
    quests.OnEventAdd(Category::kissormiss, 1);
    PopUpQuest* toast = PopUpQuest::Current();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetObject().Parent(), PopupManager::Instance()->OverlayTransform());
    EXPECT_EQ(toast->title->GetText(), "Finish 5 episodes");
    // The toast starts from the count before the step, 4, although 5 is already saved. Its bar
    // then runs up to 5, and the completed mark appears once it gets there.
    EXPECT_EQ(toast->progressText->GetText(), "4 / 5");
    EXPECT_FALSE(toast->completedIcon->ActiveSelf());

    Seconds(1.5);
    EXPECT_EQ(toast->progressText->GetText(), "5 / 5");
    EXPECT_FLOAT_EQ(toast->progressBar->Value(), 5);
    EXPECT_TRUE(toast->completedIcon->ActiveSelf()) << "the step completes the tier";
    EXPECT_EQ(PopUpQuest::Current(), toast);

    Seconds(2.5);
    PopUpQuest* next = PopUpQuest::Current();
    ASSERT_NE(next, nullptr);
    // By now the first toast has made way, so its address is compared but nothing is read through
    // it.
    EXPECT_NE(next, toast);
    EXPECT_FALSE(next->progressBar->GetObject().ActiveSelf()) << "a one-step quest shows no bar";
    EndToasts();
    EXPECT_EQ(PopUpQuest::Queued(), 0u);
}

// A purchase confirmed in a popup raises its toast while the popup goes: the layer has to stay in sight for it.
TEST_F(QuestScreensTest, TheToastStaysInSightWhenThePopupUnderItCloses) {
    // The camera is looked up from two levels above the popup manager, and asserted because its
    // state is read twice below.
    engine::Object* camera = PopupManager::Instance()->GetObject().Parent()->Parent()->Find("PopupCamera");
    ASSERT_NE(camera, nullptr);
    PopupInfo::Show("quest_info_ok", "quest_info_ok");
    Seconds(1);
    Store(Category::episodes, 0, 0);
    // The order matters: the popup is already closing when the toast is raised, so the end of the
    // closing must not switch the camera off under the toast.
    PopupManager::CloseFront();
    quests.CheckEpisodesQuest();
    Seconds(0.5);
    ASSERT_NE(PopUpQuest::Current(), nullptr);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_TRUE(camera->ActiveSelf()) << "the toast is still on screen";
    EndToasts();
    EXPECT_FALSE(camera->ActiveSelf()) << "nothing shows any more";
}

TEST_F(QuestScreensTest, ATileShowsItsTierAndPaysOnlyWhileItIsStillClaimable) {
    // 7 counted against a target of 5, with nothing claimed: tier 0 is claimable and the count is
    // above what the tile may show.
    Store(Category::episodes, 7, 0);
    QuestItemPanel& tile = MakeTile();
    tile.Setup(*quests.GetCurrentStatus(Group::global, Category::episodes), 0, 0.2f, "quest");
    Frames(2);
    // The name starts with "daily_" here although the quest is a global one. Progress refreshes
    // look tiles up by this name.
    EXPECT_EQ(tile.GetObject().Name(), "daily_episodes");
    EXPECT_EQ(tile.progressTx->GetText(), "5 / 5") << "the count shows no higher than the target";
    EXPECT_TRUE(Shows(tile.bttCollect));
    EXPECT_FALSE(Shows(tile.bttInProgress));
    EXPECT_EQ(RewardTexts(tile), std::vector<std::string>{"x10"}) << "one per reward, the template hidden";
    const int gems = game.Gems();

    // Claimed elsewhere while the overlay shows: nothing is paid again.
    tile.OnClickClaim();
    // A second tap before the overlay has closed. The tile already shows as claimed, though the
    // profile has no claim yet: that is made when the overlay closes.
    tile.OnClickClaim();
    EXPECT_TRUE(Shows(tile.claimed));
    // Takes the tier through the manager behind the tile's back. When the overlay closes, the
    // tile's own claim is refused, so the gems stay as they were and the claimed count is 1, not
    // 2.
    ASSERT_TRUE(quests.DoClaim(Group::global, Category::episodes));
    CloseTheOverlay();
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_EQ(game.GetQuestCategoryClaimed(Group::global, "episodes"), 1);
    EXPECT_TRUE(Logged("Quest claim refused"));

    // The next tier, claimable in its turn, pays once.
    Store(Category::episodes, 10, 1);
    // The same tile is used again: with 10 counted and 1 claimed, the new status puts it on tier
    // 1, claimable once more.
    tile.UpdateProgress(*quests.GetCurrentStatus(Group::global, Category::episodes));
    runner.events.clear();
    tile.OnClickClaim();
    CloseTheOverlay();
    // Tier 1 pays 20 gems, on top of a total that the refused claim has left alone.
    EXPECT_EQ(game.Gems(), gems + 20);
    EXPECT_EQ(game.GetQuestCategoryClaimed(Group::global, "episodes"), 2);
    ASSERT_FALSE(runner.events.empty());
    // The tile's "questClaimed" comes after the manager's "questClaim", so a listener for it finds
    // the claim already recorded.
    EXPECT_EQ(runner.events.back(), (std::pair<std::string, std::string>{"questClaimed", "episodes"}));
}

TEST_F(QuestScreensTest, AHiddenTileKeepsItsSecretUntilClaimable) {
    // The quest's target is 1, so 0 is still secret and 1 is claimable. Exactly one of the two
    // panels shows in each case, and each count gets a new tile.
    for (const int count : {0, 1}) {
        Store(Category::kissormiss, count, 0);
        QuestItemPanel& tile = MakeTile();
        tile.Setup(*quests.GetCurrentStatus(Group::global, Category::kissormiss), 0, 0, "quest");
        EXPECT_EQ(Shows(tile.hiddenPanel), count == 0) << count;
        EXPECT_EQ(Shows(tile.showPanel), count == 1) << count;
        if (count == 0) {
            EXPECT_EQ(tile.hiddenTx->GetText(), App::T("quest_hidden"));
        }
    }
}

TEST_F(QuestScreensTest, TheInformationPopupClosesOnOkOrClose) {
    Store(Category::episodes, 0, 0);
    const auto status = quests.GetCurrentStatus(Group::global, Category::episodes);
    // The spaces and capitals in " OK " check that the tag is trimmed and compared without regard
    // to case.
    for (const char* tag : {" OK ", "close"}) {
        int closed = 0;
        PopupQuestInfo::Show(*status, [&closed] { ++closed; });
        Seconds(1);
        auto* popup = dynamic_cast<PopupQuestInfo*>(PopupManager::Instance()->FrontPopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title->GetText(), "Finish 5 episodes");
        EXPECT_EQ(popup->body->GetText(), App::T("quest_episodes_info"));
        popup->OnPopupPanelButtonClick("other", nullptr);
        EXPECT_EQ(closed, 0);
        popup->OnPopupPanelButtonClick(tag, nullptr);
        // A second tap while the popup is on its way out must not run the callback again. The
        // callback holds a reference to closed, so the popup is given its second to finish before
        // closed goes out of scope.
        popup->OnPopupPanelButtonClick(tag, nullptr);
        Seconds(1);
        EXPECT_EQ(closed, 1) << tag;
    }
}

}  // namespace
}  // namespace core::testing
