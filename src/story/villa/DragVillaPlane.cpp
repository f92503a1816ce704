/*
 * Turns pointer events into a clamped target for the villa picture and glides its roots towards
 * it. The pointer handlers only record the press and its position; Update derives the target dx
 * and the speed accX from them, and FixedStep moves the roots. The opening pan is a separate path
 * of routines that sets the first root's position directly, and a new press stops it, so that the
 * two do not pull at the same root.
 */
#include "story/villa/DragVillaPlane.h"

#include <algorithm>
#include <cmath>

#include "base/Text.h"
#include "core/app/App.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DragVillaPlane>("DragVillaPlane");

bool AnyPointerPressed() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    return ui != nullptr && ui->Events().AnyPressed();
}

}  // namespace

// The centre wins a tie with the leading side, and right wins a tie with left when both beat the
// centre: {left, center} gives Center, {left, right} gives Right. An empty list gives Center, and
// other words are not counted.
DragVillaPlane::PanEnd DragVillaPlane::PanEndFor(const std::vector<std::string>& sides) {
    int left = 0;
    int right = 0;
    int center = 0;
    for (const std::string& side : sides) {
        const std::string lower = base::ToLower(side);
        left += lower == "left" ? 1 : 0;
        right += lower == "right" ? 1 : 0;
        center += lower == "center" ? 1 : 0;
    }
    if (left > right) {
        return left > center ? PanEnd::Left : PanEnd::Center;
    }
    return right > center ? PanEnd::Right : PanEnd::Center;
}

void DragVillaPlane::OnEnable() {
    Reset(pointer);
    isPressed = false;
    // The 4:3 limits overwrite the general ones, so the drag and pan code reads a single set of
    // fields.
    if (App::getAspectRatio() == AspectRatio::iPad_34) {
        minX = minX_4_3;
        maxX = maxX_4_3;
        panLimit = panLimit_4_3;
    }
}

// Measured in the parent's space, which does not shift when the root moves; in the root's own
// space each move would change the pointer's reading. A local x of 150 becomes 1.5.
engine::Vec3 DragVillaPlane::ToMap(engine::Vec2 world) const {
    const engine::Object* first = roots.empty() ? nullptr : roots.front().Get();
    const engine::Object* parent = first != nullptr ? first->Parent() : nullptr;
    const engine::Vec2 local = parent != nullptr ? parent->GetTransform().WorldToLocal().Apply(world) : world;
    return {local.x / CANVAS_UNITS_PER_MAP_UNIT, local.y / CANVAS_UNITS_PER_MAP_UNIT, 0};
}

float DragVillaPlane::RootX() const {
    const engine::Object* first = roots.empty() ? nullptr : roots.front().Get();
    return first != nullptr ? first->GetTransform().LocalPosition().x / CANVAS_UNITS_PER_MAP_UNIT : 0;
}

void DragVillaPlane::Reset(engine::Vec2 at) {
    const engine::Object* first = roots.empty() ? nullptr : roots.front().Get();
    if (first != nullptr) {
        const engine::Vec3 local = first->GetTransform().LocalPosition();
        rootStart = {local.x / CANVAS_UNITS_PER_MAP_UNIT, local.y / CANVAS_UNITS_PER_MAP_UNIT, local.z};
    }
    pointer = at;
    // zero stays at the start of the press, while accStart moves along with each step; starting
    // them equal means the first step adds speed only for movement since the press.
    zero = accStart = ToMap(at);
    accX = 0;
}

void DragVillaPlane::OnPotentialDrag(engine::ui::PointerData& data) {
    if (!enable) {
        return;
    }
    // The handle is cleared along with the routine, and firstTouchAnim going false ends the loop
    // of a pan leg as well.
    if (pan) {
        StopRoutine(pan);
        pan = {};
    }
    firstTouchAnim = false;
    isPressed = true;
    Reset(data.position);
}

void DragVillaPlane::OnDrag(engine::ui::PointerData& data) {
    // Only the latest position is kept, so several drag events between two updates count as one
    // movement.
    pointer = data.position;
}

void DragVillaPlane::OnEndDrag(engine::ui::PointerData& data) {
    pointer = data.position;
    isPressed = false;
}

void DragVillaPlane::Update() {
    if (!enable) {
        return;
    }
    // A press that never became a drag (a tap on a pin) ends without telling the picture.
    if (isPressed && !AnyPointerPressed()) {
        isPressed = false;
    }
    if (isPressed) {
        DragStep();
    }
}

