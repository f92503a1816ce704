// sunvara-cast: composes the paper-doll parts of art/characters into whole figures, so that the kit can be judged
// as a whole. The cast sheet shows every member of the three books, as their books' look descriptions dress them,
// in every outfit kind, each with another expression, and below them every expression on a head; the options sheet
// shows what a player can choose. The parts share one frame, so a figure is the parts stacked in draw order.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Files.h"
#include "tools/content/builder/Looks.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SvgSprite.h"
#include "tools/content/builder/Variants.h"

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_WIDTH = 360;
constexpr int FRAME_HEIGHT = 960;
constexpr int GAP = 24;
constexpr double SCALE = 0.5;

constexpr std::array KINDS = {"swimwear", "daywear", "partywear", "sleep"};

constexpr std::array EXPRESSIONS = {"idle",      "happy",       "angry",      "flirty",   "sad",
                                    "surprised", "embarrassed", "suspicious", "thinking", "cts_flirty",
                                    "serious",   "evil",        "excited"};

// A part of the kit and the colour variant it is drawn in (empty for a part without variants).
struct Layer {
    std::string part;
    std::string variant;
};

struct Outfit {
    int cut;
    std::string colour;
    Layer shoes;       // no part for bare feet
    std::string kind;  // another kind than the slot's, for those only a player wears
};

// Everything that makes one person: who they are is fixed, what they wear changes by outfit kind.
struct Look {
    std::string name;
    std::string book;
    int build = 1;
    std::string skin = "light";
    std::string hair = "short";
    std::string tint = "brown";
    int eyes = 1;
    std::string iris = "brown";
    int nose = 1;
    std::string beard;             // empty for none
    std::vector<Layer> underwear;  // jewellery and tattoos on the skin, under the clothes
    std::vector<Layer> face;       // piercings and earrings, under the hair
    std::optional<Layer> mouth;    // a player's chosen mouth instead of the expression's
    std::string brows;             // a player's chosen brows instead of the expression's
    bool blinking = false;
    std::optional<Layer> overlay;
    std::vector<Layer> props;  // held or worn on top of everything
    std::array<Outfit, KINDS.size()> outfits;
};

Outfit Wear(int cut, std::string colour, std::string shoes = "", std::string shoeColour = "") {
    return {cut, std::move(colour), {std::move(shoes), std::move(shoeColour)}, ""};
}

std::string ReadText(const fs::path& file) {
    const std::optional<std::string> text = base::ReadFile(file);
    if (!text) throw content::ContentError(file, 0, "cannot be read");
    return *text;
}

// Reads each part once, and each variant table once.
class Kit {
public:
    explicit Kit(fs::path folder) : folder_(std::move(folder)) {}

    // The part's drawing without its root element, recoloured as the named variant of its table (if it has one).
    std::string Part(const Layer& layer) {
        const fs::path file = folder_ / (layer.part + ".svg");
        const fs::path table = folder_ / (layer.part + ".variants.json");
        std::string text = Text(file);
        if (fs::exists(table)) {
            const content::Variant* found = nullptr;
            for (const content::Variant& candidate : Variants(table)) {
                if (candidate.name == layer.variant) found = &candidate;
            }
            if (!found) throw content::ContentError(table, 0, fmt::format("has no variant \"{}\"", layer.variant));
            text = content::Recolour(text, *found);
        }
        const std::size_t open = text.find("<svg");
        const std::size_t start = open == std::string::npos ? open : text.find('>', open);
        const std::size_t end = text.rfind("</svg>");
        if (start == std::string::npos || end == std::string::npos || end < start) {
            throw content::ContentError(file, 0, "is not an SVG picture");
        }
        return text.substr(start + 1, end - start - 1);
    }

private:
    const std::string& Text(const fs::path& file) {
        auto found = texts_.find(file);
        if (found == texts_.end()) found = texts_.emplace(file, ReadText(file)).first;
        return found->second;
    }

    const std::vector<content::Variant>& Variants(const fs::path& table) {
        auto found = variants_.find(table);
        if (found == variants_.end()) found = variants_.emplace(table, content::ReadVariants(table)).first;
        return found->second;
    }

