/*
 * Presents one option on its picture: Setup stores the option and sets the paid marks, selecting
 * switches the highlight and the button's answer in opposite directions, and LateUpdate shrinks
 * the card while its button is held. The highlight object itself records the selection, so there
 * is no separate flag to keep in step.
 */
#include "player/pictures/GraphicOption.h"

#include <string>

#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "story/stage/NarrativeOption.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<GraphicOption>("GraphicOption");

}  // namespace

void GraphicOption::Setup(NarrativeOption& option) {
    _narrativeOption = engine::Ref<NarrativeOption>(&option);
    // The option has to be stored first, because this reaches its button through Option().
    SetUnselected();
    const bool paid = option.Price > 0;
    engine::SetActive(_gemGroup, paid);
    engine::SetActive(_premium, paid);
    // A free picture shows no badge, whatever its tier.
    Badges().Show(paid ? std::optional<std::string_view>(option.PremiumType) : std::nullopt);
    if (paid && _price) {
        _price->SetText(Util::NumberToString(option.Price, false));
    }
}

void GraphicOption::SetSelected() {
    if (NarrativeOption* option = Option(); option != nullptr && option->Button() != nullptr) {
        option->Button()->SetInteractable(false);
    }
    engine::SetActive(_selected, true);
}

void GraphicOption::SetUnselected() {
    if (NarrativeOption* option = Option(); option != nullptr && option->Button() != nullptr) {
        option->Button()->SetInteractable(true);
    }
    engine::SetActive(_selected, false);
}

void GraphicOption::LateUpdate() {
    const NarrativeOption* option = Option();
    const engine::ui::Button* button = option != nullptr ? option->Button() : nullptr;
    // A button that stops being interactable counts as released, so a picture selected while held
    // returns to its size.
    const bool pressed = button != nullptr && button->IsPressed() && button->IsInteractable();
    // Only a change is acted on. Otherwise a held card would take its shrunken scale as the
    // resting one and keep shrinking: 1, 0.96, 0.9216.
    if (pressed == shownPressed) {
        return;
    }
    shownPressed = pressed;
    engine::Transform& transform = GetObject().GetTransform();
    if (pressed) {
        // Read at the press, so a card resting at 1.5 shrinks to 1.44 and returns to 1.5.
        restScale = transform.LocalScale();
        transform.SetLocalScale({restScale.x * PRESSED_SCALE, restScale.y * PRESSED_SCALE, restScale.z});
    } else {
        transform.SetLocalScale(restScale);
    }
}

bool GraphicOption::IsSelected() const {
    return _selected && _selected->ActiveSelf();
}

void GraphicOption::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_price", _price)
        .Add("_gemGroup", _gemGroup)
        .Add("_selected", _selected)
        .Add("_premium", _premium)
        .Add("_premiumCheap", _premiumCheap)
        .Add("_premiumDefault", _premiumDefault)
        .Add("_premiumExpensive", _premiumExpensive)
        .Add("_premiumExpensivePlus", _premiumExpensivePlus)
        .Add("_premiumExpensivest", _premiumExpensivest)
        .Add("_narrativeOption", _narrativeOption);
}

}  // namespace core
