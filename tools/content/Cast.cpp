// sunvara-cast: composes the paper-doll parts of art/characters into whole figures and writes them side by side as
// one picture, so that the cast can be judged together: every member in every outfit kind, each with another
// expression, and below them every expression on a head. The parts share one frame, so a figure is the parts stacked in
// draw order.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Files.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SvgSprite.h"
#include "tools/content/builder/Variants.h"

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_WIDTH = 360;
constexpr int FRAME_HEIGHT = 960;
constexpr int GAP = 24;
constexpr double SCALE = 0.5;
constexpr int HEAD_SIZE = 216;
constexpr int HEADS_PER_ROW = 7;

struct Member {
    std::string_view name;
    int build;
    std::string_view skin;
    std::string_view hair;
    std::string_view tint;
    std::string_view eyes;
    std::string_view cloth;
    std::string_view beard;  // empty for none
};

// The cast of the villa summer: silhouette from build and hair, colour from hair tint and cloth.
constexpr std::array CAST = {
    Member{"aurelio", 2, "warm", "short", "brown", "brown", "navy", "short"},
    Member{"nadia", 1, "deep", "curls", "black", "hazel", "coral", ""},
    Member{"kasimir", 2, "light", "quiff", "blonde", "blue", "leaf", ""},
    Member{"belen", 1, "tan", "long", "auburn", "green", "plum", ""},
};

constexpr std::array OUTFITS = {"swimwear", "daywear", "partywear", "sleep"};

constexpr std::array EXPRESSIONS = {"idle",      "happy",       "angry",      "flirty",   "sad",
                                    "surprised", "embarrassed", "suspicious", "thinking", "cts_flirty",
                                    "serious",   "evil",        "excited"};

std::string ReadText(const fs::path& file) {
    const std::optional<std::string> text = base::ReadFile(file);
    if (!text) throw content::ContentError(file, 0, "cannot be read");
    return *text;
}

// The part's drawing without its root element, recoloured as the named variant of its table (if it has one).
std::string Part(const fs::path& folder, const std::string& name, std::string_view variant) {
    const fs::path file = folder / (name + ".svg");
    const fs::path table = folder / (name + ".variants.json");
    std::string text = ReadText(file);
    if (fs::exists(table)) {
        bool found = false;
        for (const content::Variant& candidate : content::ReadVariants(table)) {
            if (candidate.name == variant) {
                text = content::Recolour(text, candidate);
                found = true;
            }
        }
        if (!found) throw content::ContentError(table, 0, fmt::format("has no variant \"{}\"", variant));
    }
    const std::size_t open = text.find("<svg");
    const std::size_t start = open == std::string::npos ? open : text.find('>', open);
    const std::size_t end = text.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start) {
        throw content::ContentError(file, 0, "is not an SVG picture");
    }
    return text.substr(start + 1, end - start - 1);
}

struct Layer {
    std::string part;
    std::string_view variant;
};

// The parts of one figure, back to front.
std::string Figure(const fs::path& folder, const Member& member, std::string_view outfit, std::string_view expression) {
    const std::string hair = fmt::format("hair_{}", member.hair);
    std::vector<Layer> layers = {
        {hair + "_back", member.tint},
        {fmt::format("body_{}", member.build), member.skin},
        {fmt::format("{}_body{}", outfit, member.build), member.cloth},
        {"head", member.skin},
    };
    if (!member.beard.empty()) layers.push_back({fmt::format("beard_{}", member.beard), member.tint});
    layers.insert(layers.end(), {
                                    {"eyes", member.eyes},
                                    {fmt::format("brows_{}", expression), member.tint},
                                    {fmt::format("mouth_{}", expression), ""},
                                    {hair + "_front", member.tint},
                                });
    std::string out;
    for (const Layer& layer : layers) out += Part(folder, layer.part, layer.variant);
    return out;
}

// Every expression once, on heads cut from whole figures, taking the cast in turn.
std::string ExpressionRow(const fs::path& folder, int top) {
    std::string svg;
    for (std::size_t index = 0; index < EXPRESSIONS.size(); ++index) {
        const int x = GAP + static_cast<int>(index % HEADS_PER_ROW) * HEAD_SIZE;
        const int y = top + static_cast<int>(index / HEADS_PER_ROW) * HEAD_SIZE;
        svg += fmt::format(R"svg(<svg x="{0}" y="{1}" width="{2}" height="{2}" viewBox="60 6 240 240">)svg", x, y,
                           HEAD_SIZE);
        svg += Figure(folder, CAST[index % CAST.size()], "daywear", EXPRESSIONS[index]);
        svg += "</svg>";
    }
    return svg;
}

std::string Sheet(const fs::path& folder) {
    const int width = static_cast<int>(OUTFITS.size()) * (FRAME_WIDTH + GAP) + GAP;
    const int figures = static_cast<int>(CAST.size()) * (FRAME_HEIGHT + GAP) + GAP;
    const int rows = static_cast<int>((EXPRESSIONS.size() + HEADS_PER_ROW - 1) / HEADS_PER_ROW);
    const int height = figures + rows * HEAD_SIZE + GAP;
    std::string svg =
        fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)svg"
                    R"svg(<rect width="{0}" height="{1}" fill="#FFF1DC"/>)svg",
                    width, height);
    std::size_t shown = 0;
    for (std::size_t row = 0; row < CAST.size(); ++row) {
        for (std::size_t column = 0; column < OUTFITS.size(); ++column) {
            const int x = GAP + static_cast<int>(column) * (FRAME_WIDTH + GAP);
            const int y = GAP + static_cast<int>(row) * (FRAME_HEIGHT + GAP);
            svg += fmt::format(R"svg(<rect x="{}" y="{}" width="{}" height="{}" rx="24" fill="#FFE2B8"/>)svg", x, y,
                               FRAME_WIDTH, FRAME_HEIGHT);
            svg += fmt::format(R"svg(<ellipse cx="{}" cy="{}" rx="80" ry="14" fill="#F3CFA0"/>)svg",
                               x + FRAME_WIDTH / 2, y + 914);
            svg += fmt::format(R"svg(<g transform="translate({},{})">)svg", x, y);
            svg += Figure(folder, CAST[row], OUTFITS[column], EXPRESSIONS[shown++ % EXPRESSIONS.size()]);
            svg += "</g>";
        }
    }
    return svg + ExpressionRow(folder, figures) + "</svg>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: sunvara-cast CHARACTERS_FOLDER OUT.png\n");
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        const content::Sprite sheet = content::RenderSvg(folder / "cast.svg", Sheet(folder), SCALE);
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
