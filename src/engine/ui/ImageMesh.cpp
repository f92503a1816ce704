/*
 * Builds the triangles of an image in local space and adds them to the draw list. Each shape works
 * out points with texture coordinates, and all of them end in Emit, directly or through Quad,
 * where points become world positions and get their colour. Positions grow upwards while texture
 * rows grow downwards, so every shape has to flip the vertical texture coordinate.
 */
#include "engine/ui/ImageMesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::ui {

namespace {

// Two triangles sharing the diagonal from point 0 to point 2, for corners listed anticlockwise
// from the bottom left.
constexpr std::array<std::uint32_t, 6> QUAD{0, 1, 2, 0, 2, 3};
// More tiles than this draw as one stretched picture: a template mistake must not cost a million quads.
constexpr int MAXIMUM_TILES = 4096;

}  // namespace

Vec2 MeshBuilder::UvAt(const Rect& rect, const Rect& uv, Vec2 local) {
    const float u = rect.width > 0 ? (local.x - rect.x) / rect.width : 0;
    const float v = rect.height > 0 ? (local.y - rect.y) / rect.height : 0;
    // Local y grows upwards; texture rows grow downwards.
    return {uv.x + uv.width * u, uv.y + uv.height * (1 - v)};
}

// Indices count from the first point of this call, since the shared vertex buffer is emptied each
// time.
void MeshBuilder::Emit(std::span<const MeshPoint> points, std::span<const std::uint32_t> indices) {
    vertices.clear();
    for (const MeshPoint& point : points) {
        // The colour is asked for at the local position, not the world one, so a gradient turns
        // with its object.
        vertices.push_back({toWorld.Apply(point.position), point.uv, render::Pack(shade(point.position))});
    }
    list.AddTriangles(texture, vertices, indices);
    triangles += indices.size() / 3;
}

void MeshBuilder::Quad(const Rect& rect, const Rect& uv) {
    // Callers rely on this to drop empty parts, such as a linear fill of amount 0.
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const std::array<MeshPoint, 4> points{{
        {{rect.x, rect.y}, {uv.x, uv.YMax()}},
        {{rect.XMax(), rect.y}, {uv.XMax(), uv.YMax()}},
        {{rect.XMax(), rect.YMax()}, {uv.XMax(), uv.y}},
        {{rect.x, rect.YMax()}, {uv.x, uv.y}},
    }};
    Emit(points, QUAD);
}

// Cuts the rectangle into nine cells with a grid of 4 by 4 points. Only the drawn borders are
// fitted; the texture borders stay whole, so a corner that lacks room is squeezed, not cropped.
void MeshBuilder::Sliced(const Rect& rect, const Rect& uv, const Insets& border, const Insets& uvBorder,
                         bool fillCentre) {
    Insets fitted = border;
    // Borders that do not fit shrink in proportion, so the corners meet instead of overlapping.
    if (const float across = border.Horizontal(); across > rect.width && across > 0) {
        // Left and right share one factor: borders of 30 and 30 in a width of 40 become 20 each.
        fitted.left *= rect.width / across;
        fitted.right *= rect.width / across;
    }
    if (const float up = border.Vertical(); up > rect.height && up > 0) {
        fitted.bottom *= rect.height / up;
        fitted.top *= rect.height / up;
    }
    const float xs[4] = {rect.x, rect.x + fitted.left, rect.XMax() - fitted.right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + fitted.bottom, rect.YMax() - fitted.top, rect.YMax()};
    const float us[4] = {uv.x, uv.x + uvBorder.left, uv.XMax() - uvBorder.right, uv.XMax()};
    // Texture rows run downwards: the bottom of the rectangle samples the region's last row.
    const float vs[4] = {uv.YMax(), uv.YMax() - uvBorder.bottom, uv.y + uvBorder.top, uv.y};
    std::array<MeshPoint, 16> points;
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            // Row 0 is the bottom, so the point above index n is n + 4, and the one diagonally up
            // and right is n + 5.
            points[row * 4 + column] = {{xs[column], ys[row]}, {us[column], vs[row]}};
        }
    }
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool centre = row == 1 && column == 1;
            // Besides an unwanted centre, this skips cells without area, such as the middle when
            // the borders fill the whole rectangle.
            if ((centre && !fillCentre) || xs[column + 1] - xs[column] <= 0 || ys[row + 1] - ys[row] <= 0) {
                continue;
            }
            const auto corner = static_cast<std::uint32_t>(row * 4 + column);
            // Same corner order as QUAD: the centre cell starts at point 5 and gives 5, 6, 10 and
            // 5, 10, 9.
            for (const std::uint32_t index : {corner, corner + 1, corner + 5, corner, corner + 5, corner + 4}) {
                indices.push_back(index);
            }
        }
    }
    Emit(points, indices);
}

