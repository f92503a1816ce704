/*
 * Draws into targets and the window, reads the pixels back and compares them with values worked
 * out by hand; it also checks texture lifetime, picture files and halving. A drawing test fills a
 * DrawList, sets the target, clears, draws and reads, in that order. Most tests share the suite's
 * renderer, so they put the target back to null before asserting on the image: a failed assertion
 * returns at once and would leave the target set for the next test. The HalvedPicture tests need
 * no renderer, as they work on pictures in memory.
 */
#include <filesystem>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/support/TemporaryFolder.h"

namespace engine::render {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Channels may differ by one from the exact value: the GPU rounds its own way.
void ExpectPixel(const Image& image, int x, int y, Pixel expected) {
    const Pixel actual = image.At(x, y);
    for (std::size_t c = 0; c < 4; ++c) {
        // EXPECT_NEAR compares as doubles, so a byte of 0 against an expected 1 differs by one and
        // does not wrap round.
        EXPECT_NEAR(actual[c], expected[c], 1) << "channel " << c << " of (" << x << ", " << y << ")";
    }
}

class RendererTest : public OffscreenTest {};

TEST_F(RendererTest, BlendsPremultipliedQuadsBatchedIntoATarget) {
    Renderer& gpu = Gpu();
    const auto target = gpu.CreateTarget({8, 8});
    ASSERT_TRUE(target);
    DrawList list;
    // Premultiplied, this is 128, 0, 0 with alpha 128; over opaque blue it leaves 255 - 128 = 127
    // of the blue.
    list.AddQuad(gpu.White(), {0, 0, 4, 8}, FULL_UV, Color{1, 0, 0, 0.5f});
    list.AddQuad(gpu.White(), {4, 0, 4, 4}, FULL_UV, Color{0, 1, 0, 1});
    list.PushClip({4, 4, 2, 2});
    list.AddQuad(gpu.White(), {0, 0, 8, 8}, FULL_UV, WHITE);
    list.PopClip();
    // The first two quads share a texture and have no clip, so they join; the clip starts a second
    // batch for the white one.
    EXPECT_EQ(list.Batches().size(), 2U);

    gpu.SetTarget(target);
    gpu.Clear(Color{0, 0, 1, 1});
    gpu.Draw(list);
    const std::optional<Image> image = gpu.ReadPixels();
    gpu.SetTarget(nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size, (PixelSize{8, 8}));
    // Half-transparent red over blue: 0.5 red plus half of the blue.
    ExpectPixel(*image, 1, 6, {128, 0, 127, 255});
    ExpectPixel(*image, 6, 1, {0, 255, 0, 255});
    // Inside the clip the white quad covers everything; outside it nothing.
    ExpectPixel(*image, 4, 4, {255, 255, 255, 255});
    ExpectPixel(*image, 5, 5, {255, 255, 255, 255});
    // One pixel beyond the clip, which covers 4 and 5 on both axes, and below the green quad, so
    // the clear colour shows.
    ExpectPixel(*image, 6, 6, {0, 0, 255, 255});
    ExpectPixel(*image, 3, 4, {128, 0, 127, 255});
}

TEST_F(RendererTest, TransformPutsThePictureTopUpInAYUpList) {
    Renderer& gpu = Gpu();
    // Two rows: red on top, blue below, premultiplied by CreateTexture.
    const std::vector<std::uint8_t> rows{255, 0, 0, 255, 0, 0, 255, 255};
    const auto picture = gpu.CreateTexture({1, 2}, rows);
    const auto target = gpu.CreateTarget({4, 4});
    ASSERT_TRUE(picture && target);
    // A canvas of 2x2 units, y up, scaled to the 4x4 target.
    DrawList list(YAxis::Up);
    list.AddQuad(picture, {0, 0, 2, 2}, FULL_UV, WHITE);
    // Sends x to 2x and y to 4 - 2y, so the canvas top at y = 2 lands on pixel row 0 and its
    // bottom at y = 0 on the target's lower edge.
    const Affine toPixels{2, 0, 0, -2, 0, 4};

    gpu.SetTarget(target);
    gpu.Clear(CLEAR);
    gpu.Draw(list, toPixels);
    const std::optional<Image> image = gpu.ReadPixels();
    gpu.SetTarget(nullptr);
    ASSERT_TRUE(image);
    // The outermost rows are read, since the two texels may blend near the middle when stretched
    // over four pixels. Red at the top and blue at the bottom show that the picture is upright.
    EXPECT_GT(image->At(1, 0)[0], 200);
    EXPECT_GT(image->At(1, 3)[2], 200);
}

TEST_F(RendererTest, ReadsTheWindowsFrameBack) {
    Renderer& gpu = Gpu();
    // Null selects the window itself instead of a texture.
    gpu.SetTarget(nullptr);
    const PixelSize size = gpu.OutputSize();
    // Coral on the top half only, so that a frame read upside down shows.
    DrawList list;
    list.AddQuad(gpu.White(), {0, 0, static_cast<float>(size.width), static_cast<float>(size.height) / 2}, FULL_UV,
                 Color::Rgb(0xFF4F7B));
    gpu.Clear(Color::Rgb(0x12B5C9));
    gpu.Draw(list);
    // Read before Present, while the frame just drawn is still the current one.
    const std::optional<Image> frame = gpu.ReadPixels();
    gpu.Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, size);
    // Opposite corners are compared: a frame read upside down would swap coral and teal.
    ExpectPixel(*frame, 0, 0, {0xFF, 0x4F, 0x7B, 255});
    ExpectPixel(*frame, size.width - 1, size.height - 1, {0x12, 0xB5, 0xC9, 255});
}

