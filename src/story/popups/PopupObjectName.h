// Asks the player to name something in the story. Only its done button accepts; a tap on the background leaves
// it open.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "story/popups/NamePopup.h"

namespace engine::ui {
class Button;
}

namespace core {

class PopupObjectName : public NamePopup {
public:
    static constexpr std::string_view TEMPLATE = "PopupObjectName";

    using AcceptCall = std::function<void(const std::string& name, PopupObjectName& popup)>;

    // Opens the popup; onAccept receives the accepted name once the popup is hidden. Null when the template is
    // missing.
    static PopupObjectName* Show(AcceptCall onAccept);

    // The done button's click.
    void ButtonClick() { Accept(); }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> doneButton;
    AcceptCall onAccept;

protected:
    void Start() override;
    std::string InitialName() override { return {}; }
    void HandOn(const std::string& name) override;
};

}  // namespace core
