// A soft shadow beneath the graphic on the same object: the graphic's own shape, offset, in one colour, drawn a
// few times around the offset so that its edge fades over the softness.
#pragma once

#include "engine/scene/Component.h"

namespace engine::render {
class DrawList;
}

namespace engine::ui {

class Graphic;
struct DrawContext;

class Shadow : public Component {
public:
    // Adds the shadow of graphic to list; scratch is any list with the same y axis, to borrow the shape.
    void FillBeneath(render::DrawList& list, Graphic& graphic, DrawContext& context, render::DrawList& scratch) const;

    Color GetColor() const { return color; }
    void SetColor(Color value);

    void Bind(Fields& fields) override;

private:
    Color color{0.106f, 0.078f, 0.251f, 0.25f};
    // In canvas units; the default falls straight down, as under a sun above.
    Vec2 offset{0, -8};
    float softness = 12;
};

}  // namespace engine::ui
