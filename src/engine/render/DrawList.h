// What to draw in one frame: triangles in batches that share a texture and a clip rectangle, ready for the
// renderer to send in one call each. The interface and the text layer fill one every frame; Clear() keeps the
// memory, so a reused list allocates nothing once it has grown.
//
// Coordinates are whatever the caller chooses (canvas units or window pixels); the renderer is given the
// transform from them to window pixels. YAxis says which way is up, so that quads put a picture's top row at the
// top.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

// A premultiplied colour in the byte order the GPU takes it.
struct PackedColor {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend constexpr bool operator==(PackedColor, PackedColor) = default;
};

// Premultiplies a straight colour and packs it, rounding to the nearest byte.
PackedColor Pack(Color straight);

struct Vertex {
    Vec2 position;
    Vec2 uv;
    PackedColor color;
};

// The texture coordinates of a whole texture: (0, 0) is the top-left texel.
constexpr Rect FULL_UV{0, 0, 1, 1};

enum class YAxis { Down, Up };

struct DrawBatch {
    // Null draws untextured, exactly as the white texture does.
    std::shared_ptr<Texture> texture;
    // In the list's coordinates; none draws everywhere.
    std::optional<Rect> clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The texture's version when the batch was begun: a texture painted over since draws differently.
    std::uint64_t textureVersion = 0;
};

// What one source (a graphic) added to a list between BeginPiece and EndPiece, so that two frames' lists can be
// compared source by source.
struct DrawnPiece {
    const void* source = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The batches its triangles went to: from firstBatch, batchCount of them.
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
    // Where it can change pixels, in the list's coordinates: its vertices' bounds within the clip in force.
    Rect bounds;
};

class DrawList {
public:
    explicit DrawList(YAxis yAxis = YAxis::Down) : yAxis(yAxis) {}

    // Empties the list, keeping its memory.
    void Clear();

    // Clips what follows to rect, within the clip already in force; PopClip returns to that one.
    void PushClip(const Rect& rect);
    void PopClip();
    std::optional<Rect> CurrentClip() const;

    // Adds triangles whose indices count from the first of these vertices. Joins the last batch when it has the
    // same texture and clip. Triangles naming a vertex beyond those given are dropped, with an error logged, and so
    // are those that cannot change a pixel: wholly outside the clip (a long list under a mask sends only what
    // shows, and what shows can join one batch across the pictures scrolled out of sight between its pieces), or
    // with every vertex of the colour nothing (a faded panel, a clear surface that only takes taps).
    void AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> vertices,
                      std::span<const std::uint32_t> indices);

    // A picture's region uv (texture coordinates, top row at uv.y) over rect, tinted by a straight colour.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Rect& rect, const Rect& uv, Color color);
    // The same, with rect taken through transform first (rotated, scaled, skewed pictures).
    void AddQuad(const std::shared_ptr<Texture>& texture, const Affine& transform, const Rect& rect, const Rect& uv,
                 Color color);
    // A quad by its corners: the picture's top-left, top-right, bottom-right and bottom-left.
    void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners, const Rect& uv,
                 PackedColor color);

    // Marks what follows, up to EndPiece, as drawn by source. Pieces do not nest; a piece that adds nothing is not
    // kept.
    void BeginPiece(const void* source);
    void EndPiece();

    std::span<const Vertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const DrawBatch> Batches() const { return batches; }
    std::span<const DrawnPiece> Pieces() const { return pieces; }
    bool Empty() const { return batches.empty(); }
    YAxis GetYAxis() const { return yAxis; }

private:
    // The batch new geometry goes to: the last one when texture and clip match, else a new one.
    DrawBatch& BatchFor(const std::shared_ptr<Texture>& texture);
    // Whether the vertices' bounds miss the clip in force (never without one).
    bool OutsideClip(std::span<const Vertex> added) const;
    // Whether every vertex is transparent black, which the premultiplied blend leaves the pixels unchanged under.
    static bool Invisible(std::span<const Vertex> added);

    YAxis yAxis;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawBatch> batches;
    std::vector<Rect> clips;
    std::vector<DrawnPiece> pieces;
    std::optional<DrawnPiece> piece;
};

// The part of the frame that after draws differently from before, in the lists' coordinates, found by comparing
// what each source added to either: a source whose triangles, colours, textures or clips changed, one that came
// or went, and one drawn out of its former order among the unchanged ones, each count with their bounds in both.
// Empty (zero size) when the two draw the same pixels; nothing when before holds no pieces to compare with, and
// the whole frame must be drawn.
std::optional<Rect> ChangedArea(const DrawList& before, const DrawList& after);

}  // namespace engine::render
