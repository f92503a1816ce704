// The home runner's timed work around its start: the start-up popups (the daily prize, the offers and gifts, the
// spin wheel), the check for a newer version of the game and the check for new content.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "avatars/wardrobe/ClosetManager.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Url.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "core/util/Util.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/daily/PopupDailyPrize.h"
#include "economy/offers/PopupLimitedTimeOffer.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/seasonal/PopupSeasonalGift.h"
#include "economy/seasonal/SeasonalGift.h"
#include "economy/spinwheel/PopupSpinWheel.h"
#include "economy/spinwheel/SpinWheel.h"
#include "economy/spinwheel/SpinWheelButton.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "home/runner/RunnerLibraryCallbacks.h"

namespace core {

using runner_library::Verbose;
using runner_library::WhileAlive;

// ---- The start-up popups

engine::Routine RunnerLibrary::CR_StartupPopups() {
    co_await engine::Seconds(STARTUP_POPUPS_DELAY);
    // The loading overlay means the player is on the way somewhere (a book, the story): the popups wait for a clear
    // screen, and never come when the home goes first, so that none of them is left over the story.
    while (App::IsLoading()) {
        co_await engine::Seconds(STARTUP_POPUPS_DELAY);
    }
    // The daily prize goes first, once a visit; the offers and gifts wait until it has closed, so that their popups
    // never stand over it. The wheel's turn comes at once either way.
    DailyPrizes* prizes = DailyPrizes::Instance();
    if (ServerTime::IsValid() && prizes != nullptr && prizes->CanBeClaimed() && !PopupManager::ShowingPopup()) {
        PopupDailyPrize::Show([self = engine::Ref<RunnerLibrary>(*this)] {
            if (self) {
                self->ShowOffersAndGifts();
            }
        });
    } else {
        co_await engine::Seconds(STARTUP_POPUPS_DELAY);
        ShowOffersAndGifts();
    }
    ShowSpinWheel();
}

// The special offer's button goes up even under a popup; the gifts and the limited-time offer wait for a clear
// screen. Then the new-content check.
void RunnerLibrary::ShowOffersAndGifts() {
    if (SpecialOffer::IsActive()) {
        AddFloatingButton(SPECIAL_OFFER_BUTTON);
    }
    ShowSeasonalGift();
    if (!PopupManager::ShowingPopup() && PopupLimitedTimeOffer::ShouldShow(STARTER_OFFER)) {
        PopupLimitedTimeOffer::Show(STARTER_OFFER);
    }
    LookForNewBundles();
}

// Only the first available gift shows; the second stands in when the first has no popup to show.
void RunnerLibrary::ShowSeasonalGift() {
    if (PopupManager::ShowingPopup()) {
        return;
    }
    const std::optional<std::vector<std::string>> keys = SeasonalGift::AnyAvailable();
    if (!keys || keys->empty()) {
        return;
    }
    if (!PopupSeasonalGift::Show(keys->front(), nullptr) && keys->size() > 1) {
        PopupSeasonalGift::Show((*keys)[1], nullptr);
    }
}

// The wheel's button goes up whenever it has a spin to give; it opens by itself once a day on a clear screen.
void RunnerLibrary::ShowSpinWheel() {
    bool autoPopup = false;
    if (!SpinWheel::IsAvailable(autoPopup)) {
        return;
    }
    AddFloatingButton(SpinWheelButton::TEMPLATE);
    if (autoPopup && !PopupManager::ShowingPopup() && floatingButtons && floatingButtons->ActiveInHierarchy()) {
        SpinWheel::SetNextAutoPopup();
        PopupSpinWheel::Show();
    }
}

void RunnerLibrary::AddFloatingButton(std::string_view templateName) {
    if (!floatingButtons) {
        return;
    }
    if (const auto button = App::LoadPrefab(templateName)) {
        button->Instantiate(floatingButtons.Get());
    }
}

// ---- The version check

void RunnerLibrary::CheckNewVersion() {
    if (!App::Internet()) {
        return;
    }
    const std::int64_t now = NetworkTime::NowTS();
    if (now - lastVersionCheckTS < VERSION_CHECK_CACHE_SECONDS) {
        base::Log::Info("CheckNewVersion: Cached New Version Query... Left " +
                        std::to_string(lastVersionCheckTS + VERSION_CHECK_CACHE_SECONDS - now));
        return;
    }
    lastVersionCheckTS = now;
    StartRoutine(CR_CheckNewVersion());
}

engine::Routine RunnerLibrary::CR_CheckNewVersion() {
    const std::string version = Device::Host().ApplicationVersion();
    const auto functions = DeploymentAccessor::Current().FUNCTIONS_URL();
    engine::Http* http = Device::Http();
    versionAnswer.reset();
    if (functions && !functions->empty() && http != nullptr) {
        engine::HttpRequest ask;
        ask.url = *functions + std::string(VERSION_CHECK_FUNCTION) + "?" +
                  base::BuildQuery({{"v", version},
                                    {"p", std::string(Game::PlatformName())},
                                    {"r", std::to_string(NetworkTime::NowTS())}});
        ask.timeoutSeconds = VERSION_CHECK_TIMEOUT;
        Verbose("Ask server for new version. Current:" + version + " URL:" + ask.url);
        versionCall = http->Send(std::move(ask), [this](const engine::HttpResult& result) { versionAnswer = result; });
        co_await engine::Until([this] { return versionAnswer.has_value(); });
    } else {
        versionAnswer = engine::HttpResult{engine::HttpOutcome::ConnectionError, 0, {}, "no address for functions"};
    }
    OnVersionAnswer(*versionAnswer);
}

void RunnerLibrary::OnVersionAnswer(const engine::HttpResult& answer) {
    if (Util::isErrorHTTP(answer)) {
        base::Log::Warning("Server Version Check: Unable to check new version.");
        return;
    }
    base::JsonError error;
    const std::optional<base::Json> links = base::Json::TryParse(answer.body, &error);
    if (!links || !links->IsObject()) {
        base::Log::Info("↓ Error New Version Server Response >> " +
                        (links ? std::string("not an object: ") + answer.body : error.ToString()));
        return;
    }
    base::Log::Info("↓ New Version Server Response >> " + links->Dump());
    const base::Json* link = links->Find(Game::PlatformName());
    if (link == nullptr || !link->IsString() || link->AsString().empty()) {
        return;
    }
    PopupQuestion::Show(
        "newVersion", "newVersionBody", [address = link->AsString()] { Device::Host().OpenAddress(address); },
        WhileAlive(
            *this,
            [](RunnerLibrary& runner) { runner.lastVersionCheckTS = NetworkTime::NowTS() + VERSION_DECLINED_SECONDS; }),
        "gameUpdateNow", "gameUpdateNotNow", 0, {}, true);
}

// ---- The new-content check

void RunnerLibrary::LookForNewBundles() {
    DownloadManager* downloader = DownloadManager::Instance();
    if (downloader == nullptr) {
        return;
    }
    const std::int64_t now = NetworkTime::NowTS();
    const bool characterPageOpen = bookPreviewCanvas && bookPreviewCanvas->IsCharacterPageOpen();
    if (PopupManager::ShowingPopup() || ClosetManager::IsOpen() || characterPageOpen ||
        now - newBundlesLastCheck < Game::Deployment().TIME_BETWEEN_CHECKS()) {
        Verbose(
            fmt::format("--- LookForNewBundles SKIPPED PopupManager.ShowingPopup: {0} nowTS: {1} "
                        "newBundlesLastCheck: {2}",
                        PopupManager::ShowingPopup(), now, newBundlesLastCheck));
        return;
    }
    newBundlesLastCheck = now;
    // The answer can take seconds: by then the player may have left the home scene.
    downloader->LookForNewBundles([self = engine::Ref<RunnerLibrary>(*this)](bool found) {
        if (RunnerLibrary* runner = self.Get()) {
            runner->OnNewBundlesAnswer(found);
        }
    });
}

void RunnerLibrary::OnNewBundlesAnswer(bool found) {
    if (!found || PopupManager::ShowingPopup()) {
        return;
    }
    PopupInfo::Show("new_content_title", "new_content_body",
                    WhileAlive(*this, [](RunnerLibrary& runner) { runner.DownloadNewBundles(); }));
}

// The new package set comes with the packages of the book the player was last in.
void RunnerLibrary::DownloadNewBundles() {
    const engine::Preferences* preferences = Device::Preferences();
    std::string book = preferences != nullptr ? preferences->GetString(Constants::PREFS_LAST_PLAYED_BOOK) : "";
    if (book.empty()) {
        book = GetLastPlayedBook();
    }
    DownloadNewContent(book);
}

}  // namespace core
