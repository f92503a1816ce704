/*
 * Holds a graphic's colour and tint, combines them for drawing, and asks the current world for a
 * new frame when either changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace engine::ui {

void Graphic::SetColor(Color value) {
    if (!(color == value)) {
        color = value;
        SetDirty();
    }
}

void Graphic::SetTint(Color value) {
    if (!(tint == value)) {
        tint = value;
        SetDirty();
    }
}

Color Graphic::DrawColor(const DrawContext& context) const {
    Color drawn = color * tint;
    // Group alpha scales opacity alone; the other channels stay as they are.
    drawn.a *= context.alpha;
    return drawn;
}

void Graphic::SetDirty() {
    // With no current world the request is simply dropped.
    if (World* world = World::CurrentOrNull()) {
        world->NoteChange();
    }
}

bool Graphic::Contains(Vec2 worldPoint) const {
    const Transform& transform = GetTransform();
    // Testing in local space keeps the test exact for a rotated graphic.
    return transform.LocalRect().Contains(transform.WorldToLocal().Apply(worldPoint));
}

void Graphic::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("color", color).Add("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
