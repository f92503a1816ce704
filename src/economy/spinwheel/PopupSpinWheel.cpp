/*
 * Runs the prize wheel's popup, from the host's entrance to the payment of the prize. A press on
 * the spin button starts CR_Spin at once when the spin is free, or after a rewarded ad has been
 * viewed. CR_Spin uses the spin up, draws the prize, plays the matching landing and opens a
 * RewardClaim overlay, whose close callback pays and calls OnPrizeClaimed. That either offers
 * another spin or closes the popup. The flag _callingAd blocks the buttons from the press until
 * the prize is claimed or the ad falls through, and closing is set once and never cleared.
 */
#include "economy/spinwheel/PopupSpinWheel.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/ads/AdsManager.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/host/Host.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSpinWheel>("PopupSpinWheel");

constexpr std::string_view TAG_SPIN = "spin";
constexpr std::string_view TAG_CLOSE = "close";
constexpr float HOST_PAUSE_SECONDS = 0.15f;
constexpr float BUBBLE_PAUSE_SECONDS = 0.3f;

// Kept in the World's state and not in a popup, so callers can subscribe before any popup exists.
struct SpinWheelPopupShared {
    engine::Event<bool> onClose;
};

void SaveProfile() {
    if (Game* game = App::GetGame()) {
        game->Save(false, true);
    }
}

void SetScale(const engine::Ref<engine::Object>& target, float scale) {
    if (target) {
        target->GetTransform().SetLocalScale(scale);
    }
}

void SetColor(const engine::Ref<engine::ui::Image>& image, engine::Color color) {
    if (image) {
        image->SetColor(color);
    }
}

}  // namespace

engine::Event<bool>& PopupSpinWheel::OnClose() {
    return engine::World::Current().State<SpinWheelPopupShared>().onClose;
}

void PopupSpinWheel::Show() {
    // Read before anything is created, so bad probabilities leave no half-made popup behind. The
    // popup keeps this copy and draws every spin from it.
    const std::optional<std::vector<int>> probabilities = SpinWheel::GetProbabilities();
    if (!probabilities) {
        base::Log::Warning("Spinner not openning due to bad formed probabilities");
        return;
    }
    auto* popup = dynamic_cast<PopupSpinWheel*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return;
    }
    popup->_probabilities = *probabilities;
    // Set before EnableSpinButton, which reads it to decide whether the ad icon shows.
    popup->_freeSpin = SpinWheel::IsThereFreeSpin();
    popup->EnableSpinButton(false);
    PopupManager::Show(popup);
}

// Runs only from hidden or while animating out; a call in any other state would start the entrance
// over a popup already on screen.
void PopupSpinWheel::ShowPopup() {
    if (GetState() != State::Hidden && GetState() != State::AnimatingOut) {
        return;
    }
    GetObject().SetActive(true);
    if (_spinBt) {
        _spinBt->SetInteractable(true);
    }
    // Both start at nothing because the sequence below grows them in turn.
    SetScale(bubble, 0);
    SetScale(spin, 0);
    Popup::ShowPopup();

    // The host slides in from far to the left, says her line, and then the button pops up under her.
    auto sequence = engine::motion::Sequence::Create();
    if (_hostPicture) {
        engine::Transform& host = _hostPicture->GetTransform();
        // The resting place is read on the first showing only. A later one may find the host still
        // off to the left or halfway through her slide, and that spot would become her new target.
        if (!hostPlaced) {
            hostX = host.LocalPosition().x;
            hostPlaced = true;
        }
        const engine::Vec3 place = host.LocalPosition();
        host.SetLocalPosition({HOST_START_X, place.y, place.z});
        sequence.Append(engine::motion::Tween::LocalX(*_hostPicture, hostX, HOST_SLIDE_SECONDS));
    }
    // The pauses are added even when the host or the bubble is absent, so the remaining parts keep
    // their delays.
    sequence.AppendInterval(HOST_PAUSE_SECONDS);
    if (bubble) {
        sequence.Append(engine::motion::Tween::Scale(*bubble, 1, BUBBLE_SECONDS));
    }
    sequence.AppendInterval(BUBBLE_PAUSE_SECONDS);
    if (spin) {
        sequence.Append(engine::motion::Tween::Scale(*spin, SPIN_BUTTON_SCALE, BUBBLE_SECONDS));
    }
    sequence.BindTo(*this);
}

