// The store's watch-an-ad tile: the ads left in the chain of the home rewarded ad, or its countdown until the next
// chain, and a tap that opens the watch-ad popup. It follows the home watch-ad button, whose countdown it shows.
#pragma once

#include <string>

#include "engine/motion/Ease.h"
#include "engine/motion/EaseField.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class ShopItemAd : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "StoreItems/ads";
    // How often the tile copies the watch-ad button's countdown.
    static constexpr double TIMER_STEP_SECONDS = 0.2;
    static constexpr float SHRINK_SECONDS = 0.25f;

    // "{0} Ad(s) Left" with the ads of the chain.
    static std::string AdsLeftText(int ads);

    void Initialize(float delay);
    void OnClick();
    void SetTextToAdsLeft();
    void StartTimer();
    void OnReadyToClaim();
    void OnHidePopupWatchAd();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> _root;
    engine::motion::Ease _ease = engine::motion::Ease::OutCubic;
    engine::Ref<engine::ui::Text> _info;
    engine::Ref<engine::ui::Button> _button;
    bool _updateTimer = false;
    bool _returnBg = false;

protected:
    void OnDisable() override;
    void OnPause(bool paused) override;

private:
    engine::Routine CR_Timer();
    void Unsubscribe(engine::Subscription& subscription, engine::Event<>& event);

    engine::Subscription hideSubscription;
    engine::Subscription readySubscription;
    engine::RoutineHandle timer;
};

}  // namespace core
