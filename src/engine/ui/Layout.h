// How the interface lays itself out. Layout groups place their children and size fitters size their own object;
// together they are layout controllers. A pass runs each axis in turn, width first since a text's height depends
// on its width: every controller first works out its sizes from its children (deepest first), then every
// controller places (parents first, a fitter before the group on the same object). The interface system runs a
// pass only in frames in which something changed.
#pragma once

#include "base/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// What an object asks of the layout along one axis: the least it can take, what it would like, and its share of
// any space left over.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

class LayoutController : public Component {
public:
    // Works out the sizes the controller's object asks for along the axis (0 for x, 1 for y).
    virtual void ComputeSizes(int /*axis*/) {}
    // Places children, or sizes the object itself, along the axis.
    virtual void Arrange(int axis) = 0;
    // Fitters size their own object, and so run before the group on the same object.
    virtual bool SizesItself() const { return false; }
};

// Where children sit in a group's rectangle when they do not fill it.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

constexpr auto EnumNames(Alignment) {
    return std::to_array<base::EnumEntry<Alignment>>({{Alignment::TopLeft, "top-left"},
                                                      {Alignment::Top, "top"},
                                                      {Alignment::TopRight, "top-right"},
                                                      {Alignment::Left, "left"},
                                                      {Alignment::Center, "center"},
                                                      {Alignment::Right, "right"},
                                                      {Alignment::BottomLeft, "bottom-left"},
                                                      {Alignment::Bottom, "bottom"},
                                                      {Alignment::BottomRight, "bottom-right"}});
}

// Along x, 0 at the left and 1 at the right; along y, 0 at the top and 1 at the bottom (groups fill from the top).
float AlignmentFraction(Alignment alignment, int axis);

constexpr float Along(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr Vec2 WithAlong(Vec2 v, int axis, float value) {
    return axis == 0 ? Vec2{value, v.y} : Vec2{v.x, value};
}

// The sizes an object asks for: from its layout group, else from its graphics' preferred sizes, then overridden by
// its LayoutElement where that says so.
LayoutSizes SizesOf(const Object& object, int axis);
// Whether a LayoutElement takes the object out of its parent's layout.
bool IgnoresLayout(const Object& object);
// Sets an object's size along an axis, whatever its anchors.
void SetSizeAlong(Transform& transform, int axis, float size);
// Places a child along an axis: its edge at position from the parent's left (x) or top (y) edge, at that size.
void PlaceChild(Transform& child, int axis, float position, float size);

// One layout pass over the tree below root.
void RunLayout(Object& root);

}  // namespace engine::ui