    fs::path folder_;
    std::map<fs::path, std::string> texts_;
    std::map<fs::path, std::vector<content::Variant>> variants_;
};

// The parts of one figure, back to front: hair behind the body, jewellery on the skin under the clothes, shoes over
// the feet, the face over the head and the front of the hair over everything.
std::vector<Layer> Layers(const Look& look, std::size_t kind, std::string_view expression) {
    const Outfit& outfit = look.outfits[kind];
    const std::string hair = "hair_" + look.hair;
    std::vector<Layer> layers = {{hair + "_back", look.tint}, {fmt::format("body_{}", look.build), look.skin}};
    layers.insert(layers.end(), look.underwear.begin(), look.underwear.end());
    const std::string_view name = outfit.kind.empty() ? std::string_view(KINDS[kind]) : outfit.kind;
    layers.push_back({fmt::format("{}{}_body{}", name, outfit.cut, look.build), outfit.colour});
    if (!outfit.shoes.part.empty()) layers.push_back(outfit.shoes);
    layers.push_back({"head", look.skin});
    if (!look.beard.empty()) layers.push_back({"beard_" + look.beard, look.tint});
    layers.insert(layers.end(), {
                                    {fmt::format("nose_{}", look.nose), look.skin},
                                    {fmt::format("eyes_{}", look.eyes), look.skin},
                                    {"iris", look.iris},
                                    {look.brows.empty() ? fmt::format("brows_{}", expression) : look.brows, look.tint},
                                    look.mouth.value_or(Layer{fmt::format("mouth_{}", expression), ""}),
                                });
    if (look.blinking) {
        // over the iris, under the brows and mouth
        layers.insert(layers.end() - 2, Layer{fmt::format("eyes_{}_closed", look.eyes), look.skin});
    }
    layers.insert(layers.end(), look.face.begin(), look.face.end());
    if (look.overlay) layers.push_back(*look.overlay);
    layers.push_back({hair + "_front", look.tint});
    layers.insert(layers.end(), look.props.begin(), look.props.end());
    return layers;
}

std::string Figure(Kit& kit, const Look& look, std::size_t kind, std::string_view expression) {
    std::string out;
    for (const Layer& layer : Layers(look, kind, expression)) out += kit.Part(layer);
    return out;
}

// A window onto the figure's frame: the whole figure, its head or its feet.
struct Crop {
    int x, y, width, height;
};
constexpr Crop WHOLE{0, 0, FRAME_WIDTH, FRAME_HEIGHT};
constexpr Crop HEAD{60, 6, 240, 240};
constexpr Crop FACE{110, 90, 140, 140};
constexpr Crop FEET{100, 840, 160, 100};
constexpr Crop NECK{120, 200, 120, 120};

struct Cell {
    Look look;
    std::size_t kind = 0;
    std::string expression = "idle";
    Crop crop = WHOLE;
    std::string figure;  // drawn already, from a look description; the look is then unused
};

// Cells laid out in rows of one size each; a row of whole figures stands them on a floor.
class Sheet {
public:
    explicit Sheet(Kit& kit) : kit_(kit) {}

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
            body_ +=
                (cell.figure.empty() ? Figure(kit_, cell.look, cell.kind, cell.expression) : cell.figure) + "</svg>";
            x += width + GAP / 2;
            height = size;
        }
        width_ = std::max(width_, x + GAP / 2);
        top_ += height + GAP;
    }

    std::string Svg() const {
        return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )svg"
                           R"svg(viewBox="0 0 {0} {1}"><rect width="{0}" height="{1}" fill="#FFF1DC"/>{2}</svg>)svg",
                           width_, top_ + GAP, body_);
    }