// Show passes false because the entrance sequence brings the bubble in by itself; after a prize
// true is passed, to bring back the bubble that DisableSpinButton shrank.
void PopupSpinWheel::EnableSpinButton(bool animated) {
    if (_spinBt) {
        _spinBt->SetInteractable(true);
    }
    if (_spinTx) {
        _spinTx->SetColor(engine::WHITE);
    }
    SetColor(_spinBtBg, _bgEnabledColor);
    SetColor(_spinBtShadow, _shadowEnabledColor);
    if (animated && bubble) {
        engine::motion::Tween::Scale(*bubble, 1, BUBBLE_SECONDS).BindTo(*this);
    }
    engine::SetActive(_spinAdIcon, !_freeSpin);
    if (spinner) {
        spinner->Play(IDLE_STATE);
    }
}

// Only the spin button goes dead here; the close button is held back by _callingAd in
// OnPopupPanelButtonClick.
void PopupSpinWheel::DisableSpinButton() {
    if (_spinBt) {
        _spinBt->SetInteractable(false);
    }
    if (_spinTx) {
        _spinTx->SetColor(DISABLED_TEXT);
    }
    SetColor(_spinBtBg, _bgDisabledColor);
    SetColor(_spinBtShadow, _shadowDisabledColor);
    if (bubble) {
        engine::motion::Tween::Scale(*bubble, 0, BUBBLE_SECONDS).BindTo(*this);
    }
}

void PopupSpinWheel::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (_callingAd || closing) {
        return;
    }
    const std::string tag = Tag(buttonTag);
    if (tag == TAG_SPIN) {
        PressSpin();
    } else if (tag == TAG_CLOSE) {
        Close(true);
    }
}

// The value tells subscribers why the wheel closed: true when the player pressed close, false when
// a prize was claimed and no ad spin was left.
void PopupSpinWheel::Close(bool canBeUsed) {
    if (closing) {
        return;
    }
    // Set before the event is raised, so a subscriber that leads back here cannot close the popup
    // a second time.
    closing = true;
    Unsubscribe();
    OnClose().Raise(canBeUsed);
    PopupManager::Done(this);
}

void PopupSpinWheel::PressSpin() {
    // Set for free spins too, as it guards the whole spin and not just the ad. Each way out has to
    // clear it, or the buttons stay dead: no ad ready, failed display, dismissal and the claimed
    // prize all do.
    _callingAd = true;
    if (_freeSpin) {
        StartRoutine(CR_Spin());
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (ads != nullptr && ads->IsRewardedReady()) {
        WatchAd();
        return;
    }
    PopupInfo::Show("networkError", "unableToConnect");
    _callingAd = false;
}

// Called only once PressSpin has found the manager, which is why it is dereferenced unchecked.
void PopupSpinWheel::WatchAd() {
    AdsManager& ads = *AdsManager::Instance();
    // Old handlers go first, so a second ad cannot leave two sets that would each start a spin.
    // The new ones are in place before the ad is shown, so even an outcome raised during that call
    // is heard.
    Unsubscribe();
    failedToDisplay = ads.OnRewardedFailToDisplay.Subscribe(*this, [this] { OnAdFailedToDisplay(); });
    dismissed = ads.OnRewardedDismiss.Subscribe(*this, [this] { OnAdDismissed(); });
    viewed = ads.OnRewardedViewed.Subscribe(*this, [this] { OnAdViewed(); });
    ads.ShowRewarded(AD_PLACEMENT);
}

void PopupSpinWheel::Unsubscribe() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->OnRewardedFailToDisplay.Unsubscribe(failedToDisplay);
        ads->OnRewardedDismiss.Unsubscribe(dismissed);
        ads->OnRewardedViewed.Unsubscribe(viewed);
    }
    // Emptied so that a later call, from Close or OnDestroy for instance, does not pass on handles
    // already given back.
    failedToDisplay = dismissed = viewed = {};
}

// Like the other two ad handlers, it drops all three subscriptions first, so only the first
// outcome counts. A dismissal that follows a viewed ad therefore cannot free the buttons while the
// wheel turns.
void PopupSpinWheel::OnAdFailedToDisplay() {
    Unsubscribe();
    base::Log::Info("PopupSpinWheel - Rewarded ad failed to display");
    PopupInfo::ShowLiteral("Error", "Sorry, an error has occurred. Please try again later.");
    _callingAd = false;
}

// Closed before its reward, or never shown: the spin is not used up and the wheel stays.
void PopupSpinWheel::OnAdDismissed() {
    Unsubscribe();
    base::Log::Info("PopupSpinWheel - Rewarded ad dismmissed");
    _callingAd = false;
}

void PopupSpinWheel::OnAdViewed() {
    Unsubscribe();
    base::Log::Info("PopupSpinWheel - Rewarded ad viewed");
    // _callingAd stays set here, as the spin follows on from the ad; OnPrizeClaimed clears it.
    StartRoutine(CR_Spin());
}

