// Slides an element of avatar creation in from a start place to its target each time it is shown.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace core {

class CharacterDisplacement : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    engine::Vec2 _startPosition;
    engine::Vec2 _targetPosition;
    float _duration = 0.5f;

protected:
    void Wake() override;
    void OnEnable() override;

private:
    engine::Routine CR_Move();
};

}  // namespace core
