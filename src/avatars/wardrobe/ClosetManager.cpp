/*
 * Opens the wardrobe screen for a book and carries it from template to usable screen. Both Show
 * overloads take the same path: Instantiate builds the screen, CommonInitialization places the
 * player's avatar and loads its configuration and tone, and Open binds the buttons and sets up the
 * sections. A failure on the way calls the caller's return callback, if there is one, with null.
 * At the end of the frame in which Start runs, the screen becomes myInstance, which the back key
 * and IsOpen consult, and OnDestroy clears it only if it is still this screen.
 */
#include "avatars/wardrobe/ClosetManager.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "avatars/closet/Closet.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/ClosetTopSectionItem.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "base/Enum.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "home/tips/FTUE.h"
#include "home/tips/PopupFTUE.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ClosetManager>("ClosetManager");

// The first-time tip the wardrobe shows.
constexpr int WARDROBE_TIP = 2;

// Sections left out of the item-to-section map: the tones are no items, and neither bracelets nor "unknown" are
// mapped.
bool MapsItems(ClosetSection section) {
    return section != ClosetSection::skin && section != ClosetSection::bracelet && section != ClosetSection::unknown;
}

// A skeletal avatar draws on a canvas of its own: it goes just over the screen's room, under the screen's bars,
// which sort above both.
void StandOverTheRoom(AvatarPlayer& avatar, engine::Object& parent) {
    const auto* room = parent.GetComponentInParent<engine::ui::Canvas>();
    if (room == nullptr) {
        // Without a canvas above the avatar there is no order to stand over, so the skeletons keep
        // their own.
        return;
    }
    for (auto* skeleton : avatar.GetObject().GetComponentsInChildren<engine::skeleton::SkeletonAnimation>(true)) {
        skeleton->SetSortingOrder(room->SortingOrder() + 1);
    }
}

}  // namespace

// ---- Opening

void ClosetManager::Show(std::string_view bookKey, Loaded onLoaded, Return onReturn, bool showReset) {
    ClosetManager* screen = Instantiate(bookKey, onReturn);
    // Instantiate has already told the caller through onReturn, so calling it here would report
    // the failure twice.
    if (screen == nullptr) {
        return;
    }
    bool bookFound = false;
    const ClosetSection opening = OpeningSection(bookKey, bookFound);
    if (!bookFound) {
        base::Log::Error("NOT FOUND BOOK " + std::string(bookKey));
        // The callback is still whole here because it is moved only into Open, the last step.
        Abandon(*screen, onReturn);
        return;
    }
    base::Log::Info(fmt::format("Opening Closet in Section <color=white>{0}</color>", ClosetSectionName(opening)));
    engine::SetActive(screen->resetCharacter, showReset);
    if (!screen->CommonInitialization(bookKey, opening)) {
        Abandon(*screen, onReturn);
        return;
    }
    screen->Open(opening, false, std::move(onLoaded), std::move(onReturn));
}

// Opens at the section of one kind of outfit and asks for the other sections to be locked. The
// section comes from the dress, so the book's information is not consulted, and the reset control
// stays hidden.
void ClosetManager::Show(std::string_view bookKey, AvatarDress dress, Loaded onLoaded, Return onReturn) {
    ClosetManager* screen = Instantiate(bookKey, onReturn);
    if (screen == nullptr) {
        return;
    }
    const ClosetSection opening = Util::AvatarDressToClosetSection(dress);
    engine::SetActive(screen->resetCharacter, false);
    if (!screen->CommonInitialization(bookKey, opening)) {
        Abandon(*screen, onReturn);
        return;
    }
    screen->Open(opening, true, std::move(onLoaded), std::move(onReturn));
}

std::shared_ptr<const engine::Template> ClosetManager::ScreenTemplate(std::string_view bookKey) {
    const LibraryData* catalogue = App::Library();
    const LibraryData::BookPtr book = catalogue != nullptr ? catalogue->GetBook(bookKey) : nullptr;
    const std::string name = book != nullptr ? book->GetBookCloset() : std::string("Closet");
    // The book's own screen is tried first, under its data folder. A book not in the catalogue
    // still gets a try with the name "Closet", so key "abc" looks for "abc/Prefabs/Closet" below
    // the data root.
    std::shared_ptr<const engine::Template> found = ResourcesEx::LoadTemplate(
        std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + "/Prefabs/" + name);
    return found ? found : ResourcesEx::LoadTemplate(DEFAULT_TEMPLATE);
}