private:
    Kit& kit_;
    std::string body_;
    int top_ = GAP;
    int width_ = 0;
};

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
        return content::StackedSvg(kit, content::Stack(kit, look, expression));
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
std::string CastSheet(Kit& kit, const content::Kit& looks, const std::vector<Member>& cast) {
    Sheet sheet(kit);
    std::size_t shown = 0;
    std::vector<Cell> cells;
    for (std::size_t member = 0; member < cast.size(); ++member) {
        for (const char* kind : KINDS) {
            const std::string expression = EXPRESSIONS[shown++ % EXPRESSIONS.size()];
            cells.push_back({.expression = expression, .figure = cast[member].Figure(looks, kind, expression)});
        }
        const bool last = member + 1 == cast.size() || cast[member + 1].book != cast[member].book;
        if (last || cells.size() == 2 * KINDS.size()) {
            sheet.Row(cells, FRAME_HEIGHT / 2);
            cells.clear();
        }
    }
    for (const Member& member : cast) {
        std::vector<Cell> heads;
        for (const char* expression : EXPRESSIONS) {
            heads.push_back({.crop = HEAD, .figure = member.Figure(looks, "daywear", expression)});
        }
        sheet.Row(heads, 108);
    }
    return sheet.Svg();
}

// The player's look before choices: a default to change one option of at a time.
Look Player(int build, std::string skin = "light") {
    Look look{.name = "player", .build = build, .skin = std::move(skin), .hair = build == 1 ? "long" : "short"};
    look.mouth = Layer{"mouth_1", "natural"};
    for (std::size_t kind = 0; kind < KINDS.size(); ++kind) look.outfits[kind] = Wear(1, "coral");
    return look;
}

constexpr std::array TONES = {"light", "warm", "tan", "deep", "rich"};
constexpr std::array HAIRS = {"short", "curls", "quiff", "long",  "bob",   "ponytail", "braid",
                              "pixie", "bun",   "buzz",  "waves", "spiky", "puffs"};
constexpr std::array TINTS = {"brown", "black", "auburn", "blonde", "platinum"};
constexpr std::array IRISES = {"brown", "green", "blue", "hazel", "grey"};
constexpr std::array LIPSTICKS = {"natural", "rose", "red", "berry"};
constexpr std::array CLOTHS = {"coral", "navy", "leaf",  "plum", "mustard", "wine",     "olive",
                               "sky",   "teal", "slate", "rose", "lilac",   "tangerine"};
constexpr std::array SHOE_COLOURS = {"white", "black", "tan", "red", "gold"};
constexpr std::array METALS = {"gold", "silver", "rose"};
constexpr std::array PROP_COLOURS = {"black", "tortoise", "red", "white"};
constexpr int SHOES = 5;
constexpr std::size_t RANDOM_PLAYERS = 20;
constexpr int CUTS = 4;

// The props of each outfit kind (two each): worn on the face, or held and so drawn for each build's hand; the
// drinks keep their own colours.
struct Prop {
    std::size_t kind;
    int number;
    bool held;
    bool recoloured;

    Layer For(int build, std::string_view colour) const {
        const std::string part = fmt::format("{}prop_{}", KINDS[kind], number);
        return {held ? fmt::format("{}_body{}", part, build) : part, recoloured ? std::string(colour) : ""};
    }
};
constexpr std::array PROP_PARTS = {
    Prop{0, 1, false, true}, Prop{0, 2, true, false},  // sunglasses, a drink
    Prop{1, 1, true, true},  Prop{1, 2, false, true},  // a tote bag, glasses
    Prop{2, 1, true, true},  Prop{2, 2, true, false},  // a clutch, a cocktail
    Prop{3, 1, false, true}, Prop{3, 2, true, true},   // a sleep mask, a mug
};
constexpr std::size_t PROPS_PER_KIND = PROP_PARTS.size() / KINDS.size();

