/*
 * Walks a built folder in path order, collects its pictures as named entries and draws them in a
 * grid on one PNG. CollectSprites decides by path whether a file is a skeleton to pose, an atlas
 * index to cut up or a picture of its own, and adds a second, stretched entry for a picture with a
 * border. DrawEntry then fits each entry to its tile. The cairo surfaces here borrow the pixels of
 * an Image, so the Image must outlive its surface, and a surface drawn on is flushed before its
 * pixels are read.
 */
#include "tools/content/builder/ContactSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Files.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SkeletonPose.h"
#include "tools/content/builder/Sources.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr int TILE = 240;
constexpr int LABEL = 28;
constexpr int GAP = 16;
constexpr int COLUMNS = 6;

// One tile of the sheet. The image stays at its own size even when stretched is set; ShownPicture
// makes the larger one at drawing time.
struct Entry {
    std::string name;
    Image image;
    std::array<int, 4> border{};  // left, bottom, right, top; all zero when it does not stretch
    bool stretched = false;       // shown wider and taller through its border, to judge the slicing
};

// Different factors for the two directions, so a 100 by 100 picture is shown at 180 by 140 and
// both pairs of edges are seen to stretch.
constexpr double STRETCH_WIDTH = 1.8;
constexpr double STRETCH_HEIGHT = 1.4;

// A sprite without a border gives four zeros, as does each side missing from a short list; values
// past the fourth are ignored.
std::array<int, 4> ReadBorder(const JsonValue& sprite) {
    std::array<int, 4> border{};
    if (const std::optional<JsonValue> found = sprite.Find("border")) {
        const std::vector<JsonValue> sides = found->Elements();
        for (std::size_t i = 0; i < border.size() && i < sides.size(); ++i) {
            border[i] = static_cast<int>(sides[i].AsNumber());
        }
    }
    return border;
}

bool Stretches(const std::array<int, 4>& border) {
    return std::any_of(border.begin(), border.end(), [](int side) { return side > 0; });
}

Image ReadPng(const fs::path& file) {
    const std::optional<std::string> bytes = base::ReadFile(file);
    if (!bytes) throw ContentError(file, 0, "cannot be read");
    return Image::DecodePng(*bytes);
}

// The rectangle must lie within the page, since nothing here clips it.
Image Crop(const Image& page, int x, int y, int width, int height) {
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) image.Set(column, row, page.At(x + column, y + row));
    }
    return image;
}

// Page files are named relative to the index's own folder, and each is decoded once however many
// sprites it holds. A sprite's page number points into that list, and its rect is x, y, width,
// height. A page number or rect entry out of range throws through at().
std::vector<Entry> AtlasEntries(const fs::path& index, const std::string& folder) {
    const JsonFile json = JsonFile::Read(index);
    std::vector<Image> pages;
    for (const JsonValue& page : json.Root().Get("pages").Elements()) {
        pages.push_back(ReadPng(index.parent_path() / page.AsString()));
    }
    std::vector<Entry> entries;
    for (const auto& [name, sprite] : json.Root().Get("sprites").Members()) {
        const std::vector<JsonValue> rect = sprite.Get("rect").Elements();
        const auto number = [&](std::size_t i) { return static_cast<int>(rect.at(i).AsNumber()); };
        const Image& page = pages.at(static_cast<std::size_t>(sprite.Get("page").AsNumber()));
        entries.push_back({folder + name, Crop(page, number(0), number(1), number(2), number(3)), ReadBorder(sprite)});
    }
    return entries;
}

// These names serve both as whole skin names for a cast member and as the part before the slash
// for a player.
constexpr std::array OUTFIT_KINDS = {"swimwear", "daywear", "partywear", "sleep", "eveningwear"};
constexpr std::array SHOWN_EXPRESSIONS = {"idle", "happy", "flirty", "surprised"};
constexpr float POSED_SECONDS = 1.5f;  // halfway through a breath
constexpr int RANDOM_PLAYERS = 6;
constexpr unsigned RANDOM_SEED = 2026;

// Matches by place as well as extension: the file must lie exactly two levels down, as in
// Skeletons/<folder>/<name>.json.
bool IsSkeleton(const fs::path& file) {
    return file.extension() == ".json" && file.parent_path().parent_path().filename() == "Skeletons";
}

