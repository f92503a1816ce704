// A sprite: a region of a texture with the size it shows at, a nine-slice border and a pivot. Sprites come from the
// SpriteLibrary by logical path; templates name them as `sprite="ui/button_primary"`. A sprite holds its texture,
// so a texture lives exactly as long as some sprite of it is in use.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

struct Sprite {
    std::string path;
    // Null when there is no renderer (tests, undrawn steps): the sprite then draws untextured but keeps its size.
    std::shared_ptr<render::Texture> texture;
    // Texture coordinates of the region, (0, 0) at the texture's top-left.
    Rect uv = {0, 0, 1, 1};
    // The region's size in pixels.
    Vec2 size;
    // The nine-slice border in pixels, measured in from each edge; all zero for a sprite that does not slice.
    Insets border;
    Vec2 pivot{0.5f, 0.5f};
    // Pixels per canvas unit: 2 for a picture drawn at twice the resolution it shows at.
    float pixelsPerUnit = 1;

    // The size in canvas units.
    Vec2 UnitSize() const { return size * (1.0f / pixelsPerUnit); }
    Insets UnitBorder() const {
        const float scale = 1.0f / pixelsPerUnit;
        return {border.left * scale, border.bottom * scale, border.right * scale, border.top * scale};
    }
    bool HasBorder() const { return border.Horizontal() > 0 || border.Vertical() > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui

namespace engine {

// "ui/button_primary" names a sprite by logical path; "none" or nothing names none. A missing sprite is reported
// once, with the template's file and line.
template <>
struct FieldTraits<ui::SpritePtr> {
    static bool Parse(std::string_view text, ui::SpritePtr& value, FieldContext& context, int line);
};

}  // namespace engine
