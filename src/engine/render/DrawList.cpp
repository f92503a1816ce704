#include "engine/render/DrawList.h"

#include <unordered_map>

#include <fmt/format.h>

#include "base/Log.h"

namespace engine::render {

namespace {

std::uint8_t ToByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PackedColor Pack(Color straight) {
    const float alpha = std::clamp(straight.a, 0.0f, 1.0f);
    return {ToByte(straight.r * alpha), ToByte(straight.g * alpha), ToByte(straight.b * alpha), ToByte(alpha)};
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clips.clear();
    pieces.clear();
    piece.reset();
}

void DrawList::BeginPiece(const void* source) {
    piece =
        DrawnPiece{source, static_cast<std::uint32_t>(vertices.size()), 0, static_cast<std::uint32_t>(indices.size()),
                   0,      static_cast<std::uint32_t>(batches.size()),  0, {}};
}

void DrawList::EndPiece() {
    if (!piece) return;
    DrawnPiece added = *piece;
    piece.reset();
    added.vertexCount = static_cast<std::uint32_t>(vertices.size()) - added.firstVertex;
    added.indexCount = static_cast<std::uint32_t>(indices.size()) - added.firstIndex;
    if (added.indexCount == 0) return;
    // Its first triangles may have joined the batch that was last when it began.
    if (added.firstBatch > 0 &&
        batches[added.firstBatch - 1].firstIndex + batches[added.firstBatch - 1].indexCount > added.firstIndex) {
        --added.firstBatch;
    }
    added.batchCount = static_cast<std::uint32_t>(batches.size()) - added.firstBatch;
    Vec2 low = vertices[added.firstVertex].position;
    Vec2 high = low;
    for (std::uint32_t i = added.firstVertex; i < vertices.size(); ++i) {
        low = {std::min(low.x, vertices[i].position.x), std::min(low.y, vertices[i].position.y)};
        high = {std::max(high.x, vertices[i].position.x), std::max(high.y, vertices[i].position.y)};
    }
    added.bounds = {low.x, low.y, high.x - low.x, high.y - low.y};
    if (const std::optional<Rect> clip = CurrentClip()) added.bounds = added.bounds.Intersect(*clip);
    pieces.push_back(added);
}

void DrawList::PushClip(const Rect& rect) {
    clips.push_back(clips.empty() ? rect : clips.back().Intersect(rect));
}

void DrawList::PopClip() {
    if (!clips.empty()) clips.pop_back();
}

std::optional<Rect> DrawList::CurrentClip() const {
    if (clips.empty()) return std::nullopt;
    return clips.back();
}

bool DrawList::Invisible(std::span<const Vertex> added) {
    return std::ranges::all_of(added, [](const Vertex& vertex) { return vertex.color == PackedColor{0, 0, 0, 0}; });
}

bool DrawList::OutsideClip(std::span<const Vertex> added) const {
    if (clips.empty()) return false;
    Vec2 low = added.front().position;
    Vec2 high = low;
    for (const Vertex& vertex : added) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    return !clips.back().Overlaps({low.x, low.y, high.x - low.x, high.y - low.y});
}

DrawBatch& DrawList::BatchFor(const std::shared_ptr<Texture>& texture) {
    const std::optional<Rect> clip = CurrentClip();
    if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip) {
        batches.push_back(
            {texture, clip, static_cast<std::uint32_t>(indices.size()), 0, texture ? texture->Version() : 0});
    }
    return batches.back();
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> added,
                            std::span<const std::uint32_t> addedIndices) {
    if (addedIndices.empty()) return;
    // SDL refuses a whole batch for one index out of range, which would blank out everything merged into it.
    const auto outside = [&](std::uint32_t index) { return index >= added.size(); };
    if (std::ranges::any_of(addedIndices, outside)) {
        base::Log::Error(fmt::format("triangles name vertices beyond the {} given; they are not drawn", added.size()));
        return;
    }
    if (OutsideClip(added) || Invisible(added)) return;
    DrawBatch& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), added.begin(), added.end());
    for (const std::uint32_t index : addedIndices) indices.push_back(base + index);
    batch.indexCount += static_cast<std::uint32_t>(addedIndices.size());
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners, const Rect& uv,
                       PackedColor color) {
    constexpr std::array<std::uint32_t, 6> QUAD_INDICES{0, 1, 2, 0, 2, 3};
    const std::array<Vertex, 4> quad{{
        {corners[0], {uv.x, uv.y}, color},
        {corners[1], {uv.XMax(), uv.y}, color},
        {corners[2], {uv.XMax(), uv.YMax()}, color},
        {corners[3], {uv.x, uv.YMax()}, color},
    }};
    AddTriangles(texture, quad, QUAD_INDICES);
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Affine& transform, const Rect& rect,
                       const Rect& uv, Color color) {
    // The picture's top is the rectangle's low edge when y grows down, its high edge when y grows up.
    const float top = yAxis == YAxis::Down ? rect.y : rect.YMax();
    const float bottom = yAxis == YAxis::Down ? rect.YMax() : rect.y;
    AddQuad(texture,
            {transform.Apply({rect.x, top}), transform.Apply({rect.XMax(), top}),
             transform.Apply({rect.XMax(), bottom}), transform.Apply({rect.x, bottom})},
            uv, Pack(color));
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Rect& rect, const Rect& uv, Color color) {
    AddQuad(texture, Affine{}, rect, uv, color);
}

