// What the layered avatars share: finding the character they draw through, and showing the overlays that the
// scene's outfit overrides give a character.
#pragma once

#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Component;
}

namespace core {

class Character;

namespace LayeredAvatars {

// The template's character, else the first on the avatar's object or below it, kept from then on; null when
// there is none.
Character* Find(const engine::Component& avatar, engine::Ref<Character>& characterSkin);
// Switches on each overlay that the scene gives the character key ("OVERLAY/WET" asks for WET; a value
// without "/" is passed over), keeping those already on; without any, switches every overlay off.
void ShowSceneOverlays(Character& character, std::string_view key);

}  // namespace LayeredAvatars
}  // namespace core
