// The limited-time offer: an offer of the store catalogue picked by its template's name, shown once as a popup at
// the home scene's start-up, whose button leads to the store page.
#pragma once

#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "economy/store/ShopConfig.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

class ShopItemUI_PackItem;

class PopupLimitedTimeOffer : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupLimitedTimeOffer";
    // The home footer's section that the popup leads to.
    static constexpr std::string_view STORE_SECTION = "store";

    static bool ShouldShow(std::string_view templateName);
    static ShopConfig::Item GetOffer(std::string_view templateName);
    // Shows nothing when the popup's template cannot be found.
    static void Show(std::string_view templateName);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> _gemsAmount;
    engine::Ref<engine::ui::Text> _gemsAmount2;
    // What carries the gems in each layout, and the sign that joins them to the pack cell; an offer without gems
    // leaves them out.
    engine::Ref<engine::Object> _gemsRow;
    engine::Ref<engine::Object> _gemsRow2;
    engine::Ref<engine::Object> _plus;
    engine::Ref<engine::Object> _oneItem;
    engine::Ref<engine::Object> _twoItems;
    engine::Ref<ShopItemUI_PackItem> _customItem;
    ShopConfig::Item _offer;

private:
    void Fill();
};

}  // namespace core
