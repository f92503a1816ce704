// One element of the story stage that moves between the full view and the close-up: it remembers where it stood
// when the stage started and tweens to its focus or out-of-focus anchor and back.
#pragma once

#include <tuple>

#include "engine/core/Math.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace core {

class SwitchViewTransition : public engine::Component {
public:
    // Records the element's present position and scale as its start and marks it initialised.
    void Init(float duration);
    // Zoom in: to the focus anchor; zoom out: back to the start.
    void StartTransition(bool zoomIn);
    // To the focus anchor, or aside to the out-of-focus anchor, at the focus anchor's scale either way.
    void StartFocusTranstition(bool focus);
    void FinishNow();

    struct Info {
        engine::Object* transform = nullptr;
        engine::Vec2 position;
        engine::Vec2 scale;
    };
    Info GetInfo(bool focus) const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> objective;
    engine::Ref<engine::Object> focusTransform;
    engine::Ref<engine::Object> outOfFocusTransform;
    bool initialized = false;
    float duration = 0.3f;
    engine::Vec2 startPosition;
    engine::Vec3 startScale{1, 1, 1};
    engine::Vec2 endPosition;
    engine::Vec2 endScale{1, 1};

private:
    void MoveTo(engine::Vec2 position, engine::Vec2 scale);

    engine::motion::Tween moving;
    engine::motion::Tween scaling;
};

}  // namespace core