// A player with every choice drawn at random, wearing a random outfit kind, to show that any parts go together.
Cell RandomPlayer(std::minstd_rand& random) {
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto number = [&](int count) { return static_cast<int>(pick(static_cast<std::size_t>(count))) + 1; };
    const int build = number(2);
    Look look = Player(build, TONES[pick(TONES.size())]);
    look.hair = HAIRS[pick(HAIRS.size())];
    look.tint = TINTS[pick(TINTS.size())];
    look.eyes = number(3);
    look.iris = IRISES[pick(IRISES.size())];
    look.nose = number(3);
    look.brows = fmt::format("eyebrow_{}", number(3));
    look.mouth = Layer{fmt::format("mouth_{}", number(3)), LIPSTICKS[pick(LIPSTICKS.size())]};
    const char* metal = METALS[pick(METALS.size())];
    const auto maybe = [&](std::vector<Layer>& layers, std::string part, std::string variant) {
        if (pick(2) == 0) layers.push_back({std::move(part), std::move(variant)});
    };
    maybe(look.underwear, fmt::format("tattooarm_{}_body{}", number(2), build), "");
    maybe(look.underwear, fmt::format("tattoolegs_{}", number(2)), "");
    maybe(look.underwear, fmt::format("tattootorso_{}", number(2)), "");
    maybe(look.underwear, fmt::format("anklet_{}", number(2)), metal);
    maybe(look.underwear, fmt::format("bracelet_{}_body{}", number(3), build), metal);
    maybe(look.underwear, fmt::format("necklace_{}", number(2)), metal);
    maybe(look.face, fmt::format("earring_{}", number(3)), metal);
    maybe(look.face, fmt::format("piercing_{}", number(2)), metal);
    const std::size_t kind = pick(KINDS.size());
    if (pick(2) == 0) {
        const Prop& prop = PROP_PARTS[kind * PROPS_PER_KIND + pick(PROPS_PER_KIND)];
        look.props = {prop.For(build, PROP_COLOURS[pick(PROP_COLOURS.size())])};
    }
    look.outfits[kind] = Wear(number(CUTS), CLOTHS[pick(CLOTHS.size())], fmt::format("shoes_{}", number(SHOES)),
                              SHOE_COLOURS[pick(SHOE_COLOURS.size())]);
    return {look, kind};
}

