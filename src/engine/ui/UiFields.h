// Field types the interface's components share: four-sided insets (borders, paddings) and enumerations read by
// name from templates.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/scene/Fields.h"

namespace engine::ui {

// Distances from the four edges of a rectangle, in the order templates write them: left, bottom, right, top.
struct Insets {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return bottom + top; }
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// A name a template may write for a value of an enumeration.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
bool ParseEnum(std::string_view text, E& value, std::span<const EnumName<E>> names) {
    for (const EnumName<E>& entry : names) {
        if (entry.name == text) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// The names an enumeration reads from; specialise with a table:
//     template <> struct EnumNames<Axis> { static constexpr EnumName<Axis> VALUES[] = {...}; };
template <class E>
struct EnumNames;

}  // namespace engine::ui

namespace engine {

// "8" for all four edges, "8 16" for horizontal and vertical, "l b r t" for each.
template <>
struct FieldTraits<ui::Insets> {
    static bool Parse(std::string_view text, ui::Insets& value, FieldContext& context, int line);
};

template <class E>
requires std::is_enum_v<E> && requires {
    ui::EnumNames<E>::VALUES;
}
struct FieldTraits<E, void> {
    static bool Parse(std::string_view text, E& value, FieldContext&, int) {
        return ui::ParseEnum<E>(text, value, ui::EnumNames<E>::VALUES);
    }
};

}  // namespace engine
