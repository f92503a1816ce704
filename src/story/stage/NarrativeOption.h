// One choice button of the story player: the choice's text, who says it, an optional gem price with its tier
// badge, the exit animation, and the handler that answers the dialogue with the option it stands for.
//
//     option.SetText("Ava: Let's swim");        // label "Let's swim" (blanks after ":" kept), said by "Ava"
//     option.Setup(25, "c", false);             // gold, the gem and "25", the expensive badge
//     option.SetupCallback(onSelect, choice);
//     option.SetClickable([&] { onSelect(choice.ID); });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dialogue/Records.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "story/stage/TierBadges.h"

namespace engine {
class Object;
}
namespace engine::motion {
class Animator;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class NarrativeOption : public engine::Component {
public:
    static constexpr std::string_view DEFAULT_TAG = "PLAYER";
    static constexpr std::string_view TRIGGER_SELECT = "Select";
    static constexpr std::string_view TRIGGER_DISCARD = "Discard";

    void SetText(std::string_view text);
    void Setup(int price, std::string_view tier, bool buysTriedOutfit);
    void SetupCallback(std::function<void(int)> selectOption, dialogue::OptionSet::Option option);
    void SetClickable(std::function<void()> action);
    void DisableClickable();
    void PlayExitAnim(bool selected);

    engine::ui::Button* Button() const { return _button.Get(); }
    bool IsPurchasingTryOutfit() const { return _isPurchasingTryOutfit; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::Object> _gemGroup;
    engine::Ref<engine::Object> _premium;
    engine::Ref<engine::Object> _premiumCheap;
    engine::Ref<engine::Object> _premiumDefault;
    engine::Ref<engine::Object> _premiumExpensive;
    engine::Ref<engine::Object> _premiumExpensivePlus;
    engine::Ref<engine::Object> _premiumExpensivest;
    engine::Ref<engine::ui::Text> _price;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::motion::Animator> _animator;

    std::string PlayerTag{DEFAULT_TAG};
    std::string RawText;
    int Price = 0;
    std::string PremiumType;
    std::function<void(int)> cb_selectOption;
    dialogue::OptionSet::Option cb_optionString;

protected:
    // A button shown again, for the next set of choices, starts from its resting look: the animator would
    // otherwise keep the last set's exit, and the button would stay faded out.
    void OnEnable() override;

private:
    TierBadges Badges() const {
        return {{&_premiumCheap, &_premiumDefault, &_premiumExpensive, &_premiumExpensivePlus, &_premiumExpensivest}};
    }
    void ShowPrice(bool shown);

    bool _isPurchasingTryOutfit = false;
};

}  // namespace core
