// The spin wheel's popup: a host slides in, the spin button draws a prize by the profile's chances, the wheel lands
// on it and the reward overlay grants it.
//
// The day's free spin turns at once; any other spin is paid by watching a rewarded ad, and turns only once the ad
// was watched to its end. While a spin or an ad is under way every button is ignored. After a prize the button
// comes back for the next ad spin, or the popup closes by itself when the wheel has nothing more to give.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::motion {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class PopupSpinWheel : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSpinWheel";
    static constexpr std::string_view AD_PLACEMENT = "spinning_wheel";
    static constexpr std::string_view IDLE_STATE = "Idle";
    // The share of a landing clip after which the prize is shown.
    static constexpr float REVEAL_AT = 0.75f;
    static constexpr float HOST_START_X = -2000;
    static constexpr float HOST_SLIDE_SECONDS = 0.65f;
    static constexpr float BUBBLE_SECONDS = 0.2f;
    static constexpr float SPIN_BUTTON_SCALE = 1.1f;
    static constexpr engine::Color DISABLED_TEXT{0.8f, 0.8f, 0.8f, 1};

    static void Show();
    // Raised as the wheel closes: whether it may still be used.
    static engine::Event<bool>& OnClose();

    void ShowPopup() override;
    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Close(bool canBeUsed);

    // The spin button ready for a spin (with the bubble growing back when animated), or out of use.
    void EnableSpinButton(bool animated);
    void DisableSpinButton();

    bool FreeSpin() const { return _freeSpin; }
    bool CallingAd() const { return _callingAd; }
    int AnimIndex() const { return _animIndex; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::motion::Animator> spinner;
    // Logical paths of the eight landing clips, slot 1 first; the wheel's animator plays each under its name.
    std::vector<std::string> spins;
    engine::Ref<engine::Object> _hostPicture;
    engine::Ref<engine::Object> bubble;
    engine::Ref<engine::Object> spin;
    engine::Ref<engine::ui::Button> _spinBt;
    engine::Ref<engine::ui::Text> _spinTx;
    engine::Ref<engine::ui::Image> _spinBtBg;
    engine::Ref<engine::Object> _spinAdIcon;
    engine::Ref<engine::ui::Image> _spinBtShadow;
    engine::Color _bgEnabledColor = engine::WHITE;
    engine::Color _bgDisabledColor = engine::WHITE;
    engine::Color _shadowEnabledColor = engine::WHITE;
    engine::Color _shadowDisabledColor = engine::WHITE;

protected:
    void OnDestroy() override;

private:
    void PressSpin();
    void WatchAd();
    void Unsubscribe();
    void OnAdFailedToDisplay();
    void OnAdDismissed();
    void OnAdViewed();
    // Uses up the spin, draws the prize and lands the wheel on it.
    engine::Routine CR_Spin();
    void OnPrizeClaimed();
    float PlayLanding(int slot);

    std::vector<int> _probabilities;
    int _animIndex = 0;
    bool _freeSpin = false;
    bool _callingAd = false;
    bool closing = false;
    bool hostPlaced = false;
    float hostX = 0;
    engine::Subscription failedToDisplay;
    engine::Subscription dismissed;
    engine::Subscription viewed;
};

}  // namespace core
