// The home scene's watch-ad button: a countdown until the next chain of rewarded ads, then "Free!" with its
// attention animation, and a tap that opens the watch-ad popup. It hides while no ad can be watched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::motion {
class Animation;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class HomeWatchAdButton : public engine::Component {
public:
    static constexpr std::string_view FREE_TEXT = "Free!";
    static constexpr std::string_view CLACKER_CLIP = "Clacker";
    static constexpr double TICK_SECONDS = 1;

    // Raised when the countdown reaches zero.
    static engine::Event<>& OnReadyToClaim();
    // The countdown text now; empty while the button is free. The store's watch-ad tile shows it too.
    static std::string& Timer();
    // The live button's object; null when there is none.
    static engine::Ref<engine::Object>& Button();

    void OnClick();

    void Bind(engine::Fields& fields) override;

    // The countdown, or "Free!".
    engine::Ref<engine::ui::Text> _timer;
    // The attention animation, with the clip "Clacker".
    engine::Ref<engine::motion::Animation> _clacker;
    engine::Ref<engine::ui::Button> button;
    // The tag's text colour while free, and while counting down.
    engine::Color freeColor;
    engine::Color countdownColor;

protected:
    void OnEnable() override;
    void Start() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    bool InHomeScene() const;
    void CheckHomeScene() const;
    void OnRewardedLoaded();
    void WaitForServerTime();
    void ShowWhenEnabled();
    void OnPopupHidden();
    void BindClick();
    void SetTimer();
    void SetText(std::string_view text, engine::Color color);
    void Free();
    void ResetClacker();
    engine::Routine CR_SetTimer();

    std::int64_t _secondsToUnlock = 0;
    int _onEnableCount = 0;
    engine::RoutineHandle _setTimerCo;
    // The scene the button lives in, by name and build index.
    std::string _sceneActive;
    int _sceneBuildIndex = -1;
    bool _returnBg = false;
    engine::Subscription rewardedLoaded;
    engine::Subscription popupHidden;
    engine::Subscription serverTimeFetched;
};

}  // namespace core
