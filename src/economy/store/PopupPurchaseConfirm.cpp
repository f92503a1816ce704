#include "economy/store/PopupPurchaseConfirm.h"

#include <utility>

#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupPurchaseConfirm>("PopupPurchaseConfirm");

}  // namespace

void PopupPurchaseConfirm::Show(std::function<void()> onOk, std::function<void()> onHide,
                                std::string_view /*okLabel*/) {
    auto* popup = dynamic_cast<PopupPurchaseConfirm*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // The purchase is granted all the same; whoever waits for the confirmation to go is not left waiting.
        if (onHide) {
            onHide();
        }
        return;
    }
    popup->onOk = std::move(onOk);
    popup->onHide = std::move(onHide);
    PopupManager::Show(popup);
}

void PopupPurchaseConfirm::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag != "ok" && tag != "close") {
        return;
    }
    // Taken, so that a second tap while the popup leaves calls nobody.
    std::function<void()> ok = tag == "ok" ? std::exchange(onOk, nullptr) : nullptr;
    std::function<void()> hide = std::exchange(onHide, nullptr);
    PopupManager::Done(this, [ok = std::move(ok), hide = std::move(hide)] {
        if (ok) {
            ok();
        }
        if (hide) {
            hide();
        }
    });
}

void PopupPurchaseConfirm::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
