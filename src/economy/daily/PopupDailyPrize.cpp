/*
 * Draws the prize calendar as day tiles and turns a button press into a claim. Show creates the
 * popup, stores the callback, fills the slots from DailyPrizes and only then hands the popup to
 * PopupManager. A press passes a close callback to DailyPrizes::Claim and keeps the overlay it
 * returns. Either that overlay or the claimed flag makes Claiming true, which blocks further
 * presses; the close callback sets the flag and ends the popup.
 */
#include "economy/daily/PopupDailyPrize.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "economy/daily/DailyPrizeItem.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupDailyPrize>("PopupDailyPrize");
}  // namespace

void PopupDailyPrize::Show(std::function<void()> onHidden) {
    auto* popup = dynamic_cast<PopupDailyPrize*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // Whoever waits on the popup goes on without it.
        if (onHidden) {
            onHidden();
        }
        return;
    }
    popup->onHidden = std::move(onHidden);
    popup->Fill();
    PopupManager::Show(popup);
}

void PopupDailyPrize::Start() {
    Popup::Start();
    if (dayTemplate) {
        dayTemplate->GetObject().SetActive(false);
    }
}

void PopupDailyPrize::ClearSlots() {
    for (const engine::Ref<engine::Object>& slot : days) {
        if (!slot) {
            continue;
        }
        for (std::size_t i = 0; i < slot->ChildCount(); ++i) {
            engine::Object& child = slot->Child(i);
            // The template may itself sit in a slot and has to survive, as Fill copies it next.
            if (!dayTemplate || &child != &dayTemplate->GetObject()) {
                engine::Destroy(child);
            }
        }
    }
}

void PopupDailyPrize::Fill() {
    ClearSlots();
    const DailyPrizes* prizes = DailyPrizes::Instance();
    if (prizes == nullptr || !dayTemplate) {
        return;
    }
    dayTemplate->GetObject().SetActive(false);
    const std::vector<std::vector<GameItem>> calendar = prizes->Prizes();
    const int toClaim = prizes->DaysClaimed();
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        if (i >= days.size() || !days[i]) {
            base::Log::Error("PopupDailyPrize has no slot for day {0} of {1}", i + 1, calendar.size());
            break;
        }
        const int day = static_cast<int>(i);
        DailyPrizeItem& tile = engine::Instantiate(*dayTemplate, days[i].Get());
        // The day index counts from 0 and the titles from 1: with two days claimed, tiles 0 and 1
        // are marked claimed and tile 2, titled with 3, is the one to claim.
        tile.Setup(base::Format(App::T(DAY_TITLE_KEY), day + 1), calendar[i], day == toClaim, day < toClaim);
        tile.GetObject().SetActive(true);
    }
}

void PopupDailyPrize::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {
    // The back key and a background tap arrive here too, even while the reward overlay is up.
    if (Claiming()) {
        return;
    }
    const engine::Ref<PopupDailyPrize> self(*this);
    const auto close = [self] {
        if (self) {
            self->claimed = true;
            PopupManager::Done(self.Get(), self->onHidden);
        }
    };
    if (DailyPrizes* prizes = DailyPrizes::Instance()) {
        // When there is nothing to pay, Claim runs close before it returns null, so claimed is
        // already set and the empty overlay does not let another press through.
        overlay = engine::Ref<RewardClaim>(prizes->Claim(close));
    } else {
        close();
    }
}

void PopupDailyPrize::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("days", days).Add("template", dayTemplate);
}

}  // namespace core
