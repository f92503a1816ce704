/*
 * Turns the player's wardrobe choices into calls on a layered Character. RefreshSkin and
 * LoadFromConfig rebuild the whole look: the ordinary sections first, then body, hair and idle
 * face, and the outfit set after them. The Sync methods reapply one part after a single choice
 * changes. Body and face depend on the skin tone, which SkinTone reads from the book's avatar
 * configuration and which may not be known yet. playingDress and playingAnim remember the outfit
 * kind and expression shown, so that a partial update can repeat them.
 */
#include "avatars/layered/PhotoshopAvatarPlayer.h"

#include <array>
#include <utility>

#include "avatars/closet/ClosetExtMethods.h"
#include "avatars/scene/SceneSkinManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PhotoshopAvatarPlayer>("PhotoshopAvatarPlayer");

constexpr std::string_view PLAYER_TEMPLATE = "/Avatars/Avatar_Player";
constexpr std::string_view EVERY_BODY_TYPE = "-1";

// The parts whose skin names a wardrobe section's item: the layered player shows the value in that section.
constexpr auto SECTION_PARTS = std::to_array<std::pair<SkinPartID, ClosetSection>>({
    {SkinPartID::bracelet, ClosetSection::bracelet},
    {SkinPartID::earring, ClosetSection::earrings},
    {SkinPartID::necklace, ClosetSection::necklace},
    {SkinPartID::shoes, ClosetSection::shoes},
    {SkinPartID::anklet, ClosetSection::anklet},
    {SkinPartID::piercing, ClosetSection::piercing},
    {SkinPartID::tattooarm, ClosetSection::tattooarm},
    {SkinPartID::tattoolegs, ClosetSection::tattoolegs},
    {SkinPartID::tattootorso, ClosetSection::tattootorso},
    {SkinPartID::swimwearprop, ClosetSection::swimwearprop},
    {SkinPartID::partywearprop, ClosetSection::partywearprop},
    {SkinPartID::daywearprop, ClosetSection::daywearprop},
    {SkinPartID::sleepprop, ClosetSection::sleepprop},
    {SkinPartID::finaleprop, ClosetSection::finaleprop},
    {SkinPartID::promprop, ClosetSection::promprop},
    {SkinPartID::eveningwearprop, ClosetSection::eveningwearprop},
});

// Sections that every sync leaves alone: hair and skin have rules of their own, the tint colours the hair, and
// the outfit sets are worn one at a time.
bool SyncedWithTheOthers(ClosetSection section) {
    // These three also need calls of their own: SetBody takes the tone, and SetHair takes style
    // and tint together.
    if (section == ClosetSection::hair || section == ClosetSection::skin || section == ClosetSection::tint) {
        return false;
    }
    // A section that converts to any other kind is an outfit set and is left to SetDress. SWIMWEAR
    // is therefore also the answer for sections that are no outfit set, such as the jewellery.
    return ClosetExtMethods::ToAvatarDress(section) == AvatarDress::SWIMWEAR;
}

bool DressesAnOutfitSet(ClosetSection section) {
    // Swimwear has to be named here, because the conversion alone cannot tell it from a section
    // that dresses no outfit set.
    return section == ClosetSection::swimwear || ClosetExtMethods::ToAvatarDress(section) != AvatarDress::SWIMWEAR;
}

}  // namespace

// Differs from the cast's lookup in that the path starts in the book's own data folder and the key
// is always PLAYER_KEY, so each book can bring its own player template.
AvatarMarovan* PhotoshopAvatarPlayer::InstancePrefab(std::string_view bookKey, engine::Object* root, bool initialize) {
    const std::string path =
        std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + std::string(PLAYER_TEMPLATE);
    const auto playerTemplate = ResourcesEx::LoadTemplate(path);
    if (playerTemplate == nullptr) {
        base::Log::Warning("Not found Avatar to instance >> " + path);
        return nullptr;
    }
    auto* avatar = playerTemplate->Instantiate(root).GetComponent<AvatarMarovan>();
    if (avatar != nullptr && initialize) {
        avatar->Init(bookKey, PLAYER_KEY);
    }
    return avatar;
}

void PhotoshopAvatarPlayer::Wake() {
    playingAnim = AvatarExpresion::NONE;
    Character* character = CharacterSkin();
    if (character == nullptr) {
        base::Log::Warning("Not found 'Character' in Avatar: " + AvatarKey());
        return;
    }
    character->DisableOverlays();
}

// The failure text is set only when nothing is returned. The callers log it with their own prefix,
// which is why nothing is logged here.
std::optional<std::string> PhotoshopAvatarPlayer::SkinTone(std::string& failure) const {
    if (refAvatarConfigs == nullptr) {
        failure = "the book's avatar configuration is not known yet";
        return std::nullopt;
    }
    const std::shared_ptr<SkinConfig> tone = refAvatarConfigs->GetSkin(Choice(ClosetSection::skin));
    if (tone == nullptr) {
        failure = "the book's avatar configuration has no skin tone";
        return std::nullopt;
    }
    return tone->skin;
}

