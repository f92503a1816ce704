/*
 * Runs the screen where the player builds the book's avatar, from opening the template to handing
 * control back to the caller. Show makes the screen and Initialize loads the avatar, whose
 * configurations feed the sections and options. Each pick in OptionSelect goes to the profile
 * first, then to the avatar, the option buttons and the shop's cart. Done settles the cart, asks
 * for a name unless told to skip it, and asks for confirmation; Confirmed then saves, has the
 * pictures made and lets Finish call back and destroy the screen. Callbacks hold an engine::Ref to
 * the screen, because it may be gone when they run.
 */
#include "avatars/creation/CharacterCreationManager.h"

#include <charconv>
#include <exception>
#include <utility>

#include "avatars/creation/CreationBodyButton.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "base/Enum.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/tips/FTUE.h"
#include "home/tips/PopupFTUE.h"
#include "services/analytics/Analytics.h"
#include "story/popups/PopupPlayerName.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<CharacterCreationManager>("CharacterCreationManager");

constexpr std::string_view OPTION_SOUND = "Ui_Tap_Custom_Right";
constexpr std::string_view DONE_SOUND = "Ui_Tap_Basic";
constexpr int CREATION_TIP = 1;
// The body an avatar has until the player picks one.
constexpr int DEFAULT_BODY = 0;
// What the book's information keeps once the avatar of the book exists.
constexpr std::string_view PLAYER_KEY = "player";

// The sections that show their priced looks even when the screen does not list them as priced.
constexpr ClosetSection ALWAYS_PRICED[] = {ClosetSection::hair,       ClosetSection::lipstick,
                                           ClosetSection::piercing,   ClosetSection::tattooarm,
                                           ClosetSection::tattoolegs, ClosetSection::tattootorso};

bool Contains(std::span<const ClosetSection> sections, ClosetSection section) {
    return std::ranges::find(sections, section) != sections.end();
}

// Joins the data root, the book key, "/Prefabs/" and a template name. The name is the book's own,
// or CREATION_PREFAB when the library is absent, the book is unknown or it names none.
std::string CreationTemplatePath(std::string_view bookKey) {
    std::string name;
    if (LibraryData* library = App::Library()) {
        if (const auto book = library->GetBook(bookKey)) {
            name = book->GetBookCreation();
        }
    }
    if (name.empty()) {
        name = std::string(Constants::CREATION_PREFAB);
    }
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + "/Prefabs/" + name;
}

// Only warns, and the screen goes on. A mismatch matters because the avatar is loaded by the
// screen's bookKey while the player's name is stored under App::Book().
void WarnOtherBook(std::string_view prefix, std::string_view bookKey) {
    if (bookKey != App::Book()) {
        base::Log::Warning(std::string(prefix) + std::string(bookKey) + " and App.Book: " + App::Book());
    }
}

}  // namespace

// ---- Opening

void CharacterCreationManager::Show(std::string_view key, Loaded onLoaded, Return onReturn, bool skipName) {
    WarnOtherBook("Mismatch BookKey(Creation Show):", key);
    // The option pictures are read meanwhile, so that the first section need not wait for them.
    ClosetOptionManager::PrefetchPictures(key);
    const std::string path = CreationTemplatePath(key);
    std::shared_ptr<const engine::Template> found = ResourcesEx::LoadTemplate(path);
    if (found) {
        base::Log::Info("Creation template: " + path);
    } else {
        // A book without a template of its own gets the shared default, and opening fails only
        // when that is missing too.
        found = ResourcesEx::LoadTemplate(DEFAULT_TEMPLATE);
    }
    // The caller waits under its fade for one of the callbacks: a screen that cannot open answers with none.
    const auto fail = [&onReturn](std::string_view reason) {
        base::Log::Error(reason);
        if (onReturn) {
            onReturn(nullptr);
        }
    };
    if (!found) {
        fail("NOT FOUND CHARACTER CREATION PREFAB! " + path);
        return;
    }
    engine::Object& made = found->Instantiate();
    made.SetName(std::string(Constants::CREATION_PREFAB));
    auto* screen = made.GetComponentInChildren<CharacterCreationManager>(true);
    // onReturn is passed as a copy because fail may still have to call it; onLoaded is not needed
    // again and is moved.
    if (screen == nullptr || !screen->Initialize(key, std::move(onLoaded), onReturn, skipName)) {
        // A screen that could not be set up is destroyed before the caller hears of it, so no
        // half-built screen is left behind the fade.
        engine::Destroy(made);
        fail(screen == nullptr ? "The creation template has no CharacterCreationManager: " + path
                               : "No player avatar to create for " + std::string(key));
    }
}

