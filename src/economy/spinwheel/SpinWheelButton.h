// The home's floating spin-wheel button: opens the wheel, and goes away once the wheel has nothing more to give.
#pragma once

#include <string_view>

#include "core/popups/PopupButton.h"
#include "engine/scene/Event.h"

namespace core {

class SpinWheelButton : public PopupButton {
public:
    static constexpr std::string_view TEMPLATE = "Popups/SpinWheelButton";
    static constexpr float POP_SECONDS = 0.05f;

    void Init() override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    void OnSpinWheelClose(bool canBeUsed);

    void Bind(engine::Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();

    engine::Subscription wheelClosed;
    bool opening = false;
};

}  // namespace core
