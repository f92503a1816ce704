// The home screen's floating button of the special offer: it pops in with the offer's countdown, opens the
// offer's popup, and goes away once the offer runs out or is bought.
#pragma once

#include "core/popups/PopupButton.h"
#include "economy/store/ShopConfig.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Text;
}

namespace core {

class SpecialOfferButton : public PopupButton {
public:
    static constexpr float POP_IN_SECONDS = 0.05f;

    void OnPointerUp(engine::ui::PointerData& data) override;
    void Init() override;
    // Takes the button down for this visit.
    void Hide();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> m_timer;
    engine::Ref<engine::Object> timer;
    ShopConfig::Item specialOffer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Shows the countdown when the offer has an end, and pops the button in.
    void Present();
    void OnPurchase();
    void Unsubscribe();
    engine::Routine CR_Countdown();
    engine::Routine CR_CheckAfterPurchase();

    engine::Subscription purchaseSubscription;
    bool initialized = false;
    bool opening = false;
};

}  // namespace core