TEST_F(RendererTest, TexturesAreFreedWithTheirLastHolder) {
    Renderer& gpu = Gpu();
    // Counted from here, because the shared renderer may already hold textures of its own.
    const int before = gpu.LiveTextures();
    const std::vector<std::uint8_t> texel{10, 20, 30, 40};
    auto first = gpu.CreateTexture({1, 1}, texel);
    auto second = first;
    EXPECT_EQ(gpu.LiveTextures(), before + 1);
    // One holder remains, so the count must stay up until the second reset.
    first.reset();
    EXPECT_EQ(gpu.LiveTextures(), before + 1);
    second.reset();
    EXPECT_EQ(gpu.LiveTextures(), before);
}

TEST_F(RendererTest, RefusesWhatCannotBeATexture) {
    Renderer& gpu = Gpu();
    // Twelve bytes are three texels of four bytes. A 2 by 2 texture needs sixteen and is refused,
    // as is a width of zero, while 1 by 3 fits exactly.
    const std::vector<std::uint8_t> threeTexels(12, 255);
    EXPECT_FALSE(gpu.CreateTexture({2, 2}, threeTexels));
    EXPECT_FALSE(gpu.CreateTexture({0, 4}, threeTexels));
    auto texture = gpu.CreateTexture({1, 3}, threeTexels);
    ASSERT_TRUE(texture);
    // Rows 2 and 3 are asked for, but a texture three high ends at row 2.
    EXPECT_FALSE(texture->Update({0, 2, 1, 2}, threeTexels));
    // Rows 1 and 2 lie inside. They need only 8 of the 12 bytes, so Update accepts more data than
    // the area takes.
    EXPECT_TRUE(texture->Update({0, 1, 1, 2}, threeTexels));
}

// Opens its own window and renderer, because destroying the shared one would break the other
// tests. With the renderer gone, Update must report failure, and dropping the last holder must
// still work.
TEST(RendererLifetime, ATextureMayOutliveItsRenderer) {
    Offscreen offscreen = Offscreen::Open();
    const std::vector<std::uint8_t> texel{255, 255, 255, 255};
    auto texture = offscreen.renderer->CreateTexture({1, 1}, texel);
    offscreen.renderer.reset();
    EXPECT_FALSE(texture->Update({0, 0, 1, 1}, texel));
    texture.reset();
}

