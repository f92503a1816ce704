// One picture of a picture choice: the slot that hosts an option's invisible button over its artwork, and shows
// whether the picture is selected and, for a paid option, its price, the gem, the gold frame and the tier badge.
//
//     slot.Setup(option);     // the option's price and tier shown, unselected
//     slot.SetSelected();     // highlighted; its button stops answering, so it is not chosen twice
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "story/stage/TierBadges.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}

namespace core {

class NarrativeOption;

class GraphicOption : public engine::Component {
public:
    void Setup(NarrativeOption& option);
    void SetSelected();
    void SetUnselected();

    // The option this picture hosts, or null while it hosts none (a slot beyond the option set).
    NarrativeOption* Option() const { return _narrativeOption.Get(); }
    bool IsSelected() const;

    void Bind(engine::Fields& fields) override;

    // The card answers a press on the invisible button over it.
    static constexpr float PRESSED_SCALE = 0.96f;

    engine::Ref<engine::ui::Text> _price;
    engine::Ref<engine::Object> _gemGroup;
    engine::Ref<engine::Object> _selected;
    engine::Ref<engine::Object> _premium;
    engine::Ref<engine::Object> _premiumCheap;
    engine::Ref<engine::Object> _premiumDefault;
    engine::Ref<engine::Object> _premiumExpensive;
    engine::Ref<engine::Object> _premiumExpensivePlus;
    engine::Ref<engine::Object> _premiumExpensivest;
    engine::Ref<NarrativeOption> _narrativeOption;

protected:
    void LateUpdate() override;

private:
    TierBadges Badges() const {
        return {{&_premiumCheap, &_premiumDefault, &_premiumExpensive, &_premiumExpensivePlus, &_premiumExpensivest}};
    }

    bool shownPressed = false;
    engine::Vec3 restScale{1, 1, 1};
};

}  // namespace core
