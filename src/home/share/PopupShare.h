// Invites the player to share the game's link once, and rewards that with items.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupShare : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupShare";

    // onClose runs once the popup has closed, whether the player shared or not.
    static PopupShare* Show(std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    std::function<void()> onClose;

private:
    // The first "share" has been answered; later taps are ignored.
    bool shared = false;
};

}  // namespace core
