#include "engine/ui/Shadow.h"

#include <numbers>

#include "engine/render/DrawList.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<Shadow>("Shadow");

// The copies the soft edge is made of: one at the offset and a ring around it.
constexpr int RING_COPIES = 8;

}  // namespace

void Shadow::SetColor(Color value) {
    color = value;
    if (World* world = World::CurrentOrNull()) {
        world->NoteChange();
    }
}

void Shadow::FillBeneath(render::DrawList& list, Graphic& graphic, DrawContext& context,
                         render::DrawList& scratch) const {
    scratch.Clear();
    graphic.Fill(scratch, context);
    if (scratch.Empty()) {
        return;
    }
    const Affine& toWorld = graphic.GetTransform().LocalToWorld();
    const Vec2 worldOffset = toWorld.ApplyVector(offset);
    const float radius = (toWorld.ApplyVector({softness * 0.5f, 0})).Length();
    const int copies = radius > 0.5f ? RING_COPIES + 1 : 1;
    // Copies overlap, so each carries less alpha than the whole; the centre ones together still reach about it.
    const float share = copies == 1 ? 1.0f : 2.0f / static_cast<float>(copies);
    std::vector<render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int copy = 0; copy < copies; ++copy) {
        Vec2 shift = worldOffset;
        if (copy > 0) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(copy - 1) / RING_COPIES;
            shift = shift + Vec2{std::cos(angle), std::sin(angle)} * radius;
        }
        for (const render::DrawBatch& batch : scratch.Batches()) {
            vertices.clear();
            indices.clear();
            const auto sourceIndices = scratch.Indices().subspan(batch.firstIndex, batch.indexCount);
            for (const std::uint32_t index : sourceIndices) {
                const render::Vertex& source = scratch.Vertices()[index];
                // The shape's own coverage (its alpha, group alpha included) shapes the shadow; its colour does not
                // show.
                const float coverage = static_cast<float>(source.color.a) / 255.0f;
                Color tone = color;
                tone.a *= coverage * share;
                indices.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back({source.position + shift, source.uv, render::Pack(tone)});
            }
            list.AddTriangles(batch.texture, vertices, indices);
        }
    }
}

void Shadow::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("color", color).Add("offset", offset).Add("softness", softness);
}

}  // namespace engine::ui
