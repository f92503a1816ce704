/*
 * Draws the characters' pictures by wrapping the kit's stacked pictures in an SVG document and
 * rendering that at its final size. The view box does the cropping: portraits and faces take
 * theirs from the kit, while an icon nests one small svg per cell inside a square canvas. A cell's
 * crop is the option's own frame or, without one, the area that a rough rendering finds drawn.
 * WardrobeIcons goes through the options first and the swatches after them, and one set of names
 * keeps an icon from being made twice.
 */
#include "tools/content/builder/AvatarPictures.h"

#include <algorithm>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "tools/content/builder/Rig.h"
#include "tools/content/builder/SvgSprite.h"

namespace content {

namespace {

constexpr int ICON_SIZE = 128;
constexpr double ICON_MARGIN = 0.08;  // of the icon's side, left clear around the drawing
constexpr double ICON_BACK_OPACITY = 0.35;
constexpr const char* FACE_BACKDROP = "#FFF4E8";
constexpr const char* FACE_RING = "#FFFFFF";

// Maps a square of side units onto size pixels. The element stays open, so the caller must append
// the closing tag.
std::string Open(int size, double left, double top, double side) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="{1} {2} {3} {3}">)",
                       size, left, top, side);
}

Image Render(const Kit& kit, const std::string& svg) {
    return RenderSvg(kit.file, svg, 1).image;
}

}  // namespace

Image Portrait(const Kit& kit, const std::vector<PictureRef>& figure, int size) {
    const auto [left, top, side] = kit.portrait;
    return Render(kit, Open(size, left, top, side) + StackedSvg(kit, figure) + "</svg>");
}

