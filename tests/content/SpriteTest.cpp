/*
 * Renders SVG text into pixels and checks the result, the metadata taken from the data- attributes
 * and the colour swaps of variants. A swap works on the SVG text before rendering, so the
 * recoloured text goes through the same renderer as the plain picture. Faulty pictures are run as
 * a table of cases that name the line and part of the message expected.
 */
#include <gtest/gtest.h>

#include "tests/content/FaultCase.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/SvgSprite.h"
#include "tools/content/builder/Variants.h"

namespace content {
namespace {

// Two halves of different colours show which swap reached which side. One colour is in upper case
// and one in lower case, and the reference "#fab" has the form of a short colour.
constexpr const char* BUTTON = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"
     data-slice="4 8 6 10" data-scale="2">
  <rect x="0" y="0" width="20" height="20" fill="#FF4F7B"/>
  <rect x="20" y="0" width="20" height="20" fill="#d12e5c"/>
  <use href="#fab"/>
</svg>
)";

// The channels are taken as wide integers and narrowed here, so that callers can write plain hex
// numbers. Alpha is always opaque.
std::array<std::uint8_t, 4> Rgba(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue), 255};
}

TEST(SvgSprite, RendersAtItsScaleWithTheBorderInPixels) {
    const Sprite sprite = RenderSvg("button.svg", BUTTON, 1);
    // Sizes and borders are multiplied by the scale of 2: 40 by 20 becomes 80 by 40, and a left
    // border of 10 becomes 20.
    EXPECT_EQ(sprite.image.Width(), 80);
    EXPECT_EQ(sprite.image.Height(), 40);
    EXPECT_EQ(sprite.metadata.pixelsPerUnit, 2);
    // CSS order top 4, right 8, bottom 6, left 10 becomes left, bottom, right, top.
    EXPECT_EQ(sprite.metadata.Border(), (std::array<int, 4>{20, 12, 16, 8}));
    EXPECT_EQ(sprite.image.Straight(10, 20), Rgba(0xFF, 0x4F, 0x7B));
    // The picture names no pivot, so the centre is written.
    EXPECT_EQ(SpriteJson(sprite.metadata), "{\"border\":[20,12,16,8],\"pivot\":[0.5,0.5],\"pixelsPerUnit\":2}\n");
}

TEST(SvgSprite, AVariantSwapsItsColoursAndNothingElse) {
    // The keys are in lower case while the picture writes #FF4F7B, so matching has to ignore case.
    // The third swap names a colour the picture lacks and changes nothing.
    const Variant lagoon{"lagoon", {{"#ff4f7b", "#12b5c9"}, {"#d12e5c", "#ff4f7b"}, {"#ffabcc", "#000000"}}};
    const std::string recoloured = Recolour(BUTTON, lagoon);
    // Both swaps happen in one pass: the second colour becomes the first's old value, which is not swapped again.
    EXPECT_NE(recoloured.find("fill=\"#12b5c9\""), std::string::npos);
    EXPECT_NE(recoloured.find("fill=\"#ff4f7b\""), std::string::npos);
    EXPECT_NE(recoloured.find("href=\"#fab\""), std::string::npos) << "a reference is not a colour";

    const Sprite sprite = RenderSvg("button.svg", recoloured, 1);
    // At scale 2, x = 10 is 5 in the picture's own units, in the left half, and x = 70 is 35, in
    // the right half.
    EXPECT_EQ(sprite.image.Straight(10, 20), Rgba(0x12, 0xB5, 0xC9));
    EXPECT_EQ(sprite.image.Straight(70, 20), Rgba(0xFF, 0x4F, 0x7B));
    EXPECT_EQ(VariantName("button", lagoon), "button_lagoon");
}

class BadSvgTest : public ::testing::TestWithParam<testing::FaultCase> {};

TEST_P(BadSvgTest, NamesTheFileAndLine) {
    // GetParam is static, so the lambda reaches the current case without a capture.
    testing::ExpectFault(GetParam(), "art/ui/bad.svg", [] { RenderSvg("art/ui/bad.svg", GetParam().text, 1); });
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadSvgTest,
    ::testing::Values(
        testing::FaultCase{"Malformed", "<svg width=\"4\" height=\"4\">\n  <rect>\n</svg>\n", 3, "malformed"},
        testing::FaultCase{"NoSize", "\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n</svg>\n", 2, "width"},
        testing::FaultCase{"SliceTooWide", "<svg width=\"10\" height=\"10\" data-slice=\"2 6\"/>", 1, "no middle"},
        testing::FaultCase{"SliceLeavingNoMiddle", "<svg width=\"10\" height=\"10\" data-slice=\"5 1\"/>", 1,
                           "no middle"},
        testing::FaultCase{"SliceNotNumbers", "<svg width=\"10\" height=\"10\"\n data-slice=\"a b\"/>", 1, "numbers"},
        testing::FaultCase{"ScaleOutOfRange", "<svg width=\"10\" height=\"10\" data-scale=\"0\"/>", 1, "data-scale"},
        testing::FaultCase{"NotAnSvg", "<html/>", 1, "<svg>"}),
    testing::FaultCaseName);

}  // namespace
}  // namespace content
