/*
 * Carries one purchase from the tap to its outcome. Checkout stores the item and two callbacks,
 * CheckoutButtonClicked asks the profile for the gems, and EndPurchase clears the state and calls
 * the callback that fits. A filled `item` marks a payment in progress, which the shop popup checks
 * before it starts another.
 */
#include "economy/itemshop/InGameShop.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/Runner.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "engine/scene/Registry.h"
#include "player/canvas/NarrativeCanvas.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<InGameShop>("InGameShop");

// The paid item is the player's, whatever became of the shop while the store was in front.
void RecordPurchase(const InGameItemShop& bought) {
    if (Game* game = Game::Instance()) {
        game->ClosetItem_Save(ClosetSection::unknown, bought.value, bought.gems);
    }
    Analytics::Send_VirtualCurrencySpend("GEM", std::string(Analytics::ITYPE_CLOSET) + "_" + bought.value, bought.gems);
    SendEvent({"updateBadges", "none", {}});
}

}  // namespace

// Season 1, volume 2, episode 3 and the value "rose" give "NARRATIVE_S01_V02_E03_ITEMrose".
std::string InGameShop::PurchaseTag(int season, int volume, int episodeInVolume, std::string_view value) {
    return base::Format("NARRATIVE_S{0:00}_V{1:00}_E{2:00}_ITEM{3:00}", season, volume, episodeInVolume,
                        std::string(value));
}

void InGameShop::Checkout(InGameItemShop toBuy, std::function<void()> onCheckout,
                          std::function<void()> onCheckoutCancel, bool confirmFirst) {
    item = std::move(toBuy);
    onBuyConfirm = std::move(onCheckout);
    onBuyCancel = std::move(onCheckoutCancel);
    CheckoutButtonClicked(confirmFirst);
}

void InGameShop::CheckoutButtonClicked(bool) {
    if (!item) {
        return;
    }
    // A copy, because the payment callback needs the item even if the shop has gone or `item` has
    // been cleared.
    const InGameItemShop bought = *item;
    base::Log::Info(base::Format("<color=yellow>Item {0}.{1} purchased.</color>",
                                 ClosetSectionName(ClosetSection::unknown), bought.value));
    // A free item ends here with no payment, record or callback. The shop popup turns such items
    // away earlier, since Owned holds for them.
    if (bought.gems <= 0) {
        item.reset();
        return;
    }
    Game* game = Game::Instance();
    if (game == nullptr) {
        base::Log::Error("No profile to pay for " + bought.value);
        EndPurchase(false);
        return;
    }
    const NarrativeCanvasParams& episode = NarrativeCanvas::sharedParams;
    engine::Ref<InGameShop> self(this);
    game->TryConsumeGems(
        bought.gems, PurchaseTag(episode.bookID, episode.volumeIDSV2, episode.episodeInVol, bought.value),
        [self, bought] {
            // Recorded outside the check on `self`, so a paid item is kept even when the shop is
            // gone.
            RecordPurchase(bought);
            if (self) {
                self->EndPurchase(true);
            }
        },
        [self] {
            if (self) {
                self->EndPurchase(false);
            }
        });
}

void InGameShop::EndPurchase(bool paid) {
    item.reset();
    // The callback is moved out and the state cleared before the call, so a callback may start
    // another checkout without having its new item or callbacks wiped afterwards.
    auto call = std::move(paid ? onBuyConfirm : onBuyCancel);
    onBuyConfirm = nullptr;
    onBuyCancel = nullptr;
    if (call) {
        call();
    }
}

}  // namespace core
