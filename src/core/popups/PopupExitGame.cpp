/*
 * Two questions about leaving, each created from its template, shown through PopupManager and
 * answered by button tag. The first leaves through App::ExitGame, while the second hands the
 * decision to the callback given to Show.
 */
#include "core/popups/PopupExitGame.h"

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool exitRegistered = engine::RegisterComponent<PopupExitGame>("PopupExitGame");
const bool quitRegistered = engine::RegisterComponent<PopupQuitGame>("PopupQuitGame");
}  // namespace

PopupExitGame* PopupExitGame::Show(std::string_view /*analyticsTag*/) {
    auto* popup = dynamic_cast<PopupExitGame*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    PopupManager::Show(popup);
    return popup;
}

void PopupExitGame::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    // Tags are compared trimmed and lower-cased, so " Resume " closes the question too. An unknown
    // tag does nothing.
    if (tag == "close" || tag == "resume") {
        PopupManager::Done(this);
    } else if (tag == "exit") {
        App::ExitGame();
    }
}

PopupQuitGame* PopupQuitGame::Show(std::function<void()> onQuitCall) {
    auto* popup = dynamic_cast<PopupQuitGame*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup != nullptr) {
        // The callback is stored before the popup is shown, so it is in place for the first
        // button.
        popup->onQuit = std::move(onQuitCall);
        PopupManager::Show(popup);
    }
    return popup;
}

void PopupQuitGame::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // Without this check an empty tag would fall through to the last branch and close the
    // question.
    if (buttonTag.empty()) {
        return;
    }
    if (Tag(buttonTag) == "quit") {
        if (onQuit) {
            onQuit();
        }
    } else {
        PopupManager::Done(this);
    }
}

}  // namespace core
