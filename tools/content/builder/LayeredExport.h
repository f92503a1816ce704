// The layered book's characters as an artist's layered export would give them: for each character a description
// (<key>/<key>.json: "skeleton.images", the character's folder, "slots", and "skins" of pictures with their path
// below that folder, centre and size), the character configuration whose tags sort those pictures into skin tones,
// expressions, outfits, sections, item numbers and body types (<key>/<key>_Config.json), and the pictures packed
// into one sprite atlas per folder of their paths. The paths, lower case below the book's Avatars/Photoshop/ folder:
//   <key>/figure/<slot>, <key>/face/<slot>_<expression>, <key>/hair/<slot>, <key>/<outfit kind>/<slot>
// for a cast member, and for the player
//   player/<tone>/figure/[body<n>/]<slot>, player/<tone>/face/{eyes,nose}<n>_<expression>,
//   player/face/brows<n>_<expression>, player/face/lipstick<l>_mouth<m>_<expression> (shared by every tone),
//   player/hair/<n>_<tint>/<slot>, player/iris/<n>/iris, player/<section>/<n>/[body<b>/]<slot>
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/AvatarBuild.h"
#include "tools/content/builder/Looks.h"

namespace content {

// Adds a step for each cast member and one for the player; folder is the Photoshop folder below the output.
void PlanLayered(const Kit& kit, const Cast& cast, const Catalogue& catalogue, const std::string& folder,
                 const std::filesystem::path& out, std::vector<AvatarStep>& steps);

}  // namespace content
