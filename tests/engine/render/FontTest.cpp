/*
 * Checks that a font turns text into glyphs, widths and bitmaps, and that a library picks the font
 * file for a family and style. The shaping, measuring and rasterising tests share one library,
 * kept by a static in Inter(), while the two library tests load their own. A glyph number comes
 * from shaping a letter first, and Rasterise then takes that number with a size. A failed load
 * gives an empty result and puts the reason in a string.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/support/TemporaryFolder.h"

namespace engine::render {
namespace {

// The static is set up on the first call only, so a failed load is not tried again. Null then
// comes back, which is why callers assert the font before using it.
std::shared_ptr<const Font> Inter() {
    std::string error;
    static const std::optional<FontLibrary> library = FontLibrary::Load(GameFonts(), error);
    EXPECT_TRUE(library) << error;
    return library ? library->Find("Inter") : nullptr;
}

TEST(Font, ShapesRunsIntoGlyphsWithByteClusters) {
    const auto font = Inter();
    ASSERT_TRUE(font);
    struct Case {
        std::string_view text;
        std::vector<std::uint32_t> clusters;
    };
    // Clusters are byte offsets: "é" takes two bytes, so the letters after it start one further on.
    const Case cases[] = {
        {"Hello", {0, 1, 2, 3, 4}},
        {"h\xC3\xA9llo", {0, 1, 3, 4, 5}},
        {"", {}},
    };
    // Empty text must shape to no glyphs at all: the inner loop is skipped and two empty lists are
    // compared.
    for (const Case& test : cases) {
        const std::vector<ShapedGlyph> glyphs = font->Shape(test.text, 30);
        std::vector<std::uint32_t> clusters;
        for (const ShapedGlyph& glyph : glyphs) {
            clusters.push_back(glyph.cluster);
            EXPECT_GT(glyph.advance, 0) << test.text;
            // Glyph 0 is what OpenType fonts show for a character they lack, so this proves that
            // Inter covers the text.
            EXPECT_NE(glyph.glyph, 0U) << test.text;
        }
        EXPECT_EQ(clusters, test.clusters) << test.text;
    }
}

TEST(Font, MeasuresInProportionToTheSize) {
    const auto font = Inter();
    ASSERT_TRUE(font);
    const auto width = [&](float size) {
        float total = 0;
        for (const ShapedGlyph& glyph : font->Shape("Sunvara", size)) total += glyph.advance;
        return total;
    };
    // Doubling the size must double the sum of advances, which would fail if advances were rounded
    // to whole pixels.
    EXPECT_NEAR(width(44), 2 * width(22), 1e-3);
    const FontMetrics small = font->Metrics(20);
    const FontMetrics large = font->Metrics(40);
    EXPECT_GT(small.ascender, 0);
    EXPECT_LT(small.descender, 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_GE(small.lineHeight, small.ascender - small.descender);
    EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 1e-3);
}

TEST(Font, RasterisesAtTheExactSizeAsked) {
    const auto font = Inter();
    ASSERT_TRUE(font);
    const std::uint32_t letter = font->Shape("H", 30).at(0).glyph;
    const GlyphBitmap small = font->Rasterise(letter, 20);
    const GlyphBitmap large = font->Rasterise(letter, 40.5f);
    ASSERT_GT(small.size.height, 0);
    // Heights are whole pixels, so two either way are allowed: a letter 15 high at size 20 scales
    // by 2.025 to 30.4, and 29 to 32 pass.
    EXPECT_NEAR(large.size.height, small.size.height * 40.5 / 20, 2);
    EXPECT_EQ(small.coverage.size(), static_cast<std::size_t>(small.size.width * small.size.height));
    EXPECT_GT(small.bearing.y, 0);
    // A space is a real glyph with nothing to draw, so its bitmap holds no coverage.
    EXPECT_TRUE(font->Rasterise(font->Shape(" ", 30).at(0).glyph, 30).coverage.empty());
}

TEST(FontLibrary, FindsTheNearestStyleOfAFamily) {
    std::string error;
    const std::optional<FontLibrary> library = FontLibrary::Load(GameFonts(), error);
    ASSERT_TRUE(library) << error;
    struct Case {
        std::string_view family;
        bool bold;
        bool italic;
        std::string_view file;
    };
    const Case cases[] = {
        {"Inter", false, false, "Inter-Regular.otf"},
        {"Inter", true, true, "Inter-BoldItalic.otf"},
        {"Quicksand", true, false, "Quicksand-Bold.ttf"},
        // Quicksand comes in bold only, and stands in for every style.
        {"Quicksand", false, true, "Quicksand-Bold.ttf"},
    };
    for (const Case& test : cases) {
        const auto font = library->Find(test.family, test.bold, test.italic);
        ASSERT_TRUE(font) << test.family;
        EXPECT_EQ(font->Path().filename(), test.file) << test.family << test.bold << test.italic;
    }
    // A family that was not loaded gives null; only styles are substituted, not families.
    EXPECT_FALSE(library->Find("Comic"));
}

TEST(FontLibrary, NamesTheFileItCannotLoad) {
    const base::testing::TemporaryFolder scratch;
    const std::filesystem::path missing = scratch / "Missing-Bold.ttf";
    const std::filesystem::path notAFont = scratch / "NotAFont.ttf";
    { std::ofstream(notAFont) << "plain text"; }
    for (const std::filesystem::path& path : {missing, notAFont}) {
        // The bad entry stands second, so one good font does not make the load succeed. The error
        // has to give both the path and the family with its style.
        const FontFile files[] = {{"Inter", false, false, "/usr/share/fonts/opentype/inter/Inter-Regular.otf"},
                                  {"Missing", true, false, path}};
        std::string error;
        EXPECT_FALSE(FontLibrary::Load(files, error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find("Missing Bold"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::render