engine::Routine PopupSpinWheel::CR_Spin() {
    DisableSpinButton();
    // The spin is used up before the wheel turns, so that nothing that happens from here gives it back.
    if (_freeSpin) {
        SpinWheel::SetNextSpin(true);
    } else if (Game* game = App::GetGame()) {
        // Only the first ad spin of a count sets the next spin: at 0 it does so and the count
        // becomes 1, and the next press just makes it 2.
        if (game->AdSpinCurrent() == 0) {
            SpinWheel::SetNextSpin(false);
        }
        game->SetAdSpinCurrent(game->AdSpinCurrent() + 1);
    }
    SaveProfile();

    const int randomNumber = Device::Host().RandomRange(1, SpinWheel::PROBABILITY_TOTAL + 1);
    const std::string_view prize = SpinWheel::PrizeFor(_probabilities, randomNumber);
    base::Log::Info(fmt::format("<color=yellow>--- Prize: {0} (randomNumber: {1})</color>", prize, randomNumber));

    // The prize is settled before the wheel moves, and the slot is chosen to fit it; the animation
    // only shows the result.
    const float length = PlayLanding(SpinWheel::LandingSlot(prize, Device::Host()));
    // Without a landing clip the length is 0, so the overlay does not wait for the wheel.
    co_await engine::Seconds(REVEAL_AT * length);

    // The prize is paid when the overlay closes, whatever has become of the wheel by then.
    std::vector<GameItem> items = SpinWheel::GetGameItems(prize);
    // The callback owns a copy of the items, as this routine will have ended by the time the
    // overlay closes.
    RewardClaim::Show(items, [items, self = engine::Ref<PopupSpinWheel>(this)] {
        if (Game* game = App::GetGame()) {
            for (const GameItem& item : items) {
                game->ItemAdd(item, Analytics::ISOURCE_SPINWHEEL);
            }
        }
        // Either branch saves after the items are added: OnPrizeClaimed does it for a living
        // popup, the other branch when the popup is gone.
        if (self) {
            self->OnPrizeClaimed();
        } else {
            SaveProfile();
        }
    });
}

void PopupSpinWheel::OnPrizeClaimed() {
    // Cleared before EnableSpinButton, so the ad icon appears for the next spin, which has to be
    // paid for with an ad.
    _freeSpin = false;
    SaveProfile();
    _callingAd = false;
    if (SpinWheel::IsThereAdSpin()) {
        EnableSpinButton(true);
    } else {
        Close(false);
    }
}

// Plays the slot's landing clip on the wheel; answers its length.
float PopupSpinWheel::PlayLanding(int slot) {
    // Slots count from 1 and spins from 0: slot 3 plays spins[2], with "shot3" as the state. Slot
    // 0 gives -1 and is turned away with a warning, as is a slot past the end of spins.
    _animIndex = slot - 1;
    const std::string state = "shot" + std::to_string(slot);
    if (_animIndex < 0 || static_cast<std::size_t>(_animIndex) >= spins.size()) {
        base::Log::Warning("PopupSpinWheel: no landing clip for slot " + std::to_string(slot));
        return 0;
    }
    const std::shared_ptr<const engine::motion::AnimationClip> clip =
        engine::motion::AnimationClip::Load(spins[static_cast<std::size_t>(_animIndex)]);
    if (spinner) {
        // When the clip cannot be loaded the state is still played by its built name, but the
        // length answered is 0.
        spinner->Play(clip ? clip->name : state);
    }
    return clip ? clip->length : 0;
}

void PopupSpinWheel::OnDestroy() {
    Unsubscribe();
    // The event outlives the popup, so its subscribers are dropped here; whoever wants to hear of
    // the next wheel has to subscribe again.
    OnClose().Clear();
    Popup::OnDestroy();
}

void PopupSpinWheel::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("spinner", spinner)
        .Add("spins", spins)
        .Add("_hostPicture", _hostPicture)
        .Add("bubble", bubble)
        .Add("spin", spin)
        .Add("_spinBt", _spinBt)
        .Add("_spinTx", _spinTx)
        .Add("_spinBtBg", _spinBtBg)
        .Add("_spinAdIcon", _spinAdIcon)
        .Add("_spinBtShadow", _spinBtShadow)
        .Add("_bgEnabledColor", _bgEnabledColor)
        .Add("_bgDisabledColor", _bgDisabledColor)
        .Add("_shadowEnabledColor", _shadowEnabledColor)
        .Add("_shadowDisabledColor", _shadowDisabledColor);
}

}  // namespace core
