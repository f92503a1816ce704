#include "economy/offers/PopupSpecialOffer.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSpecialOffer>("PopupSpecialOffer");

}  // namespace

void PopupSpecialOffer::Show(std::function<void()> /*onHide*/) {}

const engine::ui::Sprite* PopupSpecialOffer::getSprite(GameItemType /*type*/) const {
    return nullptr;
}

void PopupSpecialOffer::ShowPopup() {
    Popup::ShowPopup();
}

void PopupSpecialOffer::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

void PopupSpecialOffer::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
