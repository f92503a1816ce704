/*
 * Sets up a level button in a single Configure call, which ties the click and the label to the
 * level and skips scene references that are empty.
 */
#include "home/preview/LevelButton.h"

#include <utility>

#include "base/Format.h"
#include "core/app/App.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LevelButton>("LevelButton");
}

void LevelButton::Configure(int value, std::function<void(int)> onClick, bool interactable,
                            std::function<void(int)> /*onNarrativeClick*/) {
    level = value;
    if (button) {
        // The wrapper is installed even for an empty handler, so a press then does nothing. It
        // holds its own copy of the level, so a press reports the number given in this call.
        button->AnswerWith([onClick = std::move(onClick), value] {
            if (onClick) {
                onClick(value);
            }
        });
        button->SetInteractable(interactable);
    }
    if (label) {
        label->SetText(base::Format(App::T("level_x"), value));
    }
    if (ButtonPlayNarrative) {
        ButtonPlayNarrative->SetActive(false);
    }
}

void LevelButton::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("button", button).Add("label", label).Add("ButtonPlayNarrative", ButtonPlayNarrative);
}

}  // namespace core
