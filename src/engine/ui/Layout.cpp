/*
 * Runs the layout pass by walking the object tree twice for each axis, once upwards to gather
 * sizes and once downwards to place. Controllers do the work at each object, and the free
 * functions give them the sizes a child asks for and the means to set a size or position. Inactive
 * objects are skipped with everything below them.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Relies on the enumerators being declared row by row, three to a row. BottomLeft is 6, so x gives
// 6 % 3 = 0 and y gives 6 / 3 = 2, halved to 1.
float AlignmentFraction(Alignment alignment, int axis) {
    const int index = static_cast<int>(alignment);
    return static_cast<float>(axis == 0 ? index % 3 : index / 3) * 0.5f;
}

namespace {

template <class T>
const T* LiveComponent(const Object& object) {
    for (const T* component : object.GetComponents<T>()) {
        if (component->IsActiveAndEnabled()) {
            return component;
        }
    }
    return nullptr;
}

// Children come first because a group's sizes are built from what its children ask for.
void ComputeBelow(Object& object, int axis) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        ComputeBelow(object.Child(i), axis);
    }
    for (LayoutController* controller : object.GetComponents<LayoutController>()) {
        if (controller->IsActiveAndEnabled()) {
            controller->ComputeSizes(axis);
        }
    }
}

void ArrangeFrom(Object& object, int axis) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto controllers = object.GetComponents<LayoutController>();
    // Two rounds over the same controllers: those that size the object, then the rest, which can
    // then place children in the final rectangle.
    for (const bool itself : {true, false}) {
        for (LayoutController* controller : controllers) {
            if (controller->IsActiveAndEnabled() && controller->SizesItself() == itself) {
                controller->Arrange(axis);
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        ArrangeFrom(object.Child(i), axis);
    }
}

}  // namespace

bool IgnoresLayout(const Object& object) {
    const auto* element = LiveComponent<LayoutElement>(object);
    return element != nullptr && element->IgnoreLayout();
}

LayoutSizes SizesOf(const Object& object, int axis) {
    LayoutSizes sizes;
    if (const auto* group = LiveComponent<LayoutGroup>(object)) {
        // Reads the result kept by the group, so its ComputeSizes must already have run for this
        // axis.
        sizes = group->Computed(axis);
    } else {
        // The height a graphic prefers may depend on this width, which is why the x axis must be
        // fully arranged before y is computed.
        const float width = object.GetTransform().LocalRect().width;
        for (const Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->IsActiveAndEnabled()) {
                sizes.preferred = std::max(sizes.preferred, Along(graphic->PreferredSize(width), axis));
            }
        }
    }
    if (const auto* element = LiveComponent<LayoutElement>(object)) {
        element->Override(axis, sizes);
    }
    // Comes after the override so that a raised minimum counts: min 120 with preferred 80 gives
    // preferred 120.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

// For a parent 400 wide and a stretched child with delta -40, the size is 360; asking for 300
// gives -40 + 300 - 360 = -100, and 400 - 100 is 300.
void SetSizeAlong(Transform& transform, int axis, float size) {
    const Vec2 current = transform.LocalRect().Size();
    const Vec2 delta = transform.SizeDelta();
    // The size delta is what the anchors leave over; move it by the difference to reach the size.
    transform.SetSizeDelta(WithAlong(delta, axis, Along(delta, axis) + size - Along(current, axis)));
}

// Both anchors go to the same edge, so the size delta is the size itself. Positions count down
// from the top while y points up, hence the minus sign: position 10, size 20 and pivot 0.5 give 20
// along x and -20 along y.
void PlaceChild(Transform& child, int axis, float position, float size) {
    const float edge = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchorMin(WithAlong(child.AnchorMin(), axis, edge));
    child.SetAnchorMax(WithAlong(child.AnchorMax(), axis, edge));
    child.SetSizeDelta(WithAlong(child.SizeDelta(), axis, size));
    const float pivot = Along(child.Pivot(), axis);
    const float placed = axis == 0 ? position + size * pivot : -(position + size * (1 - pivot));
    child.SetAnchoredPosition(WithAlong(child.AnchoredPosition(), axis, placed));
}

void RunLayout(Object& root) {
    for (const int axis : {0, 1}) {
        ComputeBelow(root, axis);
        ArrangeFrom(root, axis);
    }
}

}  // namespace engine::ui