// Sets the screen up in an order that matters: the avatar comes first, since loading it fills
// avatarConfigs and skinConfig, which the section bar and the options read. False makes Show
// destroy the screen and answer with null.
bool CharacterCreationManager::Initialize(std::string_view key, Loaded onLoaded, Return onReturn, bool skipName) {
    WarnOtherBook("Mismatch BookKey:", key);
    bookKey = std::string(key);
    skipNameConfig = skipName;
    Analytics::Send_FTUE(FTUE_Steps::STEP_008_CHARACTER_CREATION);
    itemLastOwned.clear();
    if (!ReloadAvatar()) {
        return false;
    }
    if (sectionManager) {
        // Not Select: that would tell this screen of a change from the bar's default section, and remember a
        // scroll position for a section the player has not seen yet.
        sectionManager->SetInitialSection(ClosetSection::skin);
        sectionManager->HideDisabledSections(avatarConfigs->disabledSections);
    }
    SectionSelect(ClosetSection::skin, false);
    SyncAfterSkinChange();
    ScreenLoader::FadeOut();
    if (onLoaded) {
        onLoaded();
    }
    if (doneButtton) {
        doneButtton->onClick.Subscribe(*this, [this] { Done(); });
    }
    onComplete = std::move(onReturn);
    // With a stored body such as "1" this builds the avatar a second time and lights the button;
    // with no number stored it does nothing, and LightDefaultBody takes over.
    SelectBodyType(ChoiceOf(ClosetSection::body));
    LightDefaultBody();
    // Checked again because SelectBodyType may have replaced the avatar and found no player avatar
    // the second time.
    return avatarPlayer.Get() != nullptr;
}

void CharacterCreationManager::Start() {
    if (FTUE::CheckFTUE(CREATION_TIP)) {
        PopupFTUE::Show(CREATION_TIP);
    }
    // Until this is set, IsOpen answers false and HandleEscape leaves the back button alone.
    myInstance = engine::Ref<CharacterCreationManager>(this);
}

void CharacterCreationManager::OnDestroy() {
    base::Log::Info("DESTROY: CharacterCreation");
    // Another screen may have become the current one before this one is destroyed; its reference
    // must not be cleared.
    if (myInstance.Get() == this) {
        myInstance = {};
    }
}

bool CharacterCreationManager::IsOpen() {
    return myInstance.Get() != nullptr;
}

CharacterCreationManager* CharacterCreationManager::Current() {
    return myInstance.Get();
}

// ---- The avatar

bool CharacterCreationManager::ReloadAvatar() {
    if (avatarPlayer) {
        engine::Destroy(avatarPlayer->GetObject());
        // Gone at the end of the frame; the new one must not share the root with it meanwhile.
        avatarPlayer->GetObject().SetActive(false);
        avatarPlayer = {};
    }
    AvatarMarovan* made = AvatarMarovan::InstancePrefab(bookKey, PLAYER_KEY, avatarRoot.Get(), false);
    auto* player = dynamic_cast<AvatarPlayer*>(made);
    if (player == nullptr) {
        if (made != nullptr) {
            // An avatar that is not an AvatarPlayer has already been made under the root, so it is
            // removed again before giving up.
            engine::Destroy(made->GetObject());
        }
        base::Log::Error("The book " + bookKey + " has no player avatar to create");
        return false;
    }
    avatarPlayer = engine::Ref<AvatarPlayer>(player);
    // Fills avatarConfigs and skinConfig, which are checked right after.
    player->LoadFromConfig(avatarConfigs, skinConfig, defaultDress);
    if (!avatarConfigs || !skinConfig) {
        base::Log::Error("The player avatar of " + bookKey + " has no configuration");
        return false;
    }
    return true;
}

