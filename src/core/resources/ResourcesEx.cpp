/*
 * Resolves a logical path to a file and loads it as text, template or sprite. Register fills two
 * maps kept in the current world's state, one from path to package file and one from package name
 * to package. Find normalises the path, looks in those maps first and falls back to the device's
 * built-in content; LoadText and LoadTemplate read whatever source it returns. Sprites take
 * another way, through the sprite library. The maps hold canonical paths, so anything that
 * searches them directly must normalise first.
 */
#include "core/resources/ResourcesEx.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteLibrary.h"

namespace core {

namespace {

// The two maps are joined by bundleName: a file entry serves an asset only while the package of
// that name is still in bundles.
struct Registry {
    std::map<std::string, ResourceItem> files;
    std::map<std::string, std::shared_ptr<engine::AssetSource>> bundles;
};

Registry& Registered() {
    return engine::World::Current().State<Registry>();
}

// The empty entry accepts a file without an extension as text. BuiltIn spells these arrays out by
// index, so an extension added here must be added there too, or only packages will honour it.
constexpr std::string_view TEXT[] = {".txt", ".json", ".csv", ".xml", ".bytes", ""};
constexpr std::string_view TEMPLATE[] = {".xml"};
constexpr std::string_view PICTURE[] = {".png", ".jpg", ".jpeg"};
constexpr std::string_view SOUND[] = {".wav", ".ogg"};

using Extensions = std::span<const std::string_view>;

Extensions ExtensionsOf(ResourcesEx::Kind kind) {
    switch (kind) {
        case ResourcesEx::Kind::Text: return TEXT;
        case ResourcesEx::Kind::Template: return TEMPLATE;
        case ResourcesEx::Kind::Picture: return PICTURE;
        case ResourcesEx::Kind::Sound: return SOUND;
    }
    return {};
}

// The content's lookup takes its extensions as a list written out.
std::optional<engine::Assets::Found> BuiltIn(const engine::Assets& assets, std::string_view canonical,
                                             ResourcesEx::Kind kind) {
    switch (kind) {
        case ResourcesEx::Kind::Text:
            return assets.Find(canonical, {TEXT[0], TEXT[1], TEXT[2], TEXT[3], TEXT[4], TEXT[5]});
        case ResourcesEx::Kind::Template: return assets.Find(canonical, {TEMPLATE[0]});
        case ResourcesEx::Kind::Picture: return assets.Find(canonical, {PICTURE[0], PICTURE[1], PICTURE[2]});
        case ResourcesEx::Kind::Sound: return assets.Find(canonical, {SOUND[0], SOUND[1]});
    }
    return std::nullopt;
}

// The extension of a file inside a package, lower case and with its dot ("x.sprite.json" has ".sprite.json", as
// the content's own index has it); empty for none.
std::string ExtensionOf(std::string_view file) {
    const std::size_t slash = file.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // The search starts at the first dot of the name alone, so a dot in a folder name does not
    // count. A name that begins with a dot, such as ".index", has no extension.
    const std::size_t dot = name.find('.');
    return dot == std::string_view::npos || dot == 0 ? std::string() : base::ToLower(name.substr(dot));
}

// The logical path of a package's file: without its extension.
std::string LogicalOf(std::string_view file) {
    // Only the length of the extension is used for the cut, so the rest of the path keeps its
    // case; callers that need a key normalise the result. For "UI/Box.sprite.json" it drops 12
    // characters and leaves "UI/Box".
    const std::string extension = ExtensionOf(file);
    return std::string(file.substr(0, file.size() - extension.size()));
}

// The extension must match one of the wanted ones exactly, and the package must really offer the
// file, as a local path or, failing that, by reading it. The result refers to the package by
// address and does not keep it alive, so use it before the package can be dropped from the
// registry.
std::optional<engine::Assets::Found> FromPackage(const ResourceItem& item, const engine::AssetSource& package,
                                                 Extensions wanted) {
    const std::string extension = ExtensionOf(item.fullPath);
    const bool ofThatKind = std::find(wanted.begin(), wanted.end(), extension) != wanted.end();
    if (ofThatKind && (package.LocalPath(item.fullPath) || package.Read(item.fullPath))) {
        return engine::Assets::Found{&package, item.fullPath, extension};
    }
    base::Log::Warning("ERROR - AssetBundle Mismatch? " + item.fullPath);
    return std::nullopt;
}

std::optional<engine::Assets::Found> Lookup(std::string_view path, ResourcesEx::Kind kind) {
    const auto canonical = engine::Assets::Normalise(path);
    if (!canonical) {
        return std::nullopt;
    }
    Registry& registry = Registered();
    if (const auto item = registry.files.find(*canonical); item != registry.files.end()) {
        // When the package named by the entry is no longer held, the path falls through to the
        // built-in content. Once the package is there, its answer is final, even when it is
        // nothing.
        if (const auto package = registry.bundles.find(item->second.bundleName);
            package != registry.bundles.end() && package->second) {
            return FromPackage(item->second, *package->second, ExtensionsOf(kind));
        }
    }
    const engine::Assets* assets = Device::Assets();
    return assets != nullptr ? BuiltIn(*assets, *canonical, kind) : std::nullopt;
}

}  // namespace

std::map<std::string, ResourceItem>& ResourcesEx::files() {
    return Registered().files;
}

std::map<std::string, std::shared_ptr<engine::AssetSource>>& ResourcesEx::bundles() {
    return Registered().bundles;
}

void ResourcesEx::Reset() {
    Registry& registry = Registered();
    registry.files.clear();
    registry.bundles.clear();
    base::Log::Info("<color=white>DOWNLOAD MANAGER</color> - EDITOR LOAD DEBUG IS DISABLED.");
}

std::string ResourcesEx::WithoutExtension(std::string_view file) {
    return LogicalOf(file);
}

bool ResourcesEx::Register(std::string bundleName, std::shared_ptr<engine::AssetSource> package) {
    Registry& registry = Registered();
    // Checked before any file is entered, so a refused package leaves the existing entries
    // untouched.
    if (!package || registry.bundles.contains(bundleName)) {
        return false;
    }
    for (const std::string& file : package->Files()) {
        // Files whose path cannot be normalised are skipped; the rest of the package is still
        // registered.
        if (const auto logical = engine::Assets::Normalise(LogicalOf(file))) {
            registry.files.insert_or_assign(*logical, ResourceItem{file, bundleName});
        }
    }
    // Last, because it moves the name and the package that the loop above still reads.
    registry.bundles.emplace(std::move(bundleName), std::move(package));
    return true;
}

// Turns an exception thrown during the lookup into a logged miss. Reads made later from the
// returned source are outside this guard.
std::optional<engine::Assets::Found> ResourcesEx::Find(std::string_view path, Kind kind) {
    try {
        return Lookup(path, kind);
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("EXCEPTION IN RESOURCES:") + exception.what());
        return std::nullopt;
    }
}

