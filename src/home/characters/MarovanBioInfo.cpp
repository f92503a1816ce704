/*
 * Fills one tile of the bio strip with a character's key and portrait, and hands out the button
 * that opens that character. MarovansBio asks the tile for its button when it wires the clicks.
 */
#include "home/characters/MarovanBioInfo.h"

#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<MarovanBioInfo>("MarovanBioInfo");
}  // namespace

void MarovanBioInfo::LoadCharacter(std::string_view bookKey, std::string_view key) {
    character = std::string(key);
    if (characterImage) {
        characterImage->SetSprite(Util::LoadMarovanPIC(bookKey, key));
    }
}

engine::ui::Button* MarovanBioInfo::GetButton() const {
    // The bound button wins; without one, the lookup falls back to the tile's own object, so
    // callers must still test for null.
    return button ? button.Get() : GetComponent<engine::ui::Button>();
}

void MarovanBioInfo::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("button", button)
        .Add("shadowRC", shadowRC)
        .Add("character", character)
        .Add("characterImage", characterImage);
}

}  // namespace core
