// The cache of a book's new and event items, the seen marks and the counts behind the wardrobe's new-item marks.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "avatars/closet/Closet.h"
#include "avatars/closet/ClosetState.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/util/StoredPrefsEx.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

using closet::State;

constexpr std::string_view SEEN_PREFIX = "ClosetSeen-";
// The first book kept its seen marks without its key, and players' devices still hold them so.
// Before this many launches the player is new, and nothing that came with the game counts as new to them.
constexpr int GAMES_TO_SEE_NEW_ITEMS = 2;

// Builds the name a seen mark is stored under. Item "swimwear.3" of a book "b2" gives
// "ClosetSeen-b2-swimwear.3", while the book named by SEASON_4, in any letter case, gives
// "ClosetSeen-swimwear.3". Marks already on a device are found only while both forms stay as they
// are.
std::string SeenKey(std::string_view bookKey, std::string_view itemKey) {
    if (base::EqualsIgnoreCase(bookKey, Constants::SEASON_4)) {
        return std::string(SEEN_PREFIX) + std::string(itemKey);
    }
    return std::string(SEEN_PREFIX) + std::string(bookKey) + "-" + std::string(itemKey);
}

// Turns the book's map from event to items around, into one from item to event, so that a lookup
// needs no walk through the events. Events that are not running are indexed too, because
// InElapsedEvent must find them.
std::map<std::string, BookInfo::ClosetEvent> IndexEvents(
    const base::OrderedMap<std::string, BookInfo::ClosetEvent>& events) {
    std::map<std::string, BookInfo::ClosetEvent> index;
    for (const auto& [key, event] : events) {
        if (Constants::VERBOSE() && !event.IsActive()) {
            base::Log::Info(
                "+ <color=lightblue>UNACTIVE EVENT</color> <color=yellow>{0}</color> START DIFF:{1} END DIFF: {2} ",
                key, NetworkTime::SecondsTo(event.startTS), NetworkTime::SecondsTo(event.endTS));
        }
        for (const std::string& item : event.items) {
            // An item listed by two events keeps the one walked last.
            index.insert_or_assign(item, event);
        }
    }
    return index;
}

// Expects cache.bookKey to be set already, since the seen marks are read and written under it.
// What it throws without a profile is caught by SetClosetCache.
void RecordNewItems(Closet::ClosetCache& cache, const std::vector<std::string>& items) {
    Game* game = Game::Instance();
    if (game == nullptr) {
        throw std::runtime_error("no player profile");
    }
    if (game->GamesPlayed() < GAMES_TO_SEE_NEW_ITEMS) {
        base::Log::Info("-- NEW GAME: MARK ALL THE ITEMS AS SEEN --");
        for (const std::string& item : items) {
            // The mark is stored as well as cached, so these items stay seen once the player has
            // launched the game often enough; only items listed later can then show as new.
            Closet::SetClosetSeen(cache.bookKey, item);
            cache.newItems.insert_or_assign(item, true);
        }
        return;
    }
    for (const std::string& item : items) {
        if (cache.newItems.contains(item)) {
            continue;
        }
        const bool seen = Closet::IsClosetSeen(cache.bookKey, item);
        cache.newItems.emplace(item, seen);
        Constants::LogVerbose("New closet item " + item + (seen ? " (seen)" : ""));
    }
    Constants::LogVerbose("-- " + std::to_string(cache.newItems.size()) + " new closet items --");
}

// Reads the index directly instead of calling IsClosetEventItem, which may make the catalogue
// rebuild the cache while a caller is still walking its newItems. Without an index no item counts
// as elapsed.
bool InElapsedEvent(const Closet::ClosetCache& cache, const std::string& dotKey) {
    if (!cache.events) {
        return false;
    }
    const auto found = cache.events->find(dotKey);
    return found != cache.events->end() && !found->second.IsActive();
}

// A new item of the cache that the player should still be pointed at in the current book.
bool StillNew(const Closet::ClosetCache& cache, const std::string& dotKey) {
    return !InElapsedEvent(cache, dotKey) && !Closet::IsClosetSeen(App::Book(), dotKey);
}

}  // namespace

// --- Timed wardrobe events.

std::optional<BookInfo::ClosetEvent> Closet::IsClosetEventItem(ClosetSection section, std::string_view itemId) {
    return IsClosetEventItem(Game::ClosetItem_GetDotKey(section, itemId));
}

std::optional<BookInfo::ClosetEvent> Closet::IsClosetEventItem(std::string_view dotKey) {
    if (Cache() == nullptr) {
        base::Log::Warning("Exception Checking Closet Item...");
        return std::nullopt;
    }
    if (!Cache()->events) {
        // Read afresh: the catalogue rebuilds the cache whenever it loads the file of another book.
        if (LibraryData* catalogue = App::Library()) {
            // This call can replace or drop the cache, which is why Cache() is asked again below
            // and no pointer is kept across it.
            catalogue->GetBookInfo(App::Book(), false);
        }
        if (Cache() == nullptr || !Cache()->events) {
            base::Log::Warning("CLOSET EVENTS data not found in book " + App::Book() + "!!!");
            return std::nullopt;
        }
    }
    const auto& events = *Cache()->events;
    const auto found = events.find(std::string(dotKey));
    return found != events.end() ? std::optional(found->second) : std::nullopt;
}

