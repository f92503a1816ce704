// The expressions an avatar's face can show. Stories name them in upper case ("HAPPY"); IDLE is the resting
// face an avatar returns to, and NONE means no expression was asked for.
#pragma once

#include <array>

#include "base/Enum.h"

namespace core {

enum class AvatarExpresion {
    NONE = 0,
    IDLE = 1,
    ANGRY = 2,
    FLIRTY = 3,
    HAPPY = 4,
    SAD = 5,
    SURPRISED = 6,
    EMBARRASSED = 7,
    SUSPICIOUS = 8,
    THINKING = 9,
    CTS_FLIRTY = 10,
    SERIOUS = 11,
    EVIL = 12,
    EXCITED = 13,
};

constexpr auto EnumNames(AvatarExpresion) {
    return std::to_array<base::EnumEntry<AvatarExpresion>>({
        {AvatarExpresion::NONE, "NONE"},
        {AvatarExpresion::IDLE, "IDLE"},
        {AvatarExpresion::ANGRY, "ANGRY"},
        {AvatarExpresion::FLIRTY, "FLIRTY"},
        {AvatarExpresion::HAPPY, "HAPPY"},
        {AvatarExpresion::SAD, "SAD"},
        {AvatarExpresion::SURPRISED, "SURPRISED"},
        {AvatarExpresion::EMBARRASSED, "EMBARRASSED"},
        {AvatarExpresion::SUSPICIOUS, "SUSPICIOUS"},
        {AvatarExpresion::THINKING, "THINKING"},
        {AvatarExpresion::CTS_FLIRTY, "CTS_FLIRTY"},
        {AvatarExpresion::SERIOUS, "SERIOUS"},
        {AvatarExpresion::EVIL, "EVIL"},
        {AvatarExpresion::EXCITED, "EXCITED"},
    });
}

}  // namespace core
