/*
 * Lets a camera draw the interface into a texture instead of the screen and read the pixels back.
 * Drawing is handed to the current UiSystem, and reading borrows its renderer.
 */
#include "engine/ui/Camera.h"

#include "base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<Camera>("Camera");

}  // namespace

void Camera::SetTarget(std::shared_ptr<render::Texture> value) {
    // Null is accepted and returns the camera to the screen; a refused texture leaves the earlier
    // target in place.
    if (value && !value->IsTarget()) {
        base::Log::Error("The camera " + GetObject().Name() + " cannot draw into a texture that is not a target");
        return;
    }
    target = std::move(value);
    // Its canvases leave the screen or come back to it, laid out anew.
    GetWorld().NoteTransformChange();
}

bool Camera::Render() {
    UiSystem* ui = UiSystem::CurrentOrNull();
    if (ui == nullptr) {
        base::Log::Error("The camera " + GetObject().Name() + " has no interface to draw");
        return false;
    }
    return ui->Render(*this);
}

std::optional<render::Image> Camera::ReadPixels(const PixelRect& region) const {
    const UiSystem* ui = UiSystem::CurrentOrNull();
    render::Renderer* renderer = ui != nullptr ? ui->GetRenderer() : nullptr;
    if (renderer == nullptr || !target) {
        // When both are missing, the message names the target.
        base::Log::Error("The camera " + GetObject().Name() + " has " +
                         (target ? "no renderer to read with" : "no target to read"));
        return std::nullopt;
    }
    // The renderer is shared, so its own target is put back after the read, whether or not an
    // image came of it; otherwise later drawing would land in this camera's texture.
    const std::shared_ptr<render::Texture> previous = renderer->Target();
    renderer->SetTarget(target);
    std::optional<render::Image> image = renderer->ReadPixels(region);
    renderer->SetTarget(previous);
    return image;
}

// With a target set, the target's size replaces that of the screen passed in.
Screen Camera::ScreenFor(const Screen& screen) const {
    return target ? Screen{target->Size(), {}} : screen;
}

void Camera::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("clearMode", clearMode).Add("background", background);
}

}  // namespace engine::ui
