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

void ReleasePage(TextureCached& page) {
    page.Release();
    if (Constants::VERBOSE()) {
        base::Log::Info(" - Unload Texture <" + page.textureName + ">");
    }
}

void SkeletonTextureOptimizer::Init(engine::skeleton::SkeletonAnimation& skeleton, std::string path) {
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
        for (auto& [name, page] : loadedTextures) {
            page.referenced = false;
        }
        for (engine::skeleton::Material* material : *materials) {
            if (material == nullptr) {
                continue;
            }
            auto page = loadedTextures.find(material->Name());
            if (page != loadedTextures.end()) {
                page->second.Reuse();
            } else {
                page = loadedTextures.try_emplace(material->Name(), material->Name(), texturePath, atlasBaseName).first;
            }
            material->SetMainTexture(page->second.textureData);
        }
        for (auto& [name, page] : loadedTextures) {
            if (!page.referenced && page.textureData) {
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
        for (auto& [name, page] : loadedTextures) {
            ReleasePage(page);
        }
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("Exception Destroying texture:") + error.what());
    }
}

void SkeletonTextureOptimizer::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("sAnim", sAnim).Add("texturePath", texturePath);
}

}  // namespace core
