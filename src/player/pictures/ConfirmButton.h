// The button that completes a picture choice: the plain confirm button of a free picture, or the checkout button
// that shows the gem price of a paid one. The screen arms it with what a tap does and takes it away again.
//
//     checkout.Enable(25, [&] { Pay(); });   // shown, "25" on its price label, a tap pays
//     checkout.Disable();                    // hidden, and a tap could do nothing
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class ConfirmButton : public engine::Component {
public:
    void Enable(int price, std::function<void()> action);
    void Disable();
    bool IsEnabled() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> _button;
    // Absent on a button that shows no price.
    engine::Ref<engine::ui::Text> _price;

private:
    engine::Object& ButtonObject();
};

}  // namespace core
