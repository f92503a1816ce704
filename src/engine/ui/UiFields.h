// A field type the interface's components share: four-sided insets (borders, paddings).
#pragma once

#include <string_view>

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

}  // namespace engine::ui

namespace engine {

// "8" for all four edges, "8 16" for horizontal and vertical, "l b r t" for each.
template <>
struct FieldTraits<ui::Insets> {
    static bool Parse(std::string_view text, ui::Insets& value, FieldContext& context, int line);
};

}  // namespace engine
