// The geometry of images: quads, nine-slice grids, tiles and fills, built in an image's local space and added to a
// draw list in world coordinates. Kept apart from Image so that the shapes can be tested on their own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

// A point of the mesh: where it is in local space and where it samples the texture.
struct MeshPoint {
    Vec2 position;
    Vec2 uv;
};

class MeshBuilder {
public:
    using Shade = std::function<Color(Vec2 local)>;

    MeshBuilder(render::DrawList& list, std::shared_ptr<render::Texture> texture, const Affine& toWorld, Shade shade)
        : list(list), texture(std::move(texture)), toWorld(toWorld), shade(std::move(shade)) {}

    // A rectangle showing the texture region uv (top row at uv.y).
    void Quad(const Rect& rect, const Rect& uv);
    // Nine quads: the corners keep their size, the edges stretch one way and the centre both. Borders in local
    // units, shrunk together when the rectangle is too small for them.
    void Sliced(const Rect& rect, const Rect& uv, const Insets& border, const Insets& uvBorder, bool fillCentre);
    // The region repeated at tile size from the bottom-left corner, the last row and column cut short.
    void Tiled(const Rect& rect, const Rect& uv, Vec2 tile);
    // Part of the rectangle, from one edge: along x (horizontal) or y, from the low edge or from the high one.
    void FilledLinear(const Rect& rect, const Rect& uv, int axis, float amount, bool fromEnd);
    // A sweep from the top centre, clockwise or not, over amount of a full turn.
    void FilledRadial(const Rect& rect, const Rect& uv, float amount, bool clockwise);

    std::size_t Triangles() const { return triangles; }

private:
    void Emit(std::span<const MeshPoint> points, std::span<const std::uint32_t> indices);
    static Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 local);

    render::DrawList& list;
    std::shared_ptr<render::Texture> texture;
    Affine toWorld;
    Shade shade;
    std::vector<render::Vertex> vertices;
    std::size_t triangles = 0;
};

}  // namespace engine::ui