// Looks up the template in the same way as Instantiate, so what is warmed up here is what Show
// will use. Without a sprite library the template is still handed back; null means that neither
// the book's screen nor the default one loaded.
std::shared_ptr<const engine::Template> ClosetManager::Prefetch(std::string_view bookKey) {
    ClosetOptionManager::PrefetchPictures(bookKey);
    auto found = ScreenTemplate(bookKey);
    engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull();
    if (found && sprites != nullptr) {
        sprites->Prefetch(*found);
    }
    return found;
}

ClosetManager* ClosetManager::Instantiate(std::string_view bookKey, const Return& onReturn) {
    // The book's option pictures are read on other threads while the screen and its avatar are built, so that
    // the first section does not wait for them.
    ClosetOptionManager::PrefetchPictures(bookKey);
    const std::shared_ptr<const engine::Template> found = ScreenTemplate(bookKey);
    ClosetManager* screen = nullptr;
    if (found) {
        engine::Object& made = found->Instantiate();
        // The search covers children and inactive objects, so the manager need not sit on the
        // template's root.
        screen = made.GetComponentInChildren<ClosetManager>(true);
        if (screen == nullptr) {
            // Without a manager nothing could close this object later, so it is removed at once.
            engine::Destroy(made);
        }
    }
    if (screen == nullptr) {
        base::Log::Error("NOT FOUND CLOSET!");
        // The caller covered the game with its fade while it waited for the screen.
        if (onReturn) {
            onReturn(nullptr);
        }
    }
    return screen;
}

// A screen that cannot show goes at once, and the caller learns it from a return with no screen.
void ClosetManager::Abandon(ClosetManager& screen, const Return& onReturn) {
    screen.closed = true;
    engine::Object* root = &screen.GetObject();
    // The manager may sit below the template's root, so destroying just its own object could leave
    // the rest of the screen standing. The caller must not use the screen after this.
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    engine::Destroy(*root);
    if (onReturn) {
        onReturn(nullptr);
    }
}

ClosetSection ClosetManager::OpeningSection(std::string_view bookKey, bool& bookFound) {
    LibraryData* catalogue = App::Library();
    const std::shared_ptr<BookInfo> info = catalogue != nullptr ? catalogue->GetBookInfo(bookKey) : nullptr;
    bookFound = info != nullptr;
    // Missing book information and an empty default section both give swimwear; only bookFound
    // tells them apart. A default section whose name is not recognised gives hair instead, with
    // bookFound true.
    if (info == nullptr || info->closetConfig.defaultSection.empty()) {
        return ClosetSection::swimwear;
    }
    return base::EnumFromName<ClosetSection>(info->closetConfig.defaultSection).value_or(ClosetSection::hair);
}

void ClosetManager::Open(ClosetSection opening, bool lockOthers, Loaded onLoaded, Return onReturn) {
    StartRoutine(PlaceHighlightAtEndOfFrame(opening));
    // Stored before the buttons are bound, so that the callback is in place by the time a press
    // can lead out.
    this->onReturn = std::move(onReturn);
    BindButtons(onLoaded);
    InitSections(opening, opening, lockOthers);
    Analytics::Send_OpenWardrobe();
}

// Either button alone still leads out, and the caller's fade still lifts.
void ClosetManager::BindButtons(const Loaded& onLoaded) {
    for (const engine::Ref<engine::ui::Button>& button : {returnButton, closeButton}) {
        if (button) {
            button->onClick.Subscribe(*this, [this] { ButtonReturn(); });
            button->SetInteractable(true);
        }
    }
    if (!returnButton || !closeButton) {
        base::Log::Warning("ClosetManager: the screen lacks its " + std::string(!returnButton ? "return" : "close") +
                           " button");
    }
    // Runs even when a button is missing, and before Open sets up the sections.
    if (onLoaded) {
        onLoaded();
    }
}

