#include "avatars/creation/CharacterDisplacement.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<CharacterDisplacement>("CharacterDisplacement");
}  // namespace

void CharacterDisplacement::Wake() {}
void CharacterDisplacement::OnEnable() {}
engine::Routine CharacterDisplacement::CR_Move() {
    co_return;
}

void CharacterDisplacement::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_startPosition", _startPosition).Add("_targetPosition", _targetPosition).Add("_duration", _duration);
}

}  // namespace core
