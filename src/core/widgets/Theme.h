// Themed resources: a table of keyed images, texts, sounds, fonts and materials, a theme that names the active
// table, and ImageSkinner, which gives an image the picture its key names in the theme. Entries are written
// `imageEntries="coin=ui/icon_gem heart=ui/icon_heart"`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
}

namespace core {

struct ThemeEntry {
    std::string key;
    std::string value;
};

// What a theme can restyle.
class ISkinnable {
public:
    virtual ~ISkinnable() = default;
    virtual void Skin() = 0;
};

class ThemeResourceTable : public engine::Component {
public:
    // The resource of the first entry with the key (compared exactly), or null.
    engine::ui::SpritePtr GetImage(std::string_view key) const;
    const std::string* GetString(std::string_view key) const;
    const std::string* GetSound(std::string_view key) const;
    const std::string* GetFont(std::string_view key) const;
    const std::string* GetMaterial(std::string_view key) const;

    void Bind(engine::Fields& fields) override;

    std::vector<ThemeEntry> imageEntries;
    std::vector<ThemeEntry> stringEntries;
    std::vector<ThemeEntry> soundEntries;
    std::vector<ThemeEntry> fontEntries;
    std::vector<ThemeEntry> materialEntries;
};

class UITheme : public engine::Component {
public:
    ThemeResourceTable* Resources() const { return _activeResources.Get(); }
    // Skins everything skinnable in the loaded scenes.
    void DebugApplyInScene();

    void Bind(engine::Fields& fields) override;

    engine::Ref<ThemeResourceTable> _activeResources;
};

class ImageSkinner : public engine::Component, public ISkinnable {
public:
    void Skin() override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> _image;
    engine::Ref<UITheme> _theme;
    std::string _key;

protected:
    void Wake() override { Skin(); }
};

}  // namespace core

namespace engine {

template <>
struct FieldTraits<core::ThemeEntry> {
    static bool Parse(std::string_view text, core::ThemeEntry& value, FieldContext& context, int line);
};

}  // namespace engine
