// A reward or content item that the profile grants: gems, tickets, infinite tickets or a wardrobe piece, with a
// quantity and, for wardrobe pieces, the seasons (book keys) it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"

namespace base {
class JsonFields;
}

namespace core {

enum class GameItemType {
    none = 0,
    gems = 1,
    lives = 8,
    lives_infinite = 9,
    shoes = 103,
    bikini = 104,
    partywear = 105,
    sleep = 106,
    earrings = 107,
    necklace = 108,
    daywear = 109,
    eveningwear = 110,
    jackpot = 111,
    gems_small = 112,
    gems_medium = 113,
    gems_large = 114,
    undefined = 999,
};

constexpr auto EnumNames(GameItemType) {
    return std::to_array<base::EnumEntry<GameItemType>>({
        {GameItemType::none, "none"},
        {GameItemType::gems, "gems"},
        {GameItemType::lives, "lives"},
        {GameItemType::lives_infinite, "lives_infinite"},
        {GameItemType::shoes, "shoes"},
        {GameItemType::bikini, "bikini"},
        {GameItemType::partywear, "partywear"},
        {GameItemType::sleep, "sleep"},
        {GameItemType::earrings, "earrings"},
        {GameItemType::necklace, "necklace"},
        {GameItemType::daywear, "daywear"},
        {GameItemType::eveningwear, "eveningwear"},
        {GameItemType::jackpot, "jackpot"},
        {GameItemType::gems_small, "gems_small"},
        {GameItemType::gems_medium, "gems_medium"},
        {GameItemType::gems_large, "gems_large"},
        {GameItemType::undefined, "undefined"},
    });
}

// One reward or content item, as every reward list of the game's files writes it: {"key": "gems", "quantity": 75}.
// The key is kept as written, so an item read and written again loses nothing; its type is parsed on first use.
struct GameItem {
    std::string key;
    // For infinite tickets, minutes.
    std::int32_t quantity = 0;
    // Book keys: the seasons in which a wardrobe reward unlocks its piece. Empty when absent.
    std::vector<std::string> seasons;

    GameItem() = default;
    GameItem(GameItemType type, std::int32_t quantity);

    // The type named by the key: a type's name exactly, or its number; none for a key that names no type.
    GameItemType type() const;
    // A wardrobe piece: shoes to daywear. Evening wear is not one.
    bool IsCloset() const;
    // Parses the key afresh; false, with the key logged, when it names no type.
    bool IsValid();

    void Map(base::JsonFields& fields);

    // A reward list as the game's JSON files write it, [{'key': 'gems', 'quantity': 75}, ...] (single quotes
    // allowed); an empty entry (null) is passed over. Nothing when the text is not such a list.
    static std::optional<std::vector<GameItem>> ListFromJson(std::string_view text);

private:
    mutable GameItemType cachedType = GameItemType::undefined;
};

// The two groups of quests whose progress the profile keeps apart.
enum class QuestGroup { global = 0, daily = 1 };

}  // namespace core
