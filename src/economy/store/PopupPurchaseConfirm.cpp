#include "economy/store/PopupPurchaseConfirm.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupPurchaseConfirm>("PopupPurchaseConfirm");

}  // namespace

void PopupPurchaseConfirm::Show(std::function<void()> /*onOk*/, std::function<void()> /*onHide*/,
                                std::string_view /*okLabel*/) {}

void PopupPurchaseConfirm::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

void PopupPurchaseConfirm::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