// Lays tiles from the bottom left and cuts the last column and row at the edge. A width of 250
// with tiles of 100 makes 3 columns, the last one 50 wide and showing half the region.
void MeshBuilder::Tiled(const Rect& rect, const Rect& uv, Vec2 tile) {
    if (tile.x <= 0 || tile.y <= 0 || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const int columns = static_cast<int>(std::ceil(rect.width / tile.x));
    const int rows = static_cast<int>(std::ceil(rect.height / tile.y));
    // Multiplied as long long, because the product of two large counts could overflow an int.
    if (static_cast<long long>(columns) * rows > MAXIMUM_TILES) {
        Quad(rect, uv);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = rect.x + static_cast<float>(column) * tile.x;
            const float y = rect.y + static_cast<float>(row) * tile.y;
            const float width = std::min(tile.x, rect.XMax() - x);
            const float height = std::min(tile.y, rect.YMax() - y);
            // A cut tile shows the region's left and bottom part: its top rows are the ones left out.
            const float u = width / tile.x;
            const float v = height / tile.y;
            // A tile cut to a quarter of its height starts 0.75 down the region and takes its last
            // quarter.
            const Rect part{uv.x, uv.y + uv.height * (1 - v), uv.width * u, uv.height * v};
            Quad({x, y, width, height}, part);
        }
    }
}

// Uncovers part of the picture instead of squeezing it: the texture coordinates of the part are
// measured against the whole rectangle.
void MeshBuilder::FilledLinear(const Rect& rect, const Rect& uv, int axis, float amount, bool fromEnd) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    Rect part = rect;
    if (axis == 0) {
        part.width = rect.width * amount;
        if (fromEnd) {
            part.x = rect.XMax() - part.width;
        }
    } else {
        part.height = rect.height * amount;
        if (fromEnd) {
            part.y = rect.YMax() - part.height;
        }
    }
    const Vec2 low = UvAt(rect, uv, part.Min());
    const Vec2 high = UvAt(rect, uv, part.Max());
    // The lower corner has the larger vertical texture coordinate, so the region starts at high.y
    // to keep its height positive.
    Quad(part, {low.x, high.y, high.x - low.x, low.y - high.y});
}

// Draws a fan of triangles around the centre, starting at the top and covering the given share of
// a full turn.
void MeshBuilder::FilledRadial(const Rect& rect, const Rect& uv, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // Worked out in a unit square around the centre, then stretched over the rectangle.
    const float sign = clockwise ? 1.0f : -1.0f;
    const auto onEdge = [&](float turns) {
        const float angle = turns * 2 * std::numbers::pi_v<float>;
        const Vec2 direction{sign * std::sin(angle), std::cos(angle)};
        // Stretches the direction until its larger component is 0.5, which puts the point on the
        // square's edge. An eighth of a turn clockwise lands exactly on the top right corner.
        const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return Vec2{0.5f, 0.5f} + direction * reach;
    };
    std::vector<Vec2> rim{onEdge(0)};
    // The square's corners lie at 0.125, 0.375, 0.625 and 0.875 turns. Each one passed must be a
    // rim point, or the fan would cut straight across it. An amount of 0.5 gives rim points at 0,
    // 0.125, 0.375 and 0.5.
    for (float corner = 0.125f; corner < amount; corner += 0.25f) {
        rim.push_back(onEdge(corner));
    }
    rim.push_back(onEdge(amount));
    std::vector<MeshPoint> points;
    const auto toLocal = [&](Vec2 unit) { return Vec2{rect.x + unit.x * rect.width, rect.y + unit.y * rect.height}; };
    const Vec2 centre = toLocal({0.5f, 0.5f});
    points.push_back({centre, UvAt(rect, uv, centre)});
    for (const Vec2& unit : rim) {
        const Vec2 local = toLocal(unit);
        points.push_back({local, UvAt(rect, uv, local)});
    }
    std::vector<std::uint32_t> indices;
    // Point 0 is the centre, and each triangle joins it to two neighbouring rim points, so 4 rim
    // points make 3 triangles.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    Emit(points, indices);
}

}  // namespace engine::ui
