/*
 * Plays rewarded ads one after another inside a single popup. A tap on the watch button subscribes
 * to three ad events and starts the ad; the first event to arrive drops all three subscriptions,
 * so an ad has one outcome here. A viewed ad stores the time of the next chain, is paid through
 * the reward overlay and then hands over to a routine that offers another ad or closes. _callingAd
 * is set at the tap and cleared when the popup can take another one; taps in between are ignored.
 */
#include "economy/ads/PopupWatchAd.h"

#include <string>

#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/HomeRewardedAd.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupWatchAd>("PopupWatchAd");

constexpr std::string_view TAG_WATCH = "watch_ad";
constexpr std::string_view TAG_CLOSE = "close";

// Held in the world's state and not in a popup, so listeners can subscribe while no popup exists.
struct WatchAdPopupShared {
    engine::Event<> onHide;
};

bool RewardedReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads != nullptr && ads->IsRewardedReady();
}

}  // namespace

engine::Event<>& PopupWatchAd::OnHide() {
    return engine::World::Current().State<WatchAdPopupShared>().onHide;
}

void PopupWatchAd::Show(std::function<void()> /*callback*/) {
    // The cast yields null both when nothing was created and when the created popup is of another
    // type.
    auto* popup = dynamic_cast<PopupWatchAd*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // The button and the store tile hid themselves for the popup; they come back on its close.
        OnHide().Raise();
        return;
    }
    popup->Initialize();
    PopupManager::Show(popup);
}

void PopupWatchAd::Initialize() {
    _adNumber = 1;
    _callingAd = false;
    ShowPanel(true);
    ShowReward();
}

void PopupWatchAd::ShowPanel(bool shown) {
    if (panel) {
        panel->SetActive(shown);
    }
}

void PopupWatchAd::ShowReward() {
    DialogText::Set(_reward, "x" + std::to_string(HomeRewardedAd::GetGems(_adNumber)));
}

void PopupWatchAd::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // This blocks the close button as well, so a tap cannot close the popup while an ad's outcome
    // is pending.
    if (_callingAd) {
        return;
    }
    const std::string tag = Tag(buttonTag);
    if (tag == TAG_WATCH) {
        Watch();
    } else if (tag == TAG_CLOSE) {
        Close();
    }
}

void PopupWatchAd::Close() {
    if (closing) {
        return;
    }
    // Set before Done, so a second call cannot raise OnHide twice.
    closing = true;
    Unsubscribe();
    PopupManager::Done(this, [] { OnHide().Raise(); });
}

void PopupWatchAd::Watch() {
    _callingAd = true;
    if (!HomeRewardedAd::AdEnabled()) {
        Close();
        return;
    }
    AdsManager& ads = *AdsManager::Instance();
    App::ShowLoading(true);
    // Old handles are released before they are overwritten. The new ones are in place before
    // ShowRewarded, so an outcome raised during that call is still heard.
    Unsubscribe();
    failedToDisplay = ads.OnRewardedFailToDisplay.Subscribe(*this, [this] { OnFailedToDisplay(); });
    dismissed = ads.OnRewardedDismiss.Subscribe(*this, [this] { OnDismissed(); });
    viewed = ads.OnRewardedViewed.Subscribe(*this, [this] { OnViewed(); });
    ads.ShowRewarded(Constants::AD_PLACEMENT_HOME_REWARDED_ADS);
}

void PopupWatchAd::Unsubscribe() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->OnRewardedFailToDisplay.Unsubscribe(failedToDisplay);
        ads->OnRewardedDismiss.Unsubscribe(dismissed);
        ads->OnRewardedViewed.Unsubscribe(viewed);
    }
    failedToDisplay = dismissed = viewed = {};
}

void PopupWatchAd::OnFailedToDisplay() {
    Unsubscribe();
    App::ShowLoading(false);
    PopupInfo::ShowLiteral(ERROR_TITLE, ERROR_BODY);
    _callingAd = false;
}

// Closed before its reward, or never shown (offline, no ad ready): nothing is paid and the popup stays.
void PopupWatchAd::OnDismissed() {
    Unsubscribe();
    App::ShowLoading(false);
    _callingAd = false;
}

void PopupWatchAd::OnViewed() {
    Unsubscribe();
    if (Game* game = App::GetGame()) {
        // Each viewed ad overwrites the stored time, so the cooldown runs from the latest one:
        // viewed at 1000 with a cooldown of 600, it stores "1600".
        game->SetPref_RewardedAdNext(std::to_string(NetworkTime::NowTS() + HomeRewardedAd::GetCooldown()));
    }
    // The reward overlay takes every tap itself and has its own title; neither the loading card nor the dialog
    // should show through it.
    App::ShowLoading(false);
    ShowPanel(false);
    // The overlay can outlive the popup, so the callback holds a Ref and tests it instead of
    // capturing this.
    const engine::Ref<PopupWatchAd> self(this);
    HomeRewardedAd::ClaimReward(_adNumber, [self] {
        if (self && self->IsActiveAndEnabled()) {
            self->StartRoutine(self->CR_RewardClosed());
        }
    });
}

// The paid ad counts toward the day's cap; the next one of the chain is offered once it has loaded.
engine::Routine PopupWatchAd::CR_RewardClosed() {
    // Counted before AdEnabled is asked below, so that check runs against the new count.
    HomeRewardedAd::SetAdsCounter(HomeRewardedAd::AdsCounter() + 1);
    if (!RewardedReady()) {
        App::ShowLoading(true);
    }
    // An ad that is ready costs no wait. Otherwise this polls every 0.2 s for about 3 s, adding up
    // the nominal interval rather than measured time.
    double waited = 0;
    while (!RewardedReady() && waited < NEXT_AD_PATIENCE) {
        co_await engine::Seconds(NEXT_AD_POLL);
        waited += NEXT_AD_POLL;
    }
    App::ShowLoading(false);
    if (HomeRewardedAd::AdEnabled() && HomeRewardedAd::MoreAds(_adNumber)) {
        ++_adNumber;
        ShowReward();
        ShowPanel(true);
        // Cleared last, once the new gem amount and the panel are back; on the closing path it
        // stays set, which keeps taps out.
        _callingAd = false;
    } else {
        Close();
    }
}

void PopupWatchAd::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("_reward", _reward).Add("panel", panel);
}

}  // namespace core
