// Content lookup by logical path ("Books/BooksData/sunvara_6/sunvara_6"): from a downloaded content package when
// one of the loaded packages registered the path, from the built-in content otherwise, so a content update
// replaces built-in assets without a new build. A path that is absolute or has a ".." piece finds nothing.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Template;
}

namespace core {

struct ResourceItem {
    // The asset's own file inside its package.
    std::string fullPath;
    std::string bundleName;
};

class ResourcesEx {
public:
    // The kinds of asset asked for, each with the file extensions it is made from.
    enum class Kind { Text, Template, Picture, Sound };

    // Logical path (canonical: lower case, "/" separators, no extension) to the registered asset.
    static std::map<std::string, ResourceItem>& files();
    // Package name to the loaded package.
    static std::map<std::string, std::shared_ptr<engine::AssetSource>>& bundles();

    // Forgets every registered package and asset.
    static void Reset();
    // Registers a loaded package and every asset in it; a later registration of a path replaces the earlier.
    // False when a package of that name is registered already.
    static bool Register(std::string bundleName, std::shared_ptr<engine::AssetSource> package);

    // A package file's path without its extension, cut as the content cuts it: at the first "." of the file's
    // name, so "ui/x.sprite.json" is "ui/x" as the sprite is asked for.
    static std::string WithoutExtension(std::string_view file);

    // The asset's file, or nothing. A registered path whose package lacks an asset of that kind is a mismatch:
    // nothing, with a warning, and the built-in content is not tried.
    static std::optional<engine::Assets::Found> Find(std::string_view path, Kind kind);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<const engine::Template> LoadTemplate(std::string_view path);
    // A sprite, a package's first: the downloaded packages are mounted above the built-in content, where the
    // sprites are read from. Null when there is none, without a log.
    static engine::ui::SpritePtr LoadSprite(std::string_view path);
};

}  // namespace core
