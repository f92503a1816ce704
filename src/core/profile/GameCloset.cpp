// The wardrobe state of the profile, book by book: the chosen item of each section, the items owned (the gems
// paid, or 2 for one freed without paying) and the items already worn in the story. Item keys are stored with
// "@" in place of every "." because the cloud database forbids dots in keys.
#include <algorithm>

#include "avatars/closet/Closet.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"

namespace core {

namespace {

constexpr int UNLOCKED_FREE = 2;
// Stored in skin_id by DeleteCloset as a marker. HasCloset treats it like a missing choice.
constexpr std::string_view NO_AVATAR = "none";

// Tests the numeric values of the sections, so renumbering ClosetSection would change which of
// them start empty.
bool WearsNothingByDefault(ClosetSection section) {
    const int value = static_cast<int>(section);
    return (value >= 9 && value <= 12) || (value >= 50 && value <= 53) || value == 110 ||
           (value >= 115 && value <= 122);
}

// The choice reported for a section the player has not touched: a named colour for tint, "_" for
// the sections that may stay empty, and item "1" for the rest.
std::string DefaultChoice(ClosetSection section) {
    if (section == ClosetSection::tint) {
        return "brunette";
    }
    return WearsNothingByDefault(section) ? "_" : "1";
}

// An empty season stands for the book being played.
std::string_view BookOr(std::string_view season) {
    return season.empty() ? std::string_view(App::Book()) : season;
}

}  // namespace

// By default these two outlets lead to the Closet functions, and an item is locked when its dot
// key is on Closet's locked list. The methods that call them test for an empty function first.
Game::Outlets::Outlets()
    : isClosetLocked([](std::string_view dotKey) { return std::ranges::count(Closet::LockedList(), dotKey) > 0; }),
      unlockClosetItem(Closet::UnlockClosetItem) {}

std::string Game::GetCloset(ClosetSection section) {
    base::Json& closet = Node(GetBookNode(App::Book()), "closet");
    return GetString(ClosetSectionName(section) + "_id", &closet, DefaultChoice(section));
}

void Game::SetCloset(ClosetSection section, std::string_view value) {
    const std::string key = ClosetSectionName(section) + "_id";
    base::Json& closet = Node(GetBookNode(App::Book()), "closet");
    SetString(key, value, &closet, "library/" + App::Book() + "/closet/" + key);
}

// Looks at skin_id directly, because GetCloset would fill in a default for a missing choice and
// hide the fact that no avatar was made.
bool Game::HasCloset() {
    base::Json& closet = Node(GetBookNode(App::Book()), "closet");
    return closet.Contains("skin_id") && GetString("skin_id", &closet) != NO_AVATAR;
}

// Overwrites only the skin choice, which is enough for HasCloset to answer false. The other
// sections' choices and the unlocked items stay.
void Game::DeleteCloset() {
    try {
        base::Json& closet = Node(GetBookNode(App::Book()), "closet");
        SetString("skin_id", NO_AVATAR, &closet, "library/" + App::Book() + "/closet/skin_id");
    } catch (const std::exception&) {
        // The restart of a season goes on without an avatar to forget.
    }
}

// For a section named shoes, item "12" becomes shoes.12, stored as shoes@12. An item that already
// holds a dot is returned unchanged, and the section is then ignored.
std::string Game::ClosetItem_GetDotKey(ClosetSection section, std::string_view item) {
    if (item.find('.') != std::string_view::npos) {
        return std::string(item);
    }
    return ClosetSectionName(section) + "." + std::string(item);
}

// Any stored value above 0 means owned, whether it is a price or the 2 of a free unlock. An entry
// of 0 does not count, so an item given away goes through ClosetItem_Unlock.
bool Game::ClosetItem_Owned(ClosetSection section, std::string_view item, std::string_view season) {
    base::Json& unlocks = Node(GetBookNode(BookOr(season)), "closet_unlocks");
    return GetInt(Util::ToFirebaseKey(ClosetItem_GetDotKey(section, item)), &unlocks, 0) > 0;
}

// Records the price for the current book only. The gems themselves are not taken here.
void Game::ClosetItem_Save(ClosetSection section, std::string_view item, int price) {
    base::Log::Info(base::Format("<color=yellow>Item saved.</color> <b>{0}.{1}</b> Price: {2}",
                                 ClosetSectionName(section), item, price));
    const std::string key = Util::ToFirebaseKey(ClosetItem_GetDotKey(section, item));
    const std::string book = App::Book();
    base::Json& unlocks = Node(GetBookNode(book), "closet_unlocks");
    SetInt(key, price, &unlocks, BookPath(book, "closet_unlocks/" + key));
}

void Game::ClosetItem_Unlock(ClosetSection section, std::string_view item, std::string_view season) {
    const std::string key = Util::ToFirebaseKey(ClosetItem_GetDotKey(section, item));
    const std::string book(BookOr(season));
    base::Json& unlocks = Node(GetBookNode(book), "closet_unlocks");
    SetInt(key, UNLOCKED_FREE, &unlocks, BookPath(book, "closet_unlocks/" + key));
}

// Locked means on the locked list and without an unlock entry in the current book. When no lock
// test is set, nothing is locked.
bool Game::ClosetItem_Locked(ClosetSection section, std::string_view item) {
    const auto& isLocked = GetOutlets().isClosetLocked;
    const std::string dotKey = ClosetItem_GetDotKey(section, item);
    if (!isLocked || !isLocked(dotKey)) {
        return false;
    }
    base::Json& unlocks = Node(GetBookNode(App::Book()), "closet_unlocks");
    return GetInt(Util::ToFirebaseKey(dotKey), &unlocks, 0) == 0;
}

// Takes the full dot key, as there is no section to build it from. The lock test here asks the
// outlet alone and does not look at closet_unlocks.
void Game::ClosetUsedItem_Save(std::string_view item) {
    const std::string key = Util::ToFirebaseKey(item);
    base::Log::Info("Saved Dress <color=yellow>" + std::string(item) + "(Server:" + key + ")</color> as used...");
    const auto& isLocked = GetOutlets().isClosetLocked;
    const bool locked = isLocked && isLocked(item);
    // A locked item gets no new mark, but one already marked as used is written again with the
    // same 1.
    if (!locked || IsClosetItemUsed(item)) {
        const std::string book = App::Book();
        base::Json& used = Node(GetBookNode(book), "closet_used");
        SetInt(key, 1, &used, BookPath(book, "closet_used/" + key));
    }
}

bool Game::IsClosetItemUsed(std::string_view item) {
    base::Json& used = Node(GetBookNode(App::Book()), "closet_used");
    return GetInt(Util::ToFirebaseKey(item), &used, 0) == 1;
}

}  // namespace core
