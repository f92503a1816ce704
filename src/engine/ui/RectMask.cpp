/*
 * Works out a mask's clip from its object's world bounds, and notes a change in the world when the
 * mask is switched on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<RectMask>("RectMask");
}  // namespace

Rect RectMask::WorldClip() const {
    const Rect bounds = GetTransform().WorldBounds();
    // Padding is in local units, so it is scaled by the geometric mean of both axes: scales of 4
    // and 1 turn a padding of 10 into 20.
    const float grow = padding * std::sqrt(std::abs(GetTransform().LocalToWorld().a * GetTransform().LocalToWorld().d));
    return {bounds.x - grow, bounds.y - grow, std::max(0.0f, bounds.width + 2 * grow),
            std::max(0.0f, bounds.height + 2 * grow)};
}

void RectMask::OnEnable() {
    GetWorld().NoteChange();
}

void RectMask::OnDisable() {
    GetWorld().NoteChange();
}

void RectMask::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("padding", padding);
}

}  // namespace engine::ui
