// Rasterised glyphs on atlas pages, for drawing text with the draw list. Each glyph is rasterised once at the
// exact pixel size asked (the text layer asks at screen pixels, so text stays sharp at any window size), white
// with its coverage as alpha, so that the vertex colour gives text its colour. Pages are filled shelf by shelf;
// a full page gets a new one beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine::render {

class Renderer;

struct CachedGlyph {
    // The page the glyph is on, and its texture coordinates there; null for a blank glyph, which draws nothing.
    std::shared_ptr<Texture> texture;
    Rect uv;
    PixelSize size;
    // From the pen on the baseline to the bitmap's top-left corner: bearing.x to the right, bearing.y above.
    // Put the corner on a whole pixel to keep the glyph sharp.
    Vec2 bearing;
};

class GlyphCache {
public:
    static constexpr PixelSize DEFAULT_PAGE_SIZE{1024, 1024};

    // The renderer must outlive the cache.
    explicit GlyphCache(Renderer& renderer, PixelSize pageSize = DEFAULT_PAGE_SIZE);

    // The glyph of font at pixelSize, rasterised on first use. The reference stays valid until Clear().
    const CachedGlyph& Get(const std::shared_ptr<const Font>& font, std::uint32_t glyph, float pixelSize);

    int PageCount() const { return static_cast<int>(pages.size()); }
    // Forgets every glyph and page, after the window changed its pixel size for good.
    void Clear();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int used = 0;  // height taken by shelves
    };
    struct Key {
        std::uint32_t font;
        std::uint32_t glyph;
        std::uint32_t size;  // in 1/64 pixel
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::uint32_t FontIndex(const std::shared_ptr<const Font>& font);
    CachedGlyph Place(const GlyphBitmap& bitmap);
    // A free spot of size on a page, opening a shelf or a page when needed; the page's index and the corner.
    std::optional<std::pair<std::size_t, PixelRect>> Allocate(PixelSize size);

    Renderer& renderer;
    PixelSize pageSize;
    std::vector<Page> pages;
    // Held so that a freed font's address can never name another font's glyphs.
    std::vector<std::shared_ptr<const Font>> fonts;
    std::unordered_map<Key, CachedGlyph, KeyHash> glyphs;
    std::vector<std::uint8_t> scratch;
};

}  // namespace engine::render
