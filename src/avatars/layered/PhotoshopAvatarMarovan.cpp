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
constexpr std::string_view CAST_TONE = "";

}  // namespace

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
    if (dress != AvatarDress::SWIMWEAR) {
        playingDress = dress;
    }
    if (Character* character = CharacterSkin()) {
        character->SetDress(ClosetExtMethods::ToClosetSection(playingDress), OUTFIT_ITEM, EVERY_BODY_TYPE);
    }
}

bool PhotoshopAvatarMarovan::SetExpression(AvatarExpresion expression) {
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
    LayeredAvatars::ShowSceneOverlays(*character, key);
}

void PhotoshopAvatarMarovan::Bind(engine::Fields& fields) {
    AvatarMarovan::Bind(fields);
    fields.Add("_characterSkin", _characterSkin);
}

}  // namespace core
