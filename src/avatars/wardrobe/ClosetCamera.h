// The view of the avatar in the wardrobe and in avatar creation: it zooms on the face for the close-view sections
// and back out to the whole body for the others. The "orthographic size" is how much of the room the view takes
// in: the viewed root is scaled by the reference size over it, so a smaller size comes closer.
#pragma once

#include <string>

#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::motion {
class Animation;
}

namespace core {

class ClosetCamera : public engine::Component {
public:
    void SectionSelected(ClosetSection section);
    static bool isCloseViewSection(ClosetSection section);
    bool IsInTransition() const { return false; }

    void Bind(engine::Fields& fields) override;

    std::string zoom;
    bool zoomedIn = false;
    bool isCloset = true;
    float easeTime = 1;
    engine::motion::Ease easeMode = engine::motion::Ease::Linear;
    float zoomInValue = 5;
    engine::Vec3 zoomInPos{0, 0, -50};
    float zoomOutValue = 2.2f;
    engine::Vec3 zoomOutPos{-0.55f, 2.1f, -50};

protected:
    void Wake() override;
    void Start() override;

    // The root the view scales and moves (the camera's own object when unset), the size at which it shows at its
    // template scale, and how many of its pixels make one unit of the positions above.
    engine::Ref<engine::Object> view;
    float referenceSize = 0;
    float pixelsPerUnit = 100;

    float Size() const { return size; }

private:
    void Apply();
    engine::Object& View() const;

    engine::Ref<engine::motion::Animation> myAnimation;
    float zoomLength = 0;
    float size = 0;
    engine::Vec3 position;
    engine::Vec2 basePosition;
    engine::Vec3 baseScale{1, 1, 1};
};

}  // namespace core
