// Layout groups: a row (HorizontalLayout) or a column (VerticalLayout) of the active children, in sibling order
// or reversed, with padding and spacing (negative spacing overlaps them). The group may set its children's sizes
// from what they ask for (control width or height), and may hand them the space left over (expand). Columns fill
// from the top.
#pragma once

#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

class LayoutGroup : public LayoutController {
public:
    // The sizes the group asks for along an axis, as worked out in the last pass.
    const LayoutSizes& Computed(int axis) const { return computed[axis]; }

    void SetPadding(Insets value);
    void SetAlignment(Alignment value);
    void SetReverse(bool value);

    void Bind(Fields& fields) override;

protected:
    // The children the group lays out, in order.
    std::vector<Object*> Children() const;
    float PaddingAlong(int axis) const { return axis == 0 ? padding.Horizontal() : padding.Vertical(); }
    // Where the padding begins: at the left for x, at the top for y.
    float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
    // Where content of the given size starts along the axis, aligned in the space inside the padding.
    float StartOffset(int axis, float content) const;

    LayoutSizes computed[2];
    Insets padding;
    Alignment alignment = Alignment::TopLeft;
    bool reverse = false;
};

class LinearLayout : public LayoutGroup {
public:
    explicit LinearLayout(int along) : along(along) {}

    void SetSpacing(float value);
    float Spacing() const { return spacing; }
    void SetControl(bool width, bool height);
    void SetExpand(bool width, bool height);

    void ComputeSizes(int axis) override;
    void Arrange(int axis) override;
    void Bind(Fields& fields) override;

private:
    LayoutSizes ChildSizes(const Object& child, int axis) const;

    int along;
    float spacing = 0;
    bool controlWidth = false;
    bool controlHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(0) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(1) {}
};

}  // namespace engine::ui
