/*
 * Builds the player's avatar and assembles its look from the wardrobe choices saved in the
 * profile. Loading reads the current book's avatar configuration, writes starting choices into a
 * profile without a closet, picks the skin tone and turns choices into skin names, one per part.
 * Those names, the outfit kind and the last good configuration are the state the methods share.
 * The sync methods and the two-argument dress setters only change names, so nothing shows until
 * RefreshSkin looks the names up in the skeleton, drops hidden parts and wears the result.
 * RefreshSkin ends on the IDLE expression, so another expression has to be set after it.
 */
#include "avatars/skeletal/AvatarPlayer.h"

#include <exception>
#include <vector>

#include "avatars/scene/SceneSkinManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

// The value itself is not read; initialising it is what runs the registration, during static
// initialisation.
const bool registered = engine::RegisterComponent<AvatarPlayer>("AvatarPlayer");

using engine::skeleton::SkeletonData;
using engine::skeleton::Skin;

// Both paths follow the data root and the book key. The body path is a prefix: with the choice "2"
// it ends in "/Avatars/Avatar_Player_Body2".
constexpr std::string_view PLAYER_TEMPLATE = "/Avatars/Avatar_Player";
constexpr std::string_view BODY_TEMPLATE = "/Avatars/Avatar_Player_Body";
// The wardrobe value for an empty place, as opposed to an empty string, which is what Choice gives
// when there is no profile.
constexpr std::string_view NOTHING_CHOSEN = "_";
constexpr std::string_view NO_BODY = "0";
// There is no slash at the end because the item is joined on directly: item "2" gives
// "dressfinale/finale2".
constexpr std::string_view FINALE_DRESS_FOLDER = "dressfinale/finale";
constexpr std::string_view LAST_RESORT_SKIN = "daywear/daywear1";
// Worn by a bare look whose kind has no skin of its own, so the body is not left without one.
constexpr std::string_view BARE_FALLBACK_SKIN = "swimwear/swimwear1";

// How a part's wardrobe value becomes its skin name.
enum class PartForm {
    Plain,     // part + "/" + value
    Optional,  // part + "/" + part + value, nothing for "_"
    Tattoo,    // "tattoos/" + part + value, nothing for "_"
    Footwear,  // "shoes/footwear" + value, nothing for "_"
};

// The default covers jewellery, piercing and props, and also takes in a part newly added to the
// enum, so such a part needs a case here if its skins are named another way.
PartForm FormOf(SkinPartID part) {
    switch (part) {
        case SkinPartID::skin:
        case SkinPartID::dress:
        case SkinPartID::hair:
        case SkinPartID::eyes:
        case SkinPartID::nose:
        case SkinPartID::iris:
        case SkinPartID::mouth:
        case SkinPartID::eyebrow: return PartForm::Plain;
        case SkinPartID::tattooarm:
        case SkinPartID::tattoolegs:
        case SkinPartID::tattootorso: return PartForm::Tattoo;
        case SkinPartID::shoes: return PartForm::Footwear;
        default: return PartForm::Optional;
    }
}

// The parts fed straight from one wardrobe section each.
constexpr std::pair<SkinPartID, ClosetSection> SINGLE_PARTS[] = {
    {SkinPartID::bracelet, ClosetSection::bracelet},
    {SkinPartID::anklet, ClosetSection::anklet},
    {SkinPartID::earring, ClosetSection::earrings},
    {SkinPartID::necklace, ClosetSection::necklace},
    {SkinPartID::shoes, ClosetSection::shoes},
    {SkinPartID::piercing, ClosetSection::piercing},
    {SkinPartID::tattooarm, ClosetSection::tattooarm},
    {SkinPartID::tattoolegs, ClosetSection::tattoolegs},
    {SkinPartID::tattootorso, ClosetSection::tattootorso},
    {SkinPartID::promprop, ClosetSection::promprop},
    {SkinPartID::partywearprop, ClosetSection::partywearprop},
    {SkinPartID::daywearprop, ClosetSection::daywearprop},
    {SkinPartID::eveningwearprop, ClosetSection::eveningwearprop},
    {SkinPartID::finaleprop, ClosetSection::finaleprop},
    {SkinPartID::sleepprop, ClosetSection::sleepprop},
    {SkinPartID::swimwearprop, ClosetSection::swimwearprop},
};

