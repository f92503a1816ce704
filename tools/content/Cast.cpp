// sunvara-cast: composes the paper-doll parts of art/characters into whole figures, as the books' look descriptions
// dress them, and writes them side by side as one picture, so that the cast can be judged together: every member
// in every outfit kind, each with another expression, and below them every expression on a head. The parts share
// one frame, so a figure is the parts stacked in the kit's slot order.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Files.h"
#include "tools/content/builder/Looks.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SvgSprite.h"

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_WIDTH = 360;
constexpr int FRAME_HEIGHT = 960;
constexpr int GAP = 24;
constexpr double SCALE = 0.5;
constexpr int HEAD_SIZE = 216;
constexpr int HEADS_PER_ROW = 7;
constexpr std::size_t MEMBERS_PER_ROW = 2;

// Every cast member of every book, in the books' order, with their skins.
struct Figure {
    std::string key;
    std::vector<content::SkinPlan> skins;
};

std::vector<Figure> ReadFigures(const fs::path& content, const content::Kit& kit) {
    std::vector<fs::path> casts;
    for (const auto& entry : fs::recursive_directory_iterator(content / "packages")) {
        if (entry.path().filename() == "cast.json" && entry.path().parent_path().filename() == "looks") {
            casts.push_back(entry.path());
        }
    }
    std::sort(casts.begin(), casts.end());
    std::vector<Figure> figures;
    for (const fs::path& file : casts) {
        const content::Cast cast = content::ReadCast(file, kit);
        for (const content::CastMember& member : cast.members) {
            figures.push_back({member.key, content::CastSkins(kit, cast, member)});
        }
    }
    return figures;
}

// The drawing of a figure in one outfit kind and expression.
std::string FigureSvg(const content::Kit& kit, const Figure& figure, const std::string& outfit,
                      const std::string& expression) {
    std::vector<const content::SkinPlan*> look{&figure.skins.front()};
    for (const content::SkinPlan& skin : figure.skins) {
        if (skin.name == outfit) look.push_back(&skin);
    }
    return content::StackedSvg(kit, content::Stack(kit, look, expression));
}

// Every expression once, on heads cut from whole figures, taking the cast in turn.
std::string ExpressionRow(const content::Kit& kit, const std::vector<Figure>& cast, int top) {
    std::string svg;
    for (std::size_t index = 0; index < kit.expressions.size(); ++index) {
        const int x = GAP + static_cast<int>(index % HEADS_PER_ROW) * HEAD_SIZE;
        const int y = top + static_cast<int>(index / HEADS_PER_ROW) * HEAD_SIZE;
        svg += fmt::format(R"svg(<svg x="{0}" y="{1}" width="{2}" height="{2}" viewBox="60 6 240 240">)svg", x, y,
                           HEAD_SIZE);
        svg += FigureSvg(kit, cast[index % cast.size()], "daywear", kit.expressions[index]);
        svg += "</svg>";
    }
    return svg;
}

std::string Sheet(const content::Kit& kit, const std::vector<Figure>& cast) {
    const std::vector<std::string>& outfits = kit.outfits;
    const int columns = static_cast<int>(outfits.size() * MEMBERS_PER_ROW);
    const int width = columns * (FRAME_WIDTH + GAP) + GAP;
    const int memberRows = static_cast<int>((cast.size() + MEMBERS_PER_ROW - 1) / MEMBERS_PER_ROW);
    const int figures = memberRows * (FRAME_HEIGHT + GAP) + GAP;
    const int rows = static_cast<int>((kit.expressions.size() + HEADS_PER_ROW - 1) / HEADS_PER_ROW);
    const int height = figures + rows * HEAD_SIZE + GAP;
    std::string svg =
        fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)svg"
                    R"svg(<rect width="{0}" height="{1}" fill="#FFF1DC"/>)svg",
                    width, height);
    std::size_t shown = 0;
    for (std::size_t member = 0; member < cast.size(); ++member) {
        const std::size_t row = member / MEMBERS_PER_ROW;
        for (std::size_t outfit = 0; outfit < outfits.size(); ++outfit) {
            const std::size_t column = member % MEMBERS_PER_ROW * outfits.size() + outfit;
            const int x = GAP + static_cast<int>(column) * (FRAME_WIDTH + GAP);
            const int y = GAP + static_cast<int>(row) * (FRAME_HEIGHT + GAP);
            svg += fmt::format(R"svg(<rect x="{}" y="{}" width="{}" height="{}" rx="24" fill="#FFE2B8"/>)svg", x, y,
                               FRAME_WIDTH, FRAME_HEIGHT);
            svg += fmt::format(R"svg(<ellipse cx="{}" cy="{}" rx="80" ry="14" fill="#F3CFA0"/>)svg",
                               x + FRAME_WIDTH / 2, y + 914);
            svg += fmt::format(R"svg(<g transform="translate({},{})">)svg", x, y);
            svg += FigureSvg(kit, cast[member], outfits[outfit], kit.expressions[shown++ % kit.expressions.size()]);
            svg += "</g>";
        }
    }
    return svg + ExpressionRow(kit, cast, figures) + "</svg>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: sunvara-cast CONTENT_FOLDER OUT.png\n");
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        const content::Kit kit = content::ReadKit(folder / "looks" / "kit.json", folder / "art" / "characters");
        const std::vector<Figure> cast = ReadFigures(folder, kit);
        if (cast.empty()) throw content::ContentError(folder, 0, "has no cast in packages/*/*/looks/cast.json");
        const content::Sprite sheet = content::RenderSvg(folder / "cast.svg", Sheet(kit, cast), SCALE);
        if (!base::WriteFileAtomic(argv[2], sheet.image.EncodePng())) {
            fmt::print(stderr, "{}: cannot be written\n", argv[2]);
            return 1;
        }
    } catch (const content::ContentError& error) {
        fmt::print(stderr, "{}\n", error.GetProblem().ToString());
        return 1;
    }
    return 0;
}
