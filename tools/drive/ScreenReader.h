// What the driver reads off the screen: the texts a player sees, the objects a tap would reach, and whether a
// name or a text is showing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace drive {

struct Tappable {
    std::string name;
    std::string text;
    engine::Vec2 pixel;  // the centre, in the frame's pixels from its top-left corner
};

std::vector<std::string> VisibleTexts(engine::Engine& engine);
std::vector<Tappable> Tappables(engine::Engine& engine);
// Whether the active scene has that name, an active object in it does, or a visible text contains it.
bool Showing(engine::Engine& engine, std::string_view nameOrText);

}  // namespace drive