void DragVillaPlane::DragStep() {
    const engine::Vec3 at = ToMap(pointer);
    // The root's start plus the pointer's travel: a root at 1, pressed at 0.5 and dragged to 1.75,
    // gets 2.25; a travel that led to 4 would be held at maxX.
    const float target = std::clamp(at.x - zero.x + rootStart.x, minX, maxX);
    // accStart is left alone here too, so movement made inside the dead zone counts towards the
    // speed at the first step outside it.
    if (std::abs(target) < DEAD_ZONE) {
        return;
    }
    dx = target;
    accX += (at.x - accStart.x) * accScale;
    accStart = at;
}

void DragVillaPlane::FixedStep() {
    // At rest the roots stay where they are, even if they have not quite reached dx.
    if (std::abs(accX) < REST_SPEED) {
        return;
    }
    // With dx 1, accX 0.2 and the roots at 1, dx becomes 1.2, the speed drops to 0.18 and the
    // roots go three quarters of the way, to 1.15.
    dx = std::clamp(dx + accX, minX, maxX);
    accX *= accScaleDown;
    MoveRoots(engine::Lerp(RootX(), dx, FOLLOW));
}

void DragVillaPlane::MoveRoots(float x) {
    engine::Object* first = roots.empty() ? nullptr : roots.front().Get();
    if (first == nullptr) {
        return;
    }
    const engine::Vec3 local = first->GetTransform().LocalPosition();
    finalX = {x, local.y / CANVAS_UNITS_PER_MAP_UNIT, local.z};
    const engine::Vec2 inParent{x * CANVAS_UNITS_PER_MAP_UNIT, local.y};
    // The new place is worked out once in the first root's parent and shared as a world position,
    // so roots under different parents land on the same point.
    const engine::Vec2 world =
        first->Parent() != nullptr ? first->Parent()->GetTransform().LocalToWorld().Apply(inParent) : inParent;
    for (const engine::Ref<engine::Object>& root : roots) {
        if (root) {
            root->GetTransform().SetWorldPosition(world);
        }
    }
}

void DragVillaPlane::MoveBackground(const std::vector<std::string>& sides) {
    if (pan) {
        StopRoutine(pan);
    }
    pan = StartRoutine(CR_Pan(PanEndFor(sides)));
}

void DragVillaPlane::SetPanX(float x) {
    // Takes anchored canvas units, not the map units of MoveRoots, and moves the first root alone.
    if (engine::Object* first = roots.empty() ? nullptr : roots.front().Get()) {
        first->GetTransform().SetAnchoredPosition({x, 0});
    }
}

engine::Routine DragVillaPlane::CR_Pan(PanEnd end) {
    SetPanX(panLimit);
    firstTouchAnim = true;
    co_await engine::NextFrame();
    // This leg already ends at the right side, so PanEnd::Right needs no branch below. With the
    // default pace the pan takes about 1.5 seconds to the right, 2.5 to the centre and 3 to the
    // left.
    co_await CR_PanLeg(panLimit, -panLimit, panDuration);
    if (firstTouchAnim && end == PanEnd::Left) {
        co_await CR_PanLeg(-panLimit, panLimit, panDuration);
    } else if (firstTouchAnim && end == PanEnd::Center) {
        // The way back to the middle takes one second, whatever the pan's pace.
        co_await CR_PanLeg(-panLimit, 0, 1);
    }
    firstTouchAnim = false;
    pan = {};
}

engine::Routine DragVillaPlane::CR_PanLeg(float from, float to, float seconds) {
    // A leg that overstays its time ends where it is.
    const float longest = 2 * panDuration;
    float elapsed = 0;
    while (firstTouchAnim) {
        elapsed += static_cast<float>(GetWorld().GetTime().delta);
        // A duration of zero or less jumps straight to the end instead of dividing by it.
        const float factor = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
        const float x = engine::Lerp(from, to, factor);
        SetPanX(x);
        // The exact comparison relies on Lerp landing on the end value at factor 1; the time limit
        // ends the loop if rounding keeps it off.
        if (x == to || elapsed >= longest) {
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void DragVillaPlane::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("roots", roots)
        .Add("zero", zero)
        .Add("minX", minX)
        .Add("maxX", maxX)
        .Add("minX_4_3", minX_4_3)
        .Add("maxX_4_3", maxX_4_3)
        .Add("accX", accX)
        .Add("accScale", accScale)
        .Add("accScaleDown", accScaleDown)
        .Add("rootStart", rootStart)
        .Add("accStart", accStart)
        .Add("firstTouchAnim", firstTouchAnim)
        .Add("dx", dx)
        .Add("finalX", finalX)
        .Add("isPressed", isPressed)
        .Add("enable", enable)
        .Add("panDuration", panDuration)
        .Add("panLimit", panLimit)
        .Add("panLimit_4_3", panLimit_4_3);
}

}  // namespace core
