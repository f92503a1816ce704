// The check that a book's wardrobe (the "myAvatar" of its information, and the prices, locks and new items keyed
// by "<section>.<id>") names only what the player can wear. Every tone, hair, brow, eye, iris, nose, mouth and
// lipstick of each skin tone, every prop and episode extra, and every starting choice must name a part skin, by
// the names the player avatar gives its parts; the starting choices, prices, locks and new items must name
// sections and items the wardrobe offers; the parts an item hides must be parts the avatar knows. The game
// passes over any of these without a word, leaving the player bald or bare or an item unbuyable, so each stops
// the build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/Looks.h"

namespace content {

struct WardrobeRules {
    std::vector<std::string> bodies;  // the body choices the player's avatars have
    bool layered = false;             // hidden parts are wardrobe sections, not the skeleton's part names
};

// Throws a ContentError at the line of the first fault. A book without "myAvatar" passes.
void CheckWardrobe(const std::filesystem::path& bookInfo, const std::vector<SkinPlan>& skins,
                   const WardrobeRules& rules);

}  // namespace content
