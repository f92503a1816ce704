// The home's floating spin-wheel button: opens the wheel, and goes away once the wheel has nothing more to give.
#pragma once

#include <string_view>

#include "core/popups/PopupButton.h"

namespace core {

class SpinWheelButton : public PopupButton {
public:
    static constexpr std::string_view TEMPLATE = "Popups/SpinWheelButton";

    void Init() override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    void OnSpinWheelClose(bool canBeUsed);

    void Bind(engine::Fields& fields) override;
};

}  // namespace core