// The jewellery every outfit change re-syncs.
constexpr std::pair<SkinPartID, ClosetSection> JEWELLERY[] = {
    {SkinPartID::bracelet, ClosetSection::bracelet},
    {SkinPartID::anklet, ClosetSection::anklet},
    {SkinPartID::earring, ClosetSection::earrings},
    {SkinPartID::necklace, ClosetSection::necklace},
};

// A prop shows only with its own outfit.
struct Prop {
    SkinPartID part;
    // Where the choice of the prop itself is stored.
    ClosetSection section;
    // The section whose selection puts the prop on; SyncCloset blanks the prop when another outfit
    // section is chosen.
    ClosetSection outfit;
    // The outfit kind IsShown compares with, which has to be the kind that belongs to the outfit
    // section, or the prop would be synced and then filtered out.
    AvatarDress dress;
};
constexpr Prop PROPS[] = {
    {SkinPartID::swimwearprop, ClosetSection::swimwearprop, ClosetSection::swimwear, AvatarDress::SWIMWEAR},
    {SkinPartID::partywearprop, ClosetSection::partywearprop, ClosetSection::partywear, AvatarDress::PARTYWEAR},
    {SkinPartID::daywearprop, ClosetSection::daywearprop, ClosetSection::daywear, AvatarDress::DAYWEAR},
    {SkinPartID::sleepprop, ClosetSection::sleepprop, ClosetSection::sleep, AvatarDress::SLEEP},
    {SkinPartID::finaleprop, ClosetSection::finaleprop, ClosetSection::finale, AvatarDress::FINALE},
    {SkinPartID::promprop, ClosetSection::promprop, ClosetSection::promwear, AvatarDress::PROMWEAR},
    {SkinPartID::eveningwearprop, ClosetSection::eveningwearprop, ClosetSection::eveningwear, AvatarDress::EVENINGWEAR},
};

// What shows under steam or undressed: the body and face, no clothes, jewellery or props.
constexpr SkinPartID BARE_PARTS[] = {
    SkinPartID::skin,      SkinPartID::hair,       SkinPartID::eyes,        SkinPartID::nose,
    SkinPartID::iris,      SkinPartID::mouth,      SkinPartID::eyebrow,     SkinPartID::piercing,
    SkinPartID::tattooarm, SkinPartID::tattoolegs, SkinPartID::tattootorso,
};

// Null means the part is not a prop and is therefore not tied to an outfit.
const Prop* PropOf(SkinPartID part) {
    for (const Prop& prop : PROPS) {
        if (prop.part == part) {
            return &prop;
        }
    }
    return nullptr;
}

// Parts that are not props pass with any outfit. With PARTYWEAR, partywearprop passes and
// daywearprop does not, even if its name is still set.
bool IsShown(SkinPartID part, AvatarDress dress) {
    const Prop* prop = PropOf(part);
    return prop == nullptr || prop->dress == dress;
}

bool IsBare(AvatarDress dress) {
    return dress == AvatarDress::STEAM || dress == AvatarDress::NUDE;
}

// The outfit kinds whose item is the choice of their wardrobe section; the others are drawn from a skin of their
// own name alone.
bool HasWardrobeItem(AvatarDress dress) {
    // The test rests on the declaration order of AvatarDress: a kind inserted between the ends of
    // either range counts as having a wardrobe item, and one moved outside stops counting.
    const int value = static_cast<int>(dress);
    return (value >= static_cast<int>(AvatarDress::SWIMWEAR) && value <= static_cast<int>(AvatarDress::EVENINGWEAR)) ||
           (value >= static_cast<int>(AvatarDress::HEARTRATE2) && value <= static_cast<int>(AvatarDress::EVENT5));
}

bool IsOutfitSection(ClosetSection section) {
    // The same two ranges as for the outfit kinds, here over ClosetSection, so both enums have to
    // keep their outfits grouped alike.
    const int value = static_cast<int>(section);
    return (value >= static_cast<int>(ClosetSection::swimwear) &&
            value <= static_cast<int>(ClosetSection::eveningwear)) ||
           (value >= static_cast<int>(ClosetSection::heartrate2) && value <= static_cast<int>(ClosetSection::event5));
}

