// Stands the kit's pictures up as skeletons of the game's own format: each picture rendered once, cropped to what
// it draws and hung on its slot's bone by its offset; the pictures packed onto texture pages so that each skin's
// pictures share a page where they fit, since a page loads when a worn skin first needs it. Several skeletons may
// share one set of pages (the player's bodies share the pictures of the head).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/content/builder/Image.h"
#include "tools/content/builder/Looks.h"

namespace content {

// The folder of a skeleton's pages, beside its JSON; the JSON names each page by its file's name without ".png".
inline constexpr const char* PAGE_FOLDER = "SP";

struct SkeletonPlan {
    std::string name;  // the JSON file's name without ".json"
    std::vector<SkinPlan> skins;
};

struct RigFile {
    std::string relative;  // below the skeletons' folder
    std::string bytes;
};

// A picture cut from its frame: its pixels and its centre in the frame's units.
struct CutPicture {
    Image image;
    double centreX = 0;
    double centreY = 0;
};

// The picture rendered at the kit's scale and cropped; a picture that draws nothing is a fault.
CutPicture CutOut(const Kit& kit, const PictureRef& picture);

// The skeletons' JSON files and their shared pages "SP/<n>.png" (from 1), which each JSON names "<n>". The atlas
// is named in each JSON.
std::vector<RigFile> MakeRig(const Kit& kit, const std::string& atlas, const std::vector<SkeletonPlan>& skeletons);

// Every file the skins' pictures are made from, the kit's description first.
std::vector<std::filesystem::path> RigInputs(const Kit& kit, const std::vector<SkinPlan>& skins);

}  // namespace content
