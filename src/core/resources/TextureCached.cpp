#include "core/resources/TextureCached.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/skeleton/PageCache.h"

namespace core {

namespace {

constexpr std::string_view MATERIAL_SUFFIX = "Material";
constexpr std::string_view INSTANCE_SUFFIX = " (Instance)";

std::shared_ptr<engine::render::Texture> LoadPage(const std::string& logical) {
    const auto found = ResourcesEx::Find(logical, ResourcesEx::Kind::Picture);
    return found ? engine::skeleton::PageCache::Shared().Load(*found) : nullptr;
}

}  // namespace

std::string TextureCached::PageName(std::string_view materialName, std::string_view atlasBaseName) {
    std::string name(materialName);
    // An atlas's own material ("heroMaterial") keeps all but the last letter of the atlas name. Without an atlas
    // name there is nothing to keep.
    if (!atlasBaseName.empty() && name.starts_with(std::string(atlasBaseName) + std::string(MATERIAL_SUFFIX))) {
        name = name.substr(0, atlasBaseName.size() - 1);
    }
    if (name.starts_with(atlasBaseName)) {
        name = std::string(base::Trim(std::string_view(name).substr(atlasBaseName.size())));
    }
    if (name.ends_with(INSTANCE_SUFFIX)) {
        name = std::string(base::Trim(std::string_view(name).substr(0, name.size() - INSTANCE_SUFFIX.size())));
    }
    return name;
}

TextureCached::TextureCached(std::string_view materialName, std::string_view texturesPath,
                             std::string_view atlasBaseName)
    : textureName(std::string(texturesPath) + "/" + PageName(materialName, atlasBaseName)),
      pageName(PageName(materialName, atlasBaseName)) {
    referenced = true;
    Load();
}

void TextureCached::Load() {
    textureData = LoadPage(textureName);
    if (!textureData) {
        base::Log::Warning(" ! Unable to load Texture from Material [" + pageName + "] Texture [" + textureName +
                           "] Path [" + textureName + "]");
        textureData = engine::skeleton::PageCache::Shared().Black();
    }
}

void TextureCached::Reuse() {
    if (!textureData) {
        Load();
    }
    referenced = true;
}

void TextureCached::Release() {
    textureData.reset();
}

}  // namespace core
