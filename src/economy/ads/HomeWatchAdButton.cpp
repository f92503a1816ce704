/*
 * Drives a button that offers a rewarded ad when the stored unlock time has passed and shows a
 * countdown until then. Start decides between showing it, hiding it until an ad has loaded or
 * hiding it until the server's time is known; both waits end in ShowWhenEnabled, which tests
 * everything again. A click opens the popup and hides the button, and the popup's closing brings
 * it back with a new countdown. The countdown text, the ready event and a reference to the button
 * are shared through the world's state.
 */
#include "economy/ads/HomeWatchAdButton.h"

#include <charconv>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/PopupWatchAd.h"
#include "engine/host/Host.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<HomeWatchAdButton>("HomeWatchAdButton");

struct WatchAdButtonShared {
    engine::Event<> onReadyToClaim;
    std::string timer;
    engine::Ref<engine::Object> button;
};

WatchAdButtonShared& State() {
    return engine::World::Current().State<WatchAdButtonShared>();
}

// The stored time the button is free again; nothing when it is free now (never set, zero or unreadable).
std::optional<std::int64_t> StoredUnlockTime(const std::string& stored) {
    if (stored.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The whole text must be a number: "123x" parses as 123 but stops before the end, so it is
    // logged and the button counts as free.
    if (error != std::errc() || end != stored.data() + stored.size()) {
        base::Log::Error("The time of the next home rewarded ad is not a number: " + stored);
        return std::nullopt;
    }
    return value == 0 ? std::nullopt : std::optional(value);
}

}  // namespace

engine::Event<>& HomeWatchAdButton::OnReadyToClaim() {
    return State().onReadyToClaim;
}

std::string& HomeWatchAdButton::Timer() {
    return State().timer;
}

engine::Ref<engine::Object>& HomeWatchAdButton::Button() {
    return State().button;
}

// Uses the scene recorded at the last enable, so it is meaningful only after OnEnable has run.
bool HomeWatchAdButton::InHomeScene() const {
    return _sceneBuildIndex == Constants::SCENE_MY_LIBRARY_BUILD_INDEX;
}

void HomeWatchAdButton::CheckHomeScene() const {
    if (Device::Host().IsDevelopmentBuild() && _sceneActive != Constants::SCENE_LIBRARY) {
        base::Log::Error(
            "Second scene has changed or has been renamed. Please check that second scene is Library/Home");
    }
}

void HomeWatchAdButton::OnEnable() {
    // The first button enabled takes the shared place; another gets it only once that reference is
    // empty.
    if (!Button()) {
        Button() = engine::Ref<engine::Object>(GetObject());
    }
    // This subscription is kept while the button is hidden, since OnClick hides it and the popup's
    // closing must still reach it. Dropping the old one first prevents a second answer after each
    // enable.
    PopupWatchAd::OnHide().Unsubscribe(popupHidden);
    popupHidden = PopupWatchAd::OnHide().Subscribe(*this, [this] { OnPopupHidden(); });
    const engine::Scene& scene = GetWorld().ActiveScene();
    _sceneActive = scene.Name();
    _sceneBuildIndex = scene.BuildIndex();
    ++_onEnableCount;
    // The first enable at home leaves the countdown to Start, which first waits for an ad.
    if (_onEnableCount == 1 && InHomeScene()) {
        CheckHomeScene();
    } else {
        SetTimer();
    }
}

// Without a loaded ad the button waits for one; with everything in order it starts; without server
// time it waits for that; otherwise, for example at the day's cap, it just hides.
void HomeWatchAdButton::Start() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr || !ads->IsRewardedReady()) {
        if (ads != nullptr && !rewardedLoaded) {
            rewardedLoaded = ads->OnRewardedLoaded.Subscribe(*this, [this] { OnRewardedLoaded(); });
        }
        // Makes the enable that follows the load count as the first again, so at home OnEnable
        // leaves the countdown to ShowWhenEnabled.
        _onEnableCount = 0;
        GetObject().SetActive(false);
    } else if (HomeRewardedAd::AdEnabled()) {
        BindClick();
        SetTimer();
    } else if (!ServerTime::IsValid()) {
        WaitForServerTime();
    } else {
        GetObject().SetActive(false);
    }
}

// The root object asks the server's time at launch and again after a long while; until it answers, the device
// clock is not trusted and the feature stays off.
void HomeWatchAdButton::WaitForServerTime() {
    // An earlier wait is replaced, so ShowWhenEnabled can come back here without piling up
    // subscriptions.
    ServerTime::OnFetch().Unsubscribe(serverTimeFetched);
    serverTimeFetched = ServerTime::OnFetch().Subscribe(*this, [this] {
        // Answers one fetch only; if the time is still not valid, ShowWhenEnabled subscribes anew.
        ServerTime::OnFetch().Unsubscribe(serverTimeFetched);
        serverTimeFetched = {};
        ShowWhenEnabled();
    });
    GetObject().SetActive(false);
}

void HomeWatchAdButton::OnRewardedLoaded() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->OnRewardedLoaded.Unsubscribe(rewardedLoaded);
    }
    rewardedLoaded = {};
    ShowWhenEnabled();
}

