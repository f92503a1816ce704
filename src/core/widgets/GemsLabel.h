// The gem balance on a label: a change counts up or down to the new balance over 0.6 s (or, with the counter
// off, is only remembered), and a tap asks the active runner to open the store.
#pragma once

#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

class GemsLabel : public engine::Component {
public:
    static constexpr float COUNT_SECONDS = 0.6f;

    int Gems() const { return gemsValue; }
    void OnGemsChange(int amount);
    void OnGemsClick();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> gems;
    bool disableCounter = false;

protected:
    void Wake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowValue(int value);

    int gemsValue = 0;
    engine::motion::Tween counter;
    engine::Subscription subscription;
};

}  // namespace core
