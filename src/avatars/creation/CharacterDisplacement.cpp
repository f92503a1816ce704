/*
 * Puts the object at its start position on waking and again on each enabling, then slides it to
 * the target with an easing that slows towards the end. Both positions and the duration are bound
 * fields, so the template sets the path and the pace.
 */
#include "avatars/creation/CharacterDisplacement.h"

#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<CharacterDisplacement>("CharacterDisplacement");
}  // namespace

void CharacterDisplacement::Wake() {
    GetObject().GetTransform().SetAnchoredPosition(_startPosition);
}

void CharacterDisplacement::OnEnable() {
    GetObject().GetTransform().SetAnchoredPosition(_startPosition);
    StartRoutine(CR_Move());
}

engine::Routine CharacterDisplacement::CR_Move() {
    // The object stays at its start until the frame ends; the tween is created only then.
    co_await engine::EndOfFrame();
    engine::motion::Tween::AnchoredPosition(GetObject(), _targetPosition, _duration)
        .SetEase(engine::motion::Ease::OutCubic);
}

void CharacterDisplacement::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_startPosition", _startPosition).Add("_targetPosition", _targetPosition).Add("_duration", _duration);
}

}  // namespace core
