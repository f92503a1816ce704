// The screen the interface is laid out for: the drawable's size and the part of it that no notch, rounded corner
// or system bar covers. The engine sets it every frame; tests set it as they like.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

struct Screen {
    // Drawable pixels.
    PixelSize size{720, 1280};
    // In the world's coordinates (pixels, y up from the bottom-left corner); empty means the whole screen.
    Rect safeArea;

    Rect SafeArea() const {
        if (safeArea.width <= 0 || safeArea.height <= 0) {
            return {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        }
        return safeArea;
    }
    friend constexpr bool operator==(const Screen&, const Screen&) = default;
};

// Drawable pixels with y down (input positions) to the world's y up, and back.
constexpr Vec2 ScreenToWorld(const Screen& screen, Vec2 pixel) {
    return {pixel.x, static_cast<float>(screen.size.height) - pixel.y};
}
constexpr Vec2 WorldToScreen(const Screen& screen, Vec2 world) {
    return {world.x, static_cast<float>(screen.size.height) - world.y};
}

}  // namespace engine::ui
