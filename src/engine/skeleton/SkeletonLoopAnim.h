// Keeps one looping animation playing on a track of an interface skeleton, from the time its object starts and
// again each time it is shown; templates choose the animation, the track and its speed.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine::skeleton {

class SkeletonLoopAnim : public Component {
public:
    // Loops the animation on the track, unless it is the one playing already. False only when there is no
    // skeleton or the animation plays already: a name the skeleton lacks is logged and leaves what plays, and a
    // track that takes no animation leaves nothing marked as playing.
    bool PlayAnim(std::string_view name);
    const std::string& PlayingNow() const { return playingNow; }

    void Bind(Fields& fields) override;

    int loopTrack = 2;
    float timeScale = 1;
    std::string loopAnimation;
    bool playOnStart = true;
    Ref<SkeletonGraphic> skeletonMultiObject;  // the skeleton on the same object when not set

protected:
    void OnEnable() override;
    void Start() override;

private:
    SkeletonGraphic* Graphic();
    void Restart();

    std::string playingNow;
};

}  // namespace engine::skeleton
