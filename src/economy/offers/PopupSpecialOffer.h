// The special offer's popup: the offer's contents, price, discount and countdown, and its buy button.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "core/profile/GameItem.h"

namespace engine::ui {
class Sprite;
}

namespace core {

class PopupSpecialOffer : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSpecialOffer";

    // Opens the popup for the selected offer; nothing when no offer is selected.
    static void Show(std::function<void()> onHide);
    // The popup's picture for an item type, or null.
    const engine::ui::Sprite* getSprite(GameItemType type) const;

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void ShowPopup() override;
    void Bind(engine::Fields& fields) override;
};

}  // namespace core
