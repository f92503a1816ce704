#include "tools/content/builder/AvatarPictures.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "tools/content/builder/Rig.h"
#include "tools/content/builder/SvgSprite.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr int PICTURE_SIZE = 512;
constexpr int ICON_SIZE = 128;
constexpr double ICON_MARGIN = 0.08;  // of the icon's side, left clear around the drawing
constexpr const char* FACE_BACKDROP = "#FFF4E8";
constexpr const char* FACE_RING = "#FFFFFF";

std::string Open(int size, double left, double top, double side) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="{1} {2} {3} {3}">)",
                       size, left, top, side);
}

Image Render(const Kit& kit, const std::string& svg) {
    return RenderSvg(kit.file, svg, 1).image;
}

}  // namespace

Image Portrait(const Kit& kit, const std::vector<PictureRef>& figure) {
    const auto [left, top, side] = kit.portrait;
    return Render(kit, Open(PICTURE_SIZE, left, top, side) + StackedSvg(kit, figure) + "</svg>");
}

Image MapFace(const Kit& kit, const std::vector<PictureRef>& figure) {
    const auto [left, top, side] = kit.face;
    const double radius = side / 2;
    const double ring = side * 0.03;
    const std::string circle = fmt::format(R"(cx="{}" cy="{}" r="{}")", left + radius, top + radius, radius - ring);
    return Render(kit, Open(PICTURE_SIZE, left, top, side) +
                           fmt::format(R"(<clipPath id="mapface"><circle {0}/></clipPath>)"
                                       R"(<circle {0} fill="{1}" stroke="{2}" stroke-width="{3}"/>)"
                                       R"svg(<g clip-path="url(#mapface)">)svg",
                                       circle, FACE_BACKDROP, FACE_RING, ring * 2) +
                           StackedSvg(kit, figure) + "</g></svg>");
}

std::vector<NamedSprite> WardrobeIcons(const Kit& kit, const Catalogue& catalogue,
                                       const std::vector<PlayerSkin>& skins) {
    std::vector<NamedSprite> icons;
    std::set<std::string> drawn;
    for (const PlayerSkin& skin : skins) {
        if (skin.icon.empty() || skin.iconPictures.empty() || !drawn.insert(skin.icon).second) continue;
        const SkinPlan shown{skin.skin.name, skin.iconPictures};
        const std::vector<PictureRef> stack = Stack(kit, {&shown}, kit.expressions.front());
        if (stack.empty()) continue;
        // Where the option draws, found on a rough rendering, then drawn sharp in a square around it.
        const std::string pictures = StackedSvg(kit, stack);
        const double rough = 0.5;
        const Sprite preview = RenderSvg(
            kit.file,
            fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}">)", kit.width, kit.height) +
                fmt::format(R"(<g>{}</g></svg>)", pictures),
            rough);
        int minX = preview.image.Width(), minY = preview.image.Height(), maxX = -1, maxY = -1;
        for (int y = 0; y < preview.image.Height(); ++y) {
            for (int x = 0; x < preview.image.Width(); ++x) {
                if ((preview.image.At(x, y) >> 24) == 0) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        if (maxX < minX) continue;
        const double width = (maxX - minX + 1) / rough;
        const double height = (maxY - minY + 1) / rough;
        const double side = std::max(width, height) * (1 + 2 * ICON_MARGIN);
        const double left = minX / rough + width / 2 - side / 2;
        const double top = minY / rough + height / 2 - side / 2;
        icons.push_back({skin.icon, {Render(kit, Open(ICON_SIZE, left, top, side) + pictures + "</svg>"), {}}});
    }
    for (const auto& [name, colour] : catalogue.swatches) {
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