TEST_F(RendererTest, WrittenPicturesReadBackEqual) {
    Renderer& gpu = Gpu();
    const auto target = gpu.CreateTarget({6, 4});
    // The quads leave the lower right corner clear, so the picture holds half-covered, opaque and
    // empty pixels.
    DrawList list;
    list.AddQuad(nullptr, {0, 0, 3, 4}, FULL_UV, Color{0.2f, 0.6f, 0.9f, 0.4f});
    list.AddQuad(nullptr, {3, 0, 3, 2}, FULL_UV, Color{1, 0.5f, 0, 1});
    gpu.SetTarget(target);
    gpu.Clear(CLEAR);
    gpu.Draw(list);
    const std::optional<Image> drawn = gpu.ReadPixels();
    gpu.SetTarget(nullptr);
    ASSERT_TRUE(drawn);

    const base::testing::TemporaryFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    const std::filesystem::path png = folder / "frame.png";
    const std::filesystem::path jpg = folder / "frame.jpg";
    ASSERT_TRUE(SavePng(*drawn, png));
    ASSERT_TRUE(SaveJpg(*drawn, jpg));
    std::string error;
    const std::optional<Image> fromPng = LoadImage(png, error);
    ASSERT_TRUE(fromPng) << error;
    EXPECT_EQ(fromPng->size, drawn->size);
    // PNG is lossless, so the pixels must match exactly, even the premultiplied ones that passed
    // through the file's straight alpha.
    EXPECT_EQ(fromPng->pixels, drawn->pixels);
    const std::optional<Image> fromJpg = LoadImage(jpg, error);
    ASSERT_TRUE(fromJpg) << error;
    EXPECT_EQ(fromJpg->size, drawn->size);
    // This pixel was left clear, with alpha 0, but JPEG stores no alpha and it comes back opaque.
    // Colours are not compared, since JPEG is lossy.
    EXPECT_EQ(fromJpg->At(5, 3)[3], 255);

    const auto texture = gpu.LoadTexture(png, error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->Size(), drawn->size);
    EXPECT_FALSE(gpu.LoadTexture(folder / "missing.png", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

// Halving takes the mean of each two by two pixels; an odd edge keeps its last row or column, counted twice.
TEST(HalvedPicture, AveragesPremultipliedPixelsAndRoundsOddSizesUp) {
    // Three by one: a transparent and an opaque red pixel, then half-covering green.
    const Image strip{{3, 1}, {0, 0, 0, 0, 200, 0, 0, 255, 0, 100, 0, 128}};
    // The first pair gives red (0 + 200) / 2 = 100 and alpha 255 / 2 = 127.5, rounded up to 128.
    // The green pixel has no neighbour, so its mean is itself.
    const Image half = Halved(strip);
    ASSERT_EQ(half.size, (PixelSize{2, 1}));
    EXPECT_EQ(half.At(0, 0), (std::array<std::uint8_t, 4>{100, 0, 0, 128}));
    EXPECT_EQ(half.At(1, 0), (std::array<std::uint8_t, 4>{0, 100, 0, 128}));

    Image fitted = strip;
    // There are 1.5 texels for each screen pixel here, and halving would leave fewer than one, so
    // the picture stays whole and the result is false.
    EXPECT_FALSE(FitToScreen(fitted, 1.5f, 1));
    EXPECT_FALSE(FitToScreen(fitted, 2, 0)) << "no screen size known: kept whole";
    EXPECT_EQ(fitted.size, strip.size);
    Image big{{8, 4}, std::vector<std::uint8_t>(8 * 4 * 4, 255)};
    // 2 / 0.5 gives four texels to a screen pixel, enough for two halvings: 8 by 4, then 4 by 2,
    // then 2 by 1.
    EXPECT_TRUE(FitToScreen(big, 2, 0.5f));
    EXPECT_EQ(big.size, (PixelSize{2, 1}));
    EXPECT_EQ(big.At(1, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

// A picture decoded straight into the screen's size is the one decoded whole and then fitted, from an odd size up.
TEST(HalvedPicture, DecodedStraightToTheScreenAsWhenFittedAfterwards) {
    Image picture{{7, 5}, {}};
    for (int i = 0; i < 7 * 5; ++i) {
        // The last pixel has i = 34, so alpha reaches 238 and red 170, and neither overflows a
        // byte.
        const auto alpha = static_cast<std::uint8_t>(i * 7);
        picture.pixels.insert(picture.pixels.end(), {static_cast<std::uint8_t>(i * 5), 90, 200, alpha});
    }
    // An Image holds premultiplied pixels, so the straight values above are converted before
    // saving.
    Premultiply(picture.pixels);
    const base::testing::TemporaryFolder folder{"sunvara-decode"};
    const std::filesystem::path file = folder.Path() / "picture.png";
    ASSERT_TRUE(SavePng(picture, file));
    const std::optional<std::string> bytes = base::ReadFile(file);
    ASSERT_TRUE(bytes);
    // A ratio of 2 halves once, to 4 by 3, since odd sizes round up. A ratio of 6 halves twice, to
    // 2 by 2, as a third halving would need 8. A ratio of 64 would allow six, but the picture
    // stops at 1 by 1.
    const struct {
        float texelsPerUnit;
        float screenPixelsPerUnit;
        PixelSize fitted;
    } cases[] = {{1.5f, 1, {7, 5}}, {2, 0, {7, 5}}, {2, 1, {4, 3}}, {3, 0.5f, {2, 2}}, {64, 1, {1, 1}}};
    for (const auto& test : cases) {
        std::string error;
        std::optional<Image> whole = DecodeImage(std::as_bytes(std::span{*bytes}), error);
        ASSERT_TRUE(whole) << error;
        // The result is ignored, because the first two cases rightly leave the picture as it is.
        FitToScreen(*whole, test.texelsPerUnit, test.screenPixelsPerUnit);
        PixelSize fileSize;
        const std::optional<Image> straight = DecodeImageToScreen(std::as_bytes(std::span{*bytes}), test.texelsPerUnit,
                                                                  test.screenPixelsPerUnit, fileSize, error);
        ASSERT_TRUE(straight) << error;
        // The file's own size is reported even when the decoded picture is smaller.
        EXPECT_EQ(fileSize, picture.size);
        EXPECT_EQ(straight->size, test.fitted) << test.texelsPerUnit << " to " << test.screenPixelsPerUnit;
        EXPECT_EQ(straight->size, whole->size);
        // Equality is exact, so both ways must also round alike at every halving.
        EXPECT_EQ(straight->pixels, whole->pixels) << test.texelsPerUnit << " to " << test.screenPixelsPerUnit;
    }
}

}  // namespace
}  // namespace engine::render
