/*
 * Turns a choice's text and price into the look of a button and handles its press and exit.
 * SetText splits the speaker from the label, and Setup decides whether the badge, gem and price
 * show. SetupCallback only stores the handler and the option; SetClickable is what connects an
 * action to the button. PlayExitAnim starts an exit on the animator, and OnEnable undoes it when
 * the button is shown again.
 */
#include "story/stage/NarrativeOption.h"

#include <utility>

#include "base/Text.h"
#include "core/util/Util.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeOption>("NarrativeOption");

}  // namespace

void NarrativeOption::SetText(std::string_view text) {
    RawText = std::string(base::Trim(text));
    // Without a colon the whole trimmed text is the label and the speaker is DEFAULT_TAG. The tag
    // and RawText are stored even when there is no Text to write the label to.
    const std::size_t colon = RawText.find(':');
    std::string label = RawText;
    if (colon == std::string::npos) {
        PlayerTag = DEFAULT_TAG;
    } else {
        // "Tag: text: more" shows only the piece between the first two colons.
        PlayerTag = RawText.substr(0, colon);
        const std::size_t next = RawText.find(':', colon + 1);
        // For "Ava: Wait: now" the colons are at 3 and 9, so 9 - 3 - 1 = 5 characters are taken: "
        // Wait". With a single colon the rest of the text is taken.
        label = RawText.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    }
    if (Text) {
        Text->SetText(std::move(label));
    }
}

void NarrativeOption::ShowPrice(bool shown) {
    engine::SetActive(_gemGroup, shown);
    engine::SetActive(_premium, shown);
}

void NarrativeOption::Setup(int price, std::string_view tier, bool buysTriedOutfit) {
    Price = price;
    PremiumType = std::string(tier);
    _isPurchasingTryOutfit = buysTriedOutfit;
    // Zero and negative prices both count as free. The price and tier are stored as given even
    // then.
    const bool paid = price > 0;
    // A free choice shows no badge at all, whatever its tier.
    Badges().Show(paid ? std::optional(tier) : std::nullopt);
    // Called for free choices too, so that a button used before for a paid one loses its gem.
    ShowPrice(paid);
    if (!paid) {
        return;
    }
    if (_price) {
        _price->SetText(Util::NumberToString(price, false));
    }
}

void NarrativeOption::SetupCallback(std::function<void(int)> selectOption, dialogue::OptionSet::Option option) {
    // Nothing is attached to the button here; a press is answered by the action given to
    // SetClickable.
    cb_selectOption = std::move(selectOption);
    cb_optionString = std::move(option);
}

void NarrativeOption::SetClickable(std::function<void()> action) {
    if (_button) {
        _button->AnswerWith(std::move(action));
    }
}

void NarrativeOption::DisableClickable() {
    if (!_button) {
        return;
    }
    _button->SetInteractable(false);
    // With the handlers gone as well, a click that still reaches the button has nothing to run.
    _button->onClick.Clear();
}

void NarrativeOption::PlayExitAnim(bool selected) {
    // A button that is switched off, itself or through a parent, gets no trigger and plays no
    // exit.
    if (_animator && GetObject().ActiveInHierarchy()) {
        _animator->SetTrigger(selected ? TRIGGER_SELECT : TRIGGER_DISCARD);
    }
}

void NarrativeOption::OnEnable() {
    // A discarded button shrank; its resting clip leaves the scale alone, so that a press can show.
    GetObject().GetTransform().SetLocalScale({1, 1, 1});
    if (!_animator) {
        return;
    }
    if (const engine::motion::AnimatorController* controller = _animator->Controller()) {
        // Both triggers are cleared before the default state plays; one left over from the last
        // exit could otherwise start that exit again at once. Without a controller only the scale
        // is reset.
        _animator->ResetTrigger(TRIGGER_SELECT);
        _animator->ResetTrigger(TRIGGER_DISCARD);
        _animator->Play(controller->defaultState);
    }
}

void NarrativeOption::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("Text", Text)
        .Add("_gemGroup", _gemGroup)
        .Add("_premium", _premium)
        .Add("_premiumCheap", _premiumCheap)
        .Add("_premiumDefault", _premiumDefault)
        .Add("_premiumExpensive", _premiumExpensive)
        .Add("_premiumExpensivePlus", _premiumExpensivePlus)
        .Add("_premiumExpensivest", _premiumExpensivest)
        .Add("_price", _price)
        .Add("_button", _button)
        .Add("_animator", _animator)
        .Add("PlayerTag", PlayerTag)
        .Add("RawText", RawText)
        .Add("Price", Price)
        .Add("PremiumType", PremiumType)
        .Add("_isPurchasingTryOutfit", _isPurchasingTryOutfit);
}

}  // namespace core
