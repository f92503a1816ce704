#include "economy/offers/PopupLimitedTimeOffer.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupLimitedTimeOffer>("PopupLimitedTimeOffer");

}  // namespace

bool PopupLimitedTimeOffer::ShouldShow(std::string_view /*templateName*/) {
    return false;
}

ShopConfig::Item PopupLimitedTimeOffer::GetOffer(std::string_view /*templateName*/) {
    return nullptr;
}

void PopupLimitedTimeOffer::Show(std::string_view /*templateName*/) {}

void PopupLimitedTimeOffer::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

void PopupLimitedTimeOffer::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