// The skins a template sets on its skeleton: skeleton="<path>" skins="a, b".
std::vector<std::string> TemplateSkins(const fs::path& file) {
    // A template that cannot be read counts as empty text and so yields no skins, which Looks
    // takes as having no template look to show.
    const std::string text = base::ReadFile(file).value_or("");
    const std::size_t at = text.find("skins=\"");
    std::vector<std::string> skins;
    if (at == std::string::npos) return skins;
    // The 7 is the length of skins=" including its quote. From "a, b" the loop takes "a" up to the
    // comma at 1, then " b" from 2 to the end at 4, and stops when start becomes 5.
    const std::string list = text.substr(at + 7, text.find('"', at + 7) - at - 7);
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, comma - start);
        // Leading spaces go; a name of spaces alone becomes empty and is dropped.
        name.erase(0, name.find_first_not_of(' '));
        if (!name.empty()) skins.push_back(name);
        start = comma + 1;
    }
    return skins;
}

// Players with every part drawn at random, in a random outfit kind with or without its accessories, to show
// that any parts go together.
std::vector<std::pair<std::string, std::vector<std::string>>> RandomPlayers(
    const engine::skeleton::SkeletonData& data) {
    // Groups skins by the text before the first slash, so "hair/a" falls under "hair"; a name
    // without a slash is its own group. Within a group the skeleton's order is kept, and
    // reordering its skins changes what a draw picks.
    std::map<std::string, std::vector<std::string>> byPart;
    for (const engine::skeleton::Skin& skin : data.skins) {
        byPart[skin.name.substr(0, skin.name.find('/'))].push_back(skin.name);
    }
    std::minstd_rand random(RANDOM_SEED);  // fixed, so that the sheet changes only when the avatars do
    // A part the skeleton lacks adds nothing and uses up no random number. The plain remainder,
    // unlike the standard distributions, gives the same picks with every standard library.
    const auto pick = [&](const std::string& part, std::vector<std::string>& look) {
        const auto found = byPart.find(part);
        if (found != byPart.end()) look.push_back(found->second[random() % found->second.size()]);
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> looks;
    for (int player = 1; player <= RANDOM_PLAYERS; ++player) {
        std::vector<std::string> look;
        for (const char* part : {"skin", "hair", "eyebrow", "eyes", "iris", "nose", "mouth"}) pick(part, look);
        const std::string kind = OUTFIT_KINDS[random() % OUTFIT_KINDS.size()];
        pick(kind, look);
        // The accessory that goes with an outfit has the kind as its prefix, as "sleepprop" for
        // "sleep", so it can only be drawn for the kind just picked.
        for (const std::string& part : std::vector<std::string>{"tattoos", "anklet", "bracelet", "necklace", "shoes",
                                                                "earring", "piercing", kind + "prop"}) {
            // The coin is tossed before the part is looked up, so a part that is absent still
            // moves the sequence on by one.
            if (random() % 2 == 0) pick(part, look);
        }
        looks.emplace_back("random " + std::to_string(player), look);
    }
    return looks;
}

// The looks a skeleton is shown in: a cast member in each outfit kind, the player as its template first shows it
// and in random looks.
std::vector<std::pair<std::string, std::vector<std::string>>> Looks(const engine::skeleton::SkeletonData& data,
                                                                    const fs::path& json) {
    std::vector<std::pair<std::string, std::vector<std::string>>> looks;
    // A skin called "normal" marks a cast member. It comes first in each look with the outfit
    // after it, and kinds the skeleton lacks are left out.
    if (data.FindSkin("normal") != nullptr) {
        for (const char* kind : OUTFIT_KINDS) {
            if (data.FindSkin(kind) != nullptr) looks.push_back({kind, {"normal", kind}});
        }
        return looks;
    }
    // Three levels up from <avatars>/Skeletons/<folder>/<name>.json is <avatars>, where the
    // template Avatar_<name>.xml is looked for.
    const fs::path avatars = json.parent_path().parent_path().parent_path();
    const std::vector<std::string> skins = TemplateSkins(avatars / ("Avatar_" + json.stem().string() + ".xml"));
    if (!skins.empty()) looks.emplace_back("as its template shows it", skins);
    const auto random = RandomPlayers(data);
    looks.insert(looks.end(), random.begin(), random.end());
    return looks;
}

// Each look gets the next expression in turn, and the fifth starts again at the first. The count
// begins anew for every skeleton, so adding a look to one leaves the expressions of the others as
// they were.
std::vector<Entry> PosedEntries(const fs::path& json, const std::string& name) {
    std::string error;
    const auto data = engine::skeleton::SkeletonData::Parse(base::ReadFile(json).value_or(""), error);
    if (!data) throw ContentError(json, 0, "the engine cannot read this skeleton: " + error);
    std::vector<Entry> entries;
    std::size_t shown = 0;
    for (const auto& [look, skins] : Looks(*data, json)) {
        const std::string expression = SHOWN_EXPRESSIONS[shown++ % SHOWN_EXPRESSIONS.size()];
        // The expression is an animation of its own, asked for after "idle" and at the same
        // moment.
        const PoseRequest request{skins, {"idle", "Expresiones/" + expression + "_EX"}, POSED_SECONDS};
        entries.push_back({name + " " + look + " " + expression, DrawPosedSkeleton(json, request)});
    }
    return entries;
}

std::vector<Entry> CollectSprites(const fs::path& out) {
    std::vector<Entry> entries;
    std::vector<fs::path> files;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(out)) files.push_back(file.path());
    // Directory iteration has no set order, so sorting is what keeps the tiles in the same places
    // from one run to the next.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = RelativeGeneric(file, out);
        // The prefix for an atlas's sprite names: empty at the top of the folder, where a slash
        // alone would otherwise lead the name.
        const std::string folder = file.parent_path() == out ? "" : RelativeGeneric(file.parent_path(), out) + "/";
        // The order of these tests matters: a skeleton is recognised before the folders whose
        // files are passed over, and an atlas index before the loose pictures.
        if (IsSkeleton(file)) {
            std::vector<Entry> posed = PosedEntries(file, file.stem().string());
            std::move(posed.begin(), posed.end(), std::back_inserter(entries));
        } else if (file.parent_path().filename() == "SP" || relative.find("/Avatars/Photoshop/") != std::string::npos) {
            // A skeleton's pages, shown through its posed figure, and a layered character's pieces, a thousand of
            // them: the game's own sheets show them whole.
            continue;
        } else if (file.filename() == "atlas.json") {
            std::vector<Entry> atlas = AtlasEntries(file, folder);
            // The atlas- pages are left out because their sprites have been cut from them through
            // atlas.json.
            std::move(atlas.begin(), atlas.end(), std::back_inserter(entries));
        } else if (file.extension() == ".png" && !file.filename().string().starts_with("atlas-")) {
            Entry entry{WithoutExtension(relative), ReadPng(file)};
            // A loose picture keeps its border in a file beside it, a.sprite.json for a.png;
            // without one it does not stretch.
            const fs::path metadata = file.parent_path() / (file.stem().string() + ".sprite.json");
            if (fs::exists(metadata)) entry.border = ReadBorder(JsonFile::Read(metadata).Root());
            entries.push_back(std::move(entry));
        }
    }
    std::vector<Entry> withStretched;
    for (Entry& entry : entries) {
        const bool stretches = Stretches(entry.border);
        // The plain entry is copied in first, because the same object is then renamed, marked and
        // moved in as its stretched twin. The twin follows it directly, so the two stand side by
        // side unless a row ends between them.
        withStretched.push_back(entry);
        if (stretches) {
            entry.stretched = true;
            entry.name += " stretched";
            withStretched.push_back(std::move(entry));
        }
    }
    return withStretched;
}

