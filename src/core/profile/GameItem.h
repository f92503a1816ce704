// A reward or content item that the profile grants: gems, tickets, infinite tickets or a wardrobe piece, with a
// quantity and, for wardrobe pieces, the seasons (book keys) it belongs to.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"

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

struct GameItem {
    GameItemType type = GameItemType::none;
    // For infinite tickets, minutes.
    int quantity = 0;
    std::vector<std::string> seasons;

    // A reward list as the game's JSON files write it, [{'key': 'gems', 'quantity': 75}, ...] (single quotes
    // allowed): the key is a type's name, exactly, or its number; an unknown key is none. Nothing when the text is
    // not such a list.
    static std::optional<std::vector<GameItem>> ListFromJson(std::string_view text);
};

// The two groups of quests whose progress the profile keeps apart.
enum class QuestGroup { global = 0, daily = 1 };

}  // namespace core
