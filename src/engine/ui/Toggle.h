// A toggle: tapped, it switches on or off, shows its check object while on (and its uncheck object while off), raises
// onValueChanged and runs the calls its template wires to onChanged. Toggles of one ToggleGroup are exclusive:
// switching one on switches the others off, and unless the group allows it the last one on cannot be switched off.
#pragma once

#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/NamedCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public ClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetOn(bool value);
    // Sets the state without raising the event or running the calls.
    void SetOnQuietly(bool value);
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerData& data) override;
    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool tell);
    void ShowCheck();

    bool isOn = false;
    Ref<Object> check;
    Ref<Object> uncheck;
    Ref<ToggleGroup> group;
    NamedCalls calls;
};

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff; }
    // The toggles of the group that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllOff();

    void Bind(Fields& fields) override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A toggle of the group switched on: the others go off.
    void TurnedOn(Toggle& toggle);

    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace engine::ui
