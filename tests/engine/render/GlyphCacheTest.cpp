/*
 * Checks the cache that rasterises glyphs and packs them into texture pages. Get takes a font, a
 * glyph number and a size, and returns a reference to an entry with the page's texture, the
 * glyph's place on it as uv fractions, and its pixel size. The tests hold on to these entries
 * while asking for more glyphs, so an entry must stay at its address as the cache grows. The last
 * test draws a cached glyph through a DrawList and reads the pixels back.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "tests/engine/render/Offscreen.h"

namespace engine::render {
namespace {

// Loads the font anew before each test. If that fails, the fatal assertion in SetUp keeps the test
// body from running, so the bodies can use the font unchecked.
class GlyphCacheTest : public OffscreenTest {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load("/usr/share/fonts/opentype/inter/Inter-Regular.otf", error);
        ASSERT_TRUE(font) << error;
    }

    // Shaped at 30 whatever size is drawn later, since a glyph's number belongs to the font and
    // not to a size.
    std::uint32_t GlyphOf(std::string_view letter) const { return font->Shape(letter, 30).at(0).glyph; }

    std::shared_ptr<const Font> font;
};

TEST_F(GlyphCacheTest, RasterisesAGlyphOncePerSize) {
    GlyphCache cache(Gpu());
    const CachedGlyph& first = cache.Get(font, GlyphOf("g"), 30);
    const CachedGlyph& again = cache.Get(font, GlyphOf("g"), 30);
    // Equal addresses show that the second request found the first entry instead of making
    // another.
    EXPECT_EQ(&first, &again);
    ASSERT_TRUE(first.texture);
    EXPECT_GT(first.size.width, 0);
    // The descender of a g reaches below the baseline.
    EXPECT_LT(first.bearing.y, static_cast<float>(first.size.height));
    const CachedGlyph& larger = cache.Get(font, GlyphOf("g"), 45);
    EXPECT_NE(&first, &larger);
    EXPECT_GT(larger.size.height, first.size.height);
    const CachedGlyph& space = cache.Get(font, GlyphOf(" "), 30);
    EXPECT_FALSE(space.texture);
    EXPECT_EQ(space.size, (PixelSize{0, 0}));
    // Both sizes of the g fit on one page, and the space took up no room.
    EXPECT_EQ(cache.PageCount(), 1);
}

TEST_F(GlyphCacheTest, OpensANewPageWhenOneIsFullWithoutOverlaps) {
    constexpr PixelSize PAGE{64, 64};
    GlyphCache cache(Gpu(), PAGE);
    std::vector<const CachedGlyph*> placed;
    for (const ShapedGlyph& glyph : font->Shape("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 24)) {
        placed.push_back(&cache.Get(font, glyph.glyph, 24));
    }
    EXPECT_GT(cache.PageCount(), 1);
    EXPECT_NE(placed.front()->texture, placed.back()->texture);
    // Texel rectangles of glyphs on one page never overlap, and stay on the page.
    const auto texels = [&](const CachedGlyph& glyph) {
        // Turns uv fractions back into texels: a uv.x of 0.25 on a page 64 wide is texel 16.
        return Rect{glyph.uv.x * PAGE.width, glyph.uv.y * PAGE.height, glyph.uv.width * PAGE.width,
                    glyph.uv.height * PAGE.height};
    };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Rect a = texels(*placed[i]);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.XMax() <= PAGE.width && a.YMax() <= PAGE.height);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            // Glyphs on different pages may have the same coordinates, so only pairs on one page
            // are compared.
            if (placed[i]->texture != placed[j]->texture) continue;
            EXPECT_FALSE(a.Overlaps(texels(*placed[j]))) << i << " and " << j;
        }
    }
}

TEST_F(GlyphCacheTest, DrawsGlyphsWhiteSoTheVertexColourTintsThem) {
    Renderer& gpu = Gpu();
    GlyphCache cache(gpu);
    const CachedGlyph& glyph = cache.Get(font, GlyphOf("I"), 40);
    ASSERT_TRUE(glyph.texture);
    // The target is exactly the glyph's size, so the quad below maps one texel to one pixel.
    const auto target = gpu.CreateTarget(glyph.size);
    DrawList list;
    list.AddQuad(glyph.texture, {0, 0, static_cast<float>(glyph.size.width), static_cast<float>(glyph.size.height)},
                 glyph.uv, Color{1, 0, 0, 1});
    gpu.SetTarget(target);
    gpu.Clear(CLEAR);
    gpu.Draw(list);
    const std::optional<Image> image = gpu.ReadPixels();
    gpu.SetTarget(nullptr);
    ASSERT_TRUE(image);
    // The stem of an I is solid red in its middle.
    const auto middle = image->At(glyph.size.width / 2, glyph.size.height / 2);
    EXPECT_EQ(middle, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::render