// Returns false when there is no player avatar, configuration or tone. The screen is then only
// partly set up, and both callers abandon it.
bool ClosetManager::CommonInitialization(std::string_view key, ClosetSection opening) {
    bookKey = std::string(key);
    if (bookKey != App::Book()) {
        // A mismatch is only logged; opening goes on with the key passed in.
        base::Log::Warning("Mismatch BookKey(Closet CommonInitialization):" + bookKey +
                           " and App.Book: " + App::Book());
    }
    CollectTopSections();
    itemLastOwned.clear();
    // The shown section and the set one start out equal, and dressType follows from the same
    // section, because the avatar is dressed with it below.
    currentSelected = opening;
    currentSet = opening;
    dressType = Util::DressTypeBySection(opening);

    AvatarMarovan* made =
        avatarRoot ? AvatarMarovan::InstancePrefab(bookKey, "player", avatarRoot.Get(), false) : nullptr;
    // A missing root, a prefab that could not be made and an avatar of another type all end up as
    // null here, so one check covers the three.
    auto* player = dynamic_cast<AvatarPlayer*>(made);
    if (player == nullptr) {
        base::Log::Error("Not found Player for book " + bookKey);
        return false;
    }
    avatarPlayer = player;
    StandOverTheRoom(*player, *avatarRoot);
    player->bookKey = bookKey;
    // The avatar was made without initializing, so this call gives it its look. It also fills
    // avatarConfigs and skinConfig, which the steps below dereference, so it has to come before
    // them.
    player->LoadFromConfig(avatarConfigs, skinConfig, dressType);
    if (avatarConfigs == nullptr || skinConfig == nullptr) {
        base::Log::Error("Not found Player for book " + bookKey);
        return false;
    }
    BuildItemSectionMap();
    if (sectionManager) {
        sectionManager->InitializeCloset(opening, avatarConfigs->disabledSections);
    }
    SectionSelect(opening, false);
    if (sectionName) {
        sectionName->SetText(App::T("closet_" + ClosetSectionName(opening)));
    }
    if (Game* game = App::GetGame()) {
        // Notes the choice of each tracked section as it stands on opening. Without a game,
        // trackConfig is left untouched.
        for (const ClosetSection section : trackList) {
            trackConfig[section] = game->GetCloset(section);
        }
    }
    return true;
}

// Rebuilds the list of tabs from the children of the root, inactive ones included. It also
// subscribes to each tab's button, so a second call on the same screen would add a second handler
// to each.
void ClosetManager::CollectTopSections() {
    topSections.clear();
    std::string found;
    if (topSectionsRoot) {
        for (ClosetTopSectionItem* tab : topSectionsRoot->GetComponentsInChildren<ClosetTopSectionItem>(true)) {
            topSections.emplace_back(*tab);
            found += fmt::format("| {0} ", ClosetSectionName(tab->section));
            if (engine::ui::Button* button = tab->GetButton()) {
                // The section is captured by value, so the handler depends on neither the loop
                // variable nor the tab.
                button->onClick.Subscribe(*this, [this, section = tab->section] { SelectTopSection(section); });
            }
        }
    }
    base::Log::Info(fmt::format("Found <b>{0}</b> sections...\n", topSections.size()) + found);
}

// Lists which section each option belongs to, for lookups by item key. It needs skinConfig, which
// CommonInitialization checks before calling.
void ClosetManager::BuildItemSectionMap() const {
    std::map<std::string, ClosetSection> itemSection;
    for (const auto& entry : EnumNames(ClosetSection{})) {
        if (!MapsItems(entry.value)) {
            continue;
        }
        // A section without a list of options has none to map.
        const auto options = skinConfig->GetWithExtras(entry.value, App::Book());
        for (const std::string& option : options.value_or(std::vector<std::string>{})) {
            // The first section to claim a key keeps it: if two sections produce the same dot key,
            // the one earlier in the enum's name list wins.
            itemSection.try_emplace(Game::ClosetItem_GetDotKey(entry.value, option), entry.value);
        }
    }
    if (Closet::ClosetCache* cache = Closet::Cache()) {
        // The finished map replaces the old one whole, so entries from a previously opened book do
        // not linger.
        cache->itemSection = std::move(itemSection);
    }
}

engine::Routine ClosetManager::PlaceHighlightAtEndOfFrame(ClosetSection opening) {
    // Waits out the frame in which the screen is built before asking for the targets. Only the
    // horizontal positions change; the heights stay as the template set them.
    co_await engine::EndOfFrame();
    if (highlight) {
        engine::Transform& place = highlight->GetTransform();
        place.SetAnchoredPosition({HighlightTarget(opening), place.AnchoredPosition().y});
    }
    // When the wardrobe opens at hair, the strip stays where the template put it.
    if (opening != ClosetSection::hair && backgroundContainer) {
        engine::Transform& strip = backgroundContainer->GetTransform();
        strip.SetAnchoredPosition({StripTarget(opening), strip.AnchoredPosition().y});
    }
}