// Syncs again the parts that have to follow a new skin tone or a newly built avatar. It does
// nothing until both the avatar and its tone are there.
void CharacterCreationManager::SyncAfterSkinChange() {
    if (AvatarPlayer* avatar = avatarPlayer.Get(); avatar != nullptr && skinConfig) {
        avatar->SyncHair();
        avatar->SyncEyes(*skinConfig);
        avatar->SyncNose(*skinConfig);
        avatar->SyncMouth(*skinConfig);
    }
}

// Carries one section's choice over to the avatar. Sections drawn together share a call: eyebrow
// and tint go through hair, iris through eyes, lipstick through mouth. Body has no case here
// because SelectBodyType rebuilds the whole avatar for it.
void CharacterCreationManager::SyncSection(ClosetSection section, const std::string& choice) {
    AvatarPlayer* avatar = avatarPlayer.Get();
    if (avatar == nullptr || !skinConfig) {
        return;
    }
    const SkinConfig& tone = *skinConfig;
    switch (section) {
        case ClosetSection::hair:
        case ClosetSection::eyebrow:
        case ClosetSection::tint: avatar->SyncHair(); break;
        case ClosetSection::eyes:
        case ClosetSection::iris: avatar->SyncEyes(tone); break;
        case ClosetSection::nose: avatar->SyncNose(tone); break;
        case ClosetSection::mouth:
        case ClosetSection::lipstick: avatar->SyncMouth(tone); break;
        case ClosetSection::skin:
            // A choice that names no known tone keeps the tone already in use.
            if (auto chosen = avatarConfigs->GetSkin(choice)) {
                skinConfig = std::move(chosen);
            }
            avatar->SyncSkin(*skinConfig);
            // Eyes, nose and mouth are synced by tone, so they would keep the old skin's look
            // without this.
            SyncAfterSkinChange();
            break;
        case ClosetSection::piercing: avatar->SyncPiercing(tone); break;
        case ClosetSection::tattooarm: avatar->SyncTattooArm(tone); break;
        case ClosetSection::tattoolegs: avatar->SyncTattooLegs(tone); break;
        case ClosetSection::tattootorso: avatar->SyncTattooTorso(tone); break;
        default: base::Log::Error("Missing section: " + std::string(base::EnumName(section))); break;
    }
}

AvatarPlayer* CharacterCreationManager::Avatar() const {
    return avatarPlayer.Get();
}

// ---- Sections and options

std::string CharacterCreationManager::ChoiceOf(ClosetSection section) const {
    Game* game = App::GetGame();
    return game != nullptr ? game->GetCloset(section) : std::string();
}

// Without a shop everything counts as free.
int CharacterCreationManager::PriceNow(ClosetSection section, const std::string& item) const {
    return closetShop ? closetShop->CurrentPrice(section, item) : 0;
}

// Tones come from the avatar's configuration; the options of other sections come from the current
// tone's lists, so they can change with the skin.
std::vector<std::string> CharacterCreationManager::OptionList(ClosetSection section) const {
    std::vector<std::string> options;
    if (section == ClosetSection::skin) {
        for (const SkinConfig& tone : avatarConfigs->skins) {
            options.push_back(tone.skin);
        }
        return options;
    }
    base::Log::Info("SELECT CLOSET SECTION: <b>" + std::string(base::EnumName(section)) + "</b>");
    // A section the tone has no list for offers nothing.
    return skinConfig ? skinConfig->Get(section).value_or(options) : options;
}

// Drops the priced looks from a section that is not meant to sell any. Options a, b, c with prices
// 0, 30 give a and c: b costs something, and c has no price entry, which counts as free.
std::vector<std::string> CharacterCreationManager::OfferedOptions(ClosetSection section,
                                                                  const std::vector<std::string>& options,
                                                                  const std::vector<int>& prices,
                                                                  const std::vector<ClosetSection>& pricedSections) {
    if (Contains(pricedSections, section) || Contains(ALWAYS_PRICED, section)) {
        return options;
    }
    std::vector<std::string> offered;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i >= prices.size() || prices[i] <= 0) {
            offered.push_back(options[i]);
        }
    }
    return offered;
}

