/*
 * Renders SVG sources into sprites and writes them either as separate PNG files or packed into
 * atlas pages with a JSON index. Both ways go through RenderVariants, which turns one source into
 * one sprite for each of its variants. BuildAtlas gathers the sprites of a folder and hands them
 * to WriteAtlas, which sorts, packs, draws and writes them, and which also takes sprites rendered
 * elsewhere. The writing functions return paths relative to the output folder, and faults found
 * here are thrown as ContentError.
 */
#include "tools/content/builder/ArtBuild.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "base/Files.h"
#include "tools/content/builder/AtlasPacker.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SvgSprite.h"
#include "tools/content/builder/Variants.h"

namespace content {

namespace {

std::string ReadSource(const std::filesystem::path& file) {
    std::optional<std::string> text = base::ReadFile(file);
    if (!text) {
        throw ContentError(file, 0, "cannot be read");
    }
    // The move hands over the text itself; returning *text plainly would copy it.
    return std::move(*text);
}

// The SVG is read once and each variant recolours that untouched text, so the colours of one
// variant never carry over into the next.
std::vector<NamedSprite> RenderVariants(const SpriteSource& source, double folderScale) {
    const std::string text = ReadSource(source.svg);
    std::vector<NamedSprite> sprites;
    for (const Variant& variant : ReadVariants(source.variants)) {
        sprites.push_back(
            {VariantName(source.name, variant), RenderSvg(source.svg, Recolour(text, variant), folderScale)});
    }
    return sprites;
}

// A folder with an empty logical name gets no prefix at all, since a lone "/" would put a slash at
// the front of every path. "ui" becomes "ui/".
std::string Prefix(const ArtFolder& folder) {
    return folder.logical.empty() ? std::string() : folder.logical + "/";
}

// The rectangle covers the picture alone, without its bleed or padding, so x and y must be the
// place where the image itself was drawn. The doubled braces are fmt's way to write a single one.
std::string AtlasEntry(const std::string& name, int page, int x, int y, const Sprite& sprite) {
    const std::array<int, 4> border = sprite.metadata.Border();
    const std::array<double, 2> pivot = sprite.metadata.Pivot();
    return fmt::format(
        "    {}: {{\"page\": {}, \"rect\": [{}, {}, {}, {}], \"border\": [{}, {}, {}, {}], \"pivot\": [{}, {}], "
        "\"pixelsPerUnit\": {}}}",
        JsonQuote(name), page, x, y, sprite.image.Width(), sprite.image.Height(), border[0], border[1], border[2],
        border[3], pivot[0], pivot[1], sprite.metadata.pixelsPerUnit);
}

// Pages end where their last sprite does, rounded up to a multiple of four.
int RoundUp(int value) {
    // Integer division drops the remainder: 26 gives 29 / 4 * 4 = 28, while 28 gives 31 / 4 * 4 =
    // 28 and stays as it is.
    return (value + 3) / 4 * 4;
}

}  // namespace

AtlasOptions ReadAtlasOptions(const std::filesystem::path& file) {
    const JsonFile json = JsonFile::Read(file);
    const JsonValue root = json.Root();
    // A new option has to be added to this list as well as read below.
    root.ExpectOnly({"padding", "bleed", "maxSize", "scale", "pagePerSprite"});
    AtlasOptions options;
    // Number yields a double, so the cast cuts off any fraction.
    options.padding = static_cast<int>(root.Number("padding", options.padding, 0, 64));
    options.maxSize = static_cast<int>(root.Number("maxSize", options.maxSize, 64, 8192));
    options.scale = root.Number("scale", options.scale, 0.25, 8);
    // The padding must be read before this. With a padding of 0 and no bleed given, the default
    // becomes min(1, 0) = 0, so the check below can only fail for a bleed that the file itself
    // sets.
    options.bleed = static_cast<int>(root.Number("bleed", std::min(options.bleed, options.padding), 0, 64));
    options.pagePerSprite = root.Bool("pagePerSprite", options.pagePerSprite);
    if (options.bleed > options.padding) {
        root.Get("bleed").Fail("cannot be wider than the padding");
    }
    return options;
}

// Finds the names without rendering anything. It uses the same ReadVariants and VariantName as
// RenderVariants, and must go on doing so, or the names told here would differ from those built.
std::vector<std::string> SpriteNames(const ArtFolder& folder, const SpriteSource& sprite) {
    std::vector<std::string> names;
    for (const Variant& variant : ReadVariants(sprite.variants)) {
        names.push_back(folder.LogicalPath(VariantName(sprite.name, variant)));
    }
    return names;
}

std::vector<std::string> BuildStandaloneSprite(const ArtFolder& folder, const SpriteSource& source,
                                               const std::filesystem::path& out) {
    std::vector<std::string> written;
    // Standalone pictures have no options file, so their folder scale is fixed at 1.
    for (const NamedSprite& named : RenderVariants(source, 1)) {
        const std::string base = Prefix(folder) + named.name;
        WriteOutput(out, base + ".png", named.sprite.image.EncodePng());
        written.push_back(base + ".png");
        // Both files share the same base path, so the metadata of "ui/panel.png" is
        // "ui/panel.sprite.json".
        if (named.sprite.metadata.IsSpecial()) {
            WriteOutput(out, base + ".sprite.json", SpriteJson(named.sprite.metadata));
            written.push_back(base + ".sprite.json");
        }
    }
    return written;
}

// The options file is also passed on as the file to blame, so a sprite too large for a page is
// reported against the atlas.json that sets the page size.
std::vector<std::string> BuildAtlas(const ArtFolder& folder, const std::filesystem::path& out) {
    const AtlasOptions options = ReadAtlasOptions(folder.atlasOptions);
    std::vector<NamedSprite> sprites;
    for (const SpriteSource& source : folder.sprites) {
        for (NamedSprite& named : RenderVariants(source, options.scale)) sprites.push_back(std::move(named));
    }
    return WriteAtlas(std::move(sprites), options, out, Prefix(folder), folder.atlasOptions);
}

std::vector<std::string> WriteAtlas(std::vector<NamedSprite> sprites, const AtlasOptions& options,
                                    const std::filesystem::path& out, const std::string& prefix,
                                    const std::filesystem::path& blame) {
    // Sorting by name makes the pages and the index independent of the order in which the sprites
    // were gathered.
    std::sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    // Each cell holds the sprite, its bleed on every side, and the padding to its right and below; the page keeps
    // the padding along its top and left too.
    const int margin = options.bleed;
    std::vector<PackSize> cells;
    cells.reserve(sprites.size());
    for (const NamedSprite& named : sprites) {
        // With the default bleed of 1 and padding of 2, a 10x20 sprite takes a cell of 14x24.
        cells.push_back({named.sprite.image.Width() + 2 * margin + options.padding,
                         named.sprite.image.Height() + 2 * margin + options.padding});
    }
    std::vector<PackPlace> places;
    try {
        // The packer knows nothing of the padding along the top and left, so that strip is taken
        // off the side first: 2048 - 2 = 2046. It is added back to every place below.
        places = options.pagePerSprite ? PagePerRectangle(cells, options.maxSize - options.padding)
                                       : PackRectangles(cells, options.maxSize - options.padding);
    } catch (const std::invalid_argument& error) {
        throw ContentError(blame, 0, std::string("a sprite is too large for the atlas: ") + error.what());
    }

    // Without sprites there are no places, so the page count stays 0 and only an index with empty
    // lists is written.
    int pageCount = 0;
    for (const PackPlace& place : places) pageCount = std::max(pageCount, place.page + 1);
    std::vector<std::pair<int, int>> extents(static_cast<std::size_t>(pageCount), {0, 0});
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto& [width, height] = extents[static_cast<std::size_t>(places[i].page)];
        // A single 14x24 cell at 0,0 gives an extent of 16x26, and so a page of 16x28 after
        // rounding.
        width = std::max(width, options.padding + places[i].x + cells[i].width);
        height = std::max(height, options.padding + places[i].y + cells[i].height);
    }
    std::vector<Image> pages;
    pages.reserve(extents.size());
    for (const auto& [width, height] : extents) pages.emplace_back(RoundUp(width), RoundUp(height));

