// What the character pages share: a cast member's display name.
#pragma once

#include <string>
#include <string_view>

namespace core::CastText {

// The cast directory's name for the key ("?" for an unknown one); the key itself while there is no directory.
std::string InGameName(std::string_view key);

}  // namespace core::CastText