// ---- Life cycle

void ClosetManager::Start() {
    if (eventPopup) {
        // The popup starts shrunk to nothing rather than inactive.
        eventPopup->GetTransform().SetLocalScale(0);
    }
    StartRoutine(BecomeOpenAtEndOfFrame());
}

engine::Routine ClosetManager::BecomeOpenAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // From here on the back key and IsOpen can find this screen; a screen abandoned earlier never
    // gets this far.
    myInstance = this;
    unlockChange = Closet::OnCurrentUnlockChange().Subscribe(*this, [this] { OnCurrentUnlockChange(); });
    // The subscription reports later changes only, so the present state is taken over by hand
    // once.
    OnCurrentUnlockChange();
    if (FTUE::CheckFTUE(WARDROBE_TIP)) {
        PopupFTUE::Show(WARDROBE_TIP);
    }
}

void ClosetManager::OnEnable() {
    // The first enabling is passed over, since CommonInitialization makes the opening selection
    // itself. Later ones mean that the screen is shown again, so it is marked as not closed and
    // its last section is selected anew.
    if (firstEnable) {
        firstEnable = false;
        return;
    }
    closed = false;
    SectionSelect(currentSelected, true);
}

void ClosetManager::OnDestroy() {
    Closet::OnCurrentUnlockChange().Unsubscribe(unlockChange);
    // Another screen may have become the open one in the meantime; clearing without this check
    // would hide it from the back key.
    if (myInstance.Get() == this) {
        myInstance = nullptr;
    }
}

// ---- The back key

bool ClosetManager::HandleEscape() {
    // Returns true only when the press closed the wardrobe, so false leaves the press to the
    // caller. An exception is logged and counts as not handled.
    try {
        engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
        if (ui == nullptr || !ui->Events().BackPressed()) {
            return false;
        }
        ClosetManager* open = myInstance.Get();
        if (open == nullptr || open->IsDestroying()) {
            return false;
        }
        const PopupManager* popups = PopupManager::Instance();
        // A popup lies in front of the wardrobe, so it takes precedence and the wardrobe stays
        // open.
        if (popups != nullptr && popups->IsShowingPopups()) {
            return false;
        }
        open->ButtonReturn();
        // Forgetting the screen at once keeps a second press, made while it is still leaving, from
        // returning twice.
        myInstance = nullptr;
        return true;
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("Exception closing ClosetManager...") + failure.what());
        return false;
    }
}

bool ClosetManager::IsOpen() {
    const ClosetManager* open = myInstance.Get();
    // A screen that is hidden or already being destroyed does not count as open, even while
    // myInstance still points to it.
    return open != nullptr && !open->IsDestroying() && open->GetObject().ActiveInHierarchy();
}

AvatarPlayer* ClosetManager::Avatar() const {
    return avatarPlayer.Get();
}

void ClosetManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // Only the template's references and settings are listed. The opening section, the avatar and
    // its configuration are set by CommonInitialization on each opening.
    fields.Add("avatarRoot", avatarRoot)
        .Add("sectionManager", sectionManager)
        .Add("optionManager", optionManager)
        .Add("closetCamera", closetCamera)
        .Add("highlight", highlight)
        .Add("closetZoomAnim", closetZoomAnim)
        .Add("backgroundContainer", backgroundContainer)
        .Add("closetShop", closetShop)
        .Add("sectionName", sectionName)
        .Add("returnButton", returnButton)
        .Add("closeButton", closeButton)
        .Add("resetCharacter", resetCharacter)
        .Add("colorSectionLock", colorSectionLock)
        .Add("colorSectionUnselect", colorSectionUnselect)
        .Add("topSectionsRoot", topSectionsRoot)
        .Add("eventPopup", eventPopup)
        .Add("eventTx", eventTx)
        .Method("ButtonReturn", [this] { ButtonReturn(); })
        .Method("OnButtonRecreate", [this] { OnButtonRecreate(); });
}

}  // namespace core
