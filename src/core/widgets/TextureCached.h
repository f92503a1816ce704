// One texture page of a skeletal animation's material, cached by the skeleton texture loaders: its resource path
// is the textures folder and the material's name without the atlas prefix or the " (Instance)" suffix. Pages left
// unreferenced after a mesh update are released by their loader; Reuse loads a released page again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::render {
class Texture;
}

namespace core {

class TextureCached {
public:
    TextureCached(std::string_view materialName, std::string_view texturesPath, std::string_view atlasBaseName);

    // Loads the page again when it was released, and marks it in use.
    void Reuse();

    bool referenced = false;
    std::string textureName;
    std::shared_ptr<engine::render::Texture> textureData;

    // The page's name within the textures folder.
    static std::string PageName(std::string_view materialName, std::string_view atlasBaseName);

private:
    void Load();

    std::string pageName;
};

}  // namespace core
