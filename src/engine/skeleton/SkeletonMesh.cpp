/*
 * Holds the texture and quad range that each submesh draws with. A material fetches its page only
 * when its texture is first asked for, and remembers the attempt.
 */
#include "engine/skeleton/SkeletonMesh.h"

#include "engine/skeleton/PageCache.h"

namespace engine::skeleton {

Material::Material(std::string name, std::string page, std::string pageFolder, float texelsPerUnit)
    : name(std::move(name)), page(std::move(page)), pageFolder(std::move(pageFolder)), texelsPerUnit(texelsPerUnit) {}

const std::shared_ptr<render::Texture>& Material::MainTexture() {
    if (mainTexture == nullptr && !loadTried && !page.empty()) {
        // Set before the load, so a page that gives no texture is not requested on every call.
        loadTried = true;
        mainTexture = PageCache::Shared().Load(pageFolder.empty() ? page : pageFolder + "/" + page, texelsPerUnit);
    }
    return mainTexture;
}

void Material::SetMainTexture(std::shared_ptr<render::Texture> texture) {
    mainTexture = std::move(texture);
    // Setting null therefore lets the next MainTexture call load the page again.
    loadTried = false;
}

void CanvasRenderer::SetMesh(int first, int count) {
    firstQuad = first;
    quadCount = count;
}

void CanvasRenderer::SetMaterial(const Material& value, std::shared_ptr<render::Texture> chosen) {
    material = &value;
    texture = std::move(chosen);
}

void CanvasRenderer::ClearMaterial() {
    material = nullptr;
    texture.reset();
}

}  // namespace engine::skeleton
