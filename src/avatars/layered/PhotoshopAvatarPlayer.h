// The player drawn as a layered character: every wardrobe section shows the player's choice in the current book,
// the body and face show the chosen skin tone, and the outfit set is the one worn (or the premium outfit the
// player is trying on). The stage, the wardrobe and the avatar creation drive it like the skeletal player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "avatars/layered/Character.h"
#include "avatars/layered/LayeredAvatars.h"
#include "avatars/skeletal/AvatarPlayer.h"

namespace core {

class PhotoshopAvatarPlayer : public AvatarPlayer {
public:
    // The book's "Avatar_Player" template under the root; null, with a warning, when there is none.
    static AvatarMarovan* InstancePrefab(std::string_view bookKey, engine::Object* root, bool initialize);

    using AvatarPlayer::LoadFromConfig;
    using AvatarPlayer::SetDress;
    using AvatarPlayer::SetExpression;
    // False, with an error, while the avatar configuration or the tone is unknown.
    bool SetExpression(AvatarExpresion expression) override;
    void RefreshSkin(bool resetAnimation) override;
    void CancelTryOutfit() override;
    void LoadFromConfig(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone,
                        AvatarDress dress) override;
    void SyncSkin(const SkinConfig& tone) override;
    void SyncHair() override;
    // The face parts are expression layers: showing the expression again applies the new choice.
    void SyncMouth(const SkinConfig& tone) override;
    void SyncNose(const SkinConfig& tone) override;
    void SyncEyes(const SkinConfig& tone) override;
    void SyncPiercing(const SkinConfig& tone) override;
    void SyncTattooArm(const SkinConfig& tone) override;
    void SyncTattooLegs(const SkinConfig& tone) override;
    void SyncTattooTorso(const SkinConfig& tone) override;
    // Shows a value in the part's wardrobe section, a tone for the skin, a hair style in the chosen tint.
    void SyncSingle(SkinPartID part, std::string_view value) override;
    // Every section again; a section that dresses an outfit set also wears its choice.
    void SyncCloset(const SkinConfig& tone, ClosetSection section) override;
    void SetDress(AvatarDress kind, std::string_view item) override;
    void SetDress(ClosetSection section, std::string_view item) override;
    // The overlays the scene gives the player.
    virtual void SetOverlay();

    void Bind(engine::Fields& fields) override;

    engine::Ref<Character> _characterSkin;

protected:
    void Wake() override;
    Character* CharacterSkin() { return LayeredAvatars::Find(*this, _characterSkin); }
    // The key the creation warning names.
    virtual const std::string& AvatarKey() const { return key; }

    // The chosen tone's name; nothing, with the reason, while the configuration or the tone is unknown.
    std::optional<std::string> SkinTone(std::string& failure) const;
    // Whether the tone is known; when it is not, an error says the look stays as it is.
    bool HasSkinTone() const;
    // Every section but hair, skin, tint and the outfit sets, in the player's choices.
    void SyncAllSections(Character& character);
    // The tone's body and the playing expression in it.
    void ShowBody(Character& character);
    // The playing expression again, so that changed face choices show.
    void ShowFaceAgain();
    void ShowBodyOrFace(Character& character, bool withBody);
    // The outfit of a premium item on trial ("partywear.3"), with a happy face.
    void TryOn(std::string_view dataPath);
};

}  // namespace core
