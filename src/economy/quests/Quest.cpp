/*
 * Works out where the player stands in each quest from two sources: tier definitions read from
 * JSON, and progress and claim counts kept in Game. OnEventAdd raises the counts,
 * GetStatusWithValue walks a category's chain of tiers to the one in play, and DoClaim records a
 * claim once that tier's target is met. Daily quests come from one of two sets named in the
 * profile; GetDailyList swaps the set when its unlock time has passed, and GetGroupStatusList
 * starts that countdown once nothing in the set is left to claim. Definitions are loaded on first
 * need.
 */
#include "economy/quests/Quest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <utility>

#include "base/Format.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "economy/quests/PopUpQuest.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<Quest>("Quest");

using Category = Quest::Category;

// Every category with the name the definitions and the profile know it by. The season-5 quests 4 to 25 follow
// their pattern and are named in CategoryName.
constexpr auto CATEGORY_NAMES = std::to_array<std::pair<Category, std::string_view>>({
    {Category::none, "none"},
    {Category::catchemall, "catchemall"},
    {Category::levels, "levels"},
    {Category::points, "points"},
    {Category::stars, "stars"},
    {Category::collectRed, "collectRed"},
    {Category::collectGreen, "collectGreen"},
    {Category::collectYellow, "collectYellow"},
    {Category::collectPink, "collectPink"},
    {Category::collectBlue, "collectBlue"},
    {Category::bikini, "bikini"},
    {Category::partywear, "partywear"},
    {Category::shoes, "shoes"},
    {Category::hairstyles, "hairstyles"},
    {Category::daywear, "daywear"},
    {Category::episodes, "episodes"},
    {Category::welcome, "welcome"},
    {Category::turnhead, "turnhead"},
    {Category::changeclothes, "changeclothes"},
    {Category::recoupling, "recoupling"},
    {Category::hottub, "hottub"},
    {Category::kissormiss, "kissormiss"},
    {Category::snorkel, "snorkel"},
    {Category::solosong, "solosong"},
    {Category::sausagechallenge, "sausagechallenge"},
    {Category::talentshow, "talentshow"},
    {Category::beachvolley, "beachvolley"},
    {Category::plungechallenge, "plungechallenge"},
    {Category::bouquet, "bouquet"},
    {Category::winsunvara, "winsunvara"},
    {Category::s5_first_date, "s5_first_date"},
    {Category::s5_best_friend, "s5_best_friend"},
    {Category::s5_number_one_girl, "s5_number_one_girl"},
});

constexpr std::string_view SEASON5_PREFIX = "s5_quest_";
constexpr int SEASON5_FIRST = 4;
constexpr int SEASON5_LAST = 25;
// Added to the quest number to give the category's value, so numbers 4 to 25 take the values 104
// to 125.
constexpr int SEASON5_BASE = 100;

constexpr std::string_view DAILY_SET_0 = "daily0";
constexpr std::string_view DAILY_SET_1 = "daily1";

// The group's name is appended, giving "questProgress_daily" or "questProgress_global".
constexpr std::string_view PROGRESS_EVENT = "questProgress_";
constexpr std::string_view CLAIM_EVENT = "questClaim";

}  // namespace

// Every category value, the season-5 range included.
std::vector<Category> Quest::AllCategories() {
    std::vector<Category> all;
    all.reserve(CATEGORY_NAMES.size());
    for (const auto& [category, name] : CATEGORY_NAMES) {
        all.push_back(category);
    }
    for (int number = SEASON5_FIRST; number <= SEASON5_LAST; ++number) {
        all.push_back(static_cast<Category>(SEASON5_BASE + number));
    }
    return all;
}

namespace {

// The category of that exact name, without a log.
std::optional<Category> FindCategory(std::string_view name) {
    for (const auto& [category, known] : CATEGORY_NAMES) {
        if (known == name) {
            return category;
        }
    }
    // The number must fill the rest of the name, have no leading zero and lie in range, so each
    // category has one spelling. "s5_quest_7" gives 107, while "s5_quest_07", "s5_quest_7x" and
    // "s5_quest_26" give nothing.
    if (name.starts_with(SEASON5_PREFIX)) {
        const std::string_view digits = name.substr(SEASON5_PREFIX.size());
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.starts_with('0') &&
            number >= SEASON5_FIRST && number <= SEASON5_LAST) {
            return static_cast<Category>(SEASON5_BASE + number);
        }
    }
    return std::nullopt;
}

