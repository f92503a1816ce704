// sunvara-cast: composes the paper-doll parts of art/characters into whole figures, as the look descriptions dress
// them, so that the kit can be judged as a whole. The cast sheet shows every member of the three books in every
// outfit kind, each with another expression, and below them every expression on a head; the options sheet shows
// every option the player's wardrobe offers, on both bodies where they differ, and twenty players whose choices are
// drawn at random. The parts share one frame, so a figure is the parts stacked in the kit's slot order.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <set>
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
constexpr int WHOLE_ROW = FRAME_HEIGHT / 2;
constexpr int OPTION_ROW = FRAME_HEIGHT / 3;
constexpr int PART_ROW = 112;
constexpr std::size_t PARTS_PER_ROW = 20;
constexpr std::size_t FIGURES_PER_ROW = 16;
constexpr std::size_t RANDOM_PLAYERS = 20;
constexpr unsigned RANDOM_SEED = 2024;  // fixed, so that the sheet changes only when the kit does

constexpr std::array KINDS = {"swimwear", "daywear", "partywear", "sleep"};

// A window onto the figure's frame: the whole figure, its head or its feet.
struct Crop {
    int x, y, width, height;
};
constexpr Crop WHOLE{0, 0, FRAME_WIDTH, FRAME_HEIGHT};
constexpr Crop HEAD{60, 6, 240, 240};
constexpr Crop FACE{110, 90, 140, 140};
constexpr Crop FEET{100, 840, 160, 100};
constexpr Crop NECK{120, 200, 120, 120};

// Where each part of the player's wardrobe is best seen; a part not listed is seen on the whole figure.
const std::map<std::string, Crop, std::less<>> PART_CROPS = {
    {"hair", HEAD},    {"eyebrow", FACE},  {"eyes", FACE},     {"iris", FACE},  {"nose", FACE},   {"mouth", FACE},
    {"earring", HEAD}, {"piercing", HEAD}, {"necklace", NECK}, {"shoes", FEET}, {"anklet", FEET},
};

struct Cell {
    std::string figure;  // the parts' drawing in the kit's frame
    Crop crop = WHOLE;
};

// Cells laid out in rows of one size each; a row of whole figures stands them on a floor.
class Sheet {
public:
    void Row(const std::vector<Cell>& cells, int size) {
        int x = GAP;
        int height = 0;
        for (const Cell& cell : cells) {
            const int width = size * cell.crop.width / cell.crop.height;
            if (cell.crop.height == FRAME_HEIGHT) {
                body_ += fmt::format(R"svg(<rect x="{}" y="{}" width="{}" height="{}" rx="12" fill="#FFE2B8"/>)svg", x,
                                     top_, width, size);
                body_ +=
                    fmt::format(R"svg(<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#F3CFA0"/>)svg", x + width / 2,
                                top_ + size * 914 / FRAME_HEIGHT, width * 80 / FRAME_WIDTH, size * 14 / FRAME_HEIGHT);
            }
            body_ += fmt::format(R"svg(<svg x="{}" y="{}" width="{}" height="{}" viewBox="{} {} {} {}">)svg", x, top_,
                                 width, size, cell.crop.x, cell.crop.y, cell.crop.width, cell.crop.height);
            body_ += cell.figure + "</svg>";
            x += width + GAP / 2;
            height = size;
        }
        width_ = std::max(width_, x + GAP / 2);
        top_ += height + GAP;
    }

    // Rows of at most the given number of cells.
    void Rows(const std::vector<Cell>& cells, int size, std::size_t perRow) {
        for (std::size_t start = 0; start < cells.size(); start += perRow) {
            const auto end = cells.begin() + static_cast<std::ptrdiff_t>(std::min(cells.size(), start + perRow));
            Row({cells.begin() + static_cast<std::ptrdiff_t>(start), end}, size);
        }
    }

    std::string Svg() const {
        return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )svg"
                           R"svg(viewBox="0 0 {0} {1}"><rect width="{0}" height="{1}" fill="#FFF1DC"/>{2}</svg>)svg",
                           width_, top_ + GAP, body_);
    }

