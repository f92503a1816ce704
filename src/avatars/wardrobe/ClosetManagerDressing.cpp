// The wardrobe screen's sections, try-ons, cart and ways out.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/popups/PopupInfo.h"
#include "core/profile/Game.h"
#include "economy/quests/Quest.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/analytics/Analytics.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

// Showing a section and tapping an option share one path: SectionSelect fetches options and
// prices, then may wear the saved item again through OptionSelect, which stores the item in the
// game's closet and has TryOn dress the avatar and feed the cart. On the way, itemLastOwned keeps
// what a refused bill puts back, and previousOutfits and newOutfits keep what is reported on
// leaving. Leaving asks for payment first when the cart holds a bill, and ends in Close, which the
// closed flag lets through once. Re-creating the avatar bypasses Close: it destroys the screen and
// carries on in a routine run by the game.
constexpr std::string_view SOUND_OPTION = "Ui_Tap_Custom_Right";
constexpr double RECREATE_DELAY = 0.5;

// Outfit sets and special-scene outfits are worn again each time their section shows, so that the avatar always
// wears the set on show.
bool DressesOnShow(ClosetSection section) {
    // The test relies on the numeric order of ClosetSection: two ranges, both ends included.
    // Moving or inserting a value between those ends changes which sections are worn again on
    // show, with no edit here.
    const int value = static_cast<int>(section);
    return (value >= static_cast<int>(ClosetSection::swimwear) &&
            value <= static_cast<int>(ClosetSection::eveningwear)) ||
           (value >= static_cast<int>(ClosetSection::heartrate2) && value <= static_cast<int>(ClosetSection::event5));
}

void SaveProfile() {
    if (Game* game = App::GetGame()) {
        game->Save(false, true);
    }
}

// What the wardrobe covers while avatar creation shows: the scene's own interface, the first root of the scene
// that draws a canvas and is neither the screen itself nor the fade.
engine::Object* MainView(const engine::Object* except) {
    for (const engine::Ref<engine::Object>& root : engine::World::Current().ActiveScene().Roots()) {
        if (root && root.Get() != except && !root->IsDestroying() && root->ActiveSelf() &&
            root->GetComponent<engine::ui::Canvas>() != nullptr &&
            root->GetComponentInChildren<TransitionFX>(true) == nullptr) {
            return root.Get();
        }
    }
    // Null is an answer Recreate handles: it gives up before destroying anything.
    return nullptr;
}

}  // namespace

// ---- Sections and options

void ClosetManager::SectionSelect(ClosetSection section, bool forceRefresh) {
    base::Log::Info(
        fmt::format("<b>== SECTION <color=orange>{0}.{1}</color></b> ==", bookKey, ClosetSectionName(section)));
    engine::SetActive(eventPopup, false);
    if (closetCamera) {
        closetCamera->SectionSelected(section);
    }
    std::string selected;
    std::vector<std::string> options = OptionsOf(section, selected);
    const bool reapply = forceRefresh || DressesOnShow(section);
    // Prices are looked up from the option list, so this must come before the list is moved into
    // the option manager below. Without a shop the price list is empty.
    std::vector<int> prices = closetShop ? closetShop->GetListPrices(section, options) : std::vector<int>();
    if (optionManager) {
        optionManager->OptionsShow(section, std::move(options), selected, std::move(prices));
    }
    if (reapply) {
        // The saved item is by definition the one worn, so without the forced refresh OptionSelect
        // would return early and the avatar would not be dressed.
        OptionSelect(section, selected, 0, true, false);
    }
    // TryOn also updates the popup, but it does not run for a section that is not worn again, nor
    // when OptionSelect stops at a locked item.
    UpdateEventPopup(section, selected);
    currentSelected = section;
    if (sectionManager && sectionManager->GetObject().ActiveInHierarchy()) {
        sectionManager->StartRoutine(sectionManager->CR_HighlightCurrent());
    }
}

// Tones come from the avatar's configuration, every other list from the tone currently worn, so
// the answers can change after TryOn swaps skinConfig. Without a game, selected comes back empty.
std::vector<std::string> ClosetManager::OptionsOf(ClosetSection section, std::string& selected) const {
    Game* game = App::GetGame();
    selected = game != nullptr ? game->GetCloset(section) : std::string();
    std::vector<std::string> options;
    if (section == ClosetSection::skin) {
        if (avatarConfigs != nullptr) {
            for (const SkinConfig& tone : avatarConfigs->skins) {
                options.push_back(tone.skin);
            }
        }
    } else if (skinConfig != nullptr) {
        // A section without a list of options shows none.
        options = skinConfig->GetWithExtras(section, App::Book()).value_or(std::vector<std::string>{});
    }
    return options;
}

