/*
 * Looks up theme resources by key and pushes the results into the scene. An ImageSkinner asks its
 * theme for the active table, the table resolves the key to a sprite through the current sprite
 * library, and the image receives that sprite. This happens when the skinner wakes, and again when
 * a theme walks the loaded scenes. Lookups report a missing entry as null, and the skinner turns
 * that into a log message.
 */
#include "core/widgets/Theme.h"

#include <functional>

#include "base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace core {

namespace {

const bool tableRegistered = engine::RegisterComponent<ThemeResourceTable>("ThemeResourceTable");
const bool themeRegistered = engine::RegisterComponent<UITheme>("UITheme");
const bool skinnerRegistered = engine::RegisterComponent<ImageSkinner>("ImageSkinner");

// Scans in list order, so with duplicate keys the earliest entry wins. The pointer refers into the
// vector and is good only until the entries change.
const std::string* Lookup(const std::vector<ThemeEntry>& entries, std::string_view key) {
    for (const ThemeEntry& entry : entries) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

void SkinBelow(engine::Object& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        // ISkinnable is not a Component, so the cast goes across to the object's other base and
        // gives null for components that cannot be skinned.
        if (auto* skinnable = dynamic_cast<ISkinnable*>(&object.ComponentAt(i))) {
            skinnable->Skin();
        }
    }
    for (const auto& child : object.Children()) {
        if (child) {
            SkinBelow(*child);
        }
    }
}

}  // namespace

engine::ui::SpritePtr ThemeResourceTable::GetImage(std::string_view key) const {
    const std::string* path = Lookup(imageEntries, key);
    engine::ui::SpriteLibrary* library = engine::ui::SpriteLibrary::CurrentOrNull();
    // An unknown key and the absence of a current sprite library both end in null, so callers
    // cannot tell them apart.
    return path != nullptr && library != nullptr ? library->Get(*path) : nullptr;
}

const std::string* ThemeResourceTable::GetString(std::string_view key) const {
    return Lookup(stringEntries, key);
}

const std::string* ThemeResourceTable::GetSound(std::string_view key) const {
    return Lookup(soundEntries, key);
}

const std::string* ThemeResourceTable::GetFont(std::string_view key) const {
    return Lookup(fontEntries, key);
}

const std::string* ThemeResourceTable::GetMaterial(std::string_view key) const {
    return Lookup(materialEntries, key);
}

void ThemeResourceTable::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("imageEntries", imageEntries)
        .Add("stringEntries", stringEntries)
        .Add("soundEntries", soundEntries)
        .Add("fontEntries", fontEntries)
        .Add("materialEntries", materialEntries);
}

// The walk does not filter by theme: skinners that refer to another UITheme are run too, each with
// its own table.
void UITheme::DebugApplyInScene() {
    engine::World& world = GetWorld();
    for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (const auto& root : scene->Roots()) {
            if (root) {
                SkinBelow(*root);
            }
        }
    }
}

void UITheme::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_activeResources", _activeResources);
}

void ImageSkinner::Skin() {
    if (!_theme || !_image || _key.empty()) {
        base::Log::Error("ImageSkinner: Missing references or key. Please ensure all fields are set correctly.");
        return;
    }
    const ThemeResourceTable* table = _theme->Resources();
    engine::ui::SpritePtr sprite = table != nullptr ? table->GetImage(_key) : nullptr;
    // A theme without a table ends here as well. The image keeps the sprite it already had.
    if (!sprite) {
        base::Log::Warning("ImageSkinner: No image found for key '" + _key + "' in the provided UITheme.");
        return;
    }
    _image->SetSprite(std::move(sprite));
}

void ImageSkinner::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_image", _image).Add("_theme", _theme).Add("_key", _key);
}

}  // namespace core

namespace engine {

bool FieldTraits<core::ThemeEntry>::Parse(std::string_view text, core::ThemeEntry& value, FieldContext&, int) {
    // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c", and "coin=" gives an
    // empty value. Text without '=' or with nothing before it is refused, leaving the entry
    // untouched.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    value.key = std::string(text.substr(0, equals));
    value.value = std::string(text.substr(equals + 1));
    return true;
}

}  // namespace engine
