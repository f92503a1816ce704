/*
 * Keeps a skeleton's materials filled with texture pages through a mark-and-sweep pass over a
 * cache keyed by material name. Init subscribes to the skeleton's rebuild event, and each rebuild
 * clears the marks, serves every material through UsePage, which marks its page, and then releases
 * the pages left unmarked. Released pages keep their cache entry, so a skin worn again finds it
 * and loads the texture back.
 */
#include "avatars/textures/SkeletonTextureOptimizer.h"

#include <exception>

#include "base/Log.h"
#include "core/config/Constants.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<SkeletonTextureOptimizer>("SkeletonTextureOptimizer");
}  // namespace

std::string AtlasBaseNameOf(engine::skeleton::SkeletonGraphic& skeleton) {
    return skeleton.EnsureLoaded() ? skeleton.GetSkeleton().Data().AtlasBaseName() : std::string();
}

float PageDetailOf(engine::skeleton::SkeletonGraphic& skeleton) {
    return skeleton.EnsureLoaded() ? skeleton.GetSkeleton().Data().texelsPerUnit : 0;
}

TextureCached& UsePage(TexturePages& pages, const std::string& materialName, std::string_view texturesPath,
                       std::string_view atlasBaseName, float texelsPerUnit) {
    if (const auto page = pages.find(materialName); page != pages.end()) {
        // A cached page keeps the folder, base name and detail it was made with; the arguments of
        // this call count only when the page is new.
        page->second.Reuse();
        return page->second;
    }
    return pages.try_emplace(materialName, materialName, texturesPath, atlasBaseName, texelsPerUnit).first->second;
}

void ReleasePage(TextureCached& page) {
    if (!page.textureData) {
        return;
    }
    page.Release();
    Constants::LogVerbose(" - Unload Texture <" + page.textureName + ">");
}

void SkeletonTextureOptimizer::Init(engine::skeleton::SkeletonAnimation& skeleton, std::string path) {
    // Must come before sAnim changes, since Unsubscribe reaches the old skeleton through it;
    // otherwise that skeleton would go on calling this component.
    Unsubscribe();
    sAnim = skeleton;
    texturePath = std::move(path);
    atlasBaseName = AtlasBaseNameOf(skeleton);
    subscription = skeleton.onMeshAndMaterialsUpdated.Subscribe(
        *this, [this](engine::skeleton::SkeletonGraphic& rebuilt) { OptimizeTextures(rebuilt); });
    loadedTextures.clear();
    // A skeleton standing still rebuilds only when asked: the next rebuild is served from here.
    skeleton.Pose();
}

void SkeletonTextureOptimizer::OptimizeTextures(engine::skeleton::SkeletonGraphic& skeleton) {
    try {
        std::vector<engine::skeleton::Material*>* materials = skeleton.ZD_GetMaterials();
        if (materials == nullptr) {
            base::Log::Warning("Optimizing textures: the materials of " + GetObject().Name() + " are invalid");
            return;
        }
        // With pages A and B cached and a rebuild that uses B and C, B is reused, C is added, and
        // A stays unmarked and is released below.
        for (auto& [name, page] : loadedTextures) {
            page.referenced = false;
        }
        const float detail = PageDetailOf(skeleton);
        for (engine::skeleton::Material* material : *materials) {
            if (material == nullptr) {
                continue;
            }
            material->SetMainTexture(
                UsePage(loadedTextures, material->Name(), texturePath, atlasBaseName, detail).textureData);
        }
        // Runs only after all materials are served. An exception above skips this pass, so pages
        // whose marks were merely cleared are not dropped by mistake.
        for (auto& [name, page] : loadedTextures) {
            if (!page.referenced) {
                ReleasePage(page);
            }
        }
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("Exception Optimizing textures:") + error.what());
    }
}

void SkeletonTextureOptimizer::Unsubscribe() {
    if (engine::skeleton::SkeletonAnimation* skeleton = sAnim.Get()) {
        skeleton->onMeshAndMaterialsUpdated.Unsubscribe(subscription);
    }
    subscription = {};
}

void SkeletonTextureOptimizer::OnDestroy() {
    try {
        Unsubscribe();
        // Releases marked and unmarked pages alike, after unsubscribing, so that no later rebuild
        // can ask for them again.
        for (auto& [name, page] : loadedTextures) {
            ReleasePage(page);
        }
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("Exception Destroying texture:") + error.what());
    }
}

void SkeletonTextureOptimizer::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // The base name and the pages are not bound, because Init derives them from the skeleton.
    fields.Add("sAnim", sAnim).Add("texturePath", texturePath);
}

}  // namespace core
