/*
 * Get turns a font, a glyph and a size into a key and, on a miss, rasterises the glyph, has Place
 * copy it onto a page texture and stores the outcome. Place asks Allocate for a spot; pages are
 * divided into shelves, rows of fixed height that fill from left to right. Glyphs without a
 * texture are stored as well, so they are not rasterised again. The keys name fonts by their
 * position in fonts, which is why Clear empties both together.
 */
#include "engine/render/GlyphCache.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

// Sizes are rounded to steps of 1/64 pixel: 12.3 becomes 787 and is rasterised at 787 / 64 =
// 12.296875.
constexpr float SUBPIXELS = 64.0f;
// Transparent texels kept around each glyph, so that linear filtering never reaches a neighbour.
constexpr int PADDING = 1;
constexpr int BYTES_PER_PIXEL = 4;

}  // namespace

// The shifted fields may overlap for large values; that costs a collision at worst, since Key's
// equality compares all three.
std::size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    const std::uint64_t packed =
        (static_cast<std::uint64_t>(key.glyph) << 32) ^ (static_cast<std::uint64_t>(key.size) << 8) ^ key.font;
    return std::hash<std::uint64_t>{}(packed);
}

GlyphCache::GlyphCache(Renderer& renderer, PixelSize pageSize) : renderer(renderer), pageSize(pageSize) {}

const CachedGlyph& GlyphCache::Get(const std::shared_ptr<const Font>& font, std::uint32_t glyph, float pixelSize) {
    const Key key{FontIndex(font), glyph,
                  static_cast<std::uint32_t>(std::lround(std::max(pixelSize, 0.0f) * SUBPIXELS))};
    if (const auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    // Rasterised at the key's rounded size, so the bitmap does not depend on which of the sizes
    // sharing a key came first.
    const GlyphBitmap bitmap = font->Rasterise(glyph, static_cast<float>(key.size) / SUBPIXELS);
    // An unordered_map leaves its elements in place when it grows, which keeps references from
    // earlier calls valid.
    return glyphs.emplace(key, Place(bitmap)).first->second;
}

void GlyphCache::Clear() {
    glyphs.clear();
    pages.clear();
    fonts.clear();
}

std::uint32_t GlyphCache::FontIndex(const std::shared_ptr<const Font>& font) {
    const auto found = std::ranges::find(fonts, font);
    if (found != fonts.end()) return static_cast<std::uint32_t>(found - fonts.begin());
    fonts.push_back(font);
    return static_cast<std::uint32_t>(fonts.size() - 1);
}

CachedGlyph GlyphCache::Place(const GlyphBitmap& bitmap) {
    CachedGlyph placed{nullptr, {}, bitmap.size, bitmap.bearing};
    if (bitmap.coverage.empty()) return placed;
    const auto spot = Allocate(bitmap.size);
    if (!spot) {
        base::Log::Warning(fmt::format("a {}x{} glyph is larger than a glyph page; it is not drawn", bitmap.size.width,
                                       bitmap.size.height));
        placed.size = {};
        return placed;
    }
    const auto& [pageIndex, rect] = *spot;
    // White, with the coverage as alpha: premultiplied, every channel is the coverage.
    scratch.resize(bitmap.coverage.size() * BYTES_PER_PIXEL);
    // A coverage of 128 becomes the texel 128, 128, 128, 128: half-transparent white.
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
        std::fill_n(scratch.begin() + static_cast<std::ptrdiff_t>(i * BYTES_PER_PIXEL), BYTES_PER_PIXEL,
                    bitmap.coverage[i]);
    }
    Page& page = pages[pageIndex];
    // Its padded spot was never drawn from: the texts already drawn from the page stay as they were.
    page.texture->UpdateUnused(rect, scratch);
    const auto width = static_cast<float>(pageSize.width);
    const auto height = static_cast<float>(pageSize.height);
    placed.texture = page.texture;
    placed.uv = {static_cast<float>(rect.x) / width, static_cast<float>(rect.y) / height,
                 static_cast<float>(rect.width) / width, static_cast<float>(rect.height) / height};
    return placed;
}

// Each glyph reserves padding on its right and below; the padding on the left and above comes from
// where shelves start. The largest glyph on a page of 1024 is thus 1022 on a side.
std::optional<std::pair<std::size_t, PixelRect>> GlyphCache::Allocate(PixelSize size) {
    const int width = size.width + PADDING;
    const int height = size.height + PADDING;
    if (width + PADDING > pageSize.width || height + PADDING > pageSize.height) return std::nullopt;
    const auto take = [&](std::size_t pageIndex, Shelf& shelf) {
        const PixelRect rect{shelf.x, shelf.y, size.width, size.height};
        shelf.x += width;
        return std::pair{pageIndex, rect};
    };
    // The lowest shelf the glyph fits on, so that small glyphs don't fill the tall shelves.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        Shelf* best = nullptr;
        for (Shelf& shelf : pages[p].shelves) {
            if (shelf.height >= height && shelf.x + width <= pageSize.width && (!best || shelf.height < best->height)) {
                best = &shelf;
            }
        }
        // A shelf up to twice the needed height is taken at once. For a height of 13 that is up to
        // 26; a taller one is used only when the page has no room for a new shelf.
        if (best != nullptr && best->height <= height * 2) return take(p, *best);
        if (pages[p].used + height <= pageSize.height) {
            pages[p].shelves.push_back({pages[p].used, height, PADDING});
            pages[p].used += height;
            return take(p, pages[p].shelves.back());
        }
        if (best != nullptr) return take(p, *best);
    }
    // The zeros matter: later updates write only the glyphs' own rectangles, so the padding stays
    // as transparent as it starts.
    std::shared_ptr<Texture> texture = renderer.CreateTexture(
        pageSize,
        std::vector<std::uint8_t>(
            static_cast<std::size_t>(pageSize.width) * static_cast<std::size_t>(pageSize.height) * BYTES_PER_PIXEL, 0),
        true);
    if (!texture) return std::nullopt;
    pages.push_back({std::move(texture), {{PADDING, height, PADDING}}, PADDING + height});
    return take(pages.size() - 1, pages.back().shelves.back());
}

}  // namespace engine::render
