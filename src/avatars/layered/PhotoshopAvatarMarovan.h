// A cast member drawn as a layered character instead of a skeleton. Callers drive it like any avatar: it shows
// the stored outfit kind, the expression asked for and the overlays the scene gives the character. It has no
// skeleton, so the animation calls find nothing to play.
#pragma once

#include <string_view>

#include "avatars/layered/Character.h"
#include "avatars/layered/LayeredAvatars.h"
#include "avatars/skeletal/AvatarMarovan.h"

namespace core {

class PhotoshopAvatarMarovan : public AvatarMarovan {
public:
    // The cast member's layered template "Marovans/Avatar_" + key (blanks removed) under the root; null, with a
    // warning, when there is none.
    static AvatarMarovan* InstancePrefab(std::string_view bookKey, std::string_view keyCode, engine::Object* root,
                                         bool initialize);

    using AvatarMarovan::SetExpression;
    // Stores any kind but SWIMWEAR, then shows the stored kind: a cast member keeps its outfit when a story asks
    // for swimwear.
    void SetDress(AvatarDress dress) override;
    bool SetExpression(AvatarExpresion expression) override;
    void RefreshSkin(bool resetAnimation) override;

    void Bind(engine::Fields& fields) override;

    engine::Ref<Character> _characterSkin;

protected:
    void Wake() override;
    Character* CharacterSkin() { return LayeredAvatars::Find(*this, _characterSkin); }
};

}  // namespace core