// Reads a tier and, by recursion, the tiers nested under "next". The chain ends at the first tier
// whose "next" is absent or not an object.
Quest::QuestItem ReadTier(const base::Json& json) {
    Quest::QuestItem tier;
    base::JsonFields fields = base::JsonFields::Reader(json);
    fields("info", tier.info)("order", tier.order)("key", tier.key)("icon", tier.icon)("require", tier.require)(
        "label", tier.label)("hidden", tier.hidden)("rewards", tier.rewards)("seasons", tier.seasons);
    if (const base::Json* next = json.Find("next"); next != nullptr && next->IsObject()) {
        tier.next = std::make_shared<Quest::QuestItem>(ReadTier(*next));
    }
    return tier;
}

// Keeps the order of the JSON members, which later decides between quests of equal `order`.
// Members that are not objects are skipped.
std::vector<std::pair<std::string, Quest::QuestItem>> ReadQuests(const base::Json& json) {
    std::vector<std::pair<std::string, Quest::QuestItem>> quests;
    for (const auto& [name, tier] : json.Members()) {
        if (tier.IsObject()) {
            quests.emplace_back(name, ReadTier(tier));
        }
    }
    return quests;
}

// The result points into the list passed in, so it is good only while that list stays unchanged.
const Quest::QuestItem* FindTier(const std::vector<std::pair<std::string, Quest::QuestItem>>& quests,
                                 std::string_view name) {
    for (const auto& [key, tier] : quests) {
        if (key == name) {
            return &tier;
        }
    }
    return nullptr;
}

std::string Header() {
    return std::string(Quest::LOG_HEADER);
}

}  // namespace

Quest* Quest::Instance() {
    return engine::SoleInstance<Quest>::Get();
}

void Quest::Wake() {
    engine::SoleInstance<Quest>::Claim(*this);
}

// ---- The daily set

Quest::DailyGroup Quest::DailyGroup::FromText(std::string_view text) {
    // The stored form is "key;unlock", as in "daily1;500". Text without a separator gives a
    // default group, and an empty key is left unset so that needRefresh asks for a set.
    DailyGroup group;
    const std::size_t separator = text.find(';');
    if (separator == std::string_view::npos) {
        return group;
    }
    const std::string_view key = text.substr(0, separator);
    if (!key.empty()) {
        group.key = std::string(key);
    }
    std::string_view stamp = text.substr(separator + 1);
    // Anything after a second separator is ignored. The stamp must be a whole number, or the
    // default unlock time stays.
    stamp = stamp.substr(0, stamp.find(';'));
    std::int64_t unlock = 0;
    const auto [end, error] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), unlock);
    if (error == std::errc() && end == stamp.data() + stamp.size()) {
        group.unlockTS = unlock;
    }
    return group;
}

// An unset key is written as empty text, which FromText reads back as unset.
std::string Quest::DailyGroup::ToText() const {
    return key.value_or("") + ";" + std::to_string(unlockTS);
}

// An unlock time of 0 means no countdown has begun, so the set stays until it is finished. A set
// with an unlock time of 500 is due from 501 on.
bool Quest::DailyGroup::needRefresh() const {
    return !key.has_value() || (unlockTS > 0 && unlockTS < NetworkTime::NowTS());
}

// ---- A category's status

std::string Quest::QuestStatusInfo::GetTitle() const {
    // A label picks a text of its own instead of filling in numbers: with text "quest_levels" and
    // label 2 the key is "quest_levels2".
    if (label != 0) {
        return App::T(text + std::to_string(label));
    }
    // The first tier has no numeral: the blank before it goes too.
    return std::string(
        base::Trim(base::Format(App::T(text), Util::NumberToString(require, false), Util::NumberToRoman(tier))));
}

// Uses the title's key with "_info" added, such as "quest_levels_info", or "quest_levels2_info"
// for label 2.
std::string Quest::QuestStatusInfo::GetBody() const {
    return App::T(text + (label != 0 ? std::to_string(label) : std::string()) + "_info");
}

