#include "engine/ui/Button.h"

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

void Button::OnPointerClick(PointerData&) {
    Click();
}

void Button::Bind(Fields& fields) {
    Selectable::Bind(fields);
    BindCalls(fields, "onClick", calls);
    fields.Method("Click", [this] { Click(); });
}

}  // namespace engine::ui
