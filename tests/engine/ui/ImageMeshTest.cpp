#include <set>

#include <gtest/gtest.h>

#include "engine/ui/ImageMesh.h"

namespace engine::ui {
namespace {

using render::DrawList;
using render::Vertex;

MeshBuilder Builder(DrawList& list) {
    return MeshBuilder(list, nullptr, Affine{}, [](Vec2) { return WHITE; });
}

// The distinct x or y coordinates of the list's vertices, and of their texture coordinates.
std::set<float> Distinct(const DrawList& list, float Vec2::*axis, bool uv) {
    std::set<float> values;
    for (const Vertex& vertex : list.Vertices()) {
        values.insert(std::round((uv ? vertex.uv : vertex.position).*axis * 1000) / 1000);
    }
    return values;
}

// Texture coordinates found at a position.
Vec2 UvAt(const DrawList& list, Vec2 position) {
    for (const Vertex& vertex : list.Vertices()) {
        if (std::abs(vertex.position.x - position.x) < 1e-3f && std::abs(vertex.position.y - position.y) < 1e-3f) {
            return vertex.uv;
        }
    }
    ADD_FAILURE() << "no vertex at " << position.x << ", " << position.y;
    return {};
}

TEST(ImageMeshTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 40x40 region of a texture, with a border of 10 pixels all round (0.25 of the region), over 200x100.
    const Rect uv{0, 0, 1, 1};
    const Insets uvBorder{0.25f, 0.25f, 0.25f, 0.25f};
    DrawList list(render::YAxis::Up);
    Builder(list).Sliced({0, 0, 200, 100}, uv, {10, 10, 10, 10}, uvBorder, true);
    EXPECT_EQ(list.Indices().size(), 9U * 6);
    EXPECT_EQ(Distinct(list, &Vec2::x, false), (std::set<float>{0, 10, 190, 200}));
    EXPECT_EQ(Distinct(list, &Vec2::y, false), (std::set<float>{0, 10, 90, 100}));
    EXPECT_EQ(Distinct(list, &Vec2::x, true), (std::set<float>{0, 0.25f, 0.75f, 1}));
    // The rectangle's bottom edge samples the picture's bottom rows, its top the top rows.
    EXPECT_EQ(UvAt(list, {0, 0}), (Vec2{0, 1}));
    EXPECT_EQ(UvAt(list, {10, 90}), (Vec2{0.25f, 0.25f}));
    EXPECT_EQ(UvAt(list, {200, 100}), (Vec2{1, 0}));

    // Without its centre, eight pieces; too small for its borders, they shrink together and the middle goes.
    list.Clear();
    Builder(list).Sliced({0, 0, 200, 100}, uv, {10, 10, 10, 10}, uvBorder, false);
    EXPECT_EQ(list.Indices().size(), 8U * 6);
    list.Clear();
    Builder(list).Sliced({0, 0, 10, 100}, uv, {10, 10, 10, 10}, uvBorder, true);
    EXPECT_EQ(Distinct(list, &Vec2::x, false), (std::set<float>{0, 5, 10}));
    EXPECT_EQ(list.Indices().size(), 6U * 6);
}

TEST(ImageMeshTest, FillsShowTheirPartOfThePicture) {
    const Rect uv{0, 0, 1, 1};
    DrawList list(render::YAxis::Up);
    Builder(list).FilledLinear({0, 0, 100, 50}, uv, 0, 0.3f, false);
    EXPECT_EQ(Distinct(list, &Vec2::x, false), (std::set<float>{0, 30}));
    EXPECT_EQ(Distinct(list, &Vec2::x, true), (std::set<float>{0, 0.3f}));
    list.Clear();
    Builder(list).FilledLinear({0, 0, 100, 50}, uv, 1, 0.4f, true);
    EXPECT_EQ(Distinct(list, &Vec2::y, false), (std::set<float>{30, 50}));
    // The top 40 % of the rectangle is the top 40 % of the picture.
    EXPECT_EQ(Distinct(list, &Vec2::y, true), (std::set<float>{0, 0.4f}));

    // A quarter turn clockwise from the top covers the top-right quarter: centre, top middle, corner, right middle.
    list.Clear();
    Builder(list).FilledRadial({0, 0, 100, 100}, uv, 0.25f, true);
    EXPECT_EQ(list.Indices().size(), 2U * 3);
    std::set<std::pair<float, float>> points;
    for (const Vertex& vertex : list.Vertices()) {
        points.insert({std::round(vertex.position.x), std::round(vertex.position.y)});
    }
    EXPECT_EQ(points, (std::set<std::pair<float, float>>{{50, 50}, {50, 100}, {100, 100}, {100, 50}}));
    list.Clear();
    Builder(list).FilledRadial({0, 0, 100, 100}, uv, 0, true);
    EXPECT_TRUE(list.Empty());
}

TEST(ImageMeshTest, TilesRepeatAndCutTheLastOnesShort) {
    DrawList list(render::YAxis::Up);
    Builder(list).Tiled({0, 0, 250, 100}, {0, 0, 1, 1}, {100, 100});
    EXPECT_EQ(list.Indices().size(), 3U * 6);
    EXPECT_EQ(Distinct(list, &Vec2::x, false), (std::set<float>{0, 100, 200, 250}));
    // The cut tile shows the left half of the picture.
    EXPECT_EQ(UvAt(list, {250, 0}), (Vec2{0.5f, 1}));
}

}  // namespace
}  // namespace engine::ui
