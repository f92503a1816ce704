// The quest locks, the reward unlock, the items freed during this run and the prices.
#include "avatars/closet/Closet.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <utility>

#include "avatars/closet/ClosetConfig.h"
#include "avatars/closet/ClosetState.h"
#include "base/Enum.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/profile/ABTests.h"
#include "core/profile/Game.h"
#include "core/profile/GameItem.h"
#include "core/util/Util.h"
#include "engine/scene/World.h"
#include "home/library/LibraryData.h"

namespace core {

namespace closet {

// The state belongs to the current world, not to this file, so the functions here that use it need
// a world to be current.
ClosetState& State() {
    return engine::World::Current().State<ClosetState>();
}

// Reading creates no entry for the book: without one, a shared empty list is returned. Otherwise
// the reference is to the live list, so don't hold it across UnlockedAdd, UnlockedRemove or
// CleanInstance.
const std::vector<Closet::LockBySection>& CurrentUnlocked() {
    static const std::vector<Closet::LockBySection> NONE;
    const auto& lists = State().currentUnlocked;
    const auto found = lists.find(App::Book());
    return found != lists.end() ? found->second : NONE;
}

}  // namespace closet

namespace {

using closet::State;

// The section each wardrobe reward frees an item of.
constexpr auto REWARD_SECTIONS = std::to_array<std::pair<GameItemType, ClosetSection>>({
    {GameItemType::shoes, ClosetSection::shoes},
    {GameItemType::bikini, ClosetSection::swimwear},
    {GameItemType::partywear, ClosetSection::partywear},
    {GameItemType::sleep, ClosetSection::sleep},
    {GameItemType::earrings, ClosetSection::earrings},
    {GameItemType::necklace, ClosetSection::necklace},
    {GameItemType::daywear, ClosetSection::daywear},
    {GameItemType::eveningwear, ClosetSection::eveningwear},
});

// A reward type outside the table is logged and gives unknown instead of stopping the caller.
ClosetSection RewardSection(GameItemType type) {
    for (const auto& [reward, section] : REWARD_SECTIONS) {
        if (reward == type) {
            return section;
        }
    }
    base::Log::Warning("Invalid GameItemType {0} used as Closet Item", base::EnumName(type));
    return ClosetSection::unknown;
}

// Null means either that there is no library or that the library gave no record; callers treat
// both alike.
std::shared_ptr<BookInfo> BookInfoOf(std::string_view book) {
    LibraryData* catalogue = App::Library();
    return catalogue != nullptr ? catalogue->GetBookInfo(book, true) : nullptr;
}

// For code that cannot go on without a profile. When a reward is being unlocked, UnlockClosetItem
// catches the exception and turns it into a warning and a false result.
Game& Profile() {
    Game* game = Game::Instance();
    if (game == nullptr) {
        throw std::runtime_error("no player profile");
    }
    return *game;
}

// An empty season stands for the current book. The result is a view that owns nothing, which is
// why Unlock copies it into a string at once.
std::string_view BookOr(std::string_view season) {
    return season.empty() ? std::string_view(App::Book()) : season;
}

// The lock table of the current book, built once from its information.
std::vector<Closet::LockBySection>& InitLocked() {
    auto& tables = State().locked;
    const std::string book = App::Book();
    // A table that is present counts as built even when it is empty; CleanInstance has to drop it
    // before the book's information is read again.
    if (const auto found = tables.find(book); found != tables.end()) {
        return found->second;
    }
    // Registered before anything is read, so that a book without information is not read again.
    std::vector<Closet::LockBySection>& table = tables[book];
    const std::shared_ptr<BookInfo> info = BookInfoOf(book);
    if (info == nullptr) {
        return table;
    }
    for (const auto& [key, sectionName] : info->closetQuestLock) {
        const auto section = base::ParseEnum<ClosetSection>(sectionName, base::Case::Ignore);
        if (!section) {
            // One bad section name costs only its own entry; the rest of the table is still built.
            base::Log::Error("Enum Parse, probable error, key: " + key + ", error: '" + sectionName +
                             "' names no wardrobe section");
            continue;
        }
        table.push_back({key, *section});
    }
    base::Log::Info("<b>{0}</b> Quest Locked Items", table.size());
    return table;
}

// The locked keys of a section in a book that the player does not own there yet.
std::vector<std::string> Candidates(ClosetSection section, const std::string& prefix, std::string_view season) {
    Game& game = Profile();
    std::vector<std::string> candidates;
    for (const std::string& key : Closet::GetLockedList(season)) {
        // The lowered key is used for the prefix test and the ownership question, so prefix must
        // be in lower case itself. The candidate keeps its original spelling, because
        // GetLockedItemById compares exactly: "Shoes.Red" matches "shoes." and is returned as
        // "Shoes.Red".
        const std::string lower = base::ToLower(key);
        if (!lower.starts_with(prefix)) {
            continue;
        }
        if (game.ClosetItem_Owned(section, lower, season)) {
            base::Log::Info("Skip Item " + key + ". Already owned");
            continue;
        }
        candidates.push_back(key);
    }
    return candidates;
}

std::string ListText(const std::vector<std::string>& keys) {
    base::Json list = base::Json::Array();
    for (const std::string& key : keys) {
        list.Push(key);
    }
    return list.Dump();
}

// Frees one item of the section in the season; false when none is left to free.
bool UnlockOneIn(GameItemType type, ClosetSection section, const std::string& season) {
    // The closing dot keeps a section from matching a longer name that begins the same way:
    // "sleep." does not match "sleepwear.blue".
    const std::string prefix = ClosetSectionName(section) + ".";
    std::vector<std::string> candidates = Candidates(section, prefix, season);
    if (candidates.empty()) {
        base::Log::Warning("Not found locked item for " + prefix);
        return false;
    }
    // Shuffling and then taking the front is the random choice; the log line below shows the list
    // in its shuffled order.
    Util::Shuffle(candidates, Device::Host());
    base::Log::Info("> Locked {0} List: {1} > Selected : {2}", base::EnumName(type), ListText(candidates),
                    candidates.front());
    Closet::Unlock(section, candidates.front(), season);
    return true;
}

}  // namespace

// --- Quest locks.

std::vector<std::string> Closet::LockedList() {
    // Goes through the current book's cached table, so keys whose section name could not be parsed
    // are left out, unlike in GetLockedList.
    std::vector<std::string> keys;
    for (const LockBySection& entry : InitLocked()) {
        keys.push_back(entry.itemId);
    }
    return keys;
}

// Reads the catalogue on each call and works for whichever book is named, without touching the
// cached tables. A book without information gives an empty list.
std::vector<std::string> Closet::GetLockedList(std::string_view season) {
    std::vector<std::string> keys;
    if (const std::shared_ptr<BookInfo> info = BookInfoOf(season)) {
        for (const auto& [key, section] : info->closetQuestLock) {
            keys.push_back(key);
        }
    }
    return keys;
}

// Searches only tables that InitLocked has already built and builds none itself. InitLocked works
// on the current book, so a season whose table was not built while it was current gives nothing.
// The id must match in case, and the result is a copy.
std::optional<Closet::LockBySection> Closet::GetLockedItemById(std::string_view season, std::string_view itemId) {
    const auto& tables = State().locked;
    const auto table = tables.find(season);
    if (table == tables.end()) {
        return std::nullopt;
    }
    const auto found = std::ranges::find(table->second, itemId, &LockBySection::itemId);
    return found != table->second.end() ? std::optional(*found) : std::nullopt;
}

// Frees one item per season and stops at the first season that fails. Seasons handled before that
// stay freed: with two seasons and no candidate in the second, the first keeps its item and the
// result is false. An item without seasons gives true and frees nothing.
bool Closet::UnlockClosetItem(const GameItem& item) {
    const ClosetSection section = RewardSection(item.type());
    for (const std::string& season : item.seasons) {
        try {
            if (!UnlockOneIn(item.type(), section, season)) {
                return false;
            }
        } catch (const std::exception& exception) {
            base::Log::Warning("ERROR UNLOCKING CLOSET ITEM: {0}\nError: {1}", season, exception.what());
            return false;
        }
    }
    return true;
}

void Closet::Unlock(ClosetSection section, std::string_view itemId, std::string_view season) {
    const std::string book(BookOr(season));
    Game* game = Game::Instance();
    if (game == nullptr) {
        base::Log::Error("Closet Unlock: no player profile to free " + std::string(itemId) + " in");
        return;
    }
    // The profile is changed and saved before the lock table is consulted, so the item stays
    // unlocked there even when the lookup below finds no entry. In that case the item is not
    // listed as freed in this run and no event is raised.
    game->ClosetItem_Unlock(section, itemId, book);
    game->Save(false, true);
    const std::optional<LockBySection> entry = GetLockedItemById(book, itemId);
    if (!entry) {
        base::Log::Error("Closet Unlock: there is no item with id " + std::string(itemId));
        return;
    }
    UnlockedAdd(book, *entry);
    // Listeners of onUnlock hear only about the current book, while UnlockedAdd has already raised
    // onCurrentUnlockChange whichever book it was.
    if (book == App::Book()) {
        State().onUnlock.Raise(entry->itemId);
    }
}

// --- Items freed during this run.

void Closet::UnlockedAdd(std::string_view season, LockBySection item) {
    closet::ClosetState& state = State();
    auto list = state.currentUnlocked.find(season);
    if (list == state.currentUnlocked.end()) {
        list = state.currentUnlocked.emplace(std::string(season), std::vector<LockBySection>()).first;
    }
    // Duplicates are not filtered: an item added twice is listed and counted twice. The event
    // follows the insertion, so listeners that read the list find the new entry.
    list->second.push_back(std::move(item));
    state.onCurrentUnlockChange.Raise();
}

// Counts entries of the current book, repeats included.
int Closet::UnlockedCount() {
    return static_cast<int>(closet::CurrentUnlocked().size());
}

void Closet::UnlockedRemove(ClosetSection section, std::string_view itemId) {
    try {
        closet::ClosetState& state = State();
        const auto list = state.currentUnlocked.find(App::Book());
        if (list == state.currentUnlocked.end()) {
            return;
        }
        // Stored ids carry their section, so the section and item id are joined into one key
        // before the comparison.
        const std::string dotKey = Game::ClosetItem_GetDotKey(section, itemId);
        auto& entries = list->second;
        // Searching from the back picks the newest entry when the same item is listed more than
        // once.
        const auto newest = std::ranges::find(entries.rbegin(), entries.rend(), dotKey, &LockBySection::itemId);
        if (newest == entries.rend()) {
            return;
        }
        // A reverse iterator's base lies one place after its element, hence the step before
        // converting. With entries a, b, a and key a, newest is the last a, its own base is the
        // end, and the base of the next one is index 2, which is erased to leave a, b.
        entries.erase(std::next(newest).base());
        state.onCurrentUnlockChange.Raise();
    } catch (const std::exception&) {
        base::Log::Warning("Exception Unlocking Item: " + std::string(itemId));
    }
}

// False when nothing has been freed for the current book in this run; ownership in the profile
// plays no part.
bool Closet::UnlockedExistSection(ClosetSection section) {
    return std::ranges::any_of(closet::CurrentUnlocked(),
                               [section](const LockBySection& entry) { return entry.section == section; });
}

bool Closet::UnlockedExistId(ClosetSection section, std::string_view itemId) {
    try {
        const std::string dotKey = Game::ClosetItem_GetDotKey(section, itemId);
        // Both calls return the same vector, so the iterators can be compared.
        return std::ranges::find(closet::CurrentUnlocked(), dotKey, &LockBySection::itemId) !=
               closet::CurrentUnlocked().end();
    } catch (const std::exception&) {
        base::Log::Warning("Exception Checking UnlockedExistId(" + std::string(itemId));
        return false;
    }
}

// Each section appears once, in the order in which it was first freed: shoes, sleep, shoes gives
// shoes, sleep.
std::vector<ClosetSection> Closet::UnlockedSections() {
    std::vector<ClosetSection> sections;
    for (const LockBySection& entry : closet::CurrentUnlocked()) {
        if (std::ranges::find(sections, entry.section) == sections.end()) {
            sections.push_back(entry.section);
        }
    }
    return sections;
}

// --- Prices.

int Closet::GetPrice(std::string_view dotKey, std::string_view bookKey, const PriceTable* prices) {
    // Sources are tried in order: the ClosetConfig override, the caller's table, then the book's
    // own prices. The errors here also return 0, so a caller cannot tell a free item from a failed
    // lookup by the result alone.
    if (dotKey.empty()) {
        base::Log::Error("--- GetPrice: item is null or empty");
        return 0;
    }
    // Zero is a valid override: an item priced 30 in the book and 0 here costs nothing. A negative
    // value means that there is no override.
    if (const int override = ClosetConfig::GetPrice(dotKey); override >= 0) {
        return override;
    }
    if (bookKey.empty() && prices == nullptr) {
        base::Log::Error("--- GetPrice: book is null or empty and prices is null");
        return 0;
    }
    // Declared outside the block because prices may point into this record, which has to stay
    // alive until the search below.
    std::shared_ptr<BookInfo> info;
    if (prices == nullptr) {
        info = BookInfoOf(bookKey);
        if (info == nullptr) {
            base::Log::Error("--- GetPrice: bookInfo is null for book \"" + std::string(bookKey) + "\"");
            return 0;
        }
        if (!info->closetPrices) {
            base::Log::Error("--- GetPrice: bookInfo.closetPrices is null");
            return 0;
        }
        prices = &*info->closetPrices;
    }
    const int* price = prices->Find(std::string(dotKey));
    return price != nullptr ? *price : 0;
}

// The test group is asked about only for this one season; other books give false without
// consulting it.
bool Closet::OffersEveryEpisodeItem(std::string_view bookKey) {
    return bookKey == Constants::SEASON_5 && ABTests::AB_S5UnlockAllCloset();
}

// --- The whole state.

void Closet::CleanInstance() {
    // Forgets the run's state but leaves the player's profile alone, so owned items remain owned.
    // Clearing the events drops their listeners, which have to subscribe again afterwards.
    closet::ClosetState& state = State();
    state.locked.clear();
    state.currentUnlocked.clear();
    state.cache_closet.reset();
    state.onUnlock.Clear();
    state.onCurrentUnlockChange.Clear();
    state.onNewItemSeen.Clear();
}

// Carries the id of the freed item in the spelling of the lock table.
engine::Event<std::string>& Closet::OnUnlock() {
    return State().onUnlock;
}

// Raised after an entry is added or removed, without saying which; listeners read the lists again.
engine::Event<>& Closet::OnCurrentUnlockChange() {
    return State().onCurrentUnlockChange;
}

engine::Event<std::string>& Closet::OnNewItemSeen() {
    return State().onNewItemSeen;
}

}  // namespace core
