/*
 * Supplies an interface skeleton's submeshes with texture pages at draw time, sharing the page
 * cache helpers of the world skeleton's optimizer. The first OnTextureUpdate runs Init, later ones
 * go straight to the cache, and OnDestroy releases what was loaded.
 */
#include "avatars/textures/SkeletonTextureOptimizerMG.h"

#include <exception>

#include "core/config/Constants.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<SkeletonTextureOptimizerMG>("SkeletonTextureOptimizerMG");
}  // namespace

void SkeletonTextureOptimizerMG::Init() {
    // Engaging the optional is also the sign that Init has run; running it again starts over with
    // an empty cache.
    loadedTextures.emplace();
    if (skeletonGraphic.IsNull()) {
        skeletonGraphic = GetObject().GetComponent<engine::skeleton::SkeletonGraphic>();
    }
    engine::skeleton::SkeletonGraphic* graphic = skeletonGraphic.Get();
    atlasBaseName = graphic != nullptr ? AtlasBaseNameOf(*graphic) : std::string();
    Constants::LogVerbose("--- SkeletonTextureOptimizerMG " + GetObject().Name() + " atlas [" + atlasBaseName +
                          "] path [" + texturePath + "]");
}

void SkeletonTextureOptimizerMG::OnTextureUpdate(engine::skeleton::CanvasRenderer& canvasRenderer,
                                                 const engine::skeleton::Material& material,
                                                 engine::skeleton::Material& submeshMaterial) {
    if (!loadedTextures) {
        Init();
    }
    engine::skeleton::SkeletonGraphic* graphic = skeletonGraphic.Get();
    // The submesh material gives only the name that selects the page; the renderer receives the
    // other material together with that page's texture.
    const TextureCached& page = UsePage(*loadedTextures, submeshMaterial.Name(), texturePath, atlasBaseName,
                                        graphic != nullptr ? PageDetailOf(*graphic) : 0);
    // When the page has no texture, the renderer keeps the material it already had.
    if (page.textureData) {
        canvasRenderer.SetMaterial(material, page.textureData);
    }
}

void SkeletonTextureOptimizerMG::OnDestroy() {
    // No update ever came, so there is no cache to release.
    if (!loadedTextures) {
        return;
    }
    try {
        for (auto& [name, page] : *loadedTextures) {
            ReleasePage(page);
        }
    } catch (const std::exception&) {
        // A page that cannot be let go is gone with the component anyway.
    }
}

void SkeletonTextureOptimizerMG::Bind(engine::Fields& fields) {
    ISkeletonTextureCallback::Bind(fields);
    fields.Add("skeletonGraphic", skeletonGraphic).Add("texturePath", texturePath);
}

}  // namespace core