// Everything a player can choose: tones on both builds, every hair in every tint, the faces, the jewellery, tattoos
// and overlay on the skin, the shoes and every cut of every outfit kind on both builds.
std::string OptionsSheet(Kit& kit) {
    Sheet sheet(kit);
    std::vector<Cell> row;
    const auto flush = [&](int size) {
        sheet.Row(row, size);
        row.clear();
    };
    for (int build = 1; build <= 2; ++build) {
        for (const char* tone : TONES) row.push_back({Player(build, tone)});
    }
    flush(FRAME_HEIGHT / 2);
    for (const char* tint : TINTS) {
        for (const char* hair : HAIRS) {
            Look look = Player(1);
            look.hair = hair;
            look.tint = tint;
            row.push_back({look, 0, "idle", HEAD});
        }
        flush(128);
    }
    for (int eyes = 1; eyes <= 3; ++eyes) {
        for (const char* iris : IRISES) {
            Look look = Player(1, TONES[static_cast<std::size_t>(eyes)]);
            look.eyes = eyes;
            look.iris = iris;
            row.push_back({look, 0, "idle", FACE});
        }
        if (eyes == 2) flush(128);
    }
    for (int eyes = 1; eyes <= 3; ++eyes) {
        Look look = Player(1, TONES[static_cast<std::size_t>(eyes)]);
        look.eyes = eyes;
        look.blinking = true;
        row.push_back({look, 0, "idle", FACE});
    }
    flush(128);
    for (int nose = 1; nose <= 3; ++nose) {
        for (const char* tone : {"light", "tan", "rich"}) {
            Look look = Player(1, tone);
            look.nose = nose;
            row.push_back({look, 0, "idle", FACE});
        }
    }
    flush(128);
    for (int mouth = 1; mouth <= 3; ++mouth) {
        for (const char* lipstick : LIPSTICKS) {
            Look look = Player(1, TONES[static_cast<std::size_t>(mouth)]);
            look.mouth = Layer{fmt::format("mouth_{}", mouth), lipstick};
            row.push_back({look, 0, "idle", FACE});
        }
    }
    flush(128);
    const std::vector<std::vector<Layer>> faces = {
        {{"earring_1", "gold"}},    {{"earring_2", "silver"}}, {{"earring_3", "rose"}},
        {{"piercing_1", "silver"}}, {{"piercing_2", "gold"}},
    };
    for (const std::vector<Layer>& face : faces) {
        Look look = Player(1, "warm");
        look.hair = "pixie";
        look.face = face;
        row.push_back({look, 0, "idle", HEAD});
    }
    flush(200);
    for (const char* necklace : {"necklace_1", "necklace_2", "necklace_3"}) {
        Look look = Player(1, "tan");
        look.hair = "bun";
        look.underwear = {{necklace, necklace == std::string_view("necklace_3") ? "pearl" : "gold"}};
        row.push_back({look, 0, "idle", NECK});
    }
    for (int eyebrow = 1; eyebrow <= 3; ++eyebrow) {
        Look look = Player(1, "warm");
        look.brows = fmt::format("eyebrow_{}", eyebrow);
        row.push_back({look, 0, "idle", FACE});
    }
    flush(200);
    for (int set = 1; set <= 3; ++set) {
        for (int build = 1; build <= 2; ++build) {
            Look look = Player(build, TONES[static_cast<std::size_t>(set + build - 1)]);
            const int two = (set - 1) % 2 + 1;
            look.underwear = {{fmt::format("tattooarm_{}_body{}", two, build), ""},
                              {fmt::format("tattoolegs_{}", two), ""},
                              {fmt::format("tattootorso_{}", two), ""},
                              {fmt::format("anklet_{}", two), "gold"},
                              {fmt::format("bracelet_{}_body{}", set, build), "silver"}};
            row.push_back({look});
        }
    }
    for (const char* overlay : {"overlay_wet", "overlay_paint"}) {
        for (int build = 1; build <= 2; ++build) {
            Look look = Player(build, build == 1 ? "deep" : "light");
            look.overlay = Layer{overlay, ""};
            row.push_back({look});
        }
    }
    flush(FRAME_HEIGHT / 2);
    for (std::size_t index = 0; index < PROP_PARTS.size(); ++index) {
        const Prop& prop = PROP_PARTS[index];
        const int build = prop.number;
        Look look = Player(build, TONES[index % TONES.size()]);
        look.outfits[prop.kind] = Wear(static_cast<int>(prop.kind) + 1, CLOTHS[index + 1]);
        look.props = {prop.For(build, "black")};
        row.push_back({look, prop.kind});
    }
    flush(FRAME_HEIGHT / 2);
    for (int shoes = 1; shoes <= SHOES; ++shoes) {
        for (const char* colour : SHOE_COLOURS) {
            Look look = Player(1);
            look.outfits[1] = Wear(4, "navy", fmt::format("shoes_{}", shoes), colour);
            row.push_back({look, 1, "idle", FEET});
        }
        if (shoes % 2 == 0) flush(90);
    }
    flush(90);
    std::size_t colour = 0;
    for (std::size_t kind = 0; kind < KINDS.size(); ++kind) {
        for (int build = 1; build <= 2; ++build) {
            for (int cut = 1; cut <= CUTS; ++cut) {
                Look look = Player(build, TONES[colour % TONES.size()]);
                look.outfits[kind] = Wear(cut, CLOTHS[colour++ % CLOTHS.size()]);
                row.push_back({look, kind});
            }
        }
        flush(FRAME_HEIGHT / 2);
    }
    for (int build = 1; build <= 2; ++build) {
        for (int cut = 1; cut <= CUTS; ++cut) {
            Look look = Player(build, TONES[colour % TONES.size()]);
            look.outfits[0] = Wear(cut, CLOTHS[colour++ % CLOTHS.size()], "shoes_3", "black");
            look.outfits[0].kind = "eveningwear";
            row.push_back({look, 0});
        }
    }
    flush(FRAME_HEIGHT / 2);
    std::minstd_rand random(2024);  // fixed, so that the sheet changes only when the kit does
    for (std::size_t player = 0; player < RANDOM_PLAYERS; ++player) {
        row.push_back(RandomPlayer(random));
        if (row.size() == RANDOM_PLAYERS / 2) flush(FRAME_HEIGHT / 2);
    }
    flush(FRAME_HEIGHT / 2);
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
        Kit kit(parts);
        const content::Kit looks = content::ReadKit(content / content::KIT_FILE, parts);
        std::vector<std::pair<std::string, std::string>> sheets = {
            {argv[2], CastSheet(kit, looks, ReadBooksCast(content, looks))}};
        if (argc == 4) sheets.emplace_back(argv[3], OptionsSheet(kit));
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
