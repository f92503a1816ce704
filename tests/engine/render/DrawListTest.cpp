#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "tests/engine/render/Offscreen.h"

namespace engine::render {
namespace {

class DrawListTest : public OffscreenTest {};

TEST_F(DrawListTest, JoinsGeometryOnlyWhileTextureAndClipStayTheSame) {
    const auto white = Gpu().White();
    DrawList list;
    const Rect unit{6, 6, 1, 1};
    list.AddQuad(white, unit, FULL_UV, WHITE);
    list.AddQuad(white, unit, FULL_UV, WHITE);  // joins
    list.AddQuad(nullptr, unit, FULL_UV, WHITE);
    list.PushClip({0, 0, 10, 10});
    list.AddQuad(nullptr, unit, FULL_UV, WHITE);
    list.PushClip({5, 5, 10, 10});
    list.AddQuad(nullptr, unit, FULL_UV, WHITE);
    list.PopClip();
    list.AddQuad(nullptr, unit, FULL_UV, WHITE);
    list.PopClip();
    list.AddQuad(nullptr, unit, FULL_UV, WHITE);

    const std::span<const DrawBatch> batches = list.Batches();
    ASSERT_EQ(batches.size(), 6U);
    EXPECT_EQ(batches[0].indexCount, 12U);
    EXPECT_EQ(batches[1].firstIndex, 12U);
    EXPECT_EQ(batches[3].clip, (Rect{5, 5, 5, 5}));  // nested clips intersect
    EXPECT_EQ(batches[4].clip, (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(batches[5].clip);
    // Indices point at the quad's own vertices, wherever it landed.
    EXPECT_EQ(list.Indices()[12], 8U);
}

// A list under a mask: what lies wholly outside the clip is not sent, and the pieces that show on either side of
// a picture scrolled out of sight join one batch; what reaches inside the clip at all is kept whole.
TEST_F(DrawListTest, DropsGeometryWhollyOutsideTheClip) {
    const auto white = Gpu().White();
    const auto other = Gpu().CreateTexture(Image{{1, 1}, std::vector<std::uint8_t>(4, 255)});
    DrawList list;
    list.PushClip({0, 0, 10, 10});
    list.AddQuad(white, {1, 1, 2, 2}, FULL_UV, WHITE);
    list.AddQuad(other, {20, 1, 2, 2}, FULL_UV, WHITE);  // beyond the right edge
    list.AddQuad(other, {1, 10, 2, 2}, FULL_UV, WHITE);  // meeting the top edge, no more
    list.AddQuad(white, {9, 9, 4, 4}, FULL_UV, WHITE);   // partly inside
    list.PopClip();
    list.AddQuad(other, {20, 1, 2, 2}, FULL_UV, WHITE);  // no clip: drawn wherever it is

    const std::span<const DrawBatch> batches = list.Batches();
    ASSERT_EQ(batches.size(), 2U);
    EXPECT_EQ(batches[0].texture, white);
    EXPECT_EQ(batches[0].indexCount, 12U);
    EXPECT_EQ(batches[1].texture, other);
    EXPECT_EQ(list.Vertices().size(), 12U);
    EXPECT_EQ(list.Vertices()[4].position, (Vec2{9, 9}));
}

// Premultiplied, a colour of nothing leaves every pixel as it was; a glow (no alpha, some light) adds to them.
TEST_F(DrawListTest, DropsOnlyTheTrianglesThatAddNothing) {
    DrawList list;
    list.AddQuad(nullptr, {0, 0, 10, 10}, FULL_UV, Color{1, 1, 1, 0});
    list.AddQuad(nullptr, {0, 0, 10, 10}, FULL_UV, Color{1, 1, 1, 0.01f});
    list.AddQuad(nullptr, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, FULL_UV, PackedColor{40, 20, 0, 0});
    EXPECT_EQ(list.Vertices().size(), 8U);
    EXPECT_EQ(list.Vertices()[4].color, (PackedColor{40, 20, 0, 0}));
}

TEST_F(DrawListTest, DropsTrianglesThatNameMissingVertices) {
    DrawList list;
    list.AddQuad(nullptr, {0, 0, 1, 1}, FULL_UV, WHITE);
    const std::array<Vertex, 3> triangle{};
    const std::array<std::uint32_t, 3> beyond{0, 1, 3};
    list.AddTriangles(nullptr, triangle, beyond);
    EXPECT_EQ(list.Vertices().size(), 4U);
    EXPECT_EQ(list.Indices().size(), 6U);
}

TEST_F(DrawListTest, QuadsPremultiplyAndTransform) {
    DrawList list;
    list.AddQuad(nullptr, Affine::Translation({10, 0}) * Affine::Scaling({2, 2}), {0, 0, 1, 1},
                 {0.25f, 0.5f, 0.5f, 0.5f}, Color{1, 0.5f, 0, 0.5f});
    const std::span<const Vertex> vertices = list.Vertices();
    ASSERT_EQ(vertices.size(), 4U);
    EXPECT_EQ(vertices[2].position, (Vec2{12, 2}));
    EXPECT_EQ(vertices[2].uv, (Vec2{0.75f, 1}));
    EXPECT_EQ(vertices[0].color, (PackedColor{128, 64, 0, 128}));
}

TEST_F(DrawListTest, ClearKeepsTheMemoryForTheNextFrame) {
    DrawList list;
    const auto frame = [&] {
        list.Clear();
        for (int i = 0; i < 100; ++i) list.AddQuad(Gpu().White(), {0, 0, 1, 1}, FULL_UV, WHITE);
    };
    frame();
    const Vertex* vertices = list.Vertices().data();
    const std::uint32_t* indices = list.Indices().data();
    const DrawBatch* batches = list.Batches().data();
    frame();
    EXPECT_EQ(list.Vertices().data(), vertices);
    EXPECT_EQ(list.Indices().data(), indices);
    EXPECT_EQ(list.Batches().data(), batches);
    EXPECT_EQ(list.Vertices().size(), 400U);
}

TEST(Image, PremultipliedPixelsSurviveStraightAlpha) {
    // Every premultiplied value of every alpha must come back from the straight form a file holds.
    std::vector<std::uint8_t> pixels;
    for (int alpha = 0; alpha <= 255; ++alpha) {
        for (int value = 0; value <= alpha; ++value) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(value), 0, static_cast<std::uint8_t>(alpha / 2),
                                         static_cast<std::uint8_t>(alpha)});
        }
    }
    std::vector<std::uint8_t> copy = pixels;
    Unpremultiply(copy);
    Premultiply(copy);
    EXPECT_EQ(copy, pixels);
}

}  // namespace
}  // namespace engine::render
