// The base of everything the interface draws: images, texts and shapes. A graphic lives on an object under a
// canvas, fills the draw list with its triangles in world coordinates (window pixels, y up) when the canvas
// draws, and answers hit tests for taps. A graphic whose look changes calls SetDirty, so that the frame is drawn
// again; one that is only moved needs nothing, since moving marks the world changed.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::render {
class DrawList;
class Renderer;
class GlyphCache;
class FontLibrary;
}  // namespace engine::render

namespace engine::ui {

class SpriteLibrary;

// What a graphic may use while it fills the draw list.
struct DrawContext {
    render::Renderer& renderer;
    render::GlyphCache& glyphs;
    const render::FontLibrary& fonts;
    SpriteLibrary& sprites;
    // The product of the group alphas above the graphic; multiply it into the colours.
    float alpha = 1;
    // Window pixels per canvas unit of the canvas being drawn: text rasterises at size * scale.
    float scale = 1;
};

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value);
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }
    // A tint that widgets set to show their state (pressed, disabled) without touching the graphic's own colour.
    Color GetTint() const { return tint; }
    void SetTint(Color value);
    // What to draw with: the colour, times the tint, times the group alpha of the context.
    Color DrawColor(const DrawContext& context) const;

    // Whether taps stop at this graphic. A fully transparent graphic still takes them.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // Adds the graphic's triangles, in world coordinates, to the list.
    virtual void Fill(render::DrawList& list, DrawContext& context) = 0;
    // Whether a point in world coordinates falls on the graphic; by default, on its rectangle.
    virtual bool Contains(Vec2 worldPoint) const;
    // A rectangle of the world that holds all the triangles Fill would add, so that a frame can pass over a graphic
    // its mask hides whole; nothing, by default, for one whose triangles may fall anywhere.
    virtual std::optional<Rect> DrawnBounds() const { return std::nullopt; }

    // The size the graphic would like in canvas units, for layouts and size fitters; a negative component has no
    // wish. A text answers its height for the width it is given.
    virtual Vec2 PreferredSize(float /*width*/) const { return {-1, -1}; }

    // Asks for the frame to be drawn again because the graphic's look changed.
    void SetDirty();

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    Color color = WHITE;
    Color tint = WHITE;
    bool raycastTarget = true;
};

}  // namespace engine::ui
