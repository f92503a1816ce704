/*
 * Loads skeleton texture pages through the shared page cache, after ResourcesEx has found the
 * picture file. TextureCached holds a page and can drop it and load it again under the same name.
 * PageAhead asks the cache to start decoding a page early, and remembers the cache key so that
 * later calls can ask about it without a new lookup.
 */
#include "core/resources/TextureCached.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/skeleton/PageCache.h"

namespace core {

namespace {

constexpr std::string_view INSTANCE_SUFFIX = " (Instance)";

std::shared_ptr<engine::render::Texture> LoadPage(const std::string& logical, float texelsPerUnit) {
    const auto found = ResourcesEx::Find(logical, ResourcesEx::Kind::Picture);
    return found ? engine::skeleton::PageCache::Shared().Load(*found, texelsPerUnit) : nullptr;
}

}  // namespace

// With the atlas base "hero_", the material "hero_page2 (Instance)" first becomes "page2
// (Instance)" and then "page2". A name with neither part is returned unchanged.
std::string TextureCached::PageName(std::string_view materialName, std::string_view atlasBaseName) {
    std::string_view name = materialName;
    if (name.starts_with(atlasBaseName)) {
        name = base::Trim(name.substr(atlasBaseName.size()));
    }
    if (name.ends_with(INSTANCE_SUFFIX)) {
        name = base::Trim(name.substr(0, name.size() - INSTANCE_SUFFIX.size()));
    }
    return std::string(name);
}

TextureCached::TextureCached(std::string_view materialName, std::string_view texturesPath,
                             std::string_view atlasBaseName, float texelsPerUnit)
    : materialName(materialName), texturesPath(texturesPath), texelsPerUnit(texelsPerUnit) {
    textureName = this->texturesPath + "/" + PageName(materialName, atlasBaseName);
    referenced = true;
    Load();
}

void TextureCached::Load() {
    textureData = LoadPage(textureName, texelsPerUnit);
    if (!textureData) {
        base::Log::Warning(" ! Unable to load Texture from Material [" + materialName + "] Texture [" + textureName +
                           "] Path [" + texturesPath + "]");
        // The black page fills textureData like a real one, so Reuse does not try the file again
        // until Release has cleared it.
        textureData = engine::skeleton::PageCache::Shared().Black();
    }
}

void TextureCached::Reuse() {
    if (!textureData) {
        Load();
    }
    referenced = true;
}

// Leaves referenced as it is; that flag is for the owner to clear.
void TextureCached::Release() {
    textureData.reset();
}

void PageAhead::Read() {
    engine::skeleton::PageCache& cache = engine::skeleton::PageCache::Shared();
    // Looking the page up reads a package's file: done again only once the page has gone.
    if (!key.empty() && cache.ReadAheadAgain(key)) {
        return;
    }
    if (const auto found = ResourcesEx::Find(textureName, ResourcesEx::Kind::Picture)) {
        key = engine::skeleton::PageCache::Key(*found);
        cache.ReadAhead(*found, texelsPerUnit);
    }
}

bool PageAhead::Pending() const {
    return !key.empty() && engine::skeleton::PageCache::Shared().ReadingAhead(key);
}

}  // namespace core
