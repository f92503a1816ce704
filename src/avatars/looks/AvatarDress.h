// The outfit kinds an avatar can wear. A story names them in any case ("daywear") or by number; each kind that
// the wardrobe dresses has a section of its own, and every other kind is drawn in swimwear. The numbers are
// stored in profiles and autosaves and must not change.
#pragma once

#include <array>

#include "base/Enum.h"

namespace core {

enum class AvatarDress {
    SWIMWEAR = 0,
    PARTYWEAR = 1,
    DAYWEAR = 2,
    SLEEP = 3,
    FINALE = 4,
    PROMWEAR = 5,
    HEARTRATE = 6,
    EVENINGWEAR = 7,
    PAINT = 10,
    STEAM = 11,
    DAYWEAR2 = 12,
    SWIMWEARDATE = 13,
    NUDE = 14,
    TALENTSHOW = 15,
    EXTRA1 = 16,
    HEARTRATE2 = 20,
    EVENT1 = 21,
    EVENT2 = 22,
    EVENT3 = 23,
    EVENT4 = 24,
    EVENT5 = 25,
    WET = 501,
};

constexpr auto EnumNames(AvatarDress) {
    return std::to_array<base::EnumEntry<AvatarDress>>({
        {AvatarDress::SWIMWEAR, "SWIMWEAR"},   {AvatarDress::PARTYWEAR, "PARTYWEAR"},
        {AvatarDress::DAYWEAR, "DAYWEAR"},     {AvatarDress::SLEEP, "SLEEP"},
        {AvatarDress::FINALE, "FINALE"},       {AvatarDress::PROMWEAR, "PROMWEAR"},
        {AvatarDress::HEARTRATE, "HEARTRATE"}, {AvatarDress::EVENINGWEAR, "EVENINGWEAR"},
        {AvatarDress::PAINT, "PAINT"},         {AvatarDress::STEAM, "STEAM"},
        {AvatarDress::DAYWEAR2, "DAYWEAR2"},   {AvatarDress::SWIMWEARDATE, "SWIMWEARDATE"},
        {AvatarDress::NUDE, "NUDE"},           {AvatarDress::TALENTSHOW, "TALENTSHOW"},
        {AvatarDress::EXTRA1, "EXTRA1"},       {AvatarDress::HEARTRATE2, "HEARTRATE2"},
        {AvatarDress::EVENT1, "EVENT1"},       {AvatarDress::EVENT2, "EVENT2"},
        {AvatarDress::EVENT3, "EVENT3"},       {AvatarDress::EVENT4, "EVENT4"},
        {AvatarDress::EVENT5, "EVENT5"},       {AvatarDress::WET, "WET"},
    });
}

}  // namespace core