// The two halves of an item given as another section's dot key ("daywear.2"); nothing for a plain item.
std::optional<std::pair<std::string, std::string>> DotKey(std::string_view item) {
    if (!base::Contains(item, ".")) {
        return std::nullopt;
    }
    std::vector<std::string> pieces = base::Split(item, '.');
    // Exactly two pieces count. "daywear.2" gives "daywear" and "2", while "a.b.c" splits in three
    // and is treated as a plain item.
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    return std::pair(std::move(pieces[0]), std::move(pieces[1]));
}

std::string_view WithoutLeadingSlash(std::string_view name) {
    if (name.starts_with('/')) {
        name.remove_prefix(1);
    }
    return name;
}

// Case is ignored, so a list written with "Hair" still hides a part named "hair".
bool Lists(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& listed : names) {
        if (base::EqualsIgnoreCase(listed, name)) {
            return true;
        }
    }
    return false;
}

// Every part, in the order they are worn.
std::vector<SkinPartID> AllParts() {
    std::vector<SkinPartID> parts;
    // The order of the enum's name table becomes the order in which RefreshSkin adds the skins, so
    // reordering the enum can change the look.
    for (const auto& entry : EnumNames(SkinPartID{})) {
        parts.push_back(entry.value);
    }
    return parts;
}

}  // namespace

// Tries the chosen body's template first and the book's default player second. The result is null
// when neither loads, or when the made object carries no avatar component.
AvatarMarovan* AvatarPlayer::InstancePrefab(std::string_view bookKey, engine::Object* parent, bool initialize) {
    const std::string book = std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey);
    const std::string defaultPath = book + std::string(PLAYER_TEMPLATE);
    std::string path = defaultPath;
    if (bookKey != App::Book()) {
        // The wardrobe choices belong to the current book only, so the body cannot be known.
        base::Log::Warning("Err Loading Player for <color=yellow>" + std::string(bookKey) +
                           "</color> but playing <color=yellow>" + App::Book() + "</color>");
    } else if (const std::string body = Choice(ClosetSection::body);
               !body.empty() && body != NO_BODY && body != NOTHING_CHOSEN) {
        path = book + std::string(BODY_TEMPLATE) + body;
    }
    auto playerTemplate = ResourcesEx::LoadTemplate(path);
    // Comparing the paths keeps a missing default from being loaded a second time.
    if (playerTemplate == nullptr && path != defaultPath) {
        base::Log::Info("The player's body " + path + " is missing; the default body stands in");
        path = defaultPath;
        playerTemplate = ResourcesEx::LoadTemplate(path);
    }
    if (playerTemplate == nullptr) {
        base::Log::Error("Not found PLAYER to instance >> " + path);
        return nullptr;
    }
    auto* avatar = playerTemplate->Instantiate(parent).GetComponent<AvatarMarovan>();
    if (avatar != nullptr && initialize) {
        // Init is virtual, so a player component loads its wardrobe here; AvatarPlayer's version
        // ignores the key passed and uses its own.
        avatar->Init(bookKey, PLAYER_KEY);
    }
    return avatar;
}

// The configuration comes from the book the app is playing, not from the avatar's bookKey. A
// missing library, a missing book and an unreadable configuration all end in the same error and a
// null result.
std::shared_ptr<AvatarConfig> AvatarPlayer::ReadBookConfig() {
    LibraryData* library = App::Library();
    const std::shared_ptr<BookInfo> info = library != nullptr ? library->GetBookInfo(App::Book(), false) : nullptr;
    std::shared_ptr<AvatarConfig> config = info != nullptr ? AvatarConfig::FromJson(info->myAvatar) : nullptr;
    if (config == nullptr) {
        base::Log::Error("AvatarPlayer. No avatar configuration in the book " + App::Book());
    }
    return config;
}