// An ad may finish loading before the server's time is known: the button then waits for the time as well.
void HomeWatchAdButton::ShowWhenEnabled() {
    if (HomeRewardedAd::AdEnabled()) {
        // Must come before SetTimer, which returns at once while the button is inactive.
        GetObject().SetActive(true);
        BindClick();
        SetTimer();
    } else if (!ServerTime::IsValid()) {
        WaitForServerTime();
    }
}

void HomeWatchAdButton::BindClick() {
    if (button) {
        button->AnswerWith([this] { OnClick(); });
    }
}

// A new countdown replaces the one running; a button out of sight counts again when it is shown.
void HomeWatchAdButton::SetTimer() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Stops the old countdown first, as two running together would both write the text and each
    // raise the ready event.
    StopRoutine(_setTimerCo);
    _setTimerCo = StartRoutine(CR_SetTimer());
}

engine::Routine HomeWatchAdButton::CR_SetTimer() {
    co_await engine::NextFrame();
    Game* game = App::GetGame();
    if (game == nullptr) {
        base::Log::Warning("App Game not started!");
        co_return;
    }
    const std::optional<std::int64_t> unlock = StoredUnlockTime(game->Pref_RewardedAdNext());
    if (unlock) {
        std::string text;
        // The rest is worked out from the stored time at every tick, not counted down, so late
        // ticks or time spent paused cause no drift. With no stored time, or one already past, the
        // loop is skipped and the button is free at once.
        for (_secondsToUnlock = NetworkTime::SecondsTo(*unlock, &text, true, true, false); _secondsToUnlock > 0;
             _secondsToUnlock = NetworkTime::SecondsTo(*unlock, &text, true, true, false)) {
            // The shared copy lets other code show the same countdown.
            Timer() = text;
            SetText(text, countdownColor);
            co_await engine::Seconds(TICK_SECONDS);
        }
    }
    Free();
}

void HomeWatchAdButton::SetText(std::string_view text, engine::Color color) {
    if (_timer) {
        _timer->SetText(std::string(text));
        _timer->SetColor(color);
    }
}

void HomeWatchAdButton::Free() {
    // Zero is what lets OnClick through. The shared text is also cleared before the event, so
    // listeners find the button free and no countdown left.
    _secondsToUnlock = 0;
    if (InHomeScene() && _clacker) {
        _clacker->Play(CLACKER_CLIP);
    }
    SetText(FREE_TEXT, freeColor);
    Timer().clear();
    OnReadyToClaim().Raise();
}

void HomeWatchAdButton::ResetClacker() {
    if (!_clacker) {
        return;
    }
    if (engine::motion::AnimationState* state = _clacker->GetState(CLACKER_CLIP)) {
        state->time = 0;
        _clacker->Play(CLACKER_CLIP);
        // Samples the clip at time 0 to put its first pose on the object before Stop; stopping
        // alone could leave it in the middle of a movement.
        _clacker->Sample();
    }
    _clacker->Stop(CLACKER_CLIP);
}

// A click during the countdown is ignored, and one while offline explains itself and leaves the
// button in view. Otherwise the button hides, even when the ad is no longer available and no popup
// opens.
void HomeWatchAdButton::OnClick() {
    if (_secondsToUnlock > 0) {
        return;
    }
    if (!App::Internet()) {
        PopupInfo::Show("networkError", "unableToConnect");
        return;
    }
    if (HomeRewardedAd::AdEnabled()) {
        PopupWatchAd::Show();
    }
    GetObject().SetActive(false);
}

// If the ad is no longer available, for example because the cap was reached in the popup, the
// button stays hidden.
void HomeWatchAdButton::OnPopupHidden() {
    if (!HomeRewardedAd::AdEnabled()) {
        return;
    }
    if (InHomeScene()) {
        ResetClacker();
    }
    GetObject().SetActive(true);
    // Activating may already have started a countdown through OnEnable; this one replaces it, and
    // it also covers a button that was active all along.
    SetTimer();
}

void HomeWatchAdButton::OnPause(bool paused) {
    if (paused) {
        _returnBg = true;
        return;
    }
    // Reads and clears the mark in one step, so a resume with no pause before it changes nothing.
    // After a real pause the ad, clock and cap may have changed, so visibility is decided again.
    if (std::exchange(_returnBg, false)) {
        GetObject().SetActive(HomeRewardedAd::AdEnabled());
    }
}

// The subscriptions to the ads manager and the popup end with the button. Read without making the shared state:
// the button also goes while the world itself is being taken down.
void HomeWatchAdButton::OnDestroy() {
    const engine::World* world = engine::World::CurrentOrNull();
    // Only the button that holds the shared place empties it; another one being destroyed leaves
    // the reference alone.
    if (WatchAdButtonShared* shared = world != nullptr ? world->FindState<WatchAdButtonShared>() : nullptr;
        shared != nullptr && shared->button == &GetObject()) {
        shared->button.Reset();
    }
}

// The texts are the keys the fields are bound by, so renaming a member must leave its text
// unchanged. OnClick is also made reachable by name.
void HomeWatchAdButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_timer", _timer)
        .Add("_clacker", _clacker)
        .Add("button", button)
        .Add("freeColor", freeColor)
        .Add("countdownColor", countdownColor)
        .Method("OnClick", [this] { OnClick(); });
}

}  // namespace core
