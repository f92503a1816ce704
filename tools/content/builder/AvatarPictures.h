// Pictures of the characters drawn from the kit at build time: portraits and villa-map faces (512x512 unless asked
// otherwise, transparent around the figure) and the wardrobe's option icons.
#pragma once

#include <vector>

#include "tools/content/builder/ArtBuild.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/Looks.h"

namespace content {

inline constexpr int PICTURE_SIZE = 512;

// Head and shoulders of the figure, size pixels square.
Image Portrait(const Kit& kit, const std::vector<PictureRef>& figure, int size = PICTURE_SIZE);
// The face in a round frame, as a pin on the villa map shows it.
Image MapFace(const Kit& kit, const std::vector<PictureRef>& figure);

// One icon for each icon name the options give, drawn from the first option that names it, and the swatches;
// each named as the wardrobe looks it up ("hair.2", "tint.brown"). The skins are the player's of each body, the
// first body's first; the wardrobe shows one icon for all bodies, so an option that dresses the bodies differently
// shows each body's garment side by side.
std::vector<NamedSprite> WardrobeIcons(const Kit& kit, const Catalogue& catalogue,
                                       const std::vector<std::vector<PlayerSkin>>& bodies);

}  // namespace content