// A check to make before the first change to the character: with no tone the whole refresh is
// dropped, instead of new garments being put on an old body.
bool PhotoshopAvatarPlayer::HasSkinTone() const {
    std::string failure;
    if (!SkinTone(failure)) {
        base::Log::Error("PhotoshopAvatarPlayer. The look stays as it is: " + failure);
        return false;
    }
    return true;
}

void PhotoshopAvatarPlayer::SyncAllSections(Character& character) {
    // The body choice is read once and passed with every section's item, so all of them are picked
    // for the same body type.
    const std::string body = Choice(ClosetSection::body);
    // The names table lists the sections in ascending order of their values.
    for (const auto& entry : EnumNames(ClosetSection{})) {
        if (SyncedWithTheOthers(entry.value)) {
            character.SetIndividualClosetSection(entry.value, Choice(entry.value), body);
        }
    }
}

void PhotoshopAvatarPlayer::ShowBody(Character& character) {
    ShowBodyOrFace(character, true);
}

// Calls the character directly and not this class's SetExpression, so playingAnim and the
// countdown to the idle face stay as they are. Without a tone neither body nor face changes.
void PhotoshopAvatarPlayer::ShowBodyOrFace(Character& character, bool withBody) {
    std::string failure;
    const auto tone = SkinTone(failure);
    if (!tone) {
        base::Log::Error("PhotoshopAvatarPlayer. No skin tone to show: " + failure);
        return;
    }
    if (withBody) {
        character.SetBody(*tone);
    }
    // Until an expression is asked for, the face is the resting one: there is no layer named for no expression.
    character.SetExpression(*tone, playingAnim == AvatarExpresion::NONE ? AvatarExpresion::IDLE : playingAnim);
}

void PhotoshopAvatarPlayer::ShowFaceAgain() {
    if (Character* character = CharacterSkin()) {
        ShowBodyOrFace(*character, false);
    }
}

bool PhotoshopAvatarPlayer::SetExpression(AvatarExpresion expression) {
    // The countdown restarts before the tone and character are checked, so it does so even when
    // the call then returns false.
    if (expression != AvatarExpresion::IDLE) {
        autoIdleExpressionDelay = autoIdleExpressionLines;
    }
    std::string failure;
    const auto tone = SkinTone(failure);
    if (!tone) {
        base::Log::Error("Error SetExpression: " + failure);
        return false;
    }
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return false;
    }
    // Stored only once tone and character are both known, so a failed call leaves the previous
    // expression to be repeated by ShowFaceAgain.
    playingAnim = expression;
    character->SetExpression(*tone, expression);
    return true;
}

void PhotoshopAvatarPlayer::RefreshSkin(bool /*resetAnimation*/) {
    Character* character = CharacterSkin();
    if (character == nullptr || !HasSkinTone()) {
        return;
    }
    // The kind comes from the scene's skin manager, which is given the kind now worn. It is kept
    // in a local until SetDress stores it in playingDress.
    const AvatarDress dress = SceneSkinManager::GetSkinAsAvatarDress(key, playingDress);
    SyncAllSections(*character);
    ShowBody(*character);
    SyncHair();
    SetExpression(AvatarExpresion::IDLE);
    // Must follow SyncAllSections: SetDress hides the sections that do not go with the outfit, and
    // a later sync would show them again.
    SetDress(dress, Choice(ClosetExtMethods::ToClosetSection(dress)));
    SetOverlay();
}

// Takes back only the happy face that TryOn put on; the outfit is not changed here.
void PhotoshopAvatarPlayer::CancelTryOutfit() {
    SetExpression(AvatarExpresion::IDLE);
}

void PhotoshopAvatarPlayer::LoadFromConfig(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone,
                                           AvatarDress dress) {
    // The base class fills in config and tone; if it cannot, the look is left untouched.
    if (!ReadConfigAndTone(config, tone)) {
        return;
    }
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    SyncAllSections(*character);
    ShowBody(*character);
    SyncHair();
    SetExpression(AvatarExpresion::IDLE);
    // A premium outfit on trial takes precedence over the dress passed in, which is then not used
    // at all.
    if (const auto tried = SceneSkinManager::GetTryPremiumOutfitDataPath()) {
        TryOn(*tried);
    } else {
        SetDress(dress, Choice(ClosetExtMethods::ToClosetSection(dress)));
    }
}

// "partywear.3" splits into "partywear" and "3"; the first part in capitals is looked up as an
// AvatarDress name, and item "3" is worn in that kind. SetDress then makes this the playing kind,
// so later refreshes start from it. Text with no dot, or with more than one, does not give two
// parts and goes whole to the character.
void PhotoshopAvatarPlayer::TryOn(std::string_view dataPath) {
    const std::vector<std::string> parts = base::Split(dataPath, '.');
    const auto kind =
        parts.size() == 2 ? base::EnumFromName<AvatarDress>(base::ToUpper(parts[0])) : std::optional<AvatarDress>();
    if (kind) {
        SetDress(*kind, parts[1]);
    } else if (parts.size() == 2) {
        // A prefix that names no outfit kind: the item in the kind worn, or the character's fallback.
        SetDress(playingDress, parts[1]);
    } else if (Character* character = CharacterSkin()) {
        // No "kind.item" path: the character finds no outfit set for the text and wears its fallback, with a
        // warning.
        character->SetDress(ClosetExtMethods::ToClosetSection(playingDress), dataPath, Choice(ClosetSection::body));
    }
    SetExpression(AvatarExpresion::HAPPY);
}

