// The limited-time offer: an offer of the store catalogue picked by its template's name, shown once as a popup at
// the home scene's start-up, whose button leads to the store page.
#pragma once

#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "economy/store/ShopConfig.h"

namespace core {

class PopupLimitedTimeOffer : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupLimitedTimeOffer";

    static bool ShouldShow(std::string_view templateName);
    static ShopConfig::Item GetOffer(std::string_view templateName);
    static void Show(std::string_view templateName);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;
};

}  // namespace core
