/*
 * Keeps a store tile in step with the home ad countdown. Initialize subscribes to the popup's hide
 * event and picks the ads-left text or the running countdown; the ready event later turns the
 * countdown back into the count. A tap opens the popup, and its closing either starts the
 * countdown again or shrinks the tile away. Initialize alone makes the hide subscription, so it
 * has to run before that event can reach the tile.
 */
#include "economy/store/ShopItemAd.h"

#include "base/Format.h"
#include "core/app/App.h"
#include "core/popups/PopupInfo.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/HomeWatchAdButton.h"
#include "economy/ads/PopupWatchAd.h"
#include "economy/store/ShopItemUI.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopItemAd>("ShopItemAd");

}  // namespace

std::string ShopItemAd::AdsLeftText(int ads) {
    return base::Format("{0} Ad(s) Left", ads);
}

void ShopItemAd::Initialize(float delay) {
    engine::Ref<ShopItemAd> self(this);
    // Dropping the earlier subscription first keeps a second Initialize from handling each hide
    // twice.
    Unsubscribe(hideSubscription, PopupWatchAd::OnHide());
    hideSubscription = PopupWatchAd::OnHide().Subscribe(*this, [self] {
        if (self) {
            self->OnHidePopupWatchAd();
        }
    });
    if (HomeWatchAdButton::Timer().empty()) {
        SetTextToAdsLeft();
    } else {
        StartTimer();
    }
    if (_root) {
        // OnHidePopupWatchAd may have shrunk the root to 0, so a tile used again needs its full
        // scale back.
        _root->GetTransform().SetLocalScale({1, 1, 1});
        ShopItemUI::SlideIn(*_root, delay, _ease);
    }
    if (_button) {
        _button->AnswerWith([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

void ShopItemAd::SetTextToAdsLeft() {
    if (_info) {
        _info->SetText(AdsLeftText(HomeRewardedAd::AdsInTheRow()));
    }
}

void ShopItemAd::StartTimer() {
    engine::Ref<ShopItemAd> self(this);
    Unsubscribe(readySubscription, HomeWatchAdButton::OnReadyToClaim());
    readySubscription = HomeWatchAdButton::OnReadyToClaim().Subscribe(*this, [self] {
        if (self) {
            self->OnReadyToClaim();
        }
    });
    // Set before the routine starts, because CR_Timer tests it before its first step; the old
    // routine is stopped so that one loop writes the text.
    _updateTimer = true;
    if (timer) {
        StopRoutine(timer);
    }
    timer = StartRoutine(CR_Timer());
}

engine::Routine ShopItemAd::CR_Timer() {
    while (_updateTimer) {
        if (_info) {
            _info->SetText(HomeWatchAdButton::Timer());
        }
        co_await engine::Seconds(TIMER_STEP_SECONDS);
    }
}

void ShopItemAd::OnReadyToClaim() {
    Unsubscribe(readySubscription, HomeWatchAdButton::OnReadyToClaim());
    // The loop sees this at its next check, before it writes again, so it cannot overwrite the
    // ads-left text set below.
    _updateTimer = false;
    SetTextToAdsLeft();
}

void ShopItemAd::OnClick() {
    if (!HomeWatchAdButton::Timer().empty()) {
        return;
    }
    if (App::Internet()) {
        PopupWatchAd::Show();
    } else {
        PopupInfo::Show("networkError", "unableToConnect");
    }
}

// With an ad still enabled the tile stays and counts down; otherwise it leaves the store, at once
// without a root or after the shrink.
void ShopItemAd::OnHidePopupWatchAd() {
    if (HomeRewardedAd::AdEnabled()) {
        StartTimer();
        return;
    }
    if (!_root) {
        GetObject().SetActive(false);
        return;
    }
    engine::Ref<engine::Object> tile(GetObject());
    engine::motion::Tween::Scale(*_root, 0, SHRINK_SECONDS).OnComplete([tile] { engine::SetActive(tile, false); });
}

void ShopItemAd::OnDisable() {
    Unsubscribe(hideSubscription, PopupWatchAd::OnHide());
    Unsubscribe(readySubscription, HomeWatchAdButton::OnReadyToClaim());
}

void ShopItemAd::OnPause(bool paused) {
    if (paused) {
        // Remembers the pause, so that only a resume that follows one refreshes the tile, by the
        // same path as a closed popup.
        _returnBg = true;
    } else if (_returnBg) {
        _returnBg = false;
        OnHidePopupWatchAd();
    }
}

void ShopItemAd::Unsubscribe(engine::Subscription& subscription, engine::Event<>& event) {
    // Clearing the handle makes repeated calls harmless.
    if (subscription) {
        event.Unsubscribe(subscription);
        subscription = {};
    }
}

void ShopItemAd::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_root", _root)
        .Add("_ease", _ease)
        .Add("_info", _info)
        .Add("_button", _button)
        .Add("_updateTimer", _updateTimer);
}

}  // namespace core
