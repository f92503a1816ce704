/*
 * Asks for a rating and routes the answer to the in-app review, the store page or the support
 * conversation. ShouldBeShown decides whether to ask, and Show creates the popup and has
 * Initialize reset it and request the review flow early. Button presses reach one handler each
 * through OnPopupPanelButtonClick, and those handlers end in Close, except for a first "no", which
 * swaps the panels. OnDestroy then hands control back through onHide.
 */
#include "home/rating/PopupRateUs.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "sdk/Review.h"
#include "sdk/Services.h"
#include "services/support/HelpshiftManager.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupRateUs>("PopupRateUs");

int StoredCount(std::string_view key) {
    engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr ? preferences->GetInt(key, 0) : 0;
}

void SetPanel(const engine::Ref<engine::ui::CanvasGroup>& panel, bool shown, float alpha) {
    if (engine::ui::CanvasGroup* group = panel.Get()) {
        group->GetObject().SetActive(shown);
        group->SetAlpha(alpha);
    }
}

// The panel must be set, as it is dereferenced here. Each step looks the group up again, so a fade
// that outlives its panel does nothing.
engine::motion::Tween FadePanel(const engine::Ref<engine::ui::CanvasGroup>& panel, float to) {
    engine::ui::CanvasGroup& group = *panel;
    return engine::motion::Tween::Number(group, group.Alpha(), to, PopupRateUs::PANEL_FADE_SECONDS,
                                         [panel](float alpha) {
                                             if (engine::ui::CanvasGroup* live = panel.Get()) {
                                                 live->SetAlpha(alpha);
                                             }
                                         });
}
}  // namespace

bool PopupRateUs::ShouldBeShown() {
    if (!App::Internet() || Game::RateUsPopupSeen()) {
        return false;
    }
    // Each unanswered close moves the threshold up. With a first time of 3 and an increment of 5,
    // a player who has closed it twice is asked again from 3 + 2 * 5 = 13 seen episodes.
    const int due = Config::RateUsFirstTime() +
                    StoredCount(Constants::PREFS_RATE_US_TIMES_SHOWN) * Config::RateUsNextTimesIncrement();
    return StoredCount(Constants::PREFS_SEEN_EPISODES_COUNT) >= due;
}

PopupRateUs* PopupRateUs::Show(std::function<void()> onHide) {
    auto* popup = dynamic_cast<PopupRateUs*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        if (onHide) {
            onHide();
        }
        return nullptr;
    }
    popup->onHide = std::move(onHide);
    popup->Initialize();
    PopupManager::Show(popup);
    return popup;
}

void PopupRateUs::Initialize() {
    rating = false;
    firstNo = true;
    SetPanel(subpanel1, true, 1);
    SetPanel(subpanel2, false, 0);
    LoadReview();
}

sdk::Review* PopupRateUs::reviewManager() {
    return sdk::GetServices().review.get();
}

void PopupRateUs::LogReviewError(const sdk::TaskResult& result) {
    base::Log::Error(result.code ? "Review error " + std::to_string(*result.code) + ": " + result.error : result.error);
}

// The flow is prepared while the player reads the question; an answer after the popup has gone is dropped.
void PopupRateUs::LoadReview() {
    sdk::Review* review = reviewManager();
    if (review == nullptr) {
        return;
    }
    review->RequestReviewFlow([self = engine::Ref<PopupRateUs>(this)](const sdk::TaskResult& result) {
        if (!result.Succeeded()) {
            LogReviewError(result);
            return;
        }
        if (PopupRateUs* popup = self.Get()) {
            // Marks the flow as ready. Until this is set, Yes goes to the store page instead.
            popup->playReviewInfo = true;
        }
    });
}

void PopupRateUs::Yes() {
    // Blocks further presses while the review flow runs, since the popup stays open until that
    // flow reports back.
    rating = true;
    Game::SetRateUsPopupSeen(true);
    if (Device::Host().IsDevelopmentBuild()) {
        base::Log::Info("<color=yellow>In-app review native popup would be shown in device</color>");
    }
    if (playReviewInfo && reviewManager() != nullptr) {
        InAppRateCo();
        return;
    }
    Device::Host().OpenAddress(std::string(STORE_PAGE) + std::string(APPLICATION_IDENTIFIER));
    Close();
}

void PopupRateUs::InAppRateCo() {
    reviewManager()->LaunchReviewFlow([self = engine::Ref<PopupRateUs>(this)](const sdk::TaskResult& result) {
        if (!result.Succeeded()) {
            LogReviewError(result);
        }
        // Closes after a failure as well; with rating set, no button press could close the popup
        // any more.
        if (PopupRateUs* popup = self.Get()) {
            popup->playReviewInfo = false;
            popup->Close();
        }
    });
}

void PopupRateUs::No() {
    // The first "no" only brings up the second panel; another one counts as the final answer.
    if (!firstNo) {
        Game::SetRateUsPopupSeen(true);
        Close();
        return;
    }
    firstNo = false;
    SetPanel(subpanel1, false, subpanel1 ? subpanel1->Alpha() : 0);
    SetPanel(subpanel2, true, subpanel2 ? subpanel2->Alpha() : 0);
    if (subpanel1 && subpanel2) {
        // The fades run one after the other, each from the alpha its panel has now: subpanel2
        // starts from the 0 set by Initialize and rises once the first fade has ended.
        engine::motion::Sequence::Create().Append(FadePanel(subpanel1, 0)).Append(FadePanel(subpanel2, 1));
    }
}

void PopupRateUs::Feedback() {
    Game::SetRateUsPopupSeen(true);
    HelpshiftManager::ShowConversation();
    Close();
}

void PopupRateUs::CloseUnanswered() {
    if (engine::Preferences* preferences = Device::Preferences()) {
        // Only the count goes up and the popup is not marked as seen, so ShouldBeShown can ask
        // again later.
        preferences->SetInt(Constants::PREFS_RATE_US_TIMES_SHOWN,
                            preferences->GetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0) + 1);
    }
    Close();
}

void PopupRateUs::Close() {
    // The exchange makes sure Done is called once, however many paths lead here.
    if (!std::exchange(closing, true)) {
        PopupManager::Done(this);
    }
}

// The popup has gone: the end of the episode goes on from here.
void PopupRateUs::OnDestroy() {
    if (closing && onHide && !StageCallbacks::EndedByUnload(*this)) {
        onHide();
    }
}

void PopupRateUs::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (rating || closing) {
        return;
    }
    const std::string tag = Tag(buttonTag);
    if (tag == "yes") {
        Yes();
    } else if (tag == "no") {
        No();
    } else if (tag == "feedback") {
        Feedback();
    } else {
        // Any other tag counts as leaving without an answer.
        CloseUnanswered();
    }
}

void PopupRateUs::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("subpanel1", subpanel1).Add("subpanel2", subpanel2);
}

}  // namespace core
