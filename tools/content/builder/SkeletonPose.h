// Draws a built skeleton as the game's runtime poses it: the skeleton read by the engine's own reader, the skins
// worn and the animations applied on their tracks, each slot's picture cut from its page and placed through its
// bone's world transform, in the draw order. For judging the avatars on the contact sheet: a gap, a part out of
// place or a wrong layer order shows here as it would in the game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/Image.h"

namespace content {

struct PoseRequest {
    std::vector<std::string> skins;
    std::vector<std::string> animations;  // played on tracks 0, 1, ... in turn
    float seconds = 0;                    // how long they have played
    double pixelsPerUnit = 0.5;
};

// The pages are read from the skeleton's page folder beside it, where the avatars' texture path points. Throws a
// ContentError when the skeleton or a page cannot be read.
Image DrawPosedSkeleton(const std::filesystem::path& json, const PoseRequest& request);

}  // namespace content
