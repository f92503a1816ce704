/*
 * Turns the taps in a running episode's settings popup into switch flips, a plain close or a way
 * out to the home scene. Show fills the popup before the manager brings it up; after that one
 * dispatcher answers the buttons until the base class starts to close.
 */
#include "home/settings/PopupSettings.h"

#include <utility>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Registry.h"
#include "home/runner/RunnerLibrary.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSettings>("PopupSettings");

void SaveProfile() {
    if (Game* game = App::GetGame()) {
        game->Save(false, true);
    }
}

}  // namespace

PopupSettings* PopupSettings::Show(std::function<void()> onCloseCall) {
    auto* popup = dynamic_cast<PopupSettings*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    // Comes before UpdateIcons, which draws the marks from the popup's own copies and not from the
    // profile.
    popup->ReadSettings();
    popup->UpdateIcons();
    PopupManager::Show(popup);
    return popup;
}

void PopupSettings::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (Closing()) {
        return;
    }
    const std::string tag = Tag(buttonTag);
    if (tag == "fx") {
        ToggleFx();
    } else if (tag == "music") {
        ToggleMusic();
    } else if (tag == "close") {
        SaveProfile();
        CloseThen(onClose);
    } else if (tag == "exit") {
        ExitEpisode();
    } else {
        LogUnhandled(tag);
    }
}

void PopupSettings::ExitEpisode() {
    Analytics::Send_EpisodeExit();
    SaveProfile();
    RunnerLibrary::OpenNoAds(App::Book(), true);
    // Closing() stays false until this call; from here on a second exit tap is ignored.
    CloseThen(onClose);
}

}  // namespace core
