// The phones the screens are drawn on in the tests that take pictures: a narrow, a common and a wide one, all 960
// high, each named by its aspect.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine::testing {

struct Shape {
    std::string_view name;
    engine::PixelSize size;
};
inline constexpr Shape SHAPES[] = {{"9x20", {432, 960}}, {"9x16", {540, 960}}, {"3x4", {720, 960}}};

}  // namespace engine::testing