// The group and category are written both as numbers and by name. This text is also what the claim
// event carries, so its listeners depend on these keys.
base::Json Quest::QuestStatusInfo::ToJson() const {
    base::Json json = base::Json::Object();
    json.Set("group", static_cast<int>(group))
        .Set("category", static_cast<int>(category))
        .Set("strCategory", strCategory)
        .Set("strGroup", strGroup)
        .Set("icon", icon)
        .Set("tier", tier)
        .Set("value", value)
        .Set("require", require)
        .Set("label", label)
        .Set("hidden", hidden)
        .Set("order", order)
        .Set("rewards", base::JsonWrite(rewards))
        .Set("text", text);
    return json;
}

std::string Quest::QuestStatusInfo::ToString() const {
    return ToJson().Dump();
}

// ---- Definitions

bool Quest::LoadDefinition() {
    const std::optional<std::string> text = ResourcesEx::LoadText(DEFINITIONS);
    if (!text || base::Trim(*text).empty()) {
        base::Log::Error("Unable to load QUESTS json");
        return false;
    }
    base::Log::Info("Quest json: " + *text);
    const std::optional<base::Json> json = base::Json::TryParse(*text);
    const base::Json* quests = json && json->IsObject() ? json->Find("quest") : nullptr;
    if (quests == nullptr || !quests->IsObject()) {
        base::Log::Error("Invalid Quest Definition!\n" + *text);
        return false;
    }
    QuestData data;
    data.version = json->GetString("version");
    data.tag = json->GetString("tag");
    data.quest = ReadQuests(*quests);
    if (const base::Json* daily = json->Find("daily"); daily != nullptr) {
        for (const auto& [setKey, set] : daily->Members()) {
            data.daily.emplace_back(setKey, ReadQuests(set));
        }
    }
    base::Log::Info("<color=cyan>QUESTS</color> Version {0} / Tag {1} / Quests count {2}", data.version, data.tag,
                    data.quest.size());
    // Stored before the check, because Validate reads `definition` without testing it.
    definition = std::move(data);
    Validate();
    return true;
}

// Only logs: a bad reward neither removes its tier nor makes the load fail. It walks every tier of
// the global quests, not the daily sets.
void Quest::Validate() const {
    for (const auto& [name, first] : definition->quest) {
        for (const QuestItem* tier = &first; tier != nullptr; tier = tier->next.get()) {
            // The reward is a copy, so nothing the checks do to it can reach the definition.
            for (GameItem reward : tier->rewards) {
                if (reward.type() == GameItemType::none) {
                    base::Log::Warning("Invalid Quest Reward Key:\n" + reward.key + "=" +
                                       base::EnumName(GameItemType::none));
                }
                reward.IsValid();
            }
        }
    }
}

// A failed load leaves `definition` empty, so the next call tries again.
void Quest::EnsureDefinition() {
    if (!definition) {
        LoadDefinition();
    }
}

// ---- Names

Quest::Category Quest::GetCategoryFromString(std::string_view name) {
    if (const std::optional<Category> category = FindCategory(name)) {
        return *category;
    }
    base::Log::Error("Quest category not found");
    return Category::none;
}

std::string Quest::CategoryName(Category category) {
    for (const auto& [known, name] : CATEGORY_NAMES) {
        if (known == category) {
            return std::string(name);
        }
    }
    // The reverse of FindCategory for the numbered quests: 107 gives "s5_quest_7". A value outside
    // both the table and this range comes back as its plain number.
    const int number = static_cast<int>(category) - SEASON5_BASE;
    if (number >= SEASON5_FIRST && number <= SEASON5_LAST) {
        return std::string(SEASON5_PREFIX) + std::to_string(number);
    }
    return std::to_string(static_cast<int>(category));
}

std::string Quest::GroupName(Group group) {
    return group == Group::daily ? "daily" : "global";
}

// ---- Progress

