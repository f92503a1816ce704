// A button: a selectable that raises onClick when tapped, and runs the calls its template wires to it:
//     <Button onClick="#Popup.Close"/>
#pragma once

#include <functional>

#include "engine/scene/Event.h"
#include "engine/ui/NamedCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public ClickHandler {
public:
    Event<> onClick;

    // Taps the button from code, as a player would (nothing happens while it cannot be used).
    void Click();
    // Makes the button usable with this action as its only listener (none when the action is empty).
    void AnswerWith(std::function<void()> action);
    void OnPointerClick(PointerData& data) override;

    void Bind(Fields& fields) override;

private:
    NamedCalls calls;
};

}  // namespace engine::ui