void AvatarPlayer::WriteInitialSetup(const AvatarConfig& config) {
    Game* game = Game::Instance();
    // A saved closet is left alone, so loading again does not overwrite the player's choices with
    // the book's defaults.
    if (game == nullptr || game->HasCloset()) {
        return;
    }
    base::Log::Info("<color=yellow><b>No Saved Closet Found</b> Setup Default Values for book: " + App::Book() +
                    "</color>");
    for (const auto& [name, value] : config.initialSetup) {
        // A setup entry whose name is no wardrobe section is passed over without a message.
        if (const auto section = base::EnumFromName<ClosetSection>(name)) {
            base::Log::Info("{0}({1})={2}", name, *section, value);
            game->SetCloset(*section, value);
        }
    }
}

// Without a game the choice is empty, which SyncSingle takes as nothing worn for the optional
// parts, tattoos and shoes.
std::string AvatarPlayer::Choice(ClosetSection section) {
    Game* game = Game::Instance();
    return game != nullptr ? game->GetCloset(section) : std::string();
}

// On failure both results are null and the earlier refAvatarConfigs stays in place; callers test
// either the return value or config.
bool AvatarPlayer::ReadConfigAndTone(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone) {
    config = ReadBookConfig();
    tone = nullptr;
    if (config == nullptr) {
        return false;
    }
    // A configuration without tones is refused before its starting choices reach the profile.
    if (config->skins.empty()) {
        base::Log::Error("AvatarPlayer. The avatar configuration of the book " + App::Book() + " has no skin tone");
        config = nullptr;
        return false;
    }
    // This has to precede the tone lookup: in a new profile the skin choice read on the next line
    // comes from these starting values.
    WriteInitialSetup(*config);
    tone = config->GetSkin(Choice(ClosetSection::skin));
    if (tone == nullptr) {
        config = nullptr;
        return false;
    }
    // Replaced only once a tone is found, so after a failed load RefreshSkin goes on using the
    // hidden parts that match the look still worn.
    refAvatarConfigs = config;
    return true;
}

void AvatarPlayer::Wake() {
    // NONE lets Start tell whether an expression was set in the meantime.
    playingAnim = AvatarExpresion::NONE;
    if (FindSkeleton() == nullptr) {
        base::Log::Warning("AvatarPlayer. No skeleton in the avatar " + key);
    } else if (!bookKey.empty()) {
        // As for the cast: the pages are served from the skeleton's first rebuild, which may come before Start.
        AttachTextureOptimizer(KEY);
    }
}

void AvatarPlayer::Start() {
    if (engine::skeleton::SkeletonAnimation* view = skeletonView.Get()) {
        view->EnsureLoaded();
        // The player's pages lie under its own key, whatever the template named it; the skeleton shader of
        // other renderers has no counterpart here, where every skeleton draws through one pipeline.
        AttachTextureOptimizer(KEY);
    }
    // An avatar initialised before its first frame already shows an expression from RefreshSkin,
    // and starting IDLE here would replace it.
    if (playingAnim == AvatarExpresion::NONE) {
        SetExpression(AvatarExpresion::IDLE);
    }
}

// The player has one key, so the one passed is ignored. The book and key are set even when the
// configuration cannot be loaded; the look then stays as it was.
void AvatarPlayer::Init(std::string_view newBookKey, std::string_view /*newKey*/) {
    bookKey = std::string(newBookKey);
    key = std::string(KEY);
    std::shared_ptr<AvatarConfig> config;
    std::shared_ptr<SkinConfig> tone;
    LoadFromConfig(config, tone, AvatarDress::SWIMWEAR);
}

void AvatarPlayer::InitWithDress(std::string_view newBookKey, std::string_view /*newKey*/, AvatarDress dress) {
    bookKey = std::string(newBookKey);
    const AvatarDress worn = playingDress;
    // Naming the class bypasses virtual dispatch and reaches the base setter. The dress part's
    // name is left to LoadFromConfig, which sets it together with the kind.
    AvatarMarovan::SetDress(dress);
    key = std::string(KEY);
    std::shared_ptr<AvatarConfig> config;
    std::shared_ptr<SkinConfig> tone;
    LoadFromConfig(config, tone, dress);
    // A null config is the sign of failure, because ReadConfigAndTone clears it on each of its
    // failing paths.
    if (config == nullptr) {
        // The look stayed as it was, so the outfit it shows stays too: the next refresh must not pair the new
        // kind's props and hidden parts with the old dress part.
        AvatarMarovan::SetDress(worn);
    }
}

