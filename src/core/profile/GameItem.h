// A reward or content item that the profile grants: gems, tickets, infinite tickets or a wardrobe piece, with a
// quantity and, for wardrobe pieces, the seasons (book keys) it belongs to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

std::string_view GameItemTypeName(GameItemType type);

struct GameItem {
    GameItemType type = GameItemType::none;
    // For infinite tickets, minutes.
    int quantity = 0;
    std::vector<std::string> seasons;
};

// The two groups of quests whose progress the profile keeps apart.
enum class QuestGroup { global = 0, daily = 1 };

}  // namespace core
