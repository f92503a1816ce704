// Calls made later, as routines of a component: they stop when it is disabled or destroyed.
#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Component;
}
namespace engine::motion {
class Animation;
}

namespace core::ComponentExtensions {

// At the end of the current frame.
void DoOnEndOfFrame(engine::Component& component, std::function<void()> action);
// After that many seconds of game time; at once for none.
void DoAfterSeconds(engine::Component& component, double seconds, std::function<void()> action);
// Plays the named clip of the first clip player on the component's object or its active children at the speed
// (negative: backwards) after the delay, and calls onDone once the player stops. It stops every other routine of
// the component first, so that a later call replaces the wait of an earlier one. Without a player or such a clip
// it logs the error and calls onDone at once.
void DoAfterAnimation(engine::Component& component, std::string_view animName, float speed,
                      std::function<void()> onDone, float delay = 0);
void DoAfterAnimation(engine::Component& component, engine::motion::Animation* player, std::string_view animName,
                      float speed, std::function<void()> onDone, float delay = 0);
// The text a does not contain the text b.
inline bool NotContains(std::string_view a, std::string_view b) {
    return a.find(b) == std::string_view::npos;
}

}  // namespace core::ComponentExtensions
