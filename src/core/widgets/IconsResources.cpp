/*
 * Finds an item's sprite by its type number. The template fills the icon list, the first getSprite
 * call resolves every listed name through the sprite library into a map, and later calls read only
 * that map.
 */
#include "core/widgets/IconsResources.h"

#include <charconv>

#include "engine/scene/Registry.h"
#include "engine/ui/SpriteLibrary.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<IconsResources>("IconsResources");
}  // namespace

const engine::ui::Sprite* IconsResources::getSprite(int type) const {
    if (!built) {
        // The map is built once, so the icons and the sprite library must be in place before the
        // first call.
        built = true;
        engine::ui::SpriteLibrary* library = engine::ui::SpriteLibrary::CurrentOrNull();
        for (const StoreIcon& icon : icons) {
            _iconsDic[icon.type] = library != nullptr ? library->Get(icon.sprite) : nullptr;
        }
    }
    const auto found = _iconsDic.find(type);
    return found != _iconsDic.end() ? found->second.get() : nullptr;
}

void IconsResources::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("icons", icons);
}

}  // namespace core

namespace engine {

bool FieldTraits<core::StoreIcon>::Parse(std::string_view text, core::StoreIcon& value, FieldContext&, int) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals + 1 == text.size()) {
        return false;
    }
    // The number must fill everything before the "=": "8=ui/icon_ticket" gives type 8, while
    // "8a=x" and "=x" are refused. On refusal value may already be partly written.
    const auto [end, error] = std::from_chars(text.data(), text.data() + equals, value.type);
    value.sprite = std::string(text.substr(equals + 1));
    return error == std::errc() && end == text.data() + equals;
}

}  // namespace engine
