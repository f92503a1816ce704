/*
 * Keeps a toggle's on state, its two check objects and its group in step. Taps, the "Switch"
 * method and outside callers end in Set, which asks the group for permission, stores the state,
 * lets the group switch the others off and only then raises the event. A group knows only its
 * enabled toggles, since they register in OnEnable and leave in OnDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<Toggle>("Toggle") && RegisterComponent<ToggleGroup>("ToggleGroup");
}  // namespace

void Toggle::SetOn(bool value) {
    Set(value, true);
}

void Toggle::SetOnQuietly(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool tell) {
    if (value == isOn) {
        return;
    }
    // A disabled toggle may go off even in a strict group.
    ToggleGroup* owner = group.Get();
    if (!value && owner != nullptr && !owner->AllowSwitchOff() && IsActiveAndEnabled()) {
        return;  // the last toggle on in a strict group stays on
    }
    isOn = value;
    if (isOn && owner != nullptr) {
        // The state is stored first, so handlers run by the others going off already see this
        // toggle on. Those handlers run even when this change is quiet.
        owner->TurnedOn(*this);
    }
    ShowCheck();
    if (tell) {
        RaiseAndCall(GetObject(), onValueChanged, calls, isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) {
        old->Unregister(*this);
    }
    group = value;
    // A disabled toggle only remembers the group; OnEnable registers it later.
    if (value != nullptr && IsActiveAndEnabled()) {
        value->Register(*this);
        if (isOn) {
            value->TurnedOn(*this);
        }
    }
}

void Toggle::ShowCheck() {
    if (Object* shown = check.Get()) {
        shown->SetActive(isOn);
    }
    if (Object* hidden = uncheck.Get()) {
        hidden->SetActive(!isOn);
    }
}

void Toggle::OnPointerClick(PointerData&) {
    if (IsInteractable()) {
        SetOn(!isOn);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* owner = group.Get()) {
        owner->Register(*this);
        if (isOn) {
            // A state that was bound rather than set never passed through Set, so the group hears
            // of it here. If two toggles start on, the one enabled later wins.
            owner->TurnedOn(*this);
        }
    }
    ShowCheck();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* owner = group.Get()) {
        owner->Unregister(*this);
    }
}

void Toggle::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Add("isOn", isOn).Add("check", check).Add("uncheck", uncheck).Add("group", group);
    BindCalls(fields, "onChanged", calls);
    fields.Method("Switch", [this] { SetOn(!isOn); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : toggles) {
        if (toggle && toggle->IsOn()) {
            on.push_back(toggle.Get());
        }
    }
    return on;
}

void ToggleGroup::SetAllOff() {
    const bool allowed = allowSwitchOff;
    // Lifted for the whole loop, or Set would refuse to switch toggles off in a strict group.
    allowSwitchOff = true;
    for (Toggle* toggle : ActiveToggles()) {
        toggle->SetOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) {
        toggles.emplace_back(toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also drops refs that no longer hold a toggle.
    std::erase_if(toggles, [&](const Ref<Toggle>& held) { return !held || held.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Copied: switching one off may raise events that change the group.
    const std::vector<Ref<Toggle>> members = toggles;
    for (const Ref<Toggle>& other : members) {
        if (other && other.Get() != &toggle && other->IsOn()) {
            const bool allowed = allowSwitchOff;
            // Set would otherwise refuse this switch in a strict group.
            allowSwitchOff = true;
            other->SetOn(false);
            allowSwitchOff = allowed;
        }
    }
}

void ToggleGroup::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
