// Composite formatting in the style the game's texts are written in: "{index[,width][:format]}", with "{{" and
// "}}" for braces. Format("S{0:00}_E{1:000}", 3, 7) gives "S03_E007"; "{0:n0}" groups thousands; "{0,-8}" pads
// on the right. Numbers take the standard formats N, F, D, X, E, G, P, R (a letter and an optional precision)
// and the custom ones ("0.00", "#,##0", "0.#", "0%", "pos;neg;zero"), rounded half away from zero, written in
// the current NumberCulture; an unknown letter (such as C) writes the number's default text. Booleans write "True" and
// "False"; enums with names (base/Enum.h) write the name. Formatting never throws: a malformed item, or one whose
// argument is missing, stays in the text as written.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Enum.h"

namespace base {

// One argument of Format, held by value or by view; it lives only for the one call.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value) : kind(Kind::Signed), signedValue(value), bits(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value)
        : kind(Kind::Unsigned), unsignedValue(value), bits(sizeof(T) * 8) {}
    FormatArg(float value) : kind(Kind::Float), doubleValue(value) {}
    FormatArg(double value) : kind(Kind::Double), doubleValue(value) {}
    FormatArg(bool value) : kind(Kind::Bool), boolValue(value) {}
    FormatArg(char value) : kind(Kind::Text), owned(1, value), text(owned) {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    FormatArg(const char* value) : kind(Kind::Text), text(value == nullptr ? "" : value) {}
    template <typename E>
    requires std::is_enum_v<E> FormatArg(E value) : FormatArg(static_cast<std::underlying_type_t<E>>(value)) {
        if constexpr (NamedEnum<E>) {
            if (IsNamed(value)) {
                kind = Kind::Text;
                owned = EnumName(value);
                text = owned;
            }
        }
    }
    // The text may point into the argument itself, so it is never copied or moved.
    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    Kind kind;
    union {
        std::int64_t signedValue;
        std::uint64_t unsignedValue;
        double doubleValue;
        bool boolValue;
    };
    int bits = 64;  // the width of the integer type, for hexadecimal negatives
    std::string owned;
    std::string_view text;
};

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(pattern, list);
}

// One value with one format, as "{0:format}" would write it.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

// The value with group separators and exactly that many decimals, in the current culture ("1,234.50").
std::string FormatNumber(double value, int decimals);

}  // namespace base
