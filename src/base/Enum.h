// Names of enumeration values both ways, declared once as a table beside the enum:
//
//     enum class Gender { Female, Male };
//     constexpr auto EnumNames(Gender) {
//         return std::to_array<base::EnumEntry<Gender>>({{Gender::Female, "Female"}, {Gender::Male, "Male"}});
//     }
//
// base::EnumName(Gender::Male) is then "Male", and base::ParseEnum<Gender>("male", base::Case::Ignore) is
// Gender::Male. The table is found by argument-dependent lookup, so it lives in the enum's own namespace.
#pragma once

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Text.h"

namespace base {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { EnumNames(value).begin()->name } -> std::convertible_to<std::string_view>;
};

template <NamedEnum E>
bool IsNamed(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) return true;
    }
    return false;
}

// The value's name, or its number as text when the table has no name for it.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The value the table names so, the whole text and nothing but a name: no blanks, no numbers. A table may give
// a value more than one name (the first is the one EnumName answers).
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name, Case mode = Case::Sensitive) {
    for (const auto& entry : EnumNames(E{})) {
        if (mode == Case::Sensitive ? entry.name == name : EqualsIgnoreCase(entry.name, name)) return entry.value;
    }
    return std::nullopt;
}

// The value named by the text, or given as its number ("501", which need not be in the table); blanks around
// either are ignored. Nothing when the text is neither a name nor a number of the enum's range.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, Case mode = Case::Sensitive) {
    text = Trim(text);
    if (const auto named = EnumFromName<E>(text, mode)) return named;
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    std::underlying_type_t<E> number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || (plus && text.starts_with('-')) || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return static_cast<E>(number);
}

}  // namespace base