// A light checker under each sprite shows its transparent parts.
void DrawTileBackground(cairo_t* context, double x, double y) {
    // Must divide TILE evenly for the checks to fill the tile; 240 / 16 gives 15 each way.
    constexpr int CHECK = 16;
    for (int row = 0; row < TILE / CHECK; ++row) {
        for (int column = 0; column < TILE / CHECK; ++column) {
            const bool dark = (row + column) % 2 == 0;
            cairo_set_source_rgb(context, dark ? 0.80 : 0.86, dark ? 0.78 : 0.84, dark ? 0.86 : 0.91);
            cairo_rectangle(context, x + column * CHECK, y + row * CHECK, CHECK, CHECK);
            cairo_fill(context);
        }
    }
}

// Draws the picture at the size through its nine-slice border: corners as they are, edges and middle stretched.
void DrawNineSlice(cairo_t* context, cairo_surface_t* picture, const Entry& entry, double width, double height) {
    // Rows are counted from the top, so top bounds the first row and bottom the last, though the
    // border lists bottom before top. For a picture 100 wide with left 20 and right 30, drawn 180
    // wide, the source columns break at 0, 20, 70, 100 and the target at 0, 20, 150, 180: the
    // outer columns keep their scale and the middle grows from 50 to 130.
    const auto [left, bottom, right, top] = entry.border;
    const double sourceX[4] = {0, double(left), double(entry.image.Width() - right), double(entry.image.Width())};
    const double sourceY[4] = {0, double(top), double(entry.image.Height() - bottom), double(entry.image.Height())};
    const double targetX[4] = {0, double(left), width - right, width};
    const double targetY[4] = {0, double(top), height - bottom, height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double sourceWidth = sourceX[column + 1] - sourceX[column];
            const double sourceHeight = sourceY[row + 1] - sourceY[row];
            // A side of zero makes an empty patch, which has nothing to draw and would divide by
            // zero in the scale below.
            if (sourceWidth <= 0 || sourceHeight <= 0) continue;
            cairo_save(context);
            cairo_rectangle(context, targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                            targetY[row + 1] - targetY[row]);
            // The clip is set before the translate and scale, while coordinates are still those of
            // the target. It confines the paint, which would otherwise cover the other patches.
            cairo_clip(context);
            cairo_translate(context, targetX[column], targetY[row]);
            cairo_scale(context, (targetX[column + 1] - targetX[column]) / sourceWidth,
                        (targetY[row + 1] - targetY[row]) / sourceHeight);
            // Shifts the picture so that this patch's top left corner falls on the origin, which
            // the translate has put at its place in the target.
            cairo_set_source_surface(context, picture, -sourceX[column], -sourceY[row]);
            // Repeats the edge pixels where filtering reaches past the picture; without it the
            // outer edges would blend into transparency.
            cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
            cairo_paint(context);
            cairo_restore(context);
        }
    }
}