void ClosetManager::OptionSelect(ClosetSection section, const std::string& item, int /*price*/, bool forceRefresh,
                                 bool clickSound) {
    if (clickSound) {
        AudioManager::Play(SOUND_OPTION);
    }
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    // An empty item skips the lock test, so a section with nothing saved can still go through a
    // refresh.
    if (!item.empty() && game->ClosetItem_Locked(section, item)) {
        PopupInfo::Show("item_lock", "unlock_quest");
        return;
    }
    const std::string worn = game->GetCloset(section);
    if (item == worn && !forceRefresh) {
        return;
    }
    // The item the cart's revert puts back: what was worn before the first priced item of the section, kept
    // also when what is worn is itself unpaid and nothing was kept yet, so that a refusal never keeps a priced
    // item.
    if (closetShop && closetShop->CurrentPrice(section, item) > 0) {
        // Example: A is worn at price 0 and B, priced, is tapped: A is kept. Tapping priced C next
        // finds B worn with a price and an entry present, so A stays, and a refusal returns to A
        // rather than B.
        if (closetShop->CurrentPrice(section, worn) == 0 || !itemLastOwned.contains(section)) {
            itemLastOwned[section] = worn;
        }
    }
    if (std::find(trackList.begin(), trackList.end(), section) != trackList.end()) {
        // The first value worn is kept while the new one is overwritten: going from A to B to C
        // leaves A and C. A mere refresh records the same item on both sides, which SaveAndClose
        // filters out.
        previousOutfits.try_emplace(section, worn);
        newOutfits[section] = item;
    }
    // The item is stored before TryOn because the avatar's closet sync is handed the section, not
    // the item.
    game->SetCloset(section, item);
    try {
        TryOn(section, item);
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("ClosetManager: try-on failed: ") + failure.what());
    }
}

void ClosetManager::TryOn(ClosetSection section, const std::string& item) {
    if (AvatarPlayer* avatar = avatarPlayer.Get(); avatar != nullptr && skinConfig != nullptr) {
        if (section == ClosetSection::skin && avatarConfigs != nullptr) {
            // A new tone brings its own lists for the face.
            if (std::shared_ptr<SkinConfig> tone = avatarConfigs->GetSkin(item)) {
                // An unknown tone leaves the previous configuration in place, so skinConfig stays
                // non-null for the calls below.
                skinConfig = std::move(tone);
            }
            avatar->SyncSkin(*skinConfig);
            avatar->SyncHair();
            avatar->SyncEyes(*skinConfig);
            avatar->SyncNose(*skinConfig);
            avatar->SyncMouth(*skinConfig);
        } else {
            avatar->SyncCloset(*skinConfig, section);
        }
    }
    if (optionManager) {
        if (ClosetOptionButton* button = optionManager->OptionGet(section, item)) {
            button->Select();
        }
    }
    if (AvatarPlayer* avatar = avatarPlayer.Get()) {
        avatar->RefreshSkin(false);
    }
    if (closetShop) {
        // Every item tried on is handed to the cart, free and owned ones included; the cart's
        // count decides later whether there is a bill.
        closetShop->CartAdd(section, item);
    }
    UpdateEventPopup(section, item);
}

// ---- The cart

void ClosetManager::ItemBuyed(ClosetSection /*section*/, const std::string& /*item*/) {
    if (optionManager) {
        optionManager->SyncItemPrices(closetShop.Get());
    }
}

void ClosetManager::AvatarReset(ClosetSection section) {
    const auto kept = itemLastOwned.find(section);
    Game* game = App::GetGame();
    if (kept == itemLastOwned.end() || game == nullptr) {
        return;
    }
    // The profile is put back first, then the avatar is synced from it, as in OptionSelect. The
    // kept entry is not erased: the next priced item tried while something at price 0 is worn
    // overwrites it.
    game->SetCloset(section, kept->second);
    if (AvatarPlayer* avatar = avatarPlayer.Get()) {
        if (skinConfig != nullptr) {
            avatar->SyncCloset(*skinConfig, section);
        }
        avatar->RefreshSkin(true);
    }
}

bool ClosetManager::CartHasItems() const {
    return closetShop && closetShop->CartItemNumber() > 0;
}

void ClosetManager::CheckOut(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel) {
    // Without a shop neither callback runs. Callers ask CartHasItems first, which is false in that
    // case, so they never wait for an answer here.
    if (!closetShop) {
        return;
    }
    // Both callbacks must be in place before the checkout opens, and each checkout replaces those
    // of the previous one.
    closetShop->onBuyConfirm = std::move(onCheckout);
    closetShop->onBuyCancel = std::move(onCheckoutCancel);
    closetShop->CheckoutButtonClicked();
}

void ClosetManager::EmptyCart() {
    if (closetShop) {
        closetShop->EmptyCart();
    }
}

// ---- Ways out

