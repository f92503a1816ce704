#include "core/profile/GameItem.h"

#include <utility>

namespace core {

namespace {

constexpr std::pair<GameItemType, std::string_view> NAMES[] = {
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
};

}  // namespace

std::string_view GameItemTypeName(GameItemType type) {
    for (const auto& [value, name] : NAMES) {
        if (value == type) {
            return name;
        }
    }
    return "undefined";
}

}  // namespace core
