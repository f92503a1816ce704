/*
 * Finds and remembers the character an avatar draws through, and hands it the overlays the scene
 * sets for a key.
 */
#include "avatars/layered/LayeredAvatars.h"

#include "avatars/layered/Character.h"
#include "avatars/scene/SceneSkinManager.h"
#include "engine/scene/Component.h"

namespace core::LayeredAvatars {

Character* Find(const engine::Component& avatar, engine::Ref<Character>& characterSkin) {
    // A reference that is already set skips the search; while none is found, each call searches
    // again.
    if (!characterSkin) {
        characterSkin = avatar.GetObject().GetComponentInChildren<Character>(true);
    }
    return characterSkin.Get();
}

void ShowSceneOverlays(Character& character, std::string_view key) {
    const auto overlays = SceneSkinManager::GetOverlays(key);
    if (!overlays || overlays->empty()) {
        character.DisableOverlays();
        return;
    }
    for (const auto& [kind, skin] : *overlays) {
        // In "OVERLAY/WET" the last slash is at 7, so the text from 8 on, "WET", is passed.
        if (const std::size_t slash = skin.find_last_of('/'); slash != std::string::npos) {
            character.SetOverlay(std::string_view(skin).substr(slash + 1));
        }
    }
}

}  // namespace core::LayeredAvatars
