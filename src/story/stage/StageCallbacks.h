// What the cut-scenes and the introductions share when they end: how they tell the owner the stage may come back
// and that they are gone, and when they must keep quiet instead.
#pragma once

#include <functional>

namespace engine {
class Component;
}

namespace core::StageCallbacks {

// On-hide, then the screen fade stopped, then on-complete; each is called once, and one that fails does not keep
// the others from running.
void Finish(std::function<void()> onHide, std::function<void()> onComplete);

// The component goes because its scene is unloaded or the game quits, not because it ended: its owner may be gone
// with the scene, and the dialogue must not go on.
bool EndedByUnload(const engine::Component& component);

}  // namespace core::StageCallbacks
