// A seasonal gift's popup, one design per gift (one or two gifts); any button claims it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupSeasonalGift : public Popup {
public:
    // False when the key has no design, or its design is no seasonal-gift popup.
    static bool Show(std::string_view key, std::function<void()> onHide);
    static void ShowDebug(std::string_view prefabName);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::string popupKey;
    bool debug = false;

private:
    std::function<void()> onHide;
};

}  // namespace core
