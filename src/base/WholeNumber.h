// Whole numbers read from texts (profiles, settings, commands): the whole text must be the number, in range.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace base {

template <class T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace base
