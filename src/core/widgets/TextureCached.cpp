/*
 * Works out a texture's path from a material's name, loads the picture and holds it, with a black
 * pixel in its place when loading fails. The constructor derives the page name, builds the path
 * and loads at once. Reuse loads again only if no texture is held, then marks the entry as
 * referenced.
 */
#include "core/widgets/TextureCached.h"

#include <array>
#include <cstddef>

#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace core {

namespace {

constexpr std::string_view MATERIAL_SUFFIX = "Material";
constexpr std::string_view INSTANCE_SUFFIX = " (Instance)";

// The texture the engine shows for one it could not load: one black pixel, or none without a renderer.
std::shared_ptr<engine::render::Texture> BlackTexture() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    if (running == nullptr) {
        return nullptr;
    }
    constexpr std::array<std::uint8_t, 4> BLACK{0, 0, 0, 255};
    return running->GetRenderer().CreateTexture(engine::PixelSize{1, 1}, BLACK);
}

// Null when no engine is running or the picture cannot be found, read or decoded; Load turns each
// of these into the fallback.
std::shared_ptr<engine::render::Texture> LoadPage(const std::string& logical) {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    const auto found = ResourcesEx::Find(logical, ResourcesEx::Kind::Picture);
    if (running == nullptr || !found || found->source == nullptr) {
        return nullptr;
    }
    const auto bytes = found->source->Read(found->relative);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    const auto image = engine::render::DecodeImage(std::as_bytes(std::span(bytes->data(), bytes->size())), error);
    return image ? running->GetRenderer().CreateTexture(*image) : nullptr;
}

}  // namespace

std::string TextureCached::PageName(std::string_view materialName, std::string_view atlasBaseName) {
    std::string name(materialName);
    const std::string materialPrefix = std::string(atlasBaseName) + std::string(MATERIAL_SUFFIX);
    // With the base "Hero_", "Hero_Material" becomes "Hero": the base without its last character.
    // An empty base must skip this, as its size minus 1 would wrap round.
    if (!atlasBaseName.empty() && name.starts_with(materialPrefix)) {
        name = name.substr(0, atlasBaseName.size() - 1);
    }
    // Other names lose the base itself: "Hero_2 (Instance)" becomes "2 (Instance)" here and "2"
    // after the next step.
    if (!atlasBaseName.empty() && name.starts_with(atlasBaseName)) {
        name = std::string(base::Trim(std::string_view(name).substr(atlasBaseName.size())));
    }
    if (name.ends_with(INSTANCE_SUFFIX)) {
        name = std::string(base::Trim(std::string_view(name).substr(0, name.size() - INSTANCE_SUFFIX.size())));
    }
    return name;
}

TextureCached::TextureCached(std::string_view materialName, std::string_view texturesPath,
                             std::string_view atlasBaseName)
    : pageName(PageName(materialName, atlasBaseName)) {
    // Load reads textureName, so the path must be complete before the call; "books" and "Hero"
    // give "books/Hero".
    textureName = std::string(texturesPath) + "/" + pageName;
    referenced = true;
    Load();
}

void TextureCached::Load() {
    textureData = LoadPage(textureName);
    if (!textureData) {
        base::Log::Warning(" ! Unable to load Texture from Material [" + pageName + "] Texture [" + textureName +
                           "] Path [" + textureName + "]");
        textureData = BlackTexture();
    }
}

void TextureCached::Reuse() {
    // A black fallback counts as a held texture, so a failed picture is not tried again; only an
    // entry left without any texture, as when no engine was running, loads anew.
    if (!textureData) {
        Load();
    }
    referenced = true;
}

}  // namespace core