std::optional<std::string> ResourcesEx::LoadText(std::string_view path) {
    const auto found = Find(path, Kind::Text);
    return found ? found->source->Read(found->relative) : std::nullopt;
}

std::shared_ptr<const engine::Template> ResourcesEx::LoadTemplate(std::string_view path) {
    const auto found = Find(path, Kind::Template);
    if (!found) {
        return nullptr;
    }
    // From here the path is known to normalise, since Find returns nothing otherwise; the
    // condition below relies on that when it dereferences the result without a check.
    engine::Assets* assets = Device::Assets();
    // Built-in templates are parsed once and kept by the content; a package's are read as they are asked for.
    if (assets != nullptr && !files().contains(*engine::Assets::Normalise(path))) {
        return assets->LoadTemplate(path);
    }
    const auto text = found->source->Read(found->relative);
    if (!text) {
        return nullptr;
    }
    std::vector<std::string> errors;
    // Templates used inside this one are resolved through LoadTemplate again, so a package's
    // template can build on built-in ones and the reverse. Parse errors are logged, and whatever
    // the parser returned is still handed on.
    auto parsed = engine::Template::Parse(
        *text, found->source->Name() + "/" + found->relative,
        [](std::string_view used) { return ResourcesEx::LoadTemplate(used); }, errors);
    for (const std::string& error : errors) {
        base::Log::Error(error);
    }
    return parsed;
}

engine::ui::SpritePtr ResourcesEx::LoadSprite(std::string_view path) {
    engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull();
    // The path is only checked here; the library is given it as it was asked for.
    if (sprites == nullptr || !engine::Assets::Normalise(path)) {
        return nullptr;
    }
    return sprites->Find(path);
}

}  // namespace core
