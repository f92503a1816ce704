/*
 * Prompts the player to start a season and reports the answer through two callbacks. Show stores
 * the book and the callbacks before the popup is shown, Start writes the season's name into the
 * body, and Open and Close both finish through PopupManager::Done.
 */
#include "story/popups/PopupPromoteNextSeason.h"

#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupPromoteNextSeason>("PopupPromoteNextSeason");
}  // namespace

PopupPromoteNextSeason* PopupPromoteNextSeason::Show(LibraryData::BookPtr book, std::function<void()> onHide,
                                                     std::function<void()> onStart) {
    auto* popup = dynamic_cast<PopupPromoteNextSeason*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // There is no popup to close here, so onHide runs at once and a caller waiting on it can
        // still move on; onStart does not run.
        if (onHide) {
            onHide();
        }
        return nullptr;
    }
    popup->onHide = std::move(onHide);
    popup->onStart = std::move(onStart);
    popup->bookToRepresent = std::move(book);
    PopupManager::Show(popup);
    return popup;
}

std::string PopupPromoteNextSeason::MainText(std::string_view seasonName) {
    return "<size=40>Ready to return to the villa?</size><br><br>" + std::string(seasonName) +
           " is ready to be played now!";
}

void PopupPromoteNextSeason::SetMainText(std::string_view seasonName) {
    DialogText::Set(bodyText, MainText(seasonName));
}

void PopupPromoteNextSeason::Start() {
    // A null book gives an empty name, and the sentence then starts at "is ready".
    SetMainText(bookToRepresent ? bookToRepresent->GetName() : std::string());
}

// The season starts at once, before the prompt has finished leaving; the hide callback follows.
void PopupPromoteNextSeason::Open() {
    if (answered) {
        return;
    }
    // Set before onStart runs, so a callback that leads back into Open or Close finds the prompt
    // already answered.
    answered = true;
    if (onStart) {
        onStart();
    }
    PopupManager::Done(this, onHide);
}

void PopupPromoteNextSeason::Close() {
    if (answered) {
        return;
    }
    answered = true;
    PopupManager::Done(this, onHide);
}

void PopupPromoteNextSeason::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "open") {
        Open();
    } else if (tag == "close") {
        Close();
    }
}

void PopupPromoteNextSeason::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    // Open and Close can be reached by these names as well as by button tag; the answered flag
    // makes the first call count.
    fields.Add("bodyText", bodyText).Method("Open", [this] { Open(); }).Method("Close", [this] { Close(); });
}

}  // namespace core
