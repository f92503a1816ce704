#include "tools/content/builder/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Files.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/Sources.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr int TILE = 240;
constexpr int LABEL = 28;
constexpr int GAP = 16;
constexpr int COLUMNS = 6;

struct Entry {
    std::string name;
    Image image;
};

Image ReadPng(const fs::path& file) {
    const std::optional<std::string> bytes = base::ReadFile(file);
    if (!bytes) throw ContentError(file, 0, "cannot be read");
    return Image::DecodePng(*bytes);
}

Image Crop(const Image& page, int x, int y, int width, int height) {
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) image.Set(column, row, page.At(x + column, y + row));
    }
    return image;
}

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
        entries.push_back({folder + name, Crop(page, number(0), number(1), number(2), number(3))});
    }
    return entries;
}

std::vector<Entry> CollectSprites(const fs::path& out) {
    std::vector<Entry> entries;
    std::vector<fs::path> files;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(out)) files.push_back(file.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = RelativeGeneric(file, out);
        const std::string folder = file.parent_path() == out ? "" : RelativeGeneric(file.parent_path(), out) + "/";
        if (file.filename() == "atlas.json") {
            std::vector<Entry> atlas = AtlasEntries(file, folder);
            std::move(atlas.begin(), atlas.end(), std::back_inserter(entries));
        } else if (file.extension() == ".png" && !file.filename().string().starts_with("atlas-")) {
            entries.push_back({WithoutExtension(relative), ReadPng(file)});
        }
    }
    return entries;
}

// A light checker under each sprite shows its transparent parts.
void DrawTileBackground(cairo_t* context, double x, double y) {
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

void DrawEntry(cairo_t* context, Entry& entry, double x, double y) {
    DrawTileBackground(context, x, y);
    const double scale = std::min(1.0, (TILE - 8.0) / std::max(entry.image.Width(), entry.image.Height()));
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        entry.image.Data(), CAIRO_FORMAT_ARGB32, entry.image.Width(), entry.image.Height(), entry.image.Stride());
    cairo_save(context);
    cairo_translate(context, x + (TILE - entry.image.Width() * scale) / 2,
                    y + (TILE - entry.image.Height() * scale) / 2);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, picture, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_destroy(picture);

    cairo_set_source_rgb(context, 0.16, 0.11, 0.24);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 14);
    cairo_move_to(context, x, y + TILE + 18);
    cairo_show_text(context, entry.name.c_str());
}

}  // namespace

void WriteContactSheet(const fs::path& out, const fs::path& sheet) {
    std::vector<Entry> entries = CollectSprites(out);
    const int rows = std::max(1, static_cast<int>((entries.size() + COLUMNS - 1) / COLUMNS));
    Image canvas(COLUMNS * (TILE + GAP) + GAP, rows * (TILE + LABEL + GAP) + GAP);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(canvas.Data(), CAIRO_FORMAT_ARGB32, canvas.Width(),
                                                                   canvas.Height(), canvas.Stride());
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 1, 0.957, 0.91);
    cairo_paint(context);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS;
        const int row = static_cast<int>(i) / COLUMNS;
        DrawEntry(context, entries[i], GAP + column * (TILE + GAP), GAP + row * (TILE + LABEL + GAP));
    }
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    WriteOutput(sheet.parent_path(), sheet.filename().string(), canvas.EncodePng());
}

}  // namespace content
