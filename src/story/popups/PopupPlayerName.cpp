/*
 * Shows the character naming popup, works out the name to propose and turns the panel's button
 * tags into an accept or a refocus. Show stores the callback and the given name before showing the
 * popup, so both are in place when HandOn and InitialName read them.
 */
#include "story/popups/PopupPlayerName.h"

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Registry.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupPlayerName>("PopupPlayerName");
}  // namespace

PopupPlayerName* PopupPlayerName::Show(AcceptCall onAccept, std::string_view defaultName) {
    auto* popup = dynamic_cast<PopupPlayerName*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onAccept = std::move(onAccept);
    popup->defaultName = std::string(defaultName);
    popup->timeoutFactor = 0;
    PopupManager::Show(popup);
    return popup;
}

void PopupPlayerName::Start() {
    NamePopup::Start();
    Analytics::Send_FTUE(FTUE_Steps::STEP_010_CHARACTER_NAME);
}

std::string PopupPlayerName::InitialName() {
    // Empty means the caller gave no name. A missing game or an empty kept name falls through to
    // the constant.
    if (!defaultName.empty()) {
        return defaultName;
    }
    if (Game* game = Game::Instance()) {
        std::string kept = game->PlayerNameGet(App::Book());
        if (!kept.empty()) {
            return kept;
        }
    }
    return std::string(DEFAULT_PLAYER_NAME);
}

bool PopupPlayerName::SkipsFilter(const std::string& name) const {
    return name == DEFAULT_PLAYER_NAME || name == SECOND_FIXED_NAME;
}

void PopupPlayerName::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // While a name is being checked, or once one is accepted, both tags are ignored, so a second
    // tap on ok cannot accept again.
    if (CheckingProfanity() || NameAccepted()) {
        return;
    }
    const std::string tag = Tag(buttonTag);
    if (tag == "ok") {
        Accept();
    } else if (tag == "close") {
        ForceInputFocus();
    }
}

void PopupPlayerName::HandOn(const std::string& name) {
    if (onAccept) {
        onAccept(name);
    }
}

}  // namespace core
