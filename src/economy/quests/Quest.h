// The quests: achievements in tiers. Each category counts one kind of player action (episodes finished, story
// challenges met, wardrobe pieces bought, outfits changed); each tier has a target, and once the count reaches it
// the player claims the tier's rewards in the phone panel and the next tier becomes the goal. The manager lives on
// the root object: it reads the definitions, turns progress events into stored counts, answers the status of a
// category or of a whole group, and records claims. Counts and claimed tiers live in the profile.
//
// Progress only ever reaches the global group; the daily set alternates between two definitions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Enum.h"
#include "base/Json.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"

namespace core {

class Quest : public engine::Component {
public:
    using Group = QuestGroup;

    enum class Category : std::int32_t {
        none = 0,
        catchemall = 9,
        levels = 10,
        points = 11,
        stars = 12,
        collectRed = 20,
        collectGreen = 21,
        collectYellow = 22,
        collectPink = 23,
        collectBlue = 24,
        bikini = 30,
        partywear = 31,
        shoes = 32,
        hairstyles = 33,
        daywear = 34,
        episodes = 40,
        welcome = 50,
        turnhead = 51,
        changeclothes = 52,
        recoupling = 53,
        hottub = 54,
        kissormiss = 55,
        snorkel = 56,
        solosong = 57,
        sausagechallenge = 58,
        talentshow = 59,
        // Category 60, 101 and 102 take their names from the quests file (see EnumNames in Quest.cpp).
        beachvolley = 60,
        plungechallenge = 61,
        bouquet = 62,
        winsunvara = 63,
        s5_first_date = 101,
        s5_best_friend = 102,
        s5_number_one_girl = 103,
        // s5_quest_4 (104) to s5_quest_25 (125): 100 + the number.
        s5_quest_4 = 104,
        s5_quest_25 = 125,
    };

    // One tier of a quest, as the definitions write it; `next` nests the following tier.
    struct QuestItem {
        std::string info;
        std::int32_t order = 0;
        std::string key;
        std::string icon;
        std::int32_t require = 0;
        std::int32_t label = 0;
        bool hidden = false;
        std::vector<GameItem> rewards;
        std::shared_ptr<QuestItem> next;
        std::vector<std::string> seasons;
    };

    struct QuestData {
        std::string version;
        std::string tag;
        // "daily0" and "daily1": category name to first tier.
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, QuestItem>>>> daily;
        std::vector<std::pair<std::string, QuestItem>> quest;
    };

    // The current daily set and the moment it may be replaced; stored as key ";" unlockTS.
    struct DailyGroup {
        std::optional<std::string> key;
        std::int64_t unlockTS = 0;

        static DailyGroup FromText(std::string_view text);
        std::string ToText() const;
        bool needRefresh() const;
    };

    // The answer for one category: its current tier (-1 once every tier is claimed) and the stored count.
    struct QuestStatusInfo {
        Group group = Group::global;
        Category category = Category::none;
        std::string strCategory;
        std::string strGroup;
        std::string icon;
        std::int32_t tier = 0;
        std::int32_t value = 0;
        std::int32_t require = 0;
        std::int32_t label = 0;
        bool hidden = false;
        std::int32_t order = 0;
        std::vector<GameItem> rewards;
        std::string text;

        std::string GetTitle() const;
        std::string GetBody() const;
        bool IsClaimable() const { return tier >= 0 && value >= require; }
        base::Json ToJson() const;
        std::string ToString() const;
    };

    struct GroupStatus {
        std::vector<QuestStatusInfo> list;
        int numCollected = 0;
        int numInProgress = 0;
        int numClaimable = 0;
        DailyGroup dailyGroup;

        bool IsAllClaimed() const { return numCollected == static_cast<int>(list.size()); }
    };

    static constexpr std::string_view DEFINITIONS = "Data/Quests/quests";
    static constexpr std::string_view LOG_HEADER = "<b><color=cyan>QUEST MANAGER</color></b> ";
    static constexpr std::string_view ICONS_FOLDER = "icons/quests/";

    // The manager on the root object, or null.
    static Quest* Instance();

    bool LoadDefinition();

    static Category GetCategoryFromString(std::string_view name);
    // Every category, none included, the season-5 range in number order.
    static std::vector<Category> AllCategories();
    static std::string CategoryName(Category category);
    static std::string GroupName(Group group);

    // Adds to the category's count in the global group, and in the daily group when the current daily set has
    // the category; always true.
    bool OnEventAdd(Category category, std::int32_t quantity);
    // False, with a warning, for a name that is no category.
    bool OnEventAdd(std::string_view categoryName, std::int32_t quantity);
    void CheckEpisodesQuest();

    const QuestItem* GetQuestItem(Group group, Category category);
    std::optional<QuestStatusInfo> GetStatusWithValue(Group group, Category category, std::int32_t value);
    std::optional<QuestStatusInfo> GetCurrentStatus(Group group, Category category);
    GroupStatus GetGroupStatusList(Group group);
    std::vector<Category> GetDailyList(DailyGroup& dailyGroup);
    // Records the claim; the caller grants the rewards.
    std::optional<QuestStatusInfo> DoClaim(Group group, Category category);

protected:
    void Wake() override;

private:
    using QuestList = std::vector<std::pair<std::string, QuestItem>>;

    void EnsureDefinition();
    // Logs the rewards that name no item; changes nothing.
    void Validate() const;
    static QuestStatusInfo MakeStatus(Group group, Category category, const QuestItem& tier, std::int32_t index,
                                      std::int32_t value);
    DailyGroup CurrentDailyGroup() const;
    // The daily half of a progress event: counts only for a category of the current set that is still open.
    void AddDailyProgress(Category category, std::int32_t quantity);
    // The definitions of a daily set; null for none or an unknown key.
    const QuestList* DailySet(const std::optional<std::string>& key) const;

    std::optional<QuestData> definition;
};

}  // namespace core
