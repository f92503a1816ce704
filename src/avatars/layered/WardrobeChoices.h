// The player's wardrobe choices of the current book as a layered character reads them: each section's choice is
// the profile's text (`AvatarPlayer::Choice`: "3", "_" for nothing chosen, or another text), and its number is
// that text read as a 32-bit integer. Every layered character reads the same choices, a cast member's too.
#pragma once

#include <optional>
#include <string_view>

namespace core::WardrobeChoices {

// The choice of nothing.
inline constexpr std::string_view NOTHING = "_";

// The text as a 32-bit integer, with blanks around it and a sign allowed; nothing for any other text.
std::optional<int> Integer(std::string_view text);
// The text's number: 0 when it is no integer.
inline int NumberOf(std::string_view text) {
    return Integer(text).value_or(0);
}
// The number of the body choice.
int BodyNumber();

}  // namespace core::WardrobeChoices