bool Quest::OnEventAdd(Category category, std::int32_t quantity) {
    const std::string name = CategoryName(category);
    if (quantity == 0 || category == Category::none) {
        base::Log::Info("Invalid OnEventAdd params, category: {0}, quantity: {1}", name, quantity);
        return true;
    }
    base::Log::Info("OnEventAdd params, category: {0}, quantity: {1}", name, quantity);
    Game* game = Game::Instance();
    if (game == nullptr) {
        return true;
    }
    // The quest's books are read from the definitions, which the first event may be the one to load.
    EnsureDefinition();
    // Comes before the book check below, so a daily quest advances even when the global quest of
    // the same category does not apply to the current book.
    AddDailyProgress(category, quantity);
    // An empty `seasons` list means the quest counts in any book. Only the first tier's list is
    // looked at; those of later tiers play no part here.
    if (const QuestItem* first = GetQuestItem(Group::global, category); first != nullptr && !first->seasons.empty()) {
        if (std::find(first->seasons.begin(), first->seasons.end(), App::Book()) == first->seasons.end()) {
            return true;
        }
    }
    const std::int32_t from = game->GetQuestProgress(Group::global, name);
    const std::int32_t to = from + quantity;
    // The status is taken at the count before the event, so it tells whether the tier was still
    // open when the event arrived.
    const std::optional<QuestStatusInfo> status = GetStatusWithValue(Group::global, category, from);
    if (!status) {
        base::Log::Warning(Header() + base::Format("Unknown Event <color=cyan>{0}</color> Add {1} Value = {2}",
                                                   GroupName(Group::global), name, quantity));
        return true;
    }
    // A category with every tier claimed stops counting.
    if (status->tier < 0) {
        return true;
    }
    game->SaveQuestProgress(Group::global, name, to);
    // A tier already waiting to be claimed still gathers progress, but quietly. With a target of
    // 10, going from 8 to 12 sends the event and the toast, while going from 12 to 13 only saves.
    if (status->value < status->require) {
        SendEvent(CoreEvent{std::string(PROGRESS_EVENT) + GroupName(Group::global), name, {}});
        PopUpQuest::Show(from, to, *status);
    }
    return true;
}

// Relies on OnEventAdd having found a Game and loaded the definitions. It uses the set named in
// the profile as it stands and never swaps it.
void Quest::AddDailyProgress(Category category, std::int32_t quantity) {
    const std::string name = CategoryName(category);
    const QuestList* set = DailySet(CurrentDailyGroup().key);
    // Most events have no place in the current set; leaving here also avoids the warning
    // GetStatusWithValue logs when there is no set.
    if (set == nullptr || FindTier(*set, name) == nullptr) {
        return;
    }
    Game* game = Game::Instance();
    const std::int32_t from = game->GetQuestProgress(Group::daily, name);
    const std::optional<QuestStatusInfo> status = GetStatusWithValue(Group::daily, category, from);
    if (!status || status->tier < 0) {
        return;
    }
    game->SaveQuestProgress(Group::daily, name, from + quantity);
    if (status->value < status->require) {
        SendEvent(CoreEvent{std::string(PROGRESS_EVENT) + GroupName(Group::daily), name, {}});
    }
}

// An unknown name is the one case that returns false.
bool Quest::OnEventAdd(std::string_view categoryName, std::int32_t quantity) {
    const std::optional<Category> category = FindCategory(categoryName);
    if (!category) {
        base::Log::Warning("Unknown Quest Event Category:\n>" + std::string(categoryName));
        return false;
    }
    return OnEventAdd(*category, quantity);
}

void Quest::CheckEpisodesQuest() {
    OnEventAdd(Category::episodes, 1);
}

// ---- Status

const Quest::QuestItem* Quest::GetQuestItem(Group group, Category category) {
    if (!definition) {
        return nullptr;
    }
    if (group == Group::daily) {
        base::Log::Warning("TODO Daily quests are disabled. Check them out");
        return nullptr;
    }
    return FindTier(definition->quest, CategoryName(category));
}

