/*
 * Moves a content object behind a view by dragging, by the wheel, by coasting and by springing
 * back. Offset is shared by all of these: it tells how far content must be moved back to cover the
 * view again. The pointer handlers set the content's position through MoveContent. Once a frame
 * LateUpdate springs or coasts the content while no drag is on, measures the velocity while one
 * is, and raises onValueChanged if the normalised position has changed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<ScrollRect>("ScrollRect");

// Speeds below this (canvas units per second) count as stopped.
constexpr float RESTING_SPEED = 1;

// How far content pulled overStretch past its end shows: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // The result nears viewSize but never reaches it. In a view of 100, a pull of 100 shows as (1
    // - 1 / 1.55) * 100, about 35.5; the sign of the pull is kept.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime; speed is carried between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float seconds) {
    // Keeps omega finite when the time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * seconds;
    // A cheap approximation of exp(-x): for x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * seconds;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = 0;
    }
    return result;
}

// All four corners are converted, since under a rotation any of them may be the outermost.
Rect BoundsIn(const Transform& space, const Transform& of) {
    Vec2 corners[4];
    of.WorldCorners(corners);
    const Affine toSpace = space.WorldToLocal();
    Vec2 low = toSpace.Apply(corners[0]);
    Vec2 high = low;
    for (const Vec2& corner : corners) {
        const Vec2 local = toSpace.Apply(corner);
        low = {std::min(low.x, local.x), std::min(low.y, local.y)};
        high = {std::max(high.x, local.x), std::max(high.y, local.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

void ScrollRect::SetAxes(bool horizontalScroll, bool verticalScroll) {
    horizontal = horizontalScroll;
    vertical = verticalScroll;
}

void ScrollRect::SetMovement(MovementType type, float elasticitySeconds) {
    movement = type;
    elasticity = elasticitySeconds;
}

void ScrollRect::SetInertia(bool on, float deceleration) {
    inertia = on;
    decelerationRate = deceleration;
}

const Transform& ScrollRect::ViewTransform() const {
    const Object* view = viewport.Get();
    return view != nullptr ? view->GetTransform() : GetTransform();
}

Rect ScrollRect::ViewBounds() const {
    return ViewTransform().LocalRect();
}

Rect ScrollRect::ContentBounds() const {
    const Object* moved = content.Get();
    if (moved == nullptr) {
        // Without content the bounds equal the view, so nothing is out of place and Offset stays
        // zero.
        return ViewBounds();
    }
    Rect bounds = BoundsIn(ViewTransform(), moved->GetTransform());
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const Rect view = ViewBounds();
    const Vec2 pivot = moved->GetTransform().Pivot();
    for (const int axis : {0, 1}) {
        const float excess = Along(view.Size(), axis) - Along(bounds.Size(), axis);
        if (excess > 0) {
            // The missing size is added around the pivot. Content from 200 to 300 in a view from 0
            // to 300, with its pivot at 1, is widened to start at 200 - 200 * 1 = 0, so it counts
            // as in place when it sits at the top.
            const float start = Along(bounds.Min(), axis) - excess * Along(pivot, axis);
            if (axis == 0) {
                bounds.x = start;
                bounds.width = view.width;
            } else {
                bounds.y = start;
                bounds.height = view.height;
            }
        }
    }
    return bounds;
}

// The correction that content would need after moving by delta; an empty delta tests where it is
// now. With a view from 0 to 100 and content from -50 to 150, a delta of 70 puts the low edge at
// 20, and the correction is -20. An axis that does not scroll gets none.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset;
    if (movement == MovementType::Unrestricted) {
        return offset;
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    for (const int axis : {0, 1}) {
        if (!Scrolls(axis)) {
            continue;
        }
        const float low = Along(bounds.Min(), axis) + Along(delta, axis);
        const float high = Along(bounds.Max(), axis) + Along(delta, axis);
        float fix = 0;
        // The small tolerance keeps rounding from counting as out of place. Content bounds are at
        // least as large as the view, so only one end can come inside it at a time.
        if (low > Along(view.Min(), axis) + 0.001f) {
            fix = Along(view.Min(), axis) - low;
        } else if (high < Along(view.Max(), axis) - 0.001f) {
            fix = Along(view.Max(), axis) - high;
        }
        offset = WithAlong(offset, axis, fix);
    }
    return offset;
}

Vec2 ScrollRect::LocalPointer(Vec2 worldPoint) const {
    const Object* moved = content.Get();
    const Object* parent = moved != nullptr ? moved->Parent() : nullptr;
    // The parent's space stays still while the content moves. Measured in the content's own space,
    // the pointer would shift with each move it causes.
    const Transform& space = parent != nullptr ? parent->GetTransform() : ViewTransform();
    return space.WorldToLocal().Apply(worldPoint);
}

void ScrollRect::MoveContent(Vec2 position) {
    Object* moved = content.Get();
    if (moved == nullptr) {
        return;
    }
    const Vec2 current = moved->GetTransform().AnchoredPosition();
    // A locked axis keeps its present value, so callers may compute both axes freely.
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    moved->GetTransform().SetAnchoredPosition(position);
}

void ScrollRect::OnPotentialDrag(PointerData&) {
    // A press stops the coasting at once, even if no drag follows.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerData& data) {
    if (!content) {
        return;
    }
    dragging = true;
    // Every drag event is worked out from this pair of starting points and not from the last
    // event, so the damping of a pull past the end does not build up.
    pointerStart = LocalPointer(data.position);
    contentStart = content->GetTransform().AnchoredPosition();
}

void ScrollRect::OnDrag(PointerData& data) {
    if (!dragging || !content) {
        return;
    }
    const Vec2 current = content->GetTransform().AnchoredPosition();
    Vec2 position = contentStart + (LocalPointer(data.position) - pointerStart);
    // Offset measures from where the content is now, so it is given the step from there and not
    // the whole drag.
    const Vec2 offset = Offset(position - current);
    position = position + offset;
    if (movement == MovementType::Elastic) {
        const Rect view = ViewBounds();
        for (const int axis : {0, 1}) {
            if (const float over = Along(offset, axis); over != 0) {
                // The position was just put back at the end; this lets part of the pull through
                // again. Pulled 50 past the end in a view of 100, the offset is -50, RubberDelta
                // gives about -21.6, and the content shows 21.6 past the end.
                position =
                    WithAlong(position, axis, Along(position, axis) - RubberDelta(over, Along(view.Size(), axis)));
            }
        }
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerData&) {
    dragging = false;
}

void ScrollRect::OnScroll(PointerData& data) {
    if (!content) {
        return;
    }
    // The wheel turned away from the user shows what is above: the content moves down.
    Vec2 delta{data.scroll.x, -data.scroll.y};
    // A view that scrolls along one axis takes the stronger of the two wheel directions, so a
    // sideways wheel also moves a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vec2 position = content->GetTransform().AnchoredPosition() + delta * wheelStep;
    // Only clamped content is held at the end here. Elastic content may go past it, and LateUpdate
    // springs it back.
    if (movement == MovementType::Clamped) {
        position = position + Offset(position - content->GetTransform().AnchoredPosition());
    }
    velocity = {};
    MoveContent(position);
}

// The order matters: the content is moved first, then the velocity is measured, and the position
// is reported last, so listeners hear where the content ended up this frame.
void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    const auto seconds = static_cast<float>(GetWorld().GetTime().realDelta);
    const Vec2 offset = Offset({});
    Transform& moved = content->GetTransform();
    if (!dragging && seconds > 0 && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        Vec2 position = moved.AnchoredPosition();
        for (const int axis : {0, 1}) {
            float speed = Along(velocity, axis);
            float at = Along(position, axis);
            // Decided for each axis: one that is past its end springs back while the other may
            // still coast.
            if (movement == MovementType::Elastic && Along(offset, axis) != 0) {
                at = SmoothDamp(at, at + Along(offset, axis), speed, elasticity, seconds);
            } else if (inertia) {
                // The power of the elapsed time makes the slowing independent of the frame rate: a
                // rate of 0.25 halves the speed in half a second, in however many frames.
                speed *= std::pow(decelerationRate, seconds);
                at += speed * seconds;
            } else {
                speed = 0;
            }
            // The decay alone would only come ever closer to zero, and the content would creep on.
            if (std::abs(speed) < RESTING_SPEED) {
                speed = 0;
            }
            velocity = WithAlong(velocity, axis, speed);
            position = WithAlong(position, axis, at);
        }
        if (movement == MovementType::Clamped) {
            // Running into an end corrects the position and stops that axis, so no speed is left
            // pushing against the edge.
            const Vec2 fix = Offset(position - moved.AnchoredPosition());
            position = position + fix;
            for (const int axis : {0, 1}) {
                if (Along(fix, axis) != 0) {
                    velocity = WithAlong(velocity, axis, 0);
                }
            }
        }
        MoveContent(position);
    }
    // The drag's speed is taken from how far the content really moved, ready for coasting on
    // release. It needs a position from an earlier frame, hence hasPrevious. Blending evens out
    // jerks: a frame of 0.02 seconds moves the velocity a fifth of the way to the new reading.
    if (dragging && inertia && seconds > 0 && hasPrevious) {
        const Vec2 moving = (moved.AnchoredPosition() - previousPosition) * (1 / seconds);
        velocity = Lerp(velocity, moving, std::min(1.0f, seconds * 10));
    }
    previousPosition = moved.AnchoredPosition();
    hasPrevious = true;
    const Vec2 normalised = NormalisedPosition();
    // Compares the outcome and not its cause, so a resized content or view is reported too, at
    // most once a frame.
    if (!(normalised == lastReported)) {
        lastReported = normalised;
        onValueChanged.Raise(normalised);
    }
}

// On each axis 0 means the low edges meet and 1 the high ones, so with y up, 1 is the top. Content
// of 300 in a view of 100 hides 200; with its low edge 50 below the view's, the result is 50 / 200
// = 0.25. With nothing hidden there is no range to divide by, and the result is just 0 or 1.
Vec2 ScrollRect::NormalisedPosition() const {
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vec2 result;
    for (const int axis : {0, 1}) {
        const float hidden = Along(bounds.Size(), axis) - Along(view.Size(), axis);
        const float shown = hidden > 0 ? (Along(view.Min(), axis) - Along(bounds.Min(), axis)) / hidden
                                       : (Along(view.Min(), axis) > Along(bounds.Min(), axis) ? 1.0f : 0.0f);
        result = WithAlong(result, axis, shown);
    }
    return result;
}

void ScrollRect::SetNormalisedPosition(Vec2 wanted) {
    if (!content) {
        return;
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vec2 position = content->GetTransform().AnchoredPosition();
    for (const int axis : {0, 1}) {
        const float hidden = Along(bounds.Size(), axis) - Along(view.Size(), axis);
        // The reverse of NormalisedPosition: 0.25 of 200 hidden puts the content's low edge 50
        // below the view's. The wanted value is not limited to 0 to 1 here.
        const float wantedMin = Along(view.Min(), axis) - Along(wanted, axis) * hidden;
        position = WithAlong(position, axis, Along(position, axis) + wantedMin - Along(bounds.Min(), axis));
    }
    // Otherwise leftover speed would carry the content away from the place just set.
    velocity = {};
    MoveContent(position);
}

void ScrollRect::Bind(Fields& fields) {
    Component::Bind(fields);
    // Only references and settings are bound; the velocity and the state of a drag are not.
    fields.Add("content", content)
        .Add("viewport", viewport)
        .Add("horizontal", horizontal)
        .Add("vertical", vertical)
        .Add("movementType", movement)
        .Add("elasticity", elasticity)
        .Add("inertia", inertia)
        .Add("decelerationRate", decelerationRate)
        .Add("wheelStep", wheelStep);
}

}  // namespace engine::ui