// For callers that need neither the configuration nor the tone; it puts the player back in
// swimwear.
void AvatarPlayer::LoadFromConfig() {
    std::shared_ptr<AvatarConfig> config;
    std::shared_ptr<SkinConfig> tone;
    LoadFromConfig(config, tone, AvatarDress::SWIMWEAR);
}

// Rebuilds the name of each part from the profile, then refreshes once at the end, so no
// half-changed look is worn. The caller gets the configuration and tone used, or nulls with the
// old names untouched.
void AvatarPlayer::LoadFromConfig(std::shared_ptr<AvatarConfig>& config, std::shared_ptr<SkinConfig>& tone,
                                  AvatarDress dress) {
    if (!ReadConfigAndTone(config, tone)) {
        return;
    }
    SyncSingle(SkinPartID::skin, tone->skin);
    SyncHair();
    SyncMouth(*tone);
    SyncNose(*tone);
    SyncEyes(*tone);
    // SWIMWEAR with the choice "3" gives "swimwear/swimwear3". A kind without a wardrobe section
    // passes an empty item, so STEAM gives "steam/steam" and no section is asked for it.
    SetDress(dress, HasWardrobeItem(dress) ? Choice(Util::AvatarDressToClosetSection(dress)) : std::string());
    // This sets the props of all the outfits in the table at once; IsShown later lets through only
    // the one that goes with the dress.
    for (const auto& [part, section] : SINGLE_PARTS) {
        SyncSingle(part, Choice(section));
    }
    RefreshSkin(true);
}

// Stores a name without checking that the skeleton has it. An empty name means the part is not
// worn, and RefreshSkin skips it.
void AvatarPlayer::SyncSingle(SkinPartID part, std::string_view value) {
    const std::string name = SkinPartName(part);
    const std::string item(value);
    // The mark counts anywhere in the value, not just when it is the whole value.
    const bool nothing = value.empty() || base::Contains(value, NOTHING_CHOSEN);
    switch (FormOf(part)) {
        // The plain form must not look at the nothing flag: mouth names join two choices with "_",
        // and the flag would drop them.
        case PartForm::Plain: skinPartsNames.Set(part, name + "/" + item); break;
        // For a bracelet, the value "2" gives "bracelet/bracelet2", and "_" gives an empty name.
        case PartForm::Optional: skinPartsNames.Set(part, nothing ? std::string() : name + "/" + name + item); break;
        case PartForm::Tattoo: skinPartsNames.Set(part, nothing ? std::string() : "tattoos/" + name + item); break;
        case PartForm::Footwear: skinPartsNames.Set(part, nothing ? std::string() : name + "/footwear" + item); break;
    }
}

// Takes the tone passed in and not the saved choice. The eyes, nose and mouth carry the tone in
// their names too, so they need their own sync when it changes.
void AvatarPlayer::SyncSkin(const SkinConfig& tone) {
    SyncSingle(SkinPartID::skin, tone.skin);
}

// Hair and eyebrows share one tint, so both names are rebuilt whichever of the three choices
// changed. Hair "3" with the tint "black" gives "hair/hair 3 black".
void AvatarPlayer::SyncHair() {
    const std::string tint = Choice(ClosetSection::tint);
    SyncSingle(SkinPartID::hair, "hair " + Choice(ClosetSection::hair) + " " + tint);
    SyncSingle(SkinPartID::eyebrow, "eyebrow " + Choice(ClosetSection::eyebrow) + " " + tint);
}

// With the tone "latin", mouth "2" and lipstick "5", the name is "mouth/mouth latin 2_5".
void AvatarPlayer::SyncMouth(const SkinConfig& tone) {
    SyncSingle(SkinPartID::mouth,
               "mouth " + tone.skin + " " + Choice(ClosetSection::mouth) + "_" + Choice(ClosetSection::lipstick));
}

void AvatarPlayer::SyncNose(const SkinConfig& tone) {
    SyncSingle(SkinPartID::nose, "nose " + Choice(ClosetSection::nose) + " " + tone.skin);
}