private:
    std::string body_;
    int top_ = GAP;
    int width_ = 0;
};

std::string Draw(const content::Kit& kit, const std::vector<const content::SkinPlan*>& look,
                 const std::string& expression) {
    return content::StackedSvg(kit, content::Stack(kit, look, expression));
}

// A cast member as their book's look description dresses them.
struct Member {
    std::string key;
    std::string book;
    std::vector<content::SkinPlan> skins;

    std::string Figure(const content::Kit& kit, std::string_view kind, const std::string& expression) const {
        std::vector<const content::SkinPlan*> look{&skins.front()};
        for (const content::SkinPlan& skin : skins) {
            if (skin.name == kind) look.push_back(&skin);
        }
        return Draw(kit, look, expression);
    }
};

// Every book's cast, from packages/<group>/<book>/looks/cast.json, in the books' order.
std::vector<Member> ReadBooksCast(const fs::path& content, const content::Kit& kit) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(content / "packages")) {
        if (entry.path().filename() == "cast.json" && entry.path().parent_path().filename() == "looks") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Member> cast;
    for (const fs::path& file : files) {
        const content::Cast described = content::ReadCast(file, kit);
        for (const content::CastMember& member : described.members) {
            cast.push_back({member.key, file.parent_path().parent_path().filename().string(),
                            content::CastSkins(kit, described, member)});
        }
    }
    return cast;
}

// Every member in every outfit kind, two to a row and each book on rows of its own, each figure with another
// expression; then every expression on a head.
std::string CastSheet(const content::Kit& kit, const std::vector<Member>& cast) {
    Sheet sheet;
    std::size_t shown = 0;
    std::vector<Cell> cells;
    for (std::size_t member = 0; member < cast.size(); ++member) {
        for (const char* kind : KINDS) {
            const std::string& expression = kit.expressions[shown++ % kit.expressions.size()];
            cells.push_back({cast[member].Figure(kit, kind, expression)});
        }
        const bool last = member + 1 == cast.size() || cast[member + 1].book != cast[member].book;
        if (last || cells.size() == 2 * KINDS.size()) {
            sheet.Row(cells, WHOLE_ROW);
            cells.clear();
        }
    }
    for (const Member& member : cast) {
        std::vector<Cell> heads;
        for (const std::string& expression : kit.expressions) {
            heads.push_back({member.Figure(kit, "daywear", expression), HEAD});
        }
        sheet.Row(heads, 108);
    }
    return sheet.Svg();
}

std::string PartOf(const content::SkinPlan& skin) {
    return skin.name.substr(0, skin.name.find('/'));
}

// The player's part skins of each body, by part, in the catalogue's order.
class Wardrobe {
public:
    Wardrobe(const content::Kit& kit, const content::Catalogue& catalogue) : kit(kit), catalogue(catalogue) {
        for (const std::string& body : catalogue.bodies) {
            skins[body] = content::PlayerSkins(kit, catalogue, body);
            for (const content::PlayerSkin& skin : skins[body]) {
                const std::string part = PartOf(skin.skin);
                if (std::ranges::find(parts, part) == parts.end()) parts.push_back(part);
            }
        }
    }

    // The body's first look with one part's option in place of that part's first.
    std::string With(const std::string& body, const content::SkinPlan& option) const {
        std::vector<const content::SkinPlan*> look;
        for (const content::PlayerSkin* skin : content::FirstLook(skins.at(body))) {
            if (PartOf(skin->skin) != PartOf(option)) look.push_back(&skin->skin);
        }
        look.push_back(&option);
        return Draw(kit, look, kit.expressions.front());
    }

