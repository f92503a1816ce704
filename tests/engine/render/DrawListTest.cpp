#include <string>
#include <vector>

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

// Two frames of three squares (a, b, c, left to right, each 10 wide) and what of the second must be drawn again.
TEST_F(DrawListTest, ChangedAreaHoldsWhatDrawsDifferentlyAndNothingElse) {
    // A glyph page that can also be drawn into, as a camera's picture is.
    const auto glyphs = Gpu().CreateTarget({2, 2});
    ASSERT_TRUE(glyphs);
    struct Square {
        char source;
        float x;
        Color color = WHITE;
        std::shared_ptr<Texture> texture = nullptr;
    };
    // The sources are told apart by address: one character of a string each.
    static const std::string SOURCES = "abcd";
    const auto frame = [](const std::vector<Square>& squares) {
        DrawList list;
        for (const Square& square : squares) {
            list.BeginPiece(&SOURCES[SOURCES.find(square.source)]);
            list.AddQuad(square.texture, {square.x, 0, 10, 10}, FULL_UV, square.color);
            list.EndPiece();
        }
        return list;
    };
    const std::vector<Square> before{{'a', 0}, {'b', 20, WHITE, glyphs}, {'c', 40}};
    struct Case {
        const char* what;
        std::vector<Square> after;
        Rect area;
        bool repaint = false;
        bool addToFreeSpace = false;
        bool drawInto = false;
    };
    const Color coral = Color::Rgb(0xFF4F7B);
    const Case cases[] = {
        {"nothing changed", before, {}},
        {"a colour", {{'a', 0}, {'b', 20, coral, glyphs}, {'c', 40}}, {20, 0, 10, 10}},
        {"a move covers both places", {{'a', 0}, {'b', 25, WHITE, glyphs}, {'c', 40}}, {20, 0, 15, 10}},
        {"another texture", {{'a', 0}, {'b', 20}, {'c', 40}}, {20, 0, 10, 10}},
        {"the texture painted over", before, {20, 0, 10, 10}, true},
        {"a glyph added to the texture's free space", before, {}, false, true},
        {"the texture drawn into", before, {20, 0, 10, 10}, false, false, true},
        {"one gone", {{'a', 0}, {'c', 40}}, {20, 0, 10, 10}},
        {"one come", {{'a', 0}, {'b', 20, WHITE, glyphs}, {'d', 60}, {'c', 40}}, {60, 0, 10, 10}},
        {"out of order", {{'a', 0}, {'c', 40}, {'b', 20, WHITE, glyphs}}, {20, 0, 10, 10}},
    };
    for (const Case& test : cases) {
        const DrawList earlier = frame(before);
        if (test.repaint) {
            ASSERT_TRUE(glyphs->Update({0, 0, 1, 1}, std::vector<std::uint8_t>(4, 0)));
        }
        if (test.addToFreeSpace) {
            ASSERT_TRUE(glyphs->UpdateUnused({1, 1, 1, 1}, std::vector<std::uint8_t>(4, 0)));
        }
        if (test.drawInto) {
            Gpu().SetTarget(glyphs);
            Gpu().Clear(WHITE);
            Gpu().SetTarget(nullptr);
        }
        const std::optional<Rect> area = ChangedArea(earlier, frame(test.after));
        ASSERT_TRUE(area) << test.what;
        EXPECT_EQ(*area, test.area) << test.what;
    }
    // Without a frame before to compare with, all of it is drawn.
    EXPECT_FALSE(ChangedArea(DrawList{}, frame(before)));
}

// The pieces of a list: what a source added, the batch it joined, and its bounds within the clip.
TEST_F(DrawListTest, PiecesRecordWhatEachSourceAdded) {
    DrawList list;
    const int first = 0;
    const int second = 0;
    const int empty = 0;
    list.BeginPiece(&first);
    list.AddQuad(nullptr, {0, 0, 10, 10}, FULL_UV, WHITE);
    list.EndPiece();
    list.PushClip({0, 0, 15, 100});
    list.BeginPiece(&second);
    list.AddQuad(nullptr, {10, 0, 10, 10}, FULL_UV, WHITE);
    list.EndPiece();
    list.BeginPiece(&empty);
    list.AddQuad(nullptr, {10, 0, 10, 10}, FULL_UV, CLEAR);
    list.EndPiece();
    list.PopClip();

    const std::span<const DrawnPiece> pieces = list.Pieces();
    ASSERT_EQ(pieces.size(), 2U);  // one that adds nothing is not kept
    EXPECT_EQ(pieces[1].source, &second);
    EXPECT_EQ(pieces[1].firstVertex, 4U);
    EXPECT_EQ(pieces[1].indexCount, 6U);
    EXPECT_EQ(pieces[1].firstBatch, 1U);
    EXPECT_EQ(pieces[1].bounds, (Rect{10, 0, 5, 10}));
    list.Clear();
    EXPECT_TRUE(list.Pieces().empty());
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
