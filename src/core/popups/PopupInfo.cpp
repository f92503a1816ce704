/*
 * Shows a message with a title, a body and one confirming button, and reports how it was
 * dismissed. Both Show functions lead to Open, which creates the popup, fills its labels, stores
 * the callbacks and only then hands it to PopupManager. A button later passes one of those
 * callbacks to PopupManager::Done.
 */
#include "core/popups/PopupInfo.h"

#include "core/app/App.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupInfo>("PopupInfo");
}  // namespace

PopupInfo* PopupInfo::Show(std::string_view titleKey, std::string_view bodyKey, std::function<void()> onClose,
                           std::string_view bodyParameter, std::string_view okKey, std::function<void()> onOK) {
    return Open(App::T(titleKey), App::T(bodyKey), std::move(onClose), bodyParameter, okKey, std::move(onOK));
}

// Title and body are used as given, but okKey is still a localisation key, as in Show.
PopupInfo* PopupInfo::ShowLiteral(std::string_view title, std::string_view body, std::function<void()> onClose,
                                  std::string_view bodyParameter, std::string_view okKey, std::function<void()> onOK) {
    return Open(std::string(title), std::string(body), std::move(onClose), bodyParameter, okKey, std::move(onOK));
}

// When no popup can be created, onCloseCall runs before the return, inside the caller's own call,
// and onOKCall is dropped. The result is then null.
PopupInfo* PopupInfo::Open(std::string titleText, std::string bodyText, std::function<void()> onCloseCall,
                           std::string_view bodyParameter, std::string_view okKey, std::function<void()> onOKCall) {
    auto* popup = dynamic_cast<PopupInfo*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // Nothing may wait for a message that cannot show.
        if (onCloseCall) {
            onCloseCall();
        }
        return nullptr;
    }
    DialogText::Set(popup->title, titleText);
    // Only the body takes the parameter: "Level {0}" with "7" reads "Level 7", while a "{0}" in
    // the title stays as written.
    DialogText::Set(popup->body, DialogText::Format(bodyText, bodyParameter));
    DialogText::Set(popup->ok, App::T(okKey.empty() ? "ok" : okKey));
    popup->onClose = std::move(onCloseCall);
    popup->onOK = std::move(onOKCall);
    PopupManager::Show(popup);
    return popup;
}

void PopupInfo::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "ok") {
        // Without an onOK callback, "ok" counts as closing. When both are given only the chosen
        // one is passed on, so onClose does not also run for "ok".
        PopupManager::Done(this, onOK ? onOK : onClose);
    } else if (tag == "close") {
        PopupManager::Done(this, onClose);
    }
}

void PopupInfo::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("title", title).Add("body", body).Add("ok", ok);
}

}  // namespace core