// The eye's name ends in the tone and the iris's does not: eyes "1" with the tone "latin" give
// "eyes/eye 1 latin", the same skin GetSafePartName falls back on.
void AvatarPlayer::SyncEyes(const SkinConfig& tone) {
    SyncSingle(SkinPartID::eyes, "eye " + Choice(ClosetSection::eyes) + " " + tone.skin);
    SyncSingle(SkinPartID::iris, "iris " + Choice(ClosetSection::iris));
}

// The tone is not used here or in the tattoo syncs below, as these names are built from the choice
// alone.
void AvatarPlayer::SyncPiercing(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::piercing, Choice(ClosetSection::piercing));
}

void AvatarPlayer::SyncTattooArm(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattooarm, Choice(ClosetSection::tattooarm));
}

void AvatarPlayer::SyncTattooLegs(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattoolegs, Choice(ClosetSection::tattoolegs));
}

void AvatarPlayer::SyncTattooTorso(const SkinConfig& /*tone*/) {
    SyncSingle(SkinPartID::tattootorso, Choice(ClosetSection::tattootorso));
}

// Brings the part names in line with one changed wardrobe section. It reads the profile, so the
// new choice must be saved there first, and RefreshSkin must follow for it to show.
void AvatarPlayer::SyncCloset(const SkinConfig& tone, ClosetSection section) {
    switch (section) {
        case ClosetSection::hair:
        case ClosetSection::eyebrow:
        case ClosetSection::tint: SyncHair(); return;
        case ClosetSection::eyes:
        case ClosetSection::iris: SyncEyes(tone); return;
        case ClosetSection::mouth:
        case ClosetSection::lipstick: SyncMouth(tone); return;
        case ClosetSection::swimwearprop:
            // Choosing this prop also puts on its outfit, since IsShown would otherwise keep the
            // prop out of the look.
            SetDress(AvatarDress::SWIMWEAR, Choice(ClosetSection::swimwear));
            SyncSingle(SkinPartID::swimwearprop, Choice(ClosetSection::swimwearprop));
            return;
        case ClosetSection::sleepprop:
            SetDress(AvatarDress::SLEEP, Choice(ClosetSection::sleep));
            SyncSingle(SkinPartID::sleepprop, Choice(ClosetSection::sleepprop));
            return;
        default: break;
    }
    if (IsOutfitSection(section)) {
        SetDress(section, Choice(section));
        // Only the new outfit's own prop stays on.
        for (const Prop& prop : PROPS) {
            if (prop.outfit == section) {
                SyncSingle(prop.part, Choice(prop.section));
            } else {
                // Blanking the others keeps a prop from an earlier outfit from lingering in the
                // names.
                skinPartsNames.Set(prop.part, std::string());
            }
        }
        for (const auto& [part, from] : JEWELLERY) {
            SyncSingle(part, Choice(from));
        }
        return;
    }
    // Jewellery, shoes, piercings and tattoos each feed one part of the same name.
    for (const auto& [part, from] : SINGLE_PARTS) {
        if (from == section && PropOf(part) == nullptr) {
            SyncSingle(part, Choice(section));
            return;
        }
    }
    base::Log::Error("AvatarPlayer. Missing section sync: " + ClosetSectionName(section));
}

// A dot key borrows another section's item while the kind stays as asked: SLEEP with "daywear.2"
// wears "daywear/daywear2", yet playingDress is SLEEP and the sleep prop goes with it.
void AvatarPlayer::SetDress(AvatarDress kind, std::string_view item) {
    std::string name = base::IsNamed(kind) ? base::ToLower(base::EnumName(kind)) : std::string();
    std::string chosen(item);
    if (auto dotted = DotKey(item)) {
        name = std::move(dotted->first);
        chosen = std::move(dotted->second);
    }
    // The name is tested after the dot key is split, so a plain "2" for FINALE and the key
    // "finale.2" both give "dressfinale/finale2". A kind without a name gives a leading slash,
    // which RefreshSkin strips before the lookup.
    const std::string part = name == "finale" ? std::string(FINALE_DRESS_FOLDER) + chosen : name + "/" + name + chosen;
    skinPartsNames.Set(SkinPartID::dress, part);
    playingDress = kind;
}

