/*
 * Creates the popup from its template, stores the caller's callback before showing it, and wires
 * the done button once the base popup has started; an accepted name leaves through HandOn.
 */
#include "story/popups/PopupObjectName.h"

#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupObjectName>("PopupObjectName");
}  // namespace

PopupObjectName* PopupObjectName::Show(AcceptCall onAccept) {
    auto* popup = dynamic_cast<PopupObjectName*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onAccept = std::move(onAccept);
    popup->timeoutFactor = 0;
    PopupManager::Show(popup);
    return popup;
}

void PopupObjectName::Start() {
    NamePopup::Start();
    if (doneButton) {
        doneButton->onClick.Subscribe(*this, [this] { ButtonClick(); });
    }
}

void PopupObjectName::HandOn(const std::string& name) {
    // Calling an empty std::function throws, so a popup shown without a callback simply drops the
    // name.
    if (onAccept) {
        onAccept(name, *this);
    }
}

void PopupObjectName::Bind(engine::Fields& fields) {
    NamePopup::Bind(fields);
    fields.Add("doneButton", doneButton);
}

}  // namespace core
