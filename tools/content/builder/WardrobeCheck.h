// The check that a book's wardrobe (the "myAvatar" of its information) lists only options that the player's
// skeleton can show: every tone, hair, brow, eye, iris, nose, mouth and lipstick of each skin tone and every prop
// must name a part skin, by the names the player avatar gives its parts. An option without one would leave the
// player bald or bare in the game, so it stops the build.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/content/builder/Looks.h"

namespace content {

// Throws a ContentError at the line of the first option without a skin. A book without "myAvatar" passes.
void CheckWardrobe(const std::filesystem::path& bookInfo, const std::vector<SkinPlan>& skins);

}  // namespace content
