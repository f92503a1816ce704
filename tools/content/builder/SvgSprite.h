// Renders one SVG picture (or one colour variant of it) into a sprite: its pixels and the metadata that its root
// element carries. The attributes, in reference units where they are lengths:
//   data-slice="28" | "v h" | "top right bottom left"   the nine-slice border, in the order CSS uses
//   data-pivot="x y"                                    fractions of the picture from its bottom-left, 0.5 0.5 if not
//   given data-scale="2"                                      pixels per reference unit, overriding the folder's
// The root must give width and height in reference units (1 unit = 1 pixel at scale 1).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/content/builder/Image.h"

namespace content {

struct SpriteMetadata {
    std::optional<std::array<int, 4>> border;  // left, bottom, right, top in pixels of the picture
    std::optional<std::array<double, 2>> pivot;
    double pixelsPerUnit = 1;

    // Whether a standalone sprite needs a .sprite.json beside its PNG.
    bool IsSpecial() const { return border || pivot || pixelsPerUnit != 1; }
    std::array<int, 4> Border() const { return border.value_or(std::array<int, 4>{}); }
    std::array<double, 2> Pivot() const { return pivot.value_or(std::array<double, 2>{0.5, 0.5}); }
};

struct Sprite {
    Image image;
    SpriteMetadata metadata;
};

// The text is the SVG as it stands after recolouring; the file only names it in errors. Throws a ContentError with
// the line of a malformed document or a bad attribute.
Sprite RenderSvg(const std::filesystem::path& file, std::string_view text, double folderScale);

// The JSON beside a standalone sprite: {"border":[l,b,r,t],"pivot":[x,y],"pixelsPerUnit":n}.
std::string SpriteJson(const SpriteMetadata& metadata);

}  // namespace content
