/*
 * Moves one stage element between three places: its recorded start, its focus anchor and its
 * out-of-focus anchor. Init has to come first, as it stores the start and the duration that later
 * moves use. Both kinds of transition end in MoveTo, which tweens position and scale together and
 * notes the goal in endPosition and endScale.
 */
#include "story/stage/SwitchViewTransition.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SwitchViewTransition>("SwitchViewTransition");

engine::Vec2 Flat(engine::Vec3 scale) {
    return {scale.x, scale.y};
}

}  // namespace

// Calling this again during a close-up would make the close-up position the new start, and zooming
// out would no longer lead back.
void SwitchViewTransition::Init(float seconds) {
    duration = seconds;
    if (objective) {
        const engine::Transform& transform = objective->GetTransform();
        startPosition = endPosition = transform.AnchoredPosition();
        startScale = transform.LocalScale();
        endScale = Flat(startScale);
    }
    initialized = true;
}

void SwitchViewTransition::StartTransition(bool zoomIn) {
    // Without a focus anchor a zoom in leaves the element where it is.
    if (zoomIn && focusTransform) {
        MoveTo(focusTransform->GetTransform().AnchoredPosition(), Flat(focusTransform->GetTransform().LocalScale()));
    } else if (!zoomIn) {
        MoveTo(startPosition, Flat(startScale));
    }
}

void SwitchViewTransition::StartFocusTranstition(bool focus) {
    const engine::Ref<engine::Object>& anchor = focus ? focusTransform : outOfFocusTransform;
    // The focus anchor is needed even for a move aside, because the scale is read from it.
    if (!anchor || !focusTransform) {
        return;
    }
    MoveTo(anchor->GetTransform().AnchoredPosition(), Flat(focusTransform->GetTransform().LocalScale()));
}

void SwitchViewTransition::MoveTo(engine::Vec2 position, engine::Vec2 scale) {
    if (!objective) {
        return;
    }
    // A new move replaces the one under way, so the element never ends where an older tween pulls it.
    moving.Kill();
    scaling.Kill();
    // These hold the goal from the first moment of the move, not the element's present place.
    endPosition = position;
    endScale = scale;
    moving = engine::motion::Tween::AnchoredPosition(*objective, position, duration);
    scaling = engine::motion::Tween::Scale(*objective, scale, duration);
}

void SwitchViewTransition::FinishNow() {
    moving.Complete();
    scaling.Complete();
}

SwitchViewTransition::Info SwitchViewTransition::GetInfo(bool focus) const {
    // Without a matching anchor the position keeps its default and the scale stays the recorded
    // start scale.
    Info info{objective ? objective.Get() : nullptr, {}, Flat(startScale)};
    if (focus && focusTransform) {
        info.position = focusTransform->GetTransform().AnchoredPosition();
        info.scale = Flat(focusTransform->GetTransform().LocalScale());
    } else if (!focus && outOfFocusTransform) {
        info.position = outOfFocusTransform->GetTransform().AnchoredPosition();
    }
    return info;
}

void SwitchViewTransition::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("objective", objective)
        .Add("focusTransform", focusTransform)
        .Add("outOfFocusTransform", outOfFocusTransform)
        .Add("initialized", initialized)
        .Add("duration", duration)
        .Add("startPosition", startPosition)
        .Add("startScale", startScale)
        .Add("endPosition", endPosition)
        .Add("endScale", endScale);
}

}  // namespace core
