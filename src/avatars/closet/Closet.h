// What the wardrobe knows of the current book beyond the player's profile: which items stay locked until a reward
// frees them, which were freed during this run, which are new and not yet seen, which belong to a timed event and
// what an item costs. Items are named by dot keys ("swimwear.3"). The state lives as long as the application.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Event.h"
#include "home/library/BookInfo.h"

namespace core {

struct GameItem;

class Closet {
public:
    // A quest-locked item: its key as the book's lock table writes it, and its section.
    struct LockBySection {
        std::string itemId;
        ClosetSection section = ClosetSection::unknown;
        friend bool operator==(const LockBySection&, const LockBySection&) = default;
    };

    // What the wardrobe worked out from one book's information.
    struct ClosetCache {
        std::string bookKey;
        // The items listed as new, with whether they were seen when the cache was built; only presence counts.
        std::map<std::string, bool> newItems;
        // The event of each event item; indexed only for a book that lists new items.
        std::optional<std::map<std::string, BookInfo::ClosetEvent>> events;
        // The section of each option, filled by the wardrobe screen.
        std::optional<std::map<std::string, ClosetSection>> itemSection;
    };

    using PriceTable = base::OrderedMap<std::string, int>;

    // --- Quest locks.
    // The lock table's keys for the current book, built on first use.
    static std::vector<std::string> LockedList();
    // The keys of a book's lock table as its information lists them; empty without one.
    static std::vector<std::string> GetLockedList(std::string_view season);
    static std::optional<LockBySection> GetLockedItemById(std::string_view season, std::string_view itemId);

    // A wardrobe reward: frees one random locked, not yet owned item of the reward's section in each of its
    // seasons. False, and later seasons left alone, once a season has nothing left to free.
    static bool UnlockClosetItem(const GameItem& item);
    // Frees one item in the profile and, when it is in that season's lock table, notes it as freed in this run.
    // An empty season is the current book.
    static void Unlock(ClosetSection section, std::string_view itemId, std::string_view season);

    // --- Items freed during this run, newest last.
    static void UnlockedAdd(std::string_view season, LockBySection item);
    static int UnlockedCount();
    static void UnlockedRemove(ClosetSection section, std::string_view itemId);
    static bool UnlockedExistSection(ClosetSection section);
    static bool UnlockedExistId(ClosetSection section, std::string_view itemId);
    static std::vector<ClosetSection> UnlockedSections();

    // --- Timed wardrobe events.
    static std::optional<BookInfo::ClosetEvent> IsClosetEventItem(ClosetSection section, std::string_view itemId);
    static std::optional<BookInfo::ClosetEvent> IsClosetEventItem(std::string_view dotKey);
    // The item belongs to an event that is not running now.
    static bool IsItemInElapsedEvent(std::string_view dotKey);

    // --- The cache of new and event items, for one book at a time.
    // Builds the cache from a book's information unless it is already that book's.
    static void SetClosetCache(std::string_view bookKey, const BookInfo& info);
    static void ResetCache();
    static void SetItemSectionCache(std::map<std::string, ClosetSection> itemSection);
    // The cache, for the wardrobe screen to fill its item sections; null when there is none.
    static ClosetCache* Cache();

    // --- New items and seen marks.
    static void SetClosetSeen(std::string_view bookKey, std::string_view itemKey);
    static bool IsClosetSeen(std::string_view bookKey, std::string_view itemKey);
    // New and unseen in the current book, or freed during this run.
    static bool IsItemNew(ClosetSection section, std::string_view itemId);
    static void MarkItemAsSeen(ClosetSection section, std::string_view itemId);
    // The section holds something to point the player at.
    static bool FindNewItemInSection(ClosetSection section);
    // The count behind the wardrobe's badge: 1 for anything freed in this run, plus each new item not yet seen.
    static int HasNewItems();

    // --- Prices, in gems; a missing price is free.
    static int GetPrice(std::string_view dotKey, std::string_view bookKey, const PriceTable* prices = nullptr);
    // Whether every episode-bound item of every section is offered at once in that book.
    static bool OffersEveryEpisodeItem(std::string_view bookKey);

    // Forgets the lock tables, the freed lists, the cache and every listener.
    static void CleanInstance();

    // An item freed in the current book (its key as the lock table writes it).
    static engine::Event<std::string>& OnUnlock();
    static engine::Event<>& OnCurrentUnlockChange();
    // An item marked seen (its dot key).
    static engine::Event<std::string>& OnNewItemSeen();
};

}  // namespace core
