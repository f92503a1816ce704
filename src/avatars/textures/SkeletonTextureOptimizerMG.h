// The texture hook of an interface skeleton that loads its pages from the content on first use: each submesh
// draws with the page its material names, found in the template's textures folder through ResourcesEx. Pages
// stay loaded until the component goes. Templates set it as their interface skeleton's texture callback.
#pragma once

#include <optional>
#include <string>

#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/ISkeletonTextureCallback.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace core {

class SkeletonTextureOptimizerMG : public engine::skeleton::ISkeletonTextureCallback {
public:
    // Starts an empty cache and reads the atlas base name from the interface skeleton; the first update runs it.
    void Init();
    void OnTextureUpdate(engine::skeleton::CanvasRenderer& canvasRenderer, const engine::skeleton::Material& material,
                         engine::skeleton::Material& submeshMaterial) override;

    // The skeleton on the same object when not set.
    engine::Ref<engine::skeleton::SkeletonGraphic> skeletonGraphic;
    std::string texturePath;
    std::string atlasBaseName;
    // One page per material name; empty until the first update.
    std::optional<TexturePages> loadedTextures;

    void Bind(engine::Fields& fields) override;

protected:
    void OnDestroy() override;
};

}  // namespace core