// The picture at its shown size, drawn whole-pixel first so that the patches meet without seams.
Image ShownPicture(Entry& entry) {
    if (!entry.stretched) {
        return entry.image;
    }
    // Rounded to whole pixels, so 33 high becomes 46 rather than 46.2. The new image starts fully
    // transparent, so the picture's own transparency survives the drawing.
    Image shown(static_cast<int>(std::lround(entry.image.Width() * STRETCH_WIDTH)),
                static_cast<int>(std::lround(entry.image.Height() * STRETCH_HEIGHT)));
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        entry.image.Data(), CAIRO_FORMAT_ARGB32, entry.image.Width(), entry.image.Height(), entry.image.Stride());
    cairo_surface_t* target = cairo_image_surface_create_for_data(shown.Data(), CAIRO_FORMAT_ARGB32, shown.Width(),
                                                                  shown.Height(), shown.Stride());
    cairo_t* context = cairo_create(target);
    DrawNineSlice(context, picture, entry, shown.Width(), shown.Height());
    cairo_destroy(context);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
    return shown;
}

void DrawEntry(cairo_t* context, Entry& entry, double x, double y) {
    DrawTileBackground(context, x, y);
    Image shown = ShownPicture(entry);
    // Only ever shrinks, leaving at least 4 pixels free on each side. A 464 by 232 picture gets a
    // scale of 0.5 and is drawn 232 by 116 at offset 4, 62; a small one keeps its size in the
    // centre.
    const double scale = std::min(1.0, (TILE - 8.0) / std::max(shown.Width(), shown.Height()));
    cairo_surface_t* picture = cairo_image_surface_create_for_data(shown.Data(), CAIRO_FORMAT_ARGB32, shown.Width(),
                                                                   shown.Height(), shown.Stride());
    // The restore also makes the context let go of the picture as its source, which has to happen
    // before shown and its pixels go out of scope.
    cairo_save(context);
    cairo_translate(context, x + (TILE - shown.Width() * scale) / 2, y + (TILE - shown.Height() * scale) / 2);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, picture, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_destroy(picture);

    cairo_set_source_rgb(context, 0.16, 0.11, 0.24);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 14);
    // The y is the text's baseline, 18 below the tile and so within the LABEL strip.
    cairo_move_to(context, x, y + TILE + 18);
    cairo_show_text(context, entry.name.c_str());
}

}  // namespace

void WriteContactSheet(const fs::path& out, const fs::path& sheet) {
    std::vector<Entry> entries = CollectSprites(out);
    // Rounds up, so 13 entries take 3 rows. An empty folder still gets one blank row, which keeps
    // the canvas a valid size.
    const int rows = std::max(1, static_cast<int>((entries.size() + COLUMNS - 1) / COLUMNS));
    // One gap more than there are tiles, for the far margin: six columns are 1552 wide, and three
    // rows 868 high.
    Image canvas(COLUMNS * (TILE + GAP) + GAP, rows * (TILE + LABEL + GAP) + GAP);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(canvas.Data(), CAIRO_FORMAT_ARGB32, canvas.Width(),
                                                                   canvas.Height(), canvas.Stride());
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 1, 0.957, 0.91);
    cairo_paint(context);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS;
        const int row = static_cast<int>(i) / COLUMNS;
        // Entry 7 lands in column 1, row 1, at x 16 + 256 = 272 and y 16 + 284 = 300.
        DrawEntry(context, entries[i], GAP + column * (TILE + GAP), GAP + row * (TILE + LABEL + GAP));
    }
    cairo_destroy(context);
    // EncodePng reads the canvas's own memory through a surface of its own, so pending drawing has
    // to be there first.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    WriteOutput(sheet.parent_path(), sheet.filename().string(), canvas.EncodePng());
}

}  // namespace content
