/*
 * Shows the player's tone and outfit kind while keeping overlays tied to a separate key. Wake
 * saves that key before initialisation replaces it, and SetOverlay uses the saved one. The
 * SetDress override fixes the item, so the base class's loading and refreshing code, which calls
 * it virtually, dresses the clone the same way.
 */
#include "avatars/layered/PhotoshopAvatarPlayerClone.h"

#include "avatars/closet/ClosetExtMethods.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PhotoshopAvatarPlayerClone>("PhotoshopAvatarPlayerClone");

constexpr std::string_view OUTFIT_ITEM = "0";

}  // namespace

void PhotoshopAvatarPlayerClone::Wake() {
    // Has to come before the base Wake, whose warning reads AvatarKey(), and before Init changes
    // key.
    cloneKey = key;
    PhotoshopAvatarPlayer::Wake();
}

// Unlike the player's refresh, this one does not sync the wardrobe sections or hair, and it keeps
// playingDress without asking the scene for a kind.
void PhotoshopAvatarPlayerClone::RefreshSkin(bool /*resetAnimation*/) {
    Character* character = CharacterSkin();
    if (character == nullptr || !HasSkinTone()) {
        return;
    }
    ShowBody(*character);
    SetDress(playingDress, OUTFIT_ITEM);
    SetExpression(AvatarExpresion::IDLE);
    SetOverlay();
}

void PhotoshopAvatarPlayerClone::LoadFromConfig(std::shared_ptr<AvatarConfig>& config,
                                                std::shared_ptr<SkinConfig>& tone, AvatarDress dress) {
    PhotoshopAvatarPlayer::LoadFromConfig(config, tone, dress);
    // The base method does not draw overlays, so they are added once the look is loaded.
    SetOverlay();
}

void PhotoshopAvatarPlayerClone::SetDress(ClosetSection section, std::string_view /*item*/) {
    playingDress = ClosetExtMethods::ToAvatarDress(section);
    if (Character* character = CharacterSkin()) {
        character->SetDress(section, OUTFIT_ITEM, Choice(ClosetSection::body));
    }
}

void PhotoshopAvatarPlayerClone::SetOverlay() {
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    // Clearing first keeps overlays of an earlier scene from staying on beside the new ones.
    character->DisableOverlays();
    LayeredAvatars::ShowSceneOverlays(*character, cloneKey);
}

}  // namespace core
