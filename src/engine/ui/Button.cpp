/*
 * Sends taps from the pointer, from code and from templates through one method, which ignores them
 * while the button is inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include <utility>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<Button>("Button");
}  // namespace

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    RaiseAndCall(GetObject(), onClick, calls);
}

void Button::AnswerWith(std::function<void()> action) {
    SetInteractable(true);
    // Only the listeners of onClick go; calls wired by the template are kept separately and still
    // run.
    onClick.Clear();
    if (action) {
        onClick.Subscribe(std::move(action));
    }
}

void Button::OnPointerClick(PointerData&) {
    Click();
}

void Button::Bind(Fields& fields) {
    Selectable::Bind(fields);
    BindCalls(fields, "onClick", calls);
    fields.Method("Click", [this] { Click(); });
}

}  // namespace engine::ui
