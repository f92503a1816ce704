/*
 * Drives a cast member's layered Character through the AvatarMarovan calls. InstancePrefab
 * instantiates the template and can initialise it; after that RefreshSkin rebuilds the whole look
 * in a fixed order: body, hair, outfit, idle face, scene overlays. playingDress and playingAnim
 * hold what is shown, so a refresh can put the same outfit kind back on. The methods look the
 * character up again on each call and do without it when none is found. PlayAnim animates the
 * character's transform as a whole, measured from a place of rest it records once.
 */
#include "avatars/layered/PhotoshopAvatarMarovan.h"

#include "avatars/closet/ClosetExtMethods.h"
#include "base/Log.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PhotoshopAvatarMarovan>("PhotoshopAvatarMarovan");

constexpr std::string_view CAST_TEMPLATES = "Marovans/Avatar_";
constexpr std::string_view FIRST_HAIR = "1";
// A cast member wears its outfit set's own artwork, whatever item the player chose.
constexpr std::string_view OUTFIT_ITEM = "0";
constexpr std::string_view EVERY_BODY_TYPE = "-1";
// A cast member's look has one body, drawn without a tone name.
constexpr std::string_view CAST_TONE;

constexpr std::string_view ENTRANCE = "CTS_LevelIn";
constexpr float ENTRANCE_STRIDE = 14;   // units of the step in, sideways
constexpr float ENTRANCE_DIP = 5;       // units the character sinks with the stride
constexpr float ENTRANCE_NEAR = 1.03f;  // its scale once it has come nearer
constexpr float ENTRANCE_SWAY = 3;      // degrees it leans onto one hip
constexpr float STEP = 0.45f;           // seconds of the step
constexpr float ENTRANCE_LENGTH = 1.6f;

}  // namespace

// Blanks are stripped before both the lookup and Init, so "Old Man" loads "Marovans/Avatar_OldMan"
// and the avatar is initialised as "OldMan". Callers must check for null: the component lookup on
// the instance can come back empty as well.
AvatarMarovan* PhotoshopAvatarMarovan::InstancePrefab(std::string_view bookKey, std::string_view keyCode,
                                                      engine::Object* root, bool initialize) {
    std::string key(keyCode);
    std::erase_if(key, [](char c) { return c == ' '; });
    const std::string path = std::string(CAST_TEMPLATES) + key;
    const auto avatarTemplate = ResourcesEx::LoadTemplate(path);
    if (avatarTemplate == nullptr) {
        base::Log::Warning("Not found Avatar to instance >> " + path);
        return nullptr;
    }
    auto* avatar = avatarTemplate->Instantiate(root).GetComponent<AvatarMarovan>();
    if (avatar != nullptr && initialize) {
        avatar->Init(bookKey, key);
    }
    return avatar;
}

void PhotoshopAvatarMarovan::Wake() {
    playingAnim = AvatarExpresion::NONE;
    Character* character = CharacterSkin();
    if (character == nullptr) {
        base::Log::Warning("Not found 'Character' in Avatar: " + key);
        return;
    }
    character->DisableOverlays();
}

void PhotoshopAvatarMarovan::SetDress(AvatarDress dress) {
    // playingDress is left alone for SWIMWEAR, so the call below dresses the character in the kind
    // it wore before.
    if (dress != AvatarDress::SWIMWEAR) {
        playingDress = dress;
    }
    if (Character* character = CharacterSkin()) {
        character->SetDress(ClosetExtMethods::ToClosetSection(playingDress), OUTFIT_ITEM, EVERY_BODY_TYPE);
    }
}

bool PhotoshopAvatarMarovan::SetExpression(AvatarExpresion expression) {
    // Any expression but IDLE restarts the countdown back to the idle face, even if no character
    // is found. IDLE must not restart it, being the state the countdown leads to.
    if (expression != AvatarExpresion::IDLE) {
        autoIdleExpressionDelay = autoIdleExpressionLines;
    }
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return false;
    }
    playingAnim = expression;
    character->SetExpression(CAST_TONE, expression);
    return true;
}

void PhotoshopAvatarMarovan::RefreshSkin(bool /*resetAnimation*/) {
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    character->SetBody(CAST_TONE);
    character->SetIndividualClosetSection(ClosetSection::hair, FIRST_HAIR, EVERY_BODY_TYPE);
    SetDress(playingDress);
    SetExpression(AvatarExpresion::IDLE);
    // Overlays come last, on top of the finished look.
    LayeredAvatars::ShowSceneOverlays(*character, key);
}

bool PhotoshopAvatarMarovan::PlayAnim(std::string_view name, float speed, bool loop) {
    Character* character = CharacterSkin();
    if (name != ENTRANCE || character == nullptr) {
        return AvatarMarovan::PlayAnim(name, speed, loop);
    }
    using engine::motion::Ease;
    using engine::motion::Tween;
    // Played without mixing, the entrance starts from where the character rests, so nothing jumps.
    engine::Transform& transform = character->GetTransform();
    // The running entrance is stopped before the transform is reset, or its tweens would go on
    // writing over the values set below.
    entrance.Kill();
    // Recorded only on the first entrance. The entrance ends 14 units to the side and at 1.03
    // times the scale, so reading the transform again on a replay would make the offsets add up.
    if (!rest) {
        rest = Place{transform.LocalPosition(), transform.LocalScale(), transform.Rotation()};
    }
    transform.SetLocalPosition(rest->position);
    transform.SetLocalScale(rest->scale);
    transform.SetRotation(rest->rotation);
    // A zero or negative speed counts as normal speed, which also avoids dividing by zero. At
    // speed 2 the pace is 0.5: the step lasts 0.225 seconds, and the straightening starts at 0.575
    // and ends at 0.8, half of ENTRANCE_LENGTH.
    const float pace = speed > 0 ? 1 / speed : 1;
    const float step = STEP * pace;
    const engine::Vec2 near{rest->scale.x * ENTRANCE_NEAR, rest->scale.y * ENTRANCE_NEAR};
    engine::motion::Sequence steps = engine::motion::Sequence::Create();
    // At normal speed the dip takes the first 0.225 seconds and the rise the next 0.225, so the
    // height is back when the sideways step ends at 0.45. The sway runs from 0.225 to 0.675, is
    // held, and is undone from 1.15 to 1.6. Only height and rotation return to rest.
    steps.Insert(0, Tween::LocalX(*character, rest->position.x + ENTRANCE_STRIDE, step).SetEase(Ease::InOutSine))
        .Insert(0, Tween::LocalY(*character, rest->position.y - ENTRANCE_DIP, step / 2).SetEase(Ease::OutSine))
        .Insert(step / 2, Tween::LocalY(*character, rest->position.y, step / 2).SetEase(Ease::InOutSine))
        .Insert(0, Tween::Scale(*character, near, step).SetEase(Ease::OutBack))
        .Insert(step / 2, Tween::Rotation(*character, rest->rotation + ENTRANCE_SWAY, step).SetEase(Ease::InOutSine))
        .Insert(ENTRANCE_LENGTH * pace - step,
                Tween::Rotation(*character, rest->rotation, step).SetEase(Ease::InOutSine));
    steps.BindTo(*this);
    entrance = steps;
    return true;
}

void PhotoshopAvatarMarovan::Bind(engine::Fields& fields) {
    AvatarMarovan::Bind(fields);
    fields.Add("_characterSkin", _characterSkin);
}

}  // namespace core