    std::vector<std::string> entries;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const PackPlace& place = places[i];
        const Image& image = sprites[i].sprite.image;
        // In the same example the picture starts at 2 + 0 + 1 = 3: columns 0 and 1 are the page's
        // padding and column 2 is the bleed.
        const int x = options.padding + place.x + margin;
        const int y = options.padding + place.y + margin;
        Image& page = pages[static_cast<std::size_t>(place.page)];
        page.Place(image, x, y);
        // The bleed is made from pixels already on the page, so the picture has to be placed
        // first.
        page.Bleed(x, y, image.Width(), image.Height(), margin);
        entries.push_back(AtlasEntry(sprites[i].name, place.page, x, y, sprites[i].sprite));
    }

    std::vector<std::string> written;
    std::vector<std::string> pageNames;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The number in the file name is the page's position in the list, which is what "page" in
        // each index entry refers to.
        const std::string name = fmt::format("atlas-{}.png", page);
        WriteOutput(out, prefix + name, pages[page].EncodePng());
        written.push_back(prefix + name);
        pageNames.push_back("\"" + name + "\"");
    }
    const std::string index = fmt::format("{{\n  \"pages\": [{}],\n  \"sprites\": {{\n{}\n  }}\n}}\n",
                                          fmt::join(pageNames, ", "), fmt::join(entries, ",\n"));
    WriteOutput(out, prefix + "atlas.json", index);
    written.push_back(prefix + "atlas.json");
    return written;
}

}  // namespace content
