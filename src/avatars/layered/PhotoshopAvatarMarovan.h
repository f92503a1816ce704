// A cast member drawn as a layered character instead of a skeleton. Callers drive it like any avatar: it shows
// the stored outfit kind, the expression asked for and the overlays the scene gives the character. It has no
// skeleton: the introduction's entrance moves the character as a whole, and the other animation calls find
// nothing to play.
#pragma once

#include <optional>
#include <string_view>

#include "avatars/layered/Character.h"
#include "avatars/layered/LayeredAvatars.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "engine/core/Math.h"
#include "engine/motion/Tween.h"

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
    // "CTS_LevelIn", the entrance of the character's introduction: from where it rests the character takes a step,
    // dipping with the stride and coming a little nearer, sways onto one hip and straightens again where the step
    // took it, keeping its expression. Played again, it starts over from the place of rest. Any other name plays
    // nothing, as for any avatar without a skeleton.
    bool PlayAnim(std::string_view name, float speed, bool loop) override;

    void Bind(engine::Fields& fields) override;

    engine::Ref<Character> _characterSkin;

protected:
    void Wake() override;
    Character* CharacterSkin() { return LayeredAvatars::Find(*this, _characterSkin); }

private:
    // Where the character stands when no entrance moves it.
    struct Place {
        engine::Vec3 position;
        engine::Vec3 scale;
        float rotation = 0;
    };

    std::optional<Place> rest;
    engine::motion::Tween entrance;
};

}  // namespace core
