// Two small followers for layered pictures. Parallax moves its object after another one, scaled and offset, so that
// a nearer layer slides further than the picture under it. ScrollParallax moves a header between two heights as a
// scroll view's content scrolls.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class ScrollRect;
}

namespace core {

class Parallax : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> root;
    engine::Vec2 scale{1, 1};
    engine::Vec2 offset;
    engine::Vec3 pos;
    engine::Vec3 delta;
    engine::Vec3 zero;

protected:
    void FixedStep() override;
};

class ScrollParallax : public engine::Component {
public:
    // The anchored position for the content's anchored y.
    engine::Vec2 PositionFor(float contentY) const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> myRect;
    engine::Vec2 minMaxPosition;
    engine::Ref<engine::Object> contentToFollow;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Vec2 minMaxContentPos;

protected:
    void Start() override;

private:
    void OnScroll();
};

}  // namespace core