// The tone passed in is ignored in favour of the player's current choice, as in the other Sync
// methods that take one. Only the body is redrawn; the face keeps its tone until an expression is
// shown.
void PhotoshopAvatarPlayer::SyncSkin(const SkinConfig& /*tone*/) {
    std::string failure;
    const auto tone = SkinTone(failure);
    Character* character = CharacterSkin();
    if (!tone) {
        base::Log::Error("PhotoshopAvatarPlayer. No skin to sync: " + failure);
    } else if (character != nullptr) {
        character->SetBody(*tone);
    }
}

void PhotoshopAvatarPlayer::SyncHair() {
    if (Character* character = CharacterSkin()) {
        character->SetHair(Choice(ClosetSection::hair), Choice(ClosetSection::tint));
    }
}

void PhotoshopAvatarPlayer::SyncMouth(const SkinConfig& /*tone*/) {
    ShowFaceAgain();
}

void PhotoshopAvatarPlayer::SyncNose(const SkinConfig& /*tone*/) {
    ShowFaceAgain();
}

void PhotoshopAvatarPlayer::SyncEyes(const SkinConfig& /*tone*/) {
    ShowFaceAgain();
}

void PhotoshopAvatarPlayer::SyncPiercing(const SkinConfig& /*tone*/) {
    if (Character* character = CharacterSkin()) {
        character->SetIndividualClosetSection(ClosetSection::piercing, Choice(ClosetSection::piercing),
                                              EVERY_BODY_TYPE);
    }
}

void PhotoshopAvatarPlayer::SyncTattooArm(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattooarm, Choice(ClosetSection::tattooarm));
}

void PhotoshopAvatarPlayer::SyncTattooLegs(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattoolegs, Choice(ClosetSection::tattoolegs));
}

void PhotoshopAvatarPlayer::SyncTattooTorso(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattootorso, Choice(ClosetSection::tattootorso));
}

// Shows the given value without storing it as the player's choice, so the next full sync goes back
// to the stored one. For example, shoes with "4" finds the shoes section in SECTION_PARTS and
// shows item "4" for the chosen body. Parts outside the table fall through to the switch.
void PhotoshopAvatarPlayer::SyncSingle(SkinPartID part, std::string_view value) {
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    for (const auto& [sectionPart, section] : SECTION_PARTS) {
        if (sectionPart == part) {
            character->SetIndividualClosetSection(section, value, Choice(ClosetSection::body));
            return;
        }
    }
    switch (part) {
        // Here the value is already the tone's name, so no lookup in the configuration is needed.
        case SkinPartID::skin: character->SetBody(value); break;
        case SkinPartID::hair: character->SetHair(value, Choice(ClosetSection::tint)); break;
        // Only the item changes; the outfit kind stays the one being worn.
        case SkinPartID::dress: SetDress(playingDress, value); break;
        // The face parts are the expression's layers.
        default: ShowFaceAgain(); break;
    }
}

void PhotoshopAvatarPlayer::SyncCloset(const SkinConfig& /*tone*/, ClosetSection section) {
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    // The sections come first so that the hiding done by SetDress has the last word. For a section
    // such as shoes this sync is all that happens.
    SyncAllSections(*character);
    if (DressesAnOutfitSet(section)) {
        SetDress(section, Choice(section));
    }
}

// Both forms meet in the section overload. It is virtual, so a subclass that overrides that one
// changes this call too.
void PhotoshopAvatarPlayer::SetDress(AvatarDress kind, std::string_view item) {
    SetDress(ClosetExtMethods::ToClosetSection(kind), item);
}

void PhotoshopAvatarPlayer::SetDress(ClosetSection section, std::string_view item) {
    // Stored before the character is looked up, so the kind is remembered even when there is
    // nothing to dress yet.
    playingDress = ClosetExtMethods::ToAvatarDress(section);
    Character* character = CharacterSkin();
    if (character == nullptr) {
        return;
    }
    character->SetDress(section, item, Choice(ClosetSection::body));
    // The list of parts to hide belongs to the book's configuration; until that is known the
    // outfit is worn with nothing hidden.
    if (refAvatarConfigs != nullptr) {
        character->HideClosetSections(section, item, refAvatarConfigs->propsHiddenParts);
    }
}

void PhotoshopAvatarPlayer::SetOverlay() {
    if (Character* character = CharacterSkin()) {
        LayeredAvatars::ShowSceneOverlays(*character, key);
    }
}

void PhotoshopAvatarPlayer::Bind(engine::Fields& fields) {
    AvatarPlayer::Bind(fields);
    fields.Add("_characterSkin", _characterSkin);
}

}  // namespace core
