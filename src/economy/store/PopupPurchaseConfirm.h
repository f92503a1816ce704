// The purchase-completed popup that every grant opens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupPurchaseConfirm : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupPurchaseConfirm";

    // When the popup cannot be made, onHide runs at once and onOk is dropped; okLabel is ignored.
    static void Show(std::function<void()> onOk, std::function<void()> onHide, std::string_view okLabel = {});

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    // On an ok tap it runs before onHide; a close tap runs onHide alone.
    std::function<void()> onOk;
    std::function<void()> onHide;
};

}  // namespace core
