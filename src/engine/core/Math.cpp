/*
 * Reads a colour from six or eight hexadecimal digits and refuses text with anything else in it.
 */
#include "engine/core/Math.h"

#include <charconv>

namespace engine {

std::optional<Color> HexColor(std::string_view digits) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    switch (digits.size()) {
        case 6: return Color::Rgb(value);
        // "ff000080" gives colour ff0000 and alpha 0x80 / 255, about 0.5.
        case 8: return Color::Rgb(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
        default: return std::nullopt;
    }
}

}  // namespace engine
