/*
 * Looks a character key up in the cast directory, and hands the key back unchanged without one.
 */
#include "home/characters/CastText.h"

#include "avatars/cast/Marovans.h"

namespace core::CastText {

std::string InGameName(std::string_view key) {
    const Marovans* cast = Marovans::Instance();
    return cast != nullptr ? cast->GetInGameName(key) : std::string(key);
}

}  // namespace core::CastText
