// Turns the pictures of art/ into sprites: each standalone picture into a PNG (with a .sprite.json when it has
// metadata), and each folder with an atlas.json into atlas pages and one atlas.json index.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/Sources.h"
#include "tools/content/builder/SvgSprite.h"

namespace content {

// The options of an atlas folder's atlas.json; every member may be left out.
struct AtlasOptions {
    int padding = 2;     // empty pixels between sprites, and around the page
    int bleed = 1;       // the sprite's edge pixels repeated outwards, inside the padding's place
    int maxSize = 2048;  // the side of a page
    double scale = 1;    // pixels per reference unit, unless a picture says otherwise
    // Every sprite on a page of its own: for large pictures shown one or two at a time (a book's covers), so that
    // showing one reads and holds only its own pixels.
    bool pagePerSprite = false;
};

AtlasOptions ReadAtlasOptions(const std::filesystem::path& file);

// Each returns the relative paths it wrote, and throws a ContentError for the first fault it meets.
std::vector<std::string> BuildStandaloneSprite(const ArtFolder& folder, const SpriteSource& sprite,
                                               const std::filesystem::path& out);
std::vector<std::string> BuildAtlas(const ArtFolder& folder, const std::filesystem::path& out);

struct NamedSprite {
    std::string name;  // within its atlas
    Sprite sprite;
};

// Packs sprites into the pages "atlas-<n>.png" and the index "atlas.json" below the prefix ("ui/", or empty);
// faults are told at the blamed file.
std::vector<std::string> WriteAtlas(std::vector<NamedSprite> sprites, const AtlasOptions& options,
                                    const std::filesystem::path& out, const std::string& prefix,
                                    const std::filesystem::path& blame);

// The logical names that a picture yields: one, or one for each of its variants.
std::vector<std::string> SpriteNames(const ArtFolder& folder, const SpriteSource& sprite);

}  // namespace content
