// The panel's test screens and the resets, ads, quest steps and popups it opens for testers.
#include <filesystem>
#include <string>
#include <system_error>

#include "avatars/creation/CharacterCreationManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "economy/ads/AdsManager.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/quests/Quest.h"
#include "economy/seasonal/PopupSeasonalGift.h"
#include "engine/assets/PackageCache.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "story/qa/PopupDebugNavigation.h"

namespace core {

namespace {

// The profile fields of a book that its wardrobe and story purchases live in.
constexpr std::string_view PURCHASE_FIELDS[] = {"closet", "closet_unlocks", "purchased_options"};

}  // namespace

// --- Test screens.

// The callbacks outlive the panel, which closes first: each keeps its own copy of the hidden objects.
void PopupDebugNavigation::OnTestPopup(std::string_view name) {
    const HiddenObjects hidden = cacheHideList;
    Close();
    StoreSelection();
    const std::string book = Last().s_bookKey;
    const std::string screen = base::ToLower(name);
    if (screen == "creation") {
        hidden.Hide();
        CharacterCreationManager::Show(
            book, [] {}, [hidden](engine::Object* /*screen*/) { Reopen(hidden); }, false);
    } else if (screen == "closet") {
        if (RunnerLibrary* runner = RunnerLibrary::GetInstance()) {
            // The wardrobe opens on the book page's book, so that page first turns to the chosen one: from home
            // the first tap would otherwise only set it.
            if (BookPreviewCanvasUI* preview = runner->bookPreviewCanvas.Get()) {
                preview->PrepareOpen(book);
            }
            runner->OnGameEvent("openCloset", book, "");
        }
    } else if (screen == "clearautosave") {
        if (Game* game = App::GetGame()) {
            game->DeleteAutosaves();
        }
        PopupInfo::Show("DEBUG", "Autosaved Deleted", [hidden] { Reopen(hidden); });
    } else if (screen == "forcedailyreward") {
        if (DailyPrizes* prizes = DailyPrizes::Instance()) {
            prizes->DebugReset();
        }
        PopupInfo::Show("DEBUG", "Restart requied", [] { App::ExitGame(); });
    }
}

void PopupDebugNavigation::ReopenDebug() {
    Reopen(cacheHideList);
}

// --- Quests and popups.

void PopupDebugNavigation::AddAchievementStep() {
    const std::string category = SelectedText(AchievementDrop);
    if (Quest* quest = Quest::Instance(); quest != nullptr && !category.empty()) {
        quest->OnEventAdd(std::string_view(category), 1);
    }
}

void PopupDebugNavigation::TestPopup() {
    const std::string name = _popupsInputField ? _popupsInputField->Text() : "";
    if (name.empty()) {
        base::Log::Error("You have to enter a popup name");
    }
    PopupSeasonalGift::ShowDebug(name);
}

// --- Ads.

void PopupDebugNavigation::ShowMediationDebugger() {
    base::Log::Info("--- RunnerLaunch ShowMediationDebugger");
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowMediationDebugger();
    }
}

void PopupDebugNavigation::ShowInterstitial() {
    base::Log::Info("--- RunnerLaunch ShowInterstitial");
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitial(Constants::AD_PLACEMENT_DEBUG);
    }
}

void PopupDebugNavigation::ShowRewarded() {
    base::Log::Info("--- RunnerLaunch ShowRewarded");
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewarded(Constants::AD_PLACEMENT_DEBUG);
    }
}

// --- Resets.

void PopupDebugNavigation::ResetAssetsBundleCache() {
    const engine::PackageCache cache = engine::PackageCache::OfHost(Device::Host());
    base::Log::Info("Caching Path: " + cache.Root().string());
    base::Log::Info("Default Caching Path: " + cache.Root().string());
    cache.Clear();
    PopupInfo::Show("DEBUG", "Assets Bundles Cache Clear", [] { App::ExitGame(); });
}

// The profile in memory is forgotten before the files go, so that the quit that follows cannot write it back.
void PopupDebugNavigation::ResetProgress() {
    PopupQuestion::Show("Delete Progress", "Do you want to delete your progress (the app will be shut down)?", [] {
        if (Game* game = App::GetGame()) {
            game->Forget();
        }
        Util::DeleteLocalData();
        engine::World::Current().Quit();
    });
}

void PopupDebugNavigation::DeletePlayerScreenshots() {
    PopupQuestion::ShowDebug("Delete Season 7 Player Screenshots",
                             "Do you want to delete existing season 7 player screenshots?", [] {
                                 const auto folder = App::PlayerScreenshotsPath(Constants::SEASON_7);
                                 std::error_code error;
                                 if (folder && std::filesystem::exists(*folder, error)) {
                                     std::filesystem::remove_all(*folder, error);
                                     base::Log::Info("<color=yellow>--- Season 7 player screenshots deleted!</color>");
                                 }
                             });
}

void PopupDebugNavigation::OnResetPurchases() {
    PopupQuestion::ShowDebug("Reset Purchases", "Do you want to reset closet and narrative purchases?", [] {
        if (Game* game = App::GetGame()) {
            for (std::string_view field : PURCHASE_FIELDS) {
                game->ResetField(field, App::Book());
            }
        }
    });
}

}  // namespace core
