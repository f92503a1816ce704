// The gallery's moving parts that need code: tweens of position, scale, colour, alpha and a counted number, a
// punch, a sequence, and the animator's parameter switched by a timer.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace gallery {

class GalleryMotion : public engine::Component {
protected:
    void Start() override;

private:
    engine::Routine CR_Beat();
    engine::Routine CR_Punch();
};

}  // namespace gallery
