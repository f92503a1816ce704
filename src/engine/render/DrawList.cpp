#include "engine/render/DrawList.h"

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
        batches.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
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

}  // namespace engine::render