namespace {

// Whether a piece of one list draws exactly what a piece of another does: the same vertices, the same triangles
// of them, split the same way over batches of the same textures and clips, none of them painted over since.
bool SameDrawing(const DrawList& one, const DrawnPiece& a, const DrawList& other, const DrawnPiece& b) {
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || a.batchCount != b.batchCount) return false;
    const auto vertexOf = [](const DrawList& list, const DrawnPiece& piece) {
        return list.Vertices().subspan(piece.firstVertex, piece.vertexCount);
    };
    const auto sameVertex = [](const Vertex& left, const Vertex& right) {
        return left.position == right.position && left.uv == right.uv && left.color == right.color;
    };
    if (!std::ranges::equal(vertexOf(one, a), vertexOf(other, b), sameVertex)) return false;
    for (std::uint32_t i = 0; i < a.indexCount; ++i) {
        if (one.Indices()[a.firstIndex + i] - a.firstVertex != other.Indices()[b.firstIndex + i] - b.firstVertex) {
            return false;
        }
    }
    // How many of the piece's indices fell in each of its batches.
    const auto share = [](const DrawBatch& batch, const DrawnPiece& piece) {
        const std::uint32_t from = std::max(batch.firstIndex, piece.firstIndex);
        const std::uint32_t to = std::min(batch.firstIndex + batch.indexCount, piece.firstIndex + piece.indexCount);
        return to - from;
    };
    for (std::uint32_t i = 0; i < a.batchCount; ++i) {
        const DrawBatch& left = one.Batches()[a.firstBatch + i];
        const DrawBatch& right = other.Batches()[b.firstBatch + i];
        // A texture painted over since the earlier list began its batch may show other pixels in the same place.
        const bool repainted = left.texture && left.texture->Version() != left.textureVersion;
        if (left.texture != right.texture || repainted || left.clip != right.clip ||
            share(left, a) != share(right, b)) {
            return false;
        }
    }
    return true;
}

// Grows an area by a rectangle; an empty area takes the rectangle as it is.
void Include(std::optional<Rect>& area, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    area = area ? area->Union(rect) : rect;
}

}  // namespace

std::optional<Rect> ChangedArea(const DrawList& before, const DrawList& after) {
    const std::span<const DrawnPiece> old = before.Pieces();
    if (old.empty()) return std::nullopt;
    std::unordered_map<const void*, std::size_t> oldBySource;
    oldBySource.reserve(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) oldBySource.emplace(old[i].source, i);
    std::vector<bool> matched(old.size(), false);
    std::optional<Rect> area;
    // The unchanged pieces must keep their order among themselves: one drawn above another that it was below
    // changes the pixels where they overlap, so it counts as changed.
    std::size_t lastUnchanged = 0;
    bool anyUnchanged = false;
    for (const DrawnPiece& piece : after.Pieces()) {
        const auto found = oldBySource.find(piece.source);
        if (found == oldBySource.end() || matched[found->second]) {
            Include(area, piece.bounds);
            continue;
        }
        const std::size_t index = found->second;
        matched[index] = true;
        const bool inOrder = !anyUnchanged || index > lastUnchanged;
        if (inOrder && SameDrawing(before, old[index], after, piece)) {
            lastUnchanged = index;
            anyUnchanged = true;
            continue;
        }
        Include(area, old[index].bounds);
        Include(area, piece.bounds);
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!matched[i]) Include(area, old[i].bounds);
    }
    return area.value_or(Rect{});
}

}  // namespace engine::render