// Opens a section: moves the camera, works out the options on offer, shows them with the stored
// choice and lights the section in the bar. The unnamed flag is ignored.
void CharacterCreationManager::SectionSelect(ClosetSection section, bool) {
    // OptionList reads avatarConfigs without a check, so nothing may go on without them.
    if (!avatarConfigs) {
        return;
    }
    base::Log::Info("<b>== SECTION <color=orange>{0}.{1}</color></b> ==", App::Book(), base::EnumName(section));
    currentSection = section;
    if (closetCamera) {
        closetCamera->SectionSelected(section);
    }
    const std::vector<std::string> options = OptionList(section);
    const auto pricesOf = [&](const std::vector<std::string>& items) {
        return closetShop ? closetShop->GetListPrices(section, items) : std::vector<int>(items.size(), 0);
    };
    const std::vector<std::string> offered = OfferedOptions(section, options, pricesOf(options), pricedSections);
    if (optionManager) {
        // Prices are asked for again on the filtered list, because price i must belong to option i
        // and the filter may have shifted the positions.
        optionManager->OptionsShow(section, offered, ChoiceOf(section), pricesOf(offered));
    }
    if (sectionManager) {
        sectionManager->HighlightCurrent();
    }
}

// Applies a picked option. Picking the look already worn does nothing unless forceRefresh is set,
// though the tap sound has played by then. The unnamed number is ignored.
void CharacterCreationManager::OptionSelect(ClosetSection section, const std::string& newSelected, int,
                                            bool forceRefresh, bool clickSound) {
    if (clickSound) {
        AudioManager::Play(OPTION_SOUND);
    }
    Game* game = App::GetGame();
    const std::string current = ChoiceOf(section);
    if (game == nullptr || (newSelected == current && !forceRefresh)) {
        return;
    }
    // What a refused bill puts back: the last free look, or the look the section had before anything was tried.
    if (PriceNow(section, newSelected) > 0 && (PriceNow(section, current) == 0 || !itemLastOwned.contains(section))) {
        // From free A to priced B records A; on to priced C keeps A, since B is not free and an
        // entry exists. Then free D records nothing, but going from D to a priced look replaces A
        // with D.
        itemLastOwned[section] = current;
    }
    // Comes after the old look is recorded and before SyncSection, whose avatar calls, skin aside,
    // are not handed the new choice.
    game->SetCloset(section, newSelected);
    if (Constants::VERBOSE()) {
        base::Log::Info("Selected Creatin Item {0} = {1}", base::EnumName(section), newSelected);
    }
    SyncSection(section, newSelected);
    if (optionManager) {
        optionManager->OptionsDeselectCurrent();
        if (ClosetOptionButton* button = optionManager->OptionGet(section, newSelected)) {
            button->Select();
        }
    }
    if (avatarPlayer) {
        avatarPlayer->RefreshSkin(false);
    }
    if (closetShop) {
        // The shop hears of free looks as well as priced ones.
        closetShop->CartAdd(section, newSelected);
    }
}

// Takes the id as text and accepts it only if the whole string is a number: "1" selects body 1,
// while an empty string, "_" or "1a" changes nothing.
void CharacterCreationManager::SelectBodyType(const std::string& sid) {
    int id = 0;
    const char* end = sid.data() + sid.size();
    const auto [stop, error] = std::from_chars(sid.data(), end, id);
    if (!sid.empty() && error == std::errc() && stop == end) {
        SelectBodyType(id);
    }
}

// Stores the body and rebuilds the avatar for it. On a screen without body buttons it does
// nothing, and the stored body stays as it was.
void CharacterCreationManager::SelectBodyType(int id) {
    if (bodyOptions.empty()) {
        return;
    }
    for (const auto& button : bodyOptions) {
        if (button) {
            button->DoSelectBodyID(id);
        }
    }
    if (Game* game = App::GetGame()) {
        // Stored before the rebuild, because ReloadAvatar is not told the id.
        game->SetCloset(ClosetSection::body, std::to_string(id));
    }
    if (avatarConfigs && ReloadAvatar()) {
        // The new avatar has not been through the sync calls that the old one had.
        SyncAfterSkinChange();
        avatarPlayer->RefreshSkin(true);
    }
}

