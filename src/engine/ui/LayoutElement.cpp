/*
 * Holds per-object layout settings that replace the sizes an object would otherwise ask for. Each
 * setter notes a change in the world, since a layout pass runs only in frames where something
 * changed, so the setters need a world.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<LayoutElement>("LayoutElement");
}  // namespace

void LayoutElement::SetIgnoreLayout(bool value) {
    ignoreLayout = value;
    GetWorld().NoteChange();
}

void LayoutElement::SetMin(Vec2 value) {
    min = value;
    GetWorld().NoteChange();
}

void LayoutElement::SetPreferred(Vec2 value) {
    preferred = value;
    GetWorld().NoteChange();
}

void LayoutElement::SetFlexible(Vec2 value) {
    flexible = value;
    GetWorld().NoteChange();
}

// A negative value leaves the size as it came in, while zero is a real override. With min at (-1,
// 40), x keeps its minimum and y gets 40.
void LayoutElement::Override(int axis, LayoutSizes& sizes) const {
    if (const float value = Along(min, axis); value >= 0) {
        sizes.min = value;
    }
    if (const float value = Along(preferred, axis); value >= 0) {
        sizes.preferred = value;
    }
    if (const float value = Along(flexible, axis); value >= 0) {
        sizes.flexible = value;
    }
}

void LayoutElement::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("ignoreLayout", ignoreLayout)
        .Add("minWidth", min.x)
        .Add("minHeight", min.y)
        .Add("preferredWidth", preferred.x)
        .Add("preferredHeight", preferred.y)
        .Add("flexibleWidth", flexible.x)
        .Add("flexibleHeight", flexible.y);
}

}  // namespace engine::ui
