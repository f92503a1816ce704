// The player's character. It is drawn like a cast member, but its look comes from the player's wardrobe choices
// in the current book and the book's avatar configuration: each choice names one part skin of the skeleton, and
// the look is assembled from those parts, leaving out what the worn outfit hides and showing an outfit the player
// is trying on. The stage, the wardrobe and the avatar creation drive it; after changing a choice they sync its
// section and refresh the skin.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/skeletal/SkinParts.h"
#include "core/profile/ClosetSection.h"

namespace core {

class AvatarPlayer : public AvatarMarovan {
public:
    static constexpr std::string_view KEY = "Player";
    // The player's expressions and steam use each other's track of a cast avatar.
    static constexpr int PLAYER_EXPRESSION_TRACK = 1;
    static constexpr int PLAYER_STEAM_TRACK = 2;
    static constexpr float EXPRESSION_MIX = 0.25f;

    // The player's avatar for the book, in the body the player chose; null, with an error, when the book has
    // none.
    static AvatarMarovan* InstancePrefab(std::string_view bookKey, engine::Object* parent, bool initialize);

    using AvatarMarovan::SetDress;
    using AvatarMarovan::SetExpression;
    bool SetExpression(AvatarExpresion expression) override;
    void Init(std::string_view bookKey, std::string_view key) override;
    void InitWithDress(std::string_view bookKey, std::string_view key, AvatarDress dress) override;
    void RefreshSkin(bool resetAnimation) override;

    // Reads the book's configuration and the player's choices afresh and wears them. Hands back the
    // configuration and the chosen tone; without either, both come back null and the current look stays.
    virtual void LoadFromConfig(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone,
                                AvatarDress dress);
    virtual void SyncSkin(const SkinConfig& tone);
    virtual void SyncHair();
    virtual void SyncMouth(const SkinConfig& tone);
    virtual void SyncNose(const SkinConfig& tone);
    virtual void SyncEyes(const SkinConfig& tone);
    virtual void SyncPiercing(const SkinConfig& tone);
    virtual void SyncTattooArm(const SkinConfig& tone);
    virtual void SyncTattooLegs(const SkinConfig& tone);
    virtual void SyncTattooTorso(const SkinConfig& tone);
    // Stores a part's skin name from a wardrobe value.
    virtual void SyncSingle(SkinPartID part, std::string_view value);
    // Re-syncs the parts one wardrobe section feeds; the caller refreshes the skin.
    virtual void SyncCloset(const SkinConfig& tone, ClosetSection section);
    // The dress part of an outfit kind and item ("partywear/partywear3", or "daywear.2" for another kind's).
    virtual void SetDress(AvatarDress kind, std::string_view item);
    virtual void SetDress(ClosetSection section, std::string_view item);

    void LoadFromConfig();
    // The player's choice of a section in the current book; "" when there is no profile.
    static std::string Choice(ClosetSection section);
    // What a part shows when its own skin is missing; nothing for most parts.
    static std::optional<std::string> GetSafePartName(SkinPartID part);
    // The key under which the book lists what the worn outfit hides ("partywear.3").
    std::string GetDressCodeJSON(AvatarDress dress) const;

    SkinParts skinPartsNames;
    std::shared_ptr<AvatarConfig> refAvatarConfigs;

protected:
    void Wake() override;
    void Start() override;

    // The current book's avatar configuration, read afresh; null, with an error, when the book has none.
    static std::shared_ptr<AvatarConfig> ReadBookConfig();
    // Writes the configuration's starting choices when the book has no wardrobe choices yet.
    static void WriteInitialSetup(const AvatarConfig& config);
    // Reads the book's configuration, writes its starting choices when the book has none yet, takes the chosen
    // tone and keeps the configuration. Without a configuration or a tone, both come back null, with an error,
    // and nothing is written.
    bool ReadConfigAndTone(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone);
};

}  // namespace core