// Only lights the button: nothing is written to the profile and the avatar is not rebuilt. A
// stored number means SelectBodyType has already told the buttons.
void CharacterCreationManager::LightDefaultBody() {
    int id = 0;
    const std::string stored = ChoiceOf(ClosetSection::body);
    if (std::from_chars(stored.data(), stored.data() + stored.size(), id).ec == std::errc()) {
        return;
    }
    // A book that stores no body yet shows its avatar in the first body: that button shows as chosen.
    for (const auto& button : bodyOptions) {
        if (button) {
            button->DoSelectBodyID(DEFAULT_BODY);
        }
    }
}

// ---- The cart

void CharacterCreationManager::ItemBuyed(ClosetSection, const std::string&) {
    if (optionManager) {
        optionManager->SyncItemPrices(closetShop.Get());
    }
}

// Puts a section back to the look recorded by OptionSelect, in the profile first and then on the
// avatar. A section with no record stays as it is, and the record is kept, so a second call gives
// the same look.
void CharacterCreationManager::AvatarReset(ClosetSection section) {
    const auto last = itemLastOwned.find(section);
    Game* game = App::GetGame();
    if (last == itemLastOwned.end() || game == nullptr) {
        return;
    }
    game->SetCloset(section, last->second);
    if (AvatarPlayer* avatar = avatarPlayer.Get(); avatar != nullptr && skinConfig) {
        avatar->SyncCloset(*skinConfig, section);
        avatar->RefreshSkin(true);
    }
}

bool CharacterCreationManager::CartHasItems() const {
    return closetShop && closetShop->CartItemNumber() > 0;
}

void CharacterCreationManager::CheckOut(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel) {
    if (closetShop) {
        closetShop->Checkout(std::move(onCheckout), std::move(onCheckoutCancel));
    }
}

// ---- Done

void CharacterCreationManager::Done() {
    if (doneButtonBlocked) {
        return;
    }
    doneButtonBlocked = true;
    AudioManager::Play(DONE_SOUND);
    // The bill comes before the name and the confirmation; once it is paid Done runs again, finds
    // the cart empty and moves on to them.
    if (CartHasItems()) {
        CheckoutThenDone();
    } else if (!skipNameConfig) {
        AskName();
    } else {
        Confirm();
    }
}

// Must be called only with items in the cart, which also proves that closetShop is there.
void CharacterCreationManager::CheckoutThenDone() {
    const engine::Ref<CharacterCreationManager> self(this);
    closetShop->onBuyConfirm = [self] {
        if (!self) {
            return;
        }
        // Released before Done is called again, which would otherwise return at its first check.
        // If something is still in the cart the screen stays open with a working button.
        self->doneButtonBlocked = false;
        if (!self->CartHasItems()) {
            self->Done();
        }
    };
    closetShop->onBuyCancel = [self] {
        if (!self) {
            return;
        }
        if (self->closetShop) {
            // The cart is emptied first, so that the save and the redrawn options below come after
            // whatever that changes.
            self->closetShop->EmptyCart();
        }
        if (Game* game = App::GetGame()) {
            game->Save(false, true);
        }
        self->SectionSelect(self->currentSection, false);
        self->doneButtonBlocked = false;
    };
    closetShop->CheckoutButtonClicked();
}

void CharacterCreationManager::AskName() {
    const engine::Ref<CharacterCreationManager> self(this);
    PopupPlayerName::Show(
        [self](const std::string& name) {
            // The name is kept even if the screen has gone meanwhile; only the confirmation needs
            // the screen.
            if (Game* game = App::GetGame()) {
                game->PlayerNameSet(App::Book(), name);
            }
            if (self) {
                self->Confirm();
            }
        },
        defaultName);
}

