// The full-screen fade that the stage, the cut-scenes, the villa map and the wardrobe put over the screen while
// they change what is behind it. Every Start makes one overlay, which fades in at once; every Stop fades out one
// overlay that is still standing and removes it 0.2 s later.
//
//     TransitionFX::Start(TransitionFX::PLAIN);
//     ... change the scene behind it ...
//     TransitionFX::Stop();
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::motion {
class Animator;
}

namespace core {

class TransitionFX : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "Core/TransitionFX";
    static constexpr std::string_view runtimeName = "TransitionFX";
    static constexpr std::string_view STATE_IN = "FX-0-In";
    static constexpr std::string_view STATE_OUT = "FX-0-Out";
    static constexpr double OUT_SECONDS = 0.2;

    // Fade ids: the template's own colour, or its first image coloured black.
    static constexpr int PLAIN = 0;
    static constexpr int BLACK = 1;

    static void Start(int fadeId);
    static void Stop();
    // A standing overlay (one not yet fading out), or none.
    static TransitionFX* Find();

    bool IsFadingOut() const { return fadingOut; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::motion::Animator> anim;

protected:
    // The life-cycle call of the same name stays a component's own.
    using engine::Component::Start;
    void Wake() override;

private:
    engine::Routine CR_FadeOut();

    bool fadingOut = false;
};

}  // namespace core
