/*
 * Resizes its object along one axis at a time from the sizes its content reports. Arrange does the
 * work when called with an axis, and SetFit only stores the modes and notes a change.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
}  // namespace

void ContentSizeFitter::SetFit(FitMode horizontal, FitMode vertical) {
    horizontalFit = horizontal;
    verticalFit = vertical;
    GetWorld().NoteChange();
}

void ContentSizeFitter::Arrange(int axis) {
    // Axis 0 is horizontal and any other value vertical; an unconstrained axis keeps the size it
    // has.
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) {
        return;
    }
    const LayoutSizes sizes = SizesOf(GetObject(), axis);
    SetSizeAlong(GetTransform(), axis, fit == FitMode::Min ? sizes.min : sizes.preferred);
}

void ContentSizeFitter::Bind(Fields& fields) {
    LayoutController::Bind(fields);
    fields.Add("horizontalFit", horizontalFit).Add("verticalFit", verticalFit);
}

}  // namespace engine::ui
