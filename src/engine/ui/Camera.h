// A camera: what the canvases that name it are seen through. While the camera is active and enabled its canvases
// show on the screen, which is how the popup layer shows and hides itself. A camera may also draw its canvases
// into a texture of its own, laid out for the texture's size, when asked to (the pictures the game makes of its
// characters); while it has a texture its canvases stay off the screen, and a disabled camera still draws into it.
//
//     camera.SetTarget(renderer.CreateTarget({2560, 1440}));
//     camera.Render();
//     std::optional<render::Image> square = camera.ReadPixels({1024, 464, 512, 512});
//     camera.SetTarget(nullptr);
#pragma once

#include <memory>
#include <optional>

#include "base/Enum.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/ui/Screen.h"

namespace engine::render {
class Texture;
}

namespace engine::ui {

// What a camera does to its target before it draws: nothing (it draws over what is there), or fill it with its
// background colour.
enum class CameraClear { Nothing, SolidColor };

constexpr auto EnumNames(CameraClear) {
    return std::to_array<base::EnumEntry<CameraClear>>(
        {{CameraClear::Nothing, "nothing"}, {CameraClear::SolidColor, "solidColor"}});
}

class Camera : public Component {
public:
    CameraClear ClearMode() const { return clearMode; }
    void SetClearMode(CameraClear value) { clearMode = value; }
    Color Background() const { return background; }
    void SetBackground(Color value) { background = value; }

    // The texture Render draws into; it must have been made as a target. Null gives the canvases back to the screen.
    void SetTarget(std::shared_ptr<render::Texture> value);
    const std::shared_ptr<render::Texture>& Target() const { return target; }

    // Lays the canvases that name this camera out for the target's size and draws them into it once, cleared as the
    // clear mode says. False, with the reason logged, without a target or a renderer to draw with.
    bool Render();
    // A region of the target (rows from the top) as drawn so far; nothing, with the reason logged, without a target
    // or when the region leaves it.
    std::optional<render::Image> ReadPixels(const PixelRect& region) const;

    // The screen its canvases are laid out for: the target's while it has one, else the one given.
    Screen ScreenFor(const Screen& screen) const;

    void Bind(Fields& fields) override;

private:
    CameraClear clearMode = CameraClear::Nothing;
    Color background = CLEAR;
    std::shared_ptr<render::Texture> target;
};

}  // namespace engine::ui