// Asks the player to confirm the avatar. Yes goes on to Confirmed, while no frees the button so
// that the player can keep editing.
void CharacterCreationManager::Confirm() {
    Analytics::Send_FTUE(FTUE_Steps::STEP_011_CONFIRM_CREATION);
    const engine::Ref<CharacterCreationManager> self(this);
    PopupQuestion::Show(
        "character_creation_title", "character_creation_body",
        [self] {
            if (self) {
                self->Confirmed();
            }
        },
        [self] {
            if (self) {
                self->doneButtonBlocked = false;
            }
        },
        "character_yes", "character_no");
}

void CharacterCreationManager::Confirmed() {
    // Cleared first, so that IsOpen is false and HandleEscape no longer reaches this screen while
    // the pictures are made.
    myInstance = {};
    Analytics::Send_FTUE(FTUE_Steps::STEP_012_CREATION_YES);
    Game* game = App::GetGame();
    if (game != nullptr) {
        // The book's avatar now exists: the home marks the book as started.
        game->PlayerConfigSet(bookKey, PLAYER_KEY);
        // Saved after the avatar entry is set, so that the entry is part of what is saved.
        game->Save(false, true);
    }
    Analytics::Send_PlayerSetup(BodyTypeReport(ChoiceOf(ClosetSection::body)));
    // Done stays blocked while the pictures are made: a second Done would return twice.
    const engine::Ref<CharacterCreationManager> self(this);
    App::CreateScreenshots(bookKey, true, [self] {
        if (self) {
            self->Finish();
        }
    });
}

// Hands the screen's object to the caller and then destroys it. Without a callback the screen
// stays and its button is released.
void CharacterCreationManager::Finish() {
    if (!onComplete) {
        doneButtonBlocked = false;
        return;
    }
    // Taken out of the member before the call, so that a callback leading back here cannot be run
    // twice.
    const Return call = std::exchange(onComplete, nullptr);
    try {
        call(&GetObject());
    } catch (const std::exception& error) {
        // A failing callback is logged and goes no further, so the screen is still destroyed
        // below.
        base::Log::Error(std::string("Exception returning from Character Creation: ") + error.what());
    }
    // Comes after the callback, which is given this object and may still use it.
    engine::Destroy(GetObject());
}

// Turns the stored body into the word reported to analytics: "_" and "0" give "skinny", "1" gives
// "curvy". Another value, such as "2", is logged as an error and reported unchanged.
std::string CharacterCreationManager::BodyTypeReport(std::string_view body) {
    if (body == "_" || body == "0") {
        return "skinny";
    }
    if (body == "1") {
        return "curvy";
    }
    base::Log::Error("Please follow this error to add the new body type");
    return std::string(body);
}

// Treats the back button as Done, so it leads to the bill, the name or the confirmation instead of
// leaving at once. True means the press was used up here, even when Done is blocked and does
// nothing.
bool CharacterCreationManager::HandleEscape() {
    try {
        engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
        CharacterCreationManager* screen = myInstance.Get();
        if (ui == nullptr || !ui->Events().BackPressed() || screen == nullptr) {
            return false;
        }
        const PopupManager* popups = PopupManager::Instance();
        // An open popup keeps the press: false leaves it to other handlers.
        if (popups != nullptr && popups->IsShowingPopups()) {
            return false;
        }
        screen->Done();
        return true;
    } catch (const std::exception& error) {
        base::Log::Error(std::string("Exception closing Character Creation...") + error.what());
        return false;
    }
}

void CharacterCreationManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // The strings are the names by which the fields and methods are bound, so renaming a member
    // does not call for changing its string. SelectBodyType is bound through its text form, which
    // ignores anything that is not a number.
    fields.Add("avatarRoot", avatarRoot)
        .Add("sectionManager", sectionManager)
        .Add("optionManager", optionManager)
        .Add("closetCamera", closetCamera)
        .Add("doneButtton", doneButtton)
        .Add("closetShop", closetShop)
        .Add("bodyOptions", bodyOptions)
        .Add("defaultName", defaultName)
        .Add("defaultDress", defaultDress)
        .Add("pricedSections", pricedSections)
        .Method("SelectBodyType", [this](std::string_view id) { SelectBodyType(std::string(id)); })
        .Method("Done", [this] { Done(); });
}

}  // namespace core