void ClosetManager::ButtonReturn() {
    if (closed) {
        return;
    }
    // Free and owned items stay in the cart without a bill: only a bill holds the player back.
    if (!CartHasItems()) {
        SaveAndClose();
        return;
    }
    // The answer arrives later, when the screen may be gone, so the callbacks hold a reference
    // they can test instead of a bare this.
    const engine::Ref<ClosetManager> self(*this);
    CheckOut(
        [self] {
            if (ClosetManager* screen = self.Get()) {
                screen->SaveAndClose();
            }
        },
        [self] {
            if (ClosetManager* screen = self.Get()) {
                // The cart is emptied before saving so that the refused try-ons are not what gets
                // saved. Close is called directly, so a refusal reports neither a quest step nor
                // an outfit change.
                screen->EmptyCart();
                SaveProfile();
                screen->Close();
            }
        });
}

void ClosetManager::SaveAndClose() {
    if (closed) {
        return;
    }
    Game* game = App::GetGame();
    if (game != nullptr) {
        // Clothes are compared with those worn at opening, not counted per tap: A to B and back to
        // A is no change, and three changed sets still add a single quest step.
        const bool changed = std::any_of(trackConfig.begin(), trackConfig.end(), [game](const auto& entry) {
            return game->GetCloset(entry.first) != entry.second;
        });
        if (changed) {
            base::Log::Info("<color=orange>QUEST - DETECTED DRESS CHANGE!</color>");
            if (Quest* quests = Quest::Instance()) {
                quests->OnEventAdd(Quest::Category::changeclothes, 1);
            }
        }
    }
    SaveProfile();
    if (!newOutfits.empty() && previousOutfits.size() == newOutfits.size()) {
        for (const auto& [section, item] : newOutfits) {
            const auto before = previousOutfits.find(section);
            if (before != previousOutfits.end() && before->second != item) {
                const std::string name = ClosetSectionName(section);
                Analytics::Send_ChangeOutfit(name + "." + before->second, name + "." + item);
            }
        }
    }
    Close();
}

void ClosetManager::Close() {
    if (closed) {
        return;
    }
    // Raised before the callback, so any call made while the screen is being handed back finds it
    // closed.
    closed = true;
    if (onReturn) {
        // The caller destroys the screen, and this with it.
        const Return callerReturn = onReturn;
        // The local copy is the one called, because destroying the screen also destroys the
        // onReturn member, which must not happen to a function while it runs.
        callerReturn(&GetObject());
    } else {
        GetObject().SetActive(false);
    }
}

// ---- Re-creating the avatar

void ClosetManager::OnButtonRecreate() {
    if (closed) {
        return;
    }
    // Hidden so that a second tap cannot start another re-creation; each path that keeps the
    // wardrobe open shows it again.
    engine::SetActive(resetCharacter, false);
    EmptyCart();
    SaveProfile();
    Game* game = App::GetGame();
    if (game == nullptr) {
        engine::SetActive(resetCharacter, true);
        return;
    }
    // The screen is destroyed on the way: its callback must be copied out first.
    game->StartRoutine(Recreate(engine::Ref<engine::Object>(GetObject()), onReturn));
}

// The routine is static and takes its arguments by value because it outlives the screen: after the
// wait it may use only these copies and mainView, never a member.
engine::Routine ClosetManager::Recreate(engine::Ref<engine::Object> screen, Return callerReturn) {
    TransitionFX::Start(TransitionFX::PLAIN);
    engine::Ref<engine::Object> mainView(MainView(screen.Get()));
    if (!mainView) {
        // Nothing to hide behind creation: the wardrobe stays, and so must the game be seen again.
        TransitionFX::Stop();
        if (ClosetManager* wardrobe = screen ? screen->GetComponentInChildren<ClosetManager>(true) : nullptr) {
            engine::SetActive(wardrobe->resetCharacter, true);
        }
        co_return;
    }
    if (screen) {
        if (auto* wardrobe = screen->GetComponentInChildren<ClosetManager>(true)) {
            wardrobe->closed = true;
        }
        engine::Destroy(*screen);
    }
    co_await engine::Seconds(RECREATE_DELAY);
    CharacterCreationManager::Show(
        App::Book(),
        [mainView] {
            // The scene's interface is hidden while the fade still covers it; lifting the fade
            // first would let it show for a moment.
            engine::SetActive(mainView, false);
            TransitionFX::Stop();
        },
        [mainView, callerReturn](engine::Object* creation) {
            engine::SetActive(mainView, true);
            if (creation != nullptr) {
                engine::Destroy(*creation);
            } else {
                // Creation could not open, and its loaded call never lifted the fade.
                TransitionFX::Stop();
            }
            if (callerReturn) {
                // The wardrobe was destroyed above, so the caller gets null: there is nothing left
                // for it to destroy.
                callerReturn(nullptr);
            }
        },
        true);
}

}  // namespace core
