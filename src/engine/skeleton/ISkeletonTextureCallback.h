// The hook through which the game chooses the texture of each submesh an interface skeleton draws: the skeleton
// calls it for every submesh while it rebuilds its mesh. This base draws the submesh as the skeleton would
// without a hook: with the skeleton's base material and the page of the submesh's own material.
#pragma once

#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine::skeleton {

class ISkeletonTextureCallback : public Component {
public:
    // Called once the canvas renderer holds the submesh's mesh and one material.
    virtual void OnTextureUpdate(CanvasRenderer& canvasRenderer, const Material& material, Material& submeshMaterial);
};

}  // namespace engine::skeleton
