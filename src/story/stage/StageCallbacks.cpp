/*
 * Runs the callbacks of an ending in a fixed order, each under its own guard, and tells an ending
 * from a teardown.
 */
#include "story/stage/StageCallbacks.h"

#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "story/stage/TransitionFX.h"

namespace core::StageCallbacks {

void Finish(std::function<void()> onHide, std::function<void()> onComplete) {
    if (onHide) {
        engine::World::Guard(onHide, "the stage's on-hide");
    }
    // Does nothing when no overlay stands, so an ending that began without a fade may call it too.
    engine::World::Guard([] { TransitionFX::Stop(); }, "stopping the screen fade");
    if (onComplete) {
        engine::World::Guard(onComplete, "the stage's on-complete");
    }
}

bool EndedByUnload(const engine::Component& component) {
    return component.DestroyedByUnload() || component.GetWorld().QuitRequested();
}

}  // namespace core::StageCallbacks
