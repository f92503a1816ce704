// The player's look shown under another key, such as a double in a dream scene: dressed like the player, but its
// overlays come only from the scene overrides of the key its template gave it, and they start from none each
// time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "avatars/layered/PhotoshopAvatarPlayer.h"

namespace core {

class PhotoshopAvatarPlayerClone : public PhotoshopAvatarPlayer {
public:
    using PhotoshopAvatarPlayer::LoadFromConfig;
    using PhotoshopAvatarPlayer::SetDress;
    void RefreshSkin(bool resetAnimation) override;
    void LoadFromConfig(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone,
                        AvatarDress dress) override;
    // Wears the section's outfit set in its own artwork; the item and the hidden parts are not used.
    void SetDress(ClosetSection section, std::string_view item) override;
    void SetOverlay() override;

    // The key the template gave the avatar, kept when initialisation makes it the player's.
    std::string cloneKey;

protected:
    void Wake() override;
    const std::string& AvatarKey() const override { return cloneKey; }
};

}  // namespace core