// Finds the tier in play for a given count. No status is returned when the definitions, the daily
// set or the category are lacking, or when an exception is caught.
std::optional<Quest::QuestStatusInfo> Quest::GetStatusWithValue(Group group, Category category, std::int32_t value) {
    // Worked out before the try block so that the error log can use it.
    const std::string name = CategoryName(category);
    try {
        EnsureDefinition();
        if (!definition) {
            return std::nullopt;
        }
        const QuestItem* tier = nullptr;
        if (group == Group::daily) {
            const QuestList* set = DailySet(CurrentDailyGroup().key);
            if (set == nullptr) {
                base::Log::Warning(Header() + "Unable to find <color=cyan>Daily</color> Category: " + name);
                return std::nullopt;
            }
            tier = FindTier(*set, name);
        } else {
            tier = FindTier(definition->quest, name);
        }
        if (tier == nullptr) {
            return std::nullopt;
        }
        Game* game = Game::Instance();
        const int claimed = game != nullptr ? game->GetQuestCategoryClaimed(group, name) : 0;
        int index = 0;
        // Counts are totals over all tiers, not per tier, and a tier is passed only if it is both
        // claimed and met. With targets 10 and 20 and a count of 12, no claims leave tier 0 ready
        // to claim, and one claim moves on to tier 1 at 12 of 20.
        while (index < claimed && value >= tier->require) {
            if (!tier->next) {
                // The last tier is claimed: an index of -1 marks the category as finished, and the
                // callers test for a negative tier.
                return MakeStatus(group, category, *tier, -1, 0);
            }
            tier = tier->next.get();
            ++index;
        }
        return MakeStatus(group, category, *tier, index, value);
    } catch (const std::exception& error) {
        base::Log::Error(Header() + "Error Group:" + GroupName(group) + ", Category:" + name +
                         ", Value:" + std::to_string(value));
        base::Log::Error(Header() + "Error Info: " + error.what());
        return std::nullopt;
    }
}

std::optional<Quest::QuestStatusInfo> Quest::GetCurrentStatus(Group group, Category category) {
    Game* game = Game::Instance();
    const int value = game != nullptr ? game->GetQuestProgress(group, CategoryName(category)) : 0;
    return GetStatusWithValue(group, category, value);
}

Quest::QuestStatusInfo Quest::MakeStatus(Group group, Category category, const QuestItem& tier, std::int32_t index,
                                         std::int32_t value) {
    QuestStatusInfo status;
    status.group = group;
    status.category = category;
    status.strCategory = CategoryName(category);
    status.strGroup = GroupName(group);
    status.icon = tier.icon;
    status.tier = index;
    status.value = value;
    status.require = tier.require;
    status.label = tier.label;
    status.hidden = tier.hidden;
    status.order = tier.order;
    status.rewards = tier.rewards;
    // A tier without a text key falls back to one made from its category, such as "quest_levels".
    status.text = tier.key.empty() ? "quest_" + status.strCategory : tier.key;
    return status;
}

// Lists and counts a group's quests. For the daily group this is more than a query: it may swap
// the set, reset progress, start the countdown and save the profile.
Quest::GroupStatus Quest::GetGroupStatusList(Group group) {
    EnsureDefinition();
    GroupStatus result;
    std::vector<Category> categories;
    if (group == Group::daily) {
        categories = GetDailyList(result.dailyGroup);
    } else if (definition) {
        for (const auto& [name, tier] : definition->quest) {
            if (const std::optional<Category> category = FindCategory(name)) {
                categories.push_back(*category);
            } else {
                base::Log::Warning("Invalid Quest Key Category:\n" + name);
            }
        }
    }
    for (const Category category : categories) {
        // A category without a status (no definition for it) has nothing to show or count.
        std::optional<QuestStatusInfo> status = GetCurrentStatus(group, category);
        if (!status) {
            continue;
        }
        // Finished categories stay in the list but count as collected. A claimable quest counts as
        // in progress too, so numClaimable is a part of numInProgress.
        if (status->tier < 0) {
            ++result.numCollected;
        } else {
            ++result.numInProgress;
            if (status->value >= status->require) {
                ++result.numClaimable;
            }
        }
        result.list.push_back(std::move(*status));
    }
    // Nothing is left to do or claim, so the wait for the next set begins. Testing for 0 sets the
    // time once; later calls keep it rather than pushing it back. With a refresh of 24 hours it
    // lies 86400 seconds ahead.
    if (group == Group::daily && result.numInProgress == 0 && result.dailyGroup.unlockTS == 0) {
        result.dailyGroup.unlockTS =
            NetworkTime::NowTS() + static_cast<std::int64_t>(Config::GetDailyQuestRefreshHours()) * 3600;
        if (Game* game = Game::Instance()) {
            game->SetDailyQuestGroup(result.dailyGroup.ToText());
            game->Save(false, true);
        }
    }
    // A stable sort keeps quests of equal `order` in the order the definition gives them.
    std::stable_sort(result.list.begin(), result.list.end(),
                     [](const QuestStatusInfo& a, const QuestStatusInfo& b) { return a.order < b.order; });
    return result;
}

