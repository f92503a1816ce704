// A scroll view: its content moves inside a viewport (which clips it with a RectMask) when dragged or scrolled with
// the wheel, horizontally and/or vertically. Let go, it coasts and slows (inertia); pulled past an end it gives
// like rubber and springs back (elastic), or stops there (clamped). The content should be a child of the viewport.
#pragma once

#include "base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

constexpr auto EnumNames(MovementType) {
    return std::to_array<base::EnumEntry<MovementType>>({{MovementType::Unrestricted, "unrestricted"},
                                                         {MovementType::Elastic, "elastic"},
                                                         {MovementType::Clamped, "clamped"}});
}

class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    // Raised with the normalised position whenever the content moved.
    Event<Vec2> onValueChanged;

    Object* Content() const { return content.Get(); }
    void SetContent(Object* value) { content = value; }
    void SetViewport(Object* value) { viewport = value; }
    void SetAxes(bool horizontalScroll, bool verticalScroll);
    void SetMovement(MovementType type, float elasticitySeconds = 0.1f);
    void SetInertia(bool on, float deceleration = 0.135f);

    // 0 at the left or bottom end, 1 at the right or top end, per axis.
    Vec2 NormalisedPosition() const;
    void SetNormalisedPosition(Vec2 position);
    // Canvas units per second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 value) { velocity = value; }
    void StopMovement() { velocity = {}; }
    bool Dragging() const { return dragging; }
    // The content's bounds and the viewport's, in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnPotentialDrag(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

    void Bind(Fields& fields) override;

protected:
    void LateUpdate() override;

private:
    const Transform& ViewTransform() const;
    // How far the content, moved by delta, would have to move back to fill the view.
    Vec2 Offset(Vec2 delta) const;
    Vec2 LocalPointer(Vec2 worldPoint) const;
    void MoveContent(Vec2 position);
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }

    Ref<Object> content;
    Ref<Object> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movement = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float wheelStep = 60;

    Vec2 velocity;
    bool dragging = false;
    Vec2 pointerStart;
    Vec2 contentStart;
    Vec2 previousPosition;
    bool hasPrevious = false;
    Vec2 lastReported{-1, -1};
};

}  // namespace engine::ui
