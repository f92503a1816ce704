/*
 * Keeps a rest position and swings the arrow about it with a sine wave on each fixed step. Show
 * and reParent put the arrow in place and then take that place as the rest; an arrow that neither
 * has placed takes its rest on its first step. The offset is added to the stored rest, not to the
 * current position, so the arrow does not drift.
 */
#include "avatars/creation/SelectionArrow.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SelectionArrow>("SelectionArrow");

// The arrow keeps its motion at the same pace whatever the game's speed, once the game runs near its own.
constexpr double STEP_FACTOR = 50;
constexpr double SLOW_TIME_SCALE = 0.5;
constexpr float HORIZONTAL_REACH = 1.5f;
// Above the popups' dimming, as the tutorial's lifted buttons.
constexpr int FOCUS_ORDER = 50;

}  // namespace

void SelectionArrow::Show(engine::Object* parent, AxisMovement way, float fixedX, float fixedY) {
    // Only Horizontal changes the axis here; with another value the arrow keeps the one it has.
    if (way == AxisMovement::Horizontal) {
        movement = AxisMovement::Horizontal;
    }
    engine::Object& arrow = GetObject();
    arrow.SetParent(parent);
    if (fixedX != 0 && fixedY != 0) {
        p = {fixedX, fixedY, 0};
    }
    arrow.GetTransform().SetLocalPosition(p);
    Rest();
    arrow.SetActive(true);
}

void SelectionArrow::reParent(engine::Object* parent, AxisMovement way, float fixedX, float fixedY) {
    engine::Transform& place = GetObject().GetTransform();
    if (fixedX != 0 || fixedY != 0) {
        place.SetLocalPosition({fixedX, fixedY, 0});
    }
    if (way == AxisMovement::Horizontal) {
        // With no x given, the arrow goes half the width of the parent's own parent to the left: a
        // width of 400 gives -200.
        if (fixedX == 0 && parent != nullptr && parent->Parent() != nullptr) {
            fixedX = -0.5f * parent->Parent()->GetTransform().LocalRect().width;
        }
        place.SetLocalPosition({fixedX, fixedY, 0});
        place.SetRotation(90);
        movement = AxisMovement::Horizontal;
    }
    GetObject().SetParent(parent);
    Rest();
}

void SelectionArrow::Rest() {
    const engine::Transform& place = GetObject().GetTransform();
    p = place.LocalPosition();
    restAnchored = place.AnchoredPosition();
    isInitialized = true;
}

void SelectionArrow::Hide() {
    GetObject().SetActive(false);
}

void SelectionArrow::TopFocusCanvas() {
    // A canvas the arrow already has is reused, so repeated calls add no second one.
    auto* canvas = GetObject().GetComponent<engine::ui::Canvas>();
    if (canvas == nullptr) {
        canvas = &GetObject().AddComponent<engine::ui::Canvas>();
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayer(engine::ui::SortingLayer::Focus);
    canvas->SetSortingOrder(FOCUS_ORDER);
}

void SelectionArrow::FixedStep() {
    const engine::Time& time = GetWorld().GetTime();
    double step = time.fixedStep * STEP_FACTOR;
    // A fixed step of 0.02 moves t on by 1 at time scale 1 and by 0.5 at scale 2. At 0.5 and below
    // nothing is divided, which also keeps a stopped game's scale of 0 out of the division.
    if (time.timeScale > SLOW_TIME_SCALE) {
        step /= time.timeScale;
    }
    t += static_cast<float>(step);
    engine::Transform& place = GetObject().GetTransform();
    if (!isInitialized) {
        if (newParent) {
            GetObject().SetParent(newParent.Get());
        }
        Rest();
    }
    // About the anchored rest: the first step may come before the layout has sized the screen.
    const float wave = std::sin(t * timeScale);
    // An axis other than Vertical, None included, swings sideways and reaches further: an xScale
    // of 5 gives 7.5 to each side.
    const engine::Vec2 offset = movement == AxisMovement::Vertical ? engine::Vec2{0, wave * yScale}
                                                                   : engine::Vec2{wave * xScale * HORIZONTAL_REACH, 0};
    place.SetAnchoredPosition(restAnchored + offset);
}

void SelectionArrow::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("yScale", yScale)
        .Add("xScale", xScale)
        .Add("timeScale", timeScale)
        .Add("newParent", newParent)
        .Add("movement", movement);
}

}  // namespace core