    // A look with every part drawn at random, in a random outfit kind with or without its accessories.
    std::string Random(std::minstd_rand& random) const {
        const std::string& body = catalogue.bodies[random() % catalogue.bodies.size()];
        std::map<std::string, std::vector<const content::SkinPlan*>> byPart;
        for (const content::PlayerSkin& skin : skins.at(body)) byPart[PartOf(skin.skin)].push_back(&skin.skin);
        std::vector<const content::SkinPlan*> look;
        const auto pick = [&](const std::string& part) {
            const auto found = byPart.find(part);
            if (found != byPart.end()) look.push_back(found->second[random() % found->second.size()]);
        };
        for (const content::PlayerSkin* skin : content::FirstLook(skins.at(body))) pick(PartOf(skin->skin));
        const std::string kind = KINDS[random() % KINDS.size()];
        pick(kind);
        for (const std::string& part : parts) {
            const bool accessory = std::ranges::none_of(content::FirstLook(skins.at(body)),
                                                        [&](const auto* skin) { return PartOf(skin->skin) == part; }) &&
                                   std::ranges::find(KINDS, part) == KINDS.end() && part != "overlay" &&
                                   part != "eveningwear";
            const bool otherProp = part.ends_with("prop") && part != kind + "prop";
            if (accessory && !otherProp && random() % 2 == 0) pick(part);
        }
        return Draw(kit, look, kit.expressions[random() % kit.expressions.size()]);
    }

    const content::Kit& kit;
    const content::Catalogue& catalogue;
    std::map<std::string, std::vector<content::PlayerSkin>> skins;
    std::vector<std::string> parts;
};

// Every option of the player's wardrobe, part by part, on the first body and again on another where it is drawn
// otherwise; options that draw the same pictures (a mouth in every tone) are shown once.
std::string OptionsSheet(const content::Kit& kit, const content::Catalogue& catalogue) {
    const Wardrobe wardrobe(kit, catalogue);
    // Parts seen alike share rows: the close-ups, then the whole figures.
    std::vector<Cell> closeUps;
    std::vector<Cell> figures;
    for (const std::string& part : wardrobe.parts) {
        const auto crop = PART_CROPS.find(part);
        const Crop shown = crop != PART_CROPS.end() ? crop->second : WHOLE;
        std::set<std::vector<std::string>> drawn;
        for (const std::string& body : catalogue.bodies) {
            for (const content::PlayerSkin& skin : wardrobe.skins.at(body)) {
                std::vector<std::string> pictures;
                for (const content::WornPicture& worn : skin.skin.pictures) pictures.push_back(worn.picture.Name());
                if (PartOf(skin.skin) != part || !drawn.insert(pictures).second) continue;
                (shown.height == FRAME_HEIGHT ? figures : closeUps).push_back({wardrobe.With(body, skin.skin), shown});
            }
        }
    }
    Sheet sheet;
    sheet.Rows(closeUps, PART_ROW, PARTS_PER_ROW);
    sheet.Rows(figures, OPTION_ROW, FIGURES_PER_ROW);
    std::minstd_rand random(RANDOM_SEED);
    std::vector<Cell> players;
    for (std::size_t player = 0; player < RANDOM_PLAYERS; ++player) players.push_back({wardrobe.Random(random)});
    sheet.Rows(players, WHOLE_ROW, RANDOM_PLAYERS / 2);
    return sheet.Svg();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fmt::print(stderr, "usage: sunvara-cast CONTENT_FOLDER CAST.png [OPTIONS.png]\n");
        return 2;
    }
    try {
        const fs::path content = argv[1];
        const fs::path parts = content / content::KIT_PARTS;
        const content::Kit kit = content::ReadKit(content / content::KIT_FILE, parts);
        std::vector<std::pair<std::string, std::string>> sheets = {
            {argv[2], CastSheet(kit, ReadBooksCast(content, kit))}};
        if (argc == 4) {
            const content::Catalogue catalogue = content::ReadCatalogue(content / content::CATALOGUE_FILE, kit);
            sheets.emplace_back(argv[3], OptionsSheet(kit, catalogue));
        }
        for (const auto& [out, svg] : sheets) {
            const content::Sprite sheet = content::RenderSvg(parts / "sheet.svg", svg, SCALE);
            if (!base::WriteFileAtomic(out, sheet.image.EncodePng())) {
                fmt::print(stderr, "{}: cannot be written\n", out);
                return 1;
            }
        }
    } catch (const content::ContentError& error) {
        fmt::print(stderr, "{}\n", error.GetProblem().ToString());
        return 1;
    }
    return 0;
}
