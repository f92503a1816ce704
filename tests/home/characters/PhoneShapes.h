// The phones the characters page is drawn on: a narrow, a common and a wide one, all 960 high.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace core::testing {

struct Shape {
    std::string_view name;
    engine::PixelSize size;
};
inline constexpr Shape SHAPES[] = {{"9x20", {432, 960}}, {"9x16", {540, 960}}, {"3x4", {720, 960}}};

}  // namespace core::testing
