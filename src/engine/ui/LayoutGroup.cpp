/*
 * Sizes and places the children of a row or a column, one axis at a time. ComputeSizes adds up
 * what the children ask for and leaves the total in computed; Arrange along the group's own
 * direction reads that total back to share out the size the object really got, so sizes must be
 * computed for that axis before it is arranged. Both steps gather the children and their sizes
 * afresh, and the slots fit the total only while the two get the same answers. Setters just store
 * a value and note a change in the world.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered =
    RegisterComponent<HorizontalLayout>("HorizontalLayout") && RegisterComponent<VerticalLayout>("VerticalLayout");
}  // namespace

void LayoutGroup::SetPadding(Insets value) {
    padding = value;
    GetWorld().NoteChange();
}

void LayoutGroup::SetAlignment(Alignment value) {
    alignment = value;
    GetWorld().NoteChange();
}

void LayoutGroup::SetReverse(bool value) {
    reverse = value;
    GetWorld().NoteChange();
}

// A child that is inactive or ignores layout is dropped here, so it takes neither a slot nor
// spacing. Reversing here too gives sizing and placing the same order.
std::vector<Object*> LayoutGroup::Children() const {
    std::vector<Object*> children;
    const Object& object = GetObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (child.ActiveInHierarchy() && !IgnoresLayout(child)) {
            children.push_back(&child);
        }
    }
    if (reverse) {
        std::reverse(children.begin(), children.end());
    }
    return children;
}

// With a size of 200, padding of 10 before and 30 after, content of 100 and an alignment fraction
// of 0.5, the start is 10 + (160 - 100) * 0.5 = 40. Content must be given without its padding.
float LayoutGroup::StartOffset(int axis, float content) const {
    const float size = Along(GetTransform().LocalRect().Size(), axis);
    const float space = size - PaddingAlong(axis);
    return PaddingStart(axis) + (space - content) * AlignmentFraction(alignment, axis);
}

void LayoutGroup::Bind(Fields& fields) {
    LayoutController::Bind(fields);
    fields.Add("padding", padding).Add("childAlignment", alignment).Add("reverse", reverse);
}

void LinearLayout::SetSpacing(float value) {
    spacing = value;
    GetWorld().NoteChange();
}

void LinearLayout::SetControl(bool width, bool height) {
    controlWidth = width;
    controlHeight = height;
    GetWorld().NoteChange();
}

void LinearLayout::SetExpand(bool width, bool height) {
    expandWidth = width;
    expandHeight = height;
    GetWorld().NoteChange();
}

LayoutSizes LinearLayout::ChildSizes(const Object& child, int axis) const {
    const bool controls = axis == 0 ? controlWidth : controlHeight;
    const bool expands = axis == 0 ? expandWidth : expandHeight;
    LayoutSizes sizes;
    if (controls) {
        sizes = SizesOf(child, axis);
    } else {
        const float size = Along(child.GetTransform().LocalRect().Size(), axis);
        // The present size is both the least and the preferred one, so an uncontrolled child never
        // shrinks in the sums.
        sizes = {size, size, 0};
    }
    if (expands) {
        // A child that asks for a larger share keeps it: 3 stays 3, while 0 becomes 1.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void LinearLayout::ComputeSizes(int axis) {
    const float pad = PaddingAlong(axis);
    LayoutSizes total{pad, pad, 0};
    const std::vector<Object*> children = Children();
    for (const Object* child : children) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        if (axis == along) {
            // Each child brings one spacing with it; the one too many is taken off after the loop.
            total.min += sizes.min + spacing;
            total.preferred += sizes.preferred + spacing;
            total.flexible += sizes.flexible;
        } else {
            // Across the group the children lie side by side, so the largest decides. The padding
            // is added to each candidate, as total already starts from it.
            total.min = std::max(total.min, sizes.min + pad);
            total.preferred = std::max(total.preferred, sizes.preferred + pad);
            total.flexible = std::max(total.flexible, sizes.flexible);
        }
    }
    if (axis == along && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // A child may ask for a least size above its preferred one. Arrange interpolates from the
    // least total up to the preferred, so the order must hold.
    total.preferred = std::max(total.preferred, total.min);
    computed[axis] = total;
}

void LinearLayout::Arrange(int axis) {
    const bool controls = axis == 0 ? controlWidth : controlHeight;
    const float size = Along(GetTransform().LocalRect().Size(), axis);
    const std::vector<Object*> children = Children();
    // Across the direction each child is fitted on its own, without the computed total.
    if (axis != along) {
        const float inner = size - PaddingAlong(axis);
        for (Object* child : children) {
            const LayoutSizes sizes = ChildSizes(*child, axis);
            // A child that may grow fills the row's height (or the column's width); one that may not stops at
            // what it would like.
            const float wanted =
                controls
                    ? std::clamp(inner, sizes.min, std::max(sizes.min, sizes.flexible > 0 ? inner : sizes.preferred))
                    : sizes.preferred;
            PlaceChild(child->GetTransform(), axis, StartOffset(axis, wanted), wanted);
        }
        return;
    }
    const LayoutSizes& total = computed[axis];
    float position = PaddingStart(axis);
    float perFlexible = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible <= 0) {
            // The preferred total includes the padding, which StartOffset adds itself, so it comes
            // off first.
            position = StartOffset(axis, total.preferred - PaddingAlong(axis));
        } else {
            // A surplus of 60 over children with shares of 1 and 2 gives 20 per share, so 20 and
            // 40.
            perFlexible = surplus / total.flexible;
        }
    }
    // Between the least and the preferred totals, every child gets the same fraction of its way between the two.
    const float towardsPreferred =
        total.preferred > total.min ? std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f) : 1;
    for (Object* child : children) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        // With totals of 100 and 200 and a size of 150, the fraction is 0.5, and a child asking
        // for 20 to 60 gets 40. Below the least total the fraction stays 0: children keep their
        // least sizes and run past the end.
        const float slot = Lerp(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perFlexible;
        if (controls) {
            PlaceChild(child->GetTransform(), axis, position, slot);
        } else {
            // A child whose size the group leaves alone sits in its slot by the alignment.
            const float own = sizes.preferred;
            const float inside = (slot - own) * AlignmentFraction(alignment, axis);
            PlaceChild(child->GetTransform(), axis, position + inside, own);
        }
        // Advances by the slot and not by the child's own size, so that an uncontrolled child
        // still uses up its share of the surplus.
        position += slot + spacing;
    }
}

void LinearLayout::Bind(Fields& fields) {
    LayoutGroup::Bind(fields);
    fields.Add("spacing", spacing)
        .Add("controlWidth", controlWidth)
        .Add("controlHeight", controlHeight)
        .Add("expandWidth", expandWidth)
        .Add("expandHeight", expandHeight);
}

}  // namespace engine::ui
