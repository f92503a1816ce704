// The daily-prize popup: one tile per calendar day, the day to claim marked; any button claims it.
#pragma once

#include <functional>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupDailyPrize : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupDailyPrize";

    static void Show(std::function<void()> onHidden);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

private:
    std::function<void()> onHidden;
};

}  // namespace core