Image MapFace(const Kit& kit, const std::vector<PictureRef>& figure) {
    const auto [left, top, side] = kit.face;
    const double radius = side / 2;
    // The circle is drawn in by the ring and its stroke is twice the ring, so the stroke's outer
    // edge just touches the frame. With a side of 200 the ring is 6, the circle's radius 94, and
    // the stroke runs from 88 to 100. The figure is clipped at 94 and painted later, so it may
    // cover the stroke's inner half.
    const double ring = side * 0.03;
    const std::string circle = fmt::format(R"(cx="{}" cy="{}" r="{}")", left + radius, top + radius, radius - ring);
    return Render(kit, Open(PICTURE_SIZE, left, top, side) +
                           fmt::format(R"(<clipPath id="mapface"><circle {0}/></clipPath>)"
                                       R"(<circle {0} fill="{1}" stroke="{2}" stroke-width="{3}"/>)"
                                       R"svg(<g clip-path="url(#mapface)">)svg",
                                       circle, FACE_BACKDROP, FACE_RING, ring * 2) +
                           StackedSvg(kit, figure) + "</g></svg>");
}

namespace {

constexpr double ICON_MIN_SIDE = 56;  // units of the frame: a stud is shown with the face around it
constexpr double ROUGH = 0.5;         // the scale of the rendering that finds where a piece draws

struct Box {
    double left, top, width, height;
};

// Where the pictures draw in the frame, found on a rough rendering; nothing when they draw nothing.
std::optional<Box> Bounds(const Kit& kit, const std::string& pictures) {
    const Sprite preview = RenderSvg(
        kit.file,
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}">)", kit.width, kit.height) +
            fmt::format(R"(<g>{}</g></svg>)", pictures),
        ROUGH);
    // The limits start inside out, so that a rendering without a drawn pixel leaves maxX below
    // minX.
    int minX = preview.image.Width(), minY = preview.image.Height(), maxX = -1, maxY = -1;
    for (int y = 0; y < preview.image.Height(); ++y) {
        for (int x = 0; x < preview.image.Width(); ++x) {
            // The top byte is the opacity; even a faint edge pixel counts as drawn.
            if ((preview.image.At(x, y) >> 24) == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < minX) return std::nullopt;
    // The last pixel is part of the box, hence the + 1. Pixels 10 to 19 give left 20 and width 20
    // in units of the frame.
    return Box{minX / ROUGH, minY / ROUGH, (maxX - minX + 1) / ROUGH, (maxY - minY + 1) / ROUGH};
}

// One cell of an icon, `cells` of which stand side by side: the piece in the middle of a frame as tall as the icon.
std::optional<std::string> IconCell(const Kit& kit, const PlayerSkin& skin, int cell, int cells) {
    const SkinPlan shown{skin.skin.name, skin.iconPictures};
    const SkinPlan back{skin.skin.name, skin.iconBack};
    const std::vector<PictureRef> piece = Stack(kit, {&shown}, kit.expressions.front());
    if (piece.empty()) return std::nullopt;
    Box view{};
    // A given frame is used as it stands, and each cell shows its middle slice. A frame at left 40
    // with side 120 gives each of two cells a view at left 70, 60 wide and 120 tall.
    if (const auto [left, top, side] = skin.iconFrame; side > 0) {
        view = {left + side / 2 - side / cells / 2, top, side / cells, side};
    } else {
        const std::optional<Box> drawn = Bounds(kit, StackedSvg(kit, piece));
        if (!drawn) return std::nullopt;
        // A cell is only 1/cells as wide as it is tall, so a wide piece needs its width times
        // cells as height. A piece of 100 by 50 gives 116 in a single cell; in two cells it gives
        // 232, each 116 wide, which leaves 8 units clear on both sides.
        const double height = std::max({drawn->height, drawn->width * cells, ICON_MIN_SIDE}) * (1 + 2 * ICON_MARGIN);
        view = {drawn->left + drawn->width / 2 - height / cells / 2, drawn->top + drawn->height / 2 - height / 2,
                height / cells, height};
    }
    std::string pictures;
    // The back is painted first so that the piece lies over it. It took no part in finding the
    // view, so it may be cropped.
    if (!skin.iconBack.empty()) {
        pictures = fmt::format(R"(<g opacity="{}">{}</g>)", ICON_BACK_OPACITY,
                               StackedSvg(kit, Stack(kit, {&back}, kit.expressions.front())));
    }
    pictures += StackedSvg(kit, piece);
    const double width = double(ICON_SIZE) / cells;
    return fmt::format(R"(<svg x="{}" y="0" width="{}" height="{}" viewBox="{} {} {} {}">{}</svg>)", width * cell,
                       width, ICON_SIZE, view.left, view.top, view.width, view.height, pictures);
}

}  // namespace

// Needs at least one body, and each body's skins must list the same options in the same order as
// the first's, because they are matched by index.
std::vector<NamedSprite> WardrobeIcons(const Kit& kit, const Catalogue& catalogue,
                                       const std::vector<std::vector<PlayerSkin>>& bodies) {
    std::vector<NamedSprite> icons;
    std::set<std::string> drawn;
    const std::vector<PlayerSkin>& first = bodies.front();
    for (std::size_t index = 0; index < first.size(); ++index) {
        const PlayerSkin& skin = first[index];
        if (skin.icon.empty() || skin.iconPictures.empty() || drawn.contains(skin.icon)) continue;
        // One cell for each body that draws the option its own way, when the option asks for it.
        std::vector<const PlayerSkin*> shown{&skin};
        // Without iconEachBody the loop ends at once and the first body stands for all. If three
        // bodies ask for it and the first and third wear the same pictures, two cells are shown.
        for (std::size_t body = 1; skin.iconEachBody && body < bodies.size(); ++body) {
            const PlayerSkin& other = bodies[body][index];
            const auto same = [&](const PlayerSkin* known) {
                return std::ranges::equal(known->iconPictures, other.iconPictures, {}, &WornPicture::picture,
                                          &WornPicture::picture);
            };
            if (std::ranges::none_of(shown, same)) shown.push_back(&other);
        }
        std::string cells;
        for (std::size_t cell = 0; cell < shown.size(); ++cell) {
            // The count is fixed before drawing, so a cell that draws nothing leaves its place
            // blank and the others do not move.
            const int count = static_cast<int>(shown.size());
            if (const auto svg = IconCell(kit, *shown[cell], static_cast<int>(cell), count)) cells += *svg;
        }
        if (cells.empty()) continue;
        // The name is taken only once something was drawn, so a later option with the same icon
        // name still gets its turn after an empty one.
        drawn.insert(skin.icon);
        icons.push_back({skin.icon, {Render(kit, Open(ICON_SIZE, 0, 0, ICON_SIZE) + cells + "</svg>"), {}}});
    }
    for (const auto& [name, colour] : catalogue.swatches) {
        // An option's icon wins over a swatch of the same name.
        if (!drawn.insert(name).second) continue;
        const double middle = ICON_SIZE / 2.0;
        const std::string svg =
            Open(ICON_SIZE, 0, 0, ICON_SIZE) +
            fmt::format(R"(<circle cx="{0}" cy="{0}" r="{1}" fill="{2}"/>)"
                        R"(<ellipse cx="{3}" cy="{4}" rx="{5}" ry="{6}" fill="#FFFFFF" fill-opacity="0.35"/></svg>)",
                        middle, middle * 0.82, colour, middle * 0.72, middle * 0.62, middle * 0.22, middle * 0.14);
        icons.push_back({name, {Render(kit, svg), {}}});
    }
    return icons;
}

}  // namespace content