bool Closet::IsItemInElapsedEvent(std::string_view dotKey) {
    const std::optional<BookInfo::ClosetEvent> event = IsClosetEventItem(dotKey);
    return event && !event->IsActive();
}

// --- The cache.

void Closet::SetClosetCache(std::string_view bookKey, const BookInfo& info) {
    closet::ClosetState& state = State();
    // Only the key is compared: changed information for the same book is taken up only after
    // ResetCache.
    if (state.cache_closet && state.cache_closet->bookKey == bookKey) {
        base::Log::Info("<color=gray>-- SKIP REBUILD CLOSET CACHE --</color>");
        return;
    }
    ClosetCache& cache = state.cache_closet.emplace();
    cache.bookKey = std::string(bookKey);
    // A book without a list of new items still leaves a cache holding its key, so HasNewItems sees
    // a match and does not reset it on each call.
    if (!info.closetNewItems) {
        base::Log::Info("-- RESET CLOSET CACHE --");
        return;
    }
    try {
        // Indexed before the new items are recorded: if RecordNewItems throws for want of a
        // profile, the event index is still there to use.
        cache.events = IndexEvents(info.closetEvents);
        RecordNewItems(cache, *info.closetNewItems);
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Exception building closet cache...") + exception.what());
    }
}

void Closet::ResetCache() {
    State().cache_closet.reset();
}

void Closet::SetItemSectionCache(std::map<std::string, ClosetSection> itemSection) {
    if (ClosetCache* cache = Cache()) {
        cache->itemSection = std::move(itemSection);
    }
}

// The pointer is good only until the cache is next reset or rebuilt, so fetch it again after
// asking the catalogue for a book.
Closet::ClosetCache* Closet::Cache() {
    std::optional<ClosetCache>& cache = State().cache_closet;
    return cache ? &*cache : nullptr;
}

// --- New items and seen marks.

void Closet::SetClosetSeen(std::string_view bookKey, std::string_view itemKey) {
    StoredPrefsEx::Set(SeenKey(bookKey, itemKey), true);
}

bool Closet::IsClosetSeen(std::string_view bookKey, std::string_view itemKey) {
    return StoredPrefsEx::IsSet(SeenKey(bookKey, itemKey));
}

bool Closet::IsItemNew(ClosetSection section, std::string_view itemId) {
    try {
        const std::string dotKey = Game::ClosetItem_GetDotKey(section, itemId);
        const ClosetCache* cache = Cache();
        // The stored mark decides, not the flag in newItems, which may be out of date since the
        // cache was built.
        const bool listedNew =
            cache != nullptr && cache->newItems.contains(dotKey) && !IsClosetSeen(App::Book(), dotKey);
        return listedNew || UnlockedExistId(section, itemId);
    } catch (const std::exception&) {
        return false;
    }
}

void Closet::MarkItemAsSeen(ClosetSection section, std::string_view itemId) {
    try {
        const std::string dotKey = Game::ClosetItem_GetDotKey(section, itemId);
        // Stored before the event is raised, so a listener that asks IsClosetSeen already gets
        // true. The freed list is not touched: an item freed in this run stays new for IsItemNew
        // until UnlockedRemove takes it out.
        SetClosetSeen(App::Book(), dotKey);
        State().onNewItemSeen.Raise(dotKey);
    } catch (const std::exception&) {
        // A mark that cannot be stored only leaves the item marked new.
    }
}

// Freed items are checked first and need no cache. New items can be placed in a section only after
// the wardrobe screen has filled itemSection; until then they do not count here.
bool Closet::FindNewItemInSection(ClosetSection section) {
    if (UnlockedExistSection(section)) {
        return true;
    }
    const ClosetCache* cache = Cache();
    if (cache == nullptr || !cache->itemSection) {
        return false;
    }
    const auto& sections = *cache->itemSection;
    return std::ranges::any_of(cache->newItems, [&](const auto& entry) {
        const auto found = sections.find(entry.first);
        // The section is compared first, so the stored marks are read only for items that belong
        // to it.
        return found != sections.end() && found->second == section && StillNew(*cache, entry.first);
    });
}

// Makes sure the cache is the current book's before counting. Without a cache the answer is 0,
// even if items were freed.
int Closet::HasNewItems() {
    if (Cache() == nullptr) {
        return 0;
    }
    const std::string book = App::Book();
    if (Cache()->bookKey != book) {
        Constants::LogVerbose("Reset Cache Closet... Cached:" + Cache()->bookKey + " != Current:" + book);
        // Dropped before the catalogue is asked, so that if it builds nothing the check below
        // returns 0 instead of counting another book's items.
        ResetCache();
        // The catalogue builds the cache again only when it reads the book's file, not when it has a copy.
        if (LibraryData* catalogue = App::Library()) {
            catalogue->GetBookInfo(book, true);
        }
        if (Cache() == nullptr) {
            return 0;
        }
    }
    // Taken only now, because the reset and rebuild above would have left an earlier reference
    // dangling.
    const ClosetCache& cache = *Cache();
    const auto stillNew =
        std::ranges::count_if(cache.newItems, [&](const auto& entry) { return StillNew(cache, entry.first); });
    // Two items freed, and three listed as new of which one is seen and one belongs to an event
    // that is not running, give 1 + 1 = 2.
    return (UnlockedCount() > 0 ? 1 : 0) + static_cast<int>(stillNew);
}

}  // namespace core