void AvatarPlayer::SetDress(ClosetSection section, std::string_view item) {
    // The kind follows the section even when the item is a dot key from another one, so props go
    // with the section chosen.
    playingDress = Util::DressTypeBySection(section);
    const std::string name = ClosetSectionName(section);
    std::string part;
    if (const auto dotted = DotKey(item)) {
        part = dotted->first + "/" + dotted->first + dotted->second;
    } else if (section == ClosetSection::finale) {
        part = std::string(FINALE_DRESS_FOLDER) + std::string(item);
    } else {
        part = name + "/" + name + std::string(item);
    }
    skinPartsNames.Set(SkinPartID::dress, part);
}

std::optional<std::string> AvatarPlayer::GetSafePartName(SkinPartID part) {
    switch (part) {
        case SkinPartID::dress: return "swimwear/swimwear1";
        case SkinPartID::eyes: return "eyes/eye 1 latin";
        default: return std::nullopt;
    }
}

// Gives the key under which the book lists the parts an outfit hides, such as "swimwear.3". A
// choice that is already a dot key comes back as it is, so a borrowed item brings its own hidden
// parts.
std::string AvatarPlayer::GetDressCodeJSON(AvatarDress dress) const {
    const std::string choice = Choice(Util::AvatarDressToClosetSection(dress));
    if (const auto dotted = DotKey(choice)) {
        return dotted->first + "." + dotted->second;
    }
    return base::ToLower(base::EnumName(dress)) + "." + choice;
}

namespace {

// Adds a part's skin, or what stands in for it when the skeleton lacks it.
void AddPart(Skin& combined, const SkeletonData& data, SkinPartID part, std::string_view name) {
    if (const Skin* found = data.FindSkin(name)) {
        combined.AddSkin(*found);
        return;
    }
    base::Log::Warning("! Not found Skin for #" + SkinPartName(part) + ": <b>" + std::string(name) + "</b>");
    const std::optional<std::string> safe = AvatarPlayer::GetSafePartName(part);
    if (!safe) {
        return;
    }
    const Skin* standIn = data.FindSkin(*safe);
    if (standIn == nullptr) {
        standIn = data.FindSkin(LAST_RESORT_SKIN);
    }
    if (standIn == nullptr) {
        base::Log::Warning("!! NOT FOUND SKIN FOR PART-ID#" + *safe);
        return;
    }
    combined.AddSkin(*standIn);
}

void AddBareLook(Skin& combined, const SkeletonData& data, const SkinParts& parts, AvatarDress dress) {
    for (const SkinPartID part : BARE_PARTS) {
        const std::string& name = parts.NameOf(part);
        if (const Skin* found = name.empty() ? nullptr : data.FindSkin(name)) {
            combined.AddSkin(*found);
        }
    }
    const std::string kind = base::EnumName(dress);
    if (const Skin* found = data.FindSkin(base::ToLower(kind))) {
        combined.AddSkin(*found);
        return;
    }
    base::Log::Warning("NOT FOUND SKIN: " + kind);
    if (const Skin* fallback = data.FindSkin(BARE_FALLBACK_SKIN)) {
        combined.AddSkin(*fallback);
    }
}

}  // namespace

