/*
 * Arms and disarms the button that ends a picture choice: arming shows it, writes the price and
 * hands over the tap action, while disarming drops the action and hides it. No flag is kept, since
 * being switched on is itself the enabled state.
 */
#include "player/pictures/ConfirmButton.h"

#include <string>
#include <utility>

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ConfirmButton>("ConfirmButton");

}  // namespace

// Without a wired button the component's own object is shown and hidden instead.
engine::Object& ConfirmButton::ButtonObject() {
    return _button ? _button->GetObject() : GetObject();
}

void ConfirmButton::Enable(int price, std::function<void()> action) {
    ButtonObject().SetActive(true);
    if (_price) {
        _price->SetText(std::to_string(price));
    }
    if (_button) {
        _button->AnswerWith(std::move(action));
    }
}

void ConfirmButton::Disable() {
    if (_button) {
        _button->onClick.Clear();
    }
    ButtonObject().SetActive(false);
}

bool ConfirmButton::IsEnabled() const {
    const engine::Object& shown = _button ? _button->GetObject() : GetObject();
    return shown.ActiveSelf();
}

void ConfirmButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_button", _button).Add("_price", _price);
}

}  // namespace core
