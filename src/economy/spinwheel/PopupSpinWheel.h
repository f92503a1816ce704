// The spin wheel's popup: a host slides in, the spin button draws a prize by the profile's chances, the wheel lands
// on it and the reward overlay grants it.
#pragma once

#include <functional>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"

namespace core {

class PopupSpinWheel : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSpinWheel";
    static constexpr std::string_view AD_PLACEMENT = "spinning_wheel";

    static void Show();
    // Raised as the wheel closes: whether it may still be used.
    static engine::Event<bool>& OnClose();

    void ShowPopup() override;
    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Close(bool canBeUsed);

    void Bind(engine::Fields& fields) override;
};

}  // namespace core
