// One texture page of a skeleton's material, cached by the skeleton texture loaders. Its resource path is the
// textures folder and the material's name without the atlas prefix or the " (Instance)" suffix; it loads through
// ResourcesEx, so a downloaded book package serves its pages. A page the loader no longer needs is released, and
// Reuse loads it again through the content lookup. Pages of the same file are one texture while held.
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
    // Loads the page at once and marks it in use; a page that cannot be loaded is black, with a warning.
    // texelsPerUnit is how fine the skeleton's pages are (0 keeps them whole on every screen).
    TextureCached(std::string_view materialName, std::string_view texturesPath, std::string_view atlasBaseName,
                  float texelsPerUnit = 0);

    // Loads the page again when it was released, and marks it in use.
    void Reuse();
    // Lets the texture go; it is freed once nothing else draws it.
    void Release();

    bool referenced = false;
    std::string textureName;
    std::shared_ptr<engine::render::Texture> textureData;

    // The page's name within the textures folder.
    static std::string PageName(std::string_view materialName, std::string_view atlasBaseName);

private:
    void Load();

    // Kept to name what failed when the page cannot be loaded.
    std::string materialName;
    std::string texturesPath;
    float texelsPerUnit = 0;
};

// A page about to be drawn, by the name a TextureCached loads it by, read ahead on the sprite library's decoders so
// that the frame that loads it only makes its texture.
class PageAhead {
public:
    PageAhead(std::string textureName, float texelsPerUnit)
        : textureName(std::move(textureName)), texelsPerUnit(texelsPerUnit) {}

    // Starts reading it, unless it is held already or on its way (which is then kept as long again); nothing for
    // a page the content lacks.
    void Read();
    // Whether it is still being decoded.
    bool Pending() const;

    const std::string& TextureName() const { return textureName; }

private:
    std::string textureName;
    float texelsPerUnit = 0;
    // The page cache's key for the file found, once it has been looked for.
    std::string key;
};

}  // namespace core
