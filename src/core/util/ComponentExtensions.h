// Calls made later, as routines of a component: they stop when it is disabled or destroyed.
#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Component;
}

namespace core::ComponentExtensions {

// At the end of the current frame.
void DoOnEndOfFrame(engine::Component& component, std::function<void()> action);
// After that many seconds of game time; at once for none.
void DoAfterSeconds(engine::Component& component, double seconds, std::function<void()> action);
// The text a does not contain the text b.
inline bool NotContains(std::string_view a, std::string_view b) {
    return a.find(b) == std::string_view::npos;
}

}  // namespace core::ComponentExtensions