void AvatarPlayer::RefreshSkin(bool resetAnimation) {
    engine::skeleton::SkeletonAnimation* view = LoadedSkeleton();
    // The names stay stored, so a refresh made once the skeleton is loaded still shows them.
    if (view == nullptr) {
        return;
    }
    const SkeletonData& data = view->GetSkeleton().Data();
    Skin fullSkin;
    fullSkin.name = FULL_SKIN;
    // The scene may put another kind in place of the avatar's own for this look; playingDress
    // keeps the avatar's own.
    const AvatarDress dress = SceneSkinManager::GetSkinAsAvatarDress(KEY, playingDress);

    if (IsBare(dress)) {
        AddBareLook(fullSkin, data, skinPartsNames, dress);
    } else {
        base::Log::Info("--- PLAYER SKIN SETUP DRESS: <color=orange>" + base::EnumName(playingDress) + "</color> ---");
        const std::optional<std::string> tryOn = SceneSkinManager::GetTryPremiumOutfitSkinPath();
        // A try-on replaces the dress part alone and leaves the stored names unchanged. The views
        // returned point into tryOn and skinPartsNames, so neither may change while the parts are
        // being gathered and added.
        const auto nameOf = [&](SkinPartID part) -> std::string_view {
            return part == SkinPartID::dress && tryOn ? std::string_view(*tryOn) : skinPartsNames.NameOf(part);
        };

        // What the outfit hides, and what each worn part hides in turn.
        std::vector<std::string> hidden;
        const auto hide = [&](std::string_view code) {
            // Nothing is hidden when no configuration was loaded or the book has no entry for the
            // code.
            const auto* names = refAvatarConfigs ? refAvatarConfigs->propsHiddenParts.Find(std::string(code)) : nullptr;
            if (names != nullptr) {
                hidden.insert(hidden.end(), names->begin(), names->end());
            }
        };
        // The hidden names are collected in full before the first skin is added, because a part
        // may hide one that comes before it in the order.
        const std::vector<SkinPartID> parts = AllParts();
        hide(GetDressCodeJSON(dress));
        for (const SkinPartID part : parts) {
            if (IsShown(part, dress) && !nameOf(part).empty()) {
                // Parts are looked up by their skin name in lower case, such as
                // "daywear/daywear2", whereas the outfit's code has a dot. A part that is itself
                // hidden still contributes what it hides.
                hide(base::ToLower(WithoutLeadingSlash(nameOf(part))));
            }
        }

        for (const SkinPartID part : parts) {
            const std::string_view name = nameOf(part);
            if (name.empty() || !IsShown(part, dress) || Lists(hidden, SkinPartName(part))) {
                continue;
            }
            AddPart(fullSkin, data, part, WithoutLeadingSlash(name));
        }
    }
    // Overlays go on after the parts, for bare and dressed looks alike, so they are applied to the
    // finished skin.
    SceneSkinManager::ApplyOverlaysToSkin(KEY, fullSkin, data);
    // The skin is moved away here, so fullSkin must not be read below this line.
    Wear(*view, std::move(fullSkin));

    engine::skeleton::AnimationState& state = view->State();
    if (resetAnimation) {
        state.SetAnimation(BODY_TRACK, IDLE_ANIMATION, true);
        state.SetEmptyAnimation(PLAYER_EXPRESSION_TRACK, 0);
        // With the track emptied, the record must be cleared too; otherwise the IDLE request below
        // could be taken as already playing and the track would stay empty.
        playingAnim = AvatarExpresion::NONE;
    }
    if (IsBare(dress)) {
        try {
            // The steam has its own track, so it loops beside the body's idle without replacing
            // it.
            state.SetAnimation(PLAYER_STEAM_TRACK, STEAM_ANIMATION, true);
        } catch (const std::exception&) {
            // The steam is an effect; the avatar shows without it.
        }
    }
    // This runs without a reset too, so a refresh also ends whatever other expression was playing.
    SetExpression(AvatarExpresion::IDLE);
    view->Pose();
}

// ExpressionSettled answers first when there is no skeleton or the expression already plays, so
// Animations can be used below without a null check.
bool AvatarPlayer::SetExpression(AvatarExpresion expression) {
    if (const std::optional<bool> settled = ExpressionSettled(expression)) {
        return *settled;
    }
    engine::skeleton::TrackEntry* entry =
        Animations()->SetAnimation(PLAYER_EXPRESSION_TRACK, ExpressionAnimation(expression), true);
    if (entry == nullptr) {
        base::Log::Warning("! Not found animation:" + base::EnumName(expression) + "\nCharacter: " + key);
        // playingAnim still names the earlier expression, so asking for the missing one again
        // makes a new attempt instead of reporting success.
        return false;
    }
    entry->mixDuration = EXPRESSION_MIX;
    entry->mixBlend = engine::skeleton::MixBlend::First;
    // At the default of 0.5 the expression runs at half speed. The scale belongs to this entry, so
    // the body's track keeps its own.
    entry->timeScale = expressionsSpeed;
    playingAnim = expression;
    return true;
}

}  // namespace core