Quest::DailyGroup Quest::CurrentDailyGroup() const {
    Game* game = Game::Instance();
    return game != nullptr ? DailyGroup::FromText(game->GetDailyQuestGroup()) : DailyGroup{};
}

// Gives null for an unset key or one that the definitions do not have. The pointer leads into
// `definition`, so a reload makes it stale.
const Quest::QuestList* Quest::DailySet(const std::optional<std::string>& key) const {
    if (!definition || !key) {
        return nullptr;
    }
    for (const auto& [setKey, set] : definition->daily) {
        if (setKey == *key) {
            return &set;
        }
    }
    return nullptr;
}

// Returns the categories of the set in force and fills `dailyGroup` with its key and unlock time,
// first moving on to the other set if a refresh is due.
std::vector<Quest::Category> Quest::GetDailyList(DailyGroup& dailyGroup) {
    EnsureDefinition();
    dailyGroup = CurrentDailyGroup();
    Game* game = Game::Instance();
    if (dailyGroup.needRefresh() && game != nullptr) {
        // The two sets alternate: "daily0" is followed by "daily1", and anything else, an unset
        // key included, by "daily0".
        dailyGroup.key = std::string(dailyGroup.key == DAILY_SET_0 ? DAILY_SET_1 : DAILY_SET_0);
        // Clears the old countdown; left in place, the past time would call for another refresh on
        // the next read.
        dailyGroup.unlockTS = 0;
        base::Log::Info("<color=yellow>Reset new Daily Group </color>: " + *dailyGroup.key);
        game->SetDailyQuestGroup(dailyGroup.ToText());
        // Resets every category rather than just those of the new set, so no daily count from an
        // earlier set carries over.
        for (const Category category : AllCategories()) {
            game->ResetQuestProgress(Group::daily, CategoryName(category));
        }
        game->Save(true, true);
    }
    std::vector<Category> categories;
    if (const auto* set = DailySet(dailyGroup.key)) {
        for (const auto& [name, tier] : *set) {
            if (const std::optional<Category> category = FindCategory(name)) {
                categories.push_back(*category);
            } else {
                base::Log::Warning("Unknown category: " + name);
            }
        }
    }
    return categories;
}

// ---- Claims

std::optional<Quest::QuestStatusInfo> Quest::DoClaim(Group group, Category category) {
    std::optional<QuestStatusInfo> status = GetCurrentStatus(group, category);
    if (!status) {
        return std::nullopt;
    }
    if (status->tier < 0) {
        base::Log::Info("<color=yellow>End Of Quest Category reached </color>" + status->ToString());
        return std::nullopt;
    }
    if (status->value < status->require) {
        base::Log::Info("<color=yellow>No claimable.</color> STATUS: " + status->ToString());
        return std::nullopt;
    }
    base::Log::Info("<color=lime>Claim </color>" + status->ToString());
    Game* game = Game::Instance();
    if (game == nullptr) {
        return std::nullopt;
    }
    // Recorded before the steps below, which read the claim count again and must already see this
    // tier as claimed.
    game->SaveQuestClaim(group, status->strCategory);
    // Each daily claim also counts towards the quest for claiming the others. That quest's own
    // claim is left out, as it would otherwise count towards itself.
    if (group == Group::daily && category != Category::catchemall) {
        OnEventAdd(Category::catchemall, 1);
    }
    SendEvent(CoreEvent{std::string(CLAIM_EVENT), status->ToString(), {}});
    // Called for its side effect, not its list: if this was the last daily claim, it starts the
    // countdown to the next set.
    GetGroupStatusList(group);
    game->Save(false, true);
    return status;
}

}  // namespace core
