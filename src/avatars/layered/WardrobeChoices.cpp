/*
 * Turns the text of a wardrobe choice into a number, strictly: the whole trimmed text has to be
 * one integer that fits an int.
 */
#include "avatars/layered/WardrobeChoices.h"

#include <charconv>

#include "avatars/skeletal/AvatarPlayer.h"
#include "base/Text.h"

namespace core::WardrobeChoices {

int BodyNumber() {
    return NumberOf(AvatarPlayer::Choice(ClosetSection::body));
}

std::optional<int> Integer(std::string_view text) {
    text = base::Trim(text);
    // std::from_chars accepts a minus but no plus, so the plus is taken off here. "+5" gives 5,
    // while "+-5" is refused instead of being read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // "3a" stops before the end and a number too large for an int sets the error, so both give
    // nothing, which NumberOf turns into 0.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace core::WardrobeChoices
