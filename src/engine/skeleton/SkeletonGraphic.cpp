/*
 * Turns a skeleton's current pose into textured quads for the interface. Loading fills the
 * skeleton and its animation state, and from then on each update advances the state and poses the
 * skeleton, which only marks the mesh dirty. The rebuild waits until the late update or a draw,
 * and runs in a fixed order: quads and submeshes, materials, the event for listeners, then the
 * textures. Quads stay in skeleton space, and the object's transform, mirroring and tint are
 * applied while drawing.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine::skeleton {

namespace {

const bool registered = RegisterComponent<SkeletonGraphic>("SkeletonGraphic");

// Blank parts are dropped and the order is kept: "base, ,hat" gives "base" and "hat".
std::vector<std::string> SkinNames(std::string_view list) {
    std::vector<std::string> names;
    for (std::string_view part : base::Split(list, ',')) {
        const std::string name(base::Trim(part));
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// "ui/hero/hero" gives "ui/hero"; a path without a slash gives an empty folder, and the material
// then loads its page by the bare page name.
std::string FolderOf(std::string_view logical) {
    const std::size_t slash = logical.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(logical.substr(0, slash));
}

}  // namespace

bool SkeletonGraphic::Load(std::string_view logical) {
    path = std::string(logical);
    std::string error;
    auto data = SkeletonData::Read(logical, error);
    if (data == nullptr) {
        base::Log::Error(fmt::format("The skeleton {} cannot be read: {}", logical, error));
        // Skeleton and state are emptied together, because other methods test only the skeleton
        // before using the state. The dirty mark makes the next rebuild clear the old quads and
        // release their materials.
        skeleton.reset();
        state.reset();
        meshDirty = true;
        SetDirty();
        return false;
    }
    SetData(std::move(data), FolderOf(logical));
    return true;
}

void SkeletonGraphic::SetData(std::shared_ptr<const SkeletonData> data, std::string folder) {
    pageFolder = std::move(folder);
    // Skeletons name their pages alike: a material kept from the one shown before would draw its page.
    materials.clear();
    submeshMaterials.clear();
    ownedMaterials.clear();
    skeleton.emplace(data);
    state.emplace(data);
    state->SetDefaultMix(data->defaultMix);
    state->timeScale = timeScale;
    // The skins and animation set in the fields take effect here, once there is a skeleton to
    // apply them to. An empty field leaves the skeleton as it was just created.
    if (!skins.empty()) {
        SetSkins(SkinNames(skins));
    }
    if (!animation.empty()) {
        state->SetAnimation(0, animation, loop);
    }
    // Needed even after SetSkins has posed, since the animation was put on its track later than
    // that.
    Pose();
}

// False means either that no skeleton is loaded or that a name was not found; in the second case
// the skeleton is still posed again, as its skins may have changed.
bool SkeletonGraphic::SetSkins(const std::vector<std::string>& names) {
    if (!skeleton) {
        return false;
    }
    const bool found = skeleton->SetSkins(names);
    if (!found) {
        base::Log::Warning(fmt::format("The skeleton {} lacks a skin of {}", path, fmt::join(names, ", ")));
    }
    Pose();
    return found;
}

TrackEntry* SkeletonGraphic::Play(std::string_view name, bool mix) {
    TrackEntry* entry = state ? state->SetAnimation(0, name, loop) : nullptr;
    // The mix is cut before Pose runs, so the pose applied below already shows the new animation
    // alone.
    if (entry != nullptr && !mix) {
        entry->mixDuration = 0;
    }
    if (entry != nullptr) {
        Pose();
    }
    return entry;
}

void SkeletonGraphic::SetMirrored(bool value) {
    // Mirroring is applied in Fill, so the object has to be drawn again but its mesh need not be
    // rebuilt.
    if (mirrored != value) {
        mirrored = value;
        SetDirty();
    }
}

void SkeletonGraphic::Pose() {
    if (!skeleton) {
        return;
    }
    // Each pose starts from the setup pose, so nothing an earlier animation changed lingers when
    // no current track sets it. The world transforms come last because BuildMesh places the
    // pictures by them.
    skeleton->SetToSetupPose();
    state->Apply(*skeleton);
    skeleton->UpdateWorld();
    meshDirty = true;
    SetDirty();
}

// A failed read leaves the skeleton empty and is not remembered, so the next call tries again.
bool SkeletonGraphic::EnsureLoaded() {
    if (!skeleton && !path.empty()) {
        // Load replaces path, so it must not read the name through a view of it.
        Load(std::string(path));
    }
    return skeleton.has_value();
}

void SkeletonGraphic::Start() {
    EnsureLoaded();
}

void SkeletonGraphic::Update() {
    if (skeleton) {
        state->Update(static_cast<float>(GetWorld().GetTime().delta));
        Pose();
    }
}

void SkeletonGraphic::LateUpdate() {
    UpdateMesh();
}

void SkeletonGraphic::UpdateMesh() {
    if (!meshDirty) {
        return;
    }
    // Cleared before the rebuild: a listener that calls UpdateMesh returns at once instead of
    // recursing, and one that calls Pose marks the mesh for another rebuild.
    meshDirty = false;
    BuildMesh();
    BuildMaterials();
    // Raised between building the materials and choosing textures, so that a texture set by a
    // listener is used in place of loading the page.
    onMeshAndMaterialsUpdated.Raise(*this);
    ChooseTextures();
}

// The quads in draw order, a new submesh wherever the page changes.
void SkeletonGraphic::BuildMesh() {
    quads.clear();
    submeshPages.clear();
    canvasRenderers.clear();
    if (!skeleton) {
        return;
    }
    for (const int slot : skeleton->DrawOrder()) {
        const Attachment* attachment = skeleton->AttachmentOf(slot);
        if (attachment == nullptr) {
            continue;
        }
        // Only neighbours in the draw order share a submesh: pages A, A, B, A give three submeshes
        // of 2, 1 and 1 quads. A slot without a picture is skipped before this test and does not
        // split a run.
        if (submeshPages.empty() || submeshPages.back() != attachment->page) {
            submeshPages.push_back(attachment->page);
            // The submesh opens empty at the next quad's index; the lines below count in each
            // picture, this first one included.
            canvasRenderers.emplace_back().SetMesh(static_cast<int>(quads.size()), 0);
        }
        CanvasRenderer& submesh = canvasRenderers.back();
        submesh.SetMesh(submesh.FirstQuad(), submesh.QuadCount() + 1);

        const Affine& bone = skeleton->BoneWorld(skeleton->Data().slots[static_cast<std::size_t>(slot)].bone);
        MeshQuad& quad = quads.emplace_back();
        quad.corners = attachment->Corners();
        // Takes the corners from the bone's space to the skeleton's.
        for (Vec2& corner : quad.corners) {
            corner = bone.Apply(corner);
        }
        const PixelRect& region = attachment->region;
        const auto width = static_cast<float>(attachment->pageSize.width);
        const auto height = static_cast<float>(attachment->pageSize.height);
        // Position and size as fractions of the page: a 128 by 64 region at (256, 128) on a 512 by
        // 512 page gives 0.5, 0.25, 0.25, 0.125.
        quad.uv = {static_cast<float>(region.x) / width, static_cast<float>(region.y) / height,
                   static_cast<float>(region.width) / width, static_cast<float>(region.height) / height};
        quad.color = skeleton->Slot(slot).color * attachment->color;
    }
}

// One material per page in use, in the order the pages first draw; the others go, and their pages with them.
void SkeletonGraphic::BuildMaterials() {
    materials.clear();
    submeshMaterials.clear();
    for (const std::string_view page : submeshPages) {
        Material& material = MaterialFor(std::string(page));
        // A page that returns later in the draw order is listed once here, while submeshMaterials
        // below takes an entry for every submesh, so that its indices match those of
        // canvasRenderers.
        if (std::ranges::find(materials, &material) == materials.end()) {
            materials.push_back(&material);
        }
        submeshMaterials.push_back(&material);
    }
    // Runs after the loop, so a page still in use finds its old material, with any texture set on
    // it, before the unused ones are destroyed.
    std::erase_if(ownedMaterials, [this](const std::unique_ptr<Material>& owned) {
        return std::ranges::find(materials, owned.get()) == materials.end();
    });
}

// Materials are held through unique_ptr, so the raw pointers in the other lists stay valid while
// this vector grows. Atlas "hero_Atlas" with page "1.png" gives the name "hero_1.png (Instance)".
Material& SkeletonGraphic::MaterialFor(const std::string& page) {
    const auto kept = std::ranges::find(ownedMaterials, page, [](const auto& owned) { return owned->Page(); });
    if (kept != ownedMaterials.end()) {
        return **kept;
    }
    const std::string base = skeleton->Data().AtlasBaseName();
    return *ownedMaterials.emplace_back(
        std::make_unique<Material>(base + page + " (Instance)", page, pageFolder, skeleton->Data().texelsPerUnit));
}

void SkeletonGraphic::ChooseTextures() {
    ISkeletonTextureCallback* callback = textureCallback.Get();
    for (std::size_t i = 0; i < canvasRenderers.size(); ++i) {
        CanvasRenderer& canvasRenderer = canvasRenderers[i];
        canvasRenderer.materialCount = 1;
        // With a callback the page is not loaded here unless the callback asks for the material's
        // texture. Without one, MainTexture loads the page on first use.
        if (callback != nullptr) {
            callback->OnTextureUpdate(canvasRenderer, baseMaterial, *submeshMaterials[i]);
        } else {
            canvasRenderer.SetMaterial(baseMaterial, submeshMaterials[i]->MainTexture());
        }
    }
}

// Points at the component's own list as last built, which the next rebuild clears and refills.
std::vector<Material*>* SkeletonGraphic::ZD_GetMaterials() {
    return materials.empty() ? nullptr : &materials;
}

void SkeletonGraphic::Fill(render::DrawList& list, ui::DrawContext& context) {
    // The pose may have changed since the late update, so the mesh is brought up to date before it
    // is drawn.
    UpdateMesh();
    // The flip stands on the right, so it acts first, about the skeleton's own origin: a corner at
    // (10, 5) becomes (-10, 5) and is then placed by the object's transform.
    const Affine place =
        GetTransform().LocalToWorld() * (mirrored ? Affine::Scaling({-1, 1}) : Affine::Scaling({1, 1}));
    const Color tint = DrawColor(context);
    for (const CanvasRenderer& canvasRenderer : canvasRenderers) {
        // No texture was chosen for this submesh, so its quads are left out.
        if (canvasRenderer.Texture() == nullptr) {
            continue;
        }
        const auto first = quads.begin() + canvasRenderer.FirstQuad();
        for (auto quad = first; quad != first + canvasRenderer.QuadCount(); ++quad) {
            // A copy is moved, which keeps the stored quads in skeleton space; an object that
            // moves needs no new mesh.
            std::array<Vec2, 4> corners = quad->corners;
            for (Vec2& corner : corners) {
                corner = place.Apply(corner);
            }
            list.AddQuad(canvasRenderer.Texture(), corners, quad->uv, render::Pack(tint * quad->color));
        }
    }
}

void SkeletonGraphic::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Add("skeleton", path)
        .Add("skins", skins)
        .Add("animation", animation)
        .Add("loop", loop)
        .Add("timeScale", timeScale)
        .Add("mirrored", mirrored)
        .Add("textureCallback", textureCallback)
        .Method("PlayAnim", [this](std::string_view name) { Play(name, true); })
        .Method("PlayAnimNoMix", [this](std::string_view name) { Play(name, false); });
}

}  // namespace engine::skeleton
