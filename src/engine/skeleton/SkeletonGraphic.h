// Draws a posed skeleton on the interface: the skeleton's origin sits at the object's pivot, one skeleton unit to
// one canvas unit through the object's transform. It plays its animations every frame and mirrors on request.
// After each change of pose it rebuilds its mesh: the pictures in the skeleton's draw order, cut into submeshes
// where the atlas page changes, with one material per page in use. It holds the pages its current pictures use,
// and no others, from the shared page cache, unless the game fills the materials' textures itself (listening to
// onMeshAndMaterialsUpdated) or chooses each submesh's texture (textureCallback). The skeleton as a whole draws in
// its object's place among its siblings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ISkeletonTextureCallback.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"
#include "engine/ui/Graphic.h"

namespace engine::skeleton {

class SkeletonGraphic : public ui::Graphic {
public:
    // Reads the skeleton at a logical path (a ".json" file, its pages beside it) and poses it with the skins and
    // the animation set in the fields. False, showing nothing, when it cannot be read.
    bool Load(std::string_view logical);
    // Shows an already-read skeleton, whose pages lie in the folder given.
    void SetData(std::shared_ptr<const SkeletonData> data, std::string pageFolder);

    bool Loaded() const { return skeleton.has_value(); }
    // Reads the skeleton its template names if that has not happened yet, for a neighbour that starts first.
    bool EnsureLoaded();
    Skeleton& GetSkeleton() { return *skeleton; }
    AnimationState& State() { return *state; }

    // Plays the animation on the first track, looping as the "loop" field says, mixed from what played or cut
    // straight to it. Null when the skeleton has no such animation.
    TrackEntry* Play(std::string_view name, bool mix = true);

    // The skins worn, combined in order (see Skeleton::SetSkins).
    bool SetSkins(const std::vector<std::string>& names);
    void SetMirrored(bool value);
    bool Mirrored() const { return mirrored; }

    // Poses the skeleton from its animations, as it stands now.
    void Pose();
    // Rebuilds the mesh and the materials now if the pose changed since they were last built; the frame does it
    // after the animations ran, and a draw before it.
    void UpdateMesh();
    // Raised after each rebuild of the mesh and materials, before the submeshes take their textures: a listener
    // may set the materials' textures.
    Event<SkeletonGraphic&> onMeshAndMaterialsUpdated;
    // The materials of the pages the current pictures use, in the order they first draw; null when nothing is
    // drawn. Each is named "<atlas base name><page> (Instance)".
    std::vector<Material*>* ZD_GetMaterials();
    // The material every submesh draws with, under the texture chosen for it.
    const Material& BaseMaterial() const { return baseMaterial; }
    // One per submesh, in drawing order, and the quads they draw, as last built.
    const std::vector<CanvasRenderer>& CanvasRenderers() const { return canvasRenderers; }
    const std::vector<MeshQuad>& Quads() const { return quads; }
    // The pages held: one per material in use.
    std::size_t HeldPages() const { return materials.size(); }

    // Chooses each submesh's texture when set (see ISkeletonTextureCallback); may be empty.
    Ref<ISkeletonTextureCallback> textureCallback;

    void Fill(render::DrawList& list, ui::DrawContext& context) override;

    void Bind(Fields& fields) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BuildMesh();
    void BuildMaterials();
    void ChooseTextures();
    Material& MaterialFor(const std::string& page);

    std::string path;
    std::string skins;  // names separated by commas, as templates write them
    std::string animation;
    bool loop = true;
    float timeScale = 1;
    bool mirrored = false;

    std::string pageFolder;
    std::optional<Skeleton> skeleton;
    std::optional<AnimationState> state;

    bool meshDirty = true;
    std::vector<MeshQuad> quads;
    std::vector<std::string_view> submeshPages;  // the page of each submesh, pointing into the skeleton's data
    std::vector<CanvasRenderer> canvasRenderers;
    std::vector<Material*> submeshMaterials;
    // Materials are kept while their page is in use, so that a texture set on one stays.
    std::vector<std::unique_ptr<Material>> ownedMaterials;
    std::vector<Material*> materials;
    Material baseMaterial{"SkeletonGraphic", "", ""};
};

}  // namespace engine::skeleton
