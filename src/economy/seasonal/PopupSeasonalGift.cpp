/*
 * Opens the popup for one seasonal gift, fills its layout from the held gift list and turns a
 * button press into a claim. Show looks the design up by key, creates it, fills it and hands it to
 * PopupManager. A press opens the RewardClaim overlay, and only that overlay's close callback
 * pays, through SeasonalGift::Claim, before the popup is taken down. The claimed flag and the
 * overlay reference together decide whether a press still counts.
 */
#include "economy/seasonal/PopupSeasonalGift.h"

#include <algorithm>

#include "base/Log.h"
#include "core/popups/PopupManager.h"
#include "core/util/Util.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/seasonal/SeasonalGift.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSeasonalGift>("PopupSeasonalGift");

bool IsGems(const GameItem& item) {
    return item.type() == GameItemType::gems;
}

}  // namespace

// The design comes from the downloaded popups; one that is no seasonal-gift popup is taken down again.
PopupSeasonalGift* PopupSeasonalGift::Create(std::string_view prefabName) {
    Popup* made = PopupManager::CreatePopupFromName(prefabName, false);
    // The cast also gives null when nothing was created, so made is tested as well: only a popup
    // of the wrong type is logged and destroyed.
    auto* popup = dynamic_cast<PopupSeasonalGift*>(made);
    if (made != nullptr && popup == nullptr) {
        base::Log::Error("Not a seasonal gift popup: " + std::string(prefabName));
        engine::Destroy(made->GetObject());
    }
    return popup;
}

// On false the popup never opened and onHide is dropped without being called, so the caller has to
// carry on by itself.
bool PopupSeasonalGift::Show(std::string_view key, std::function<void()> onHide) {
    const std::optional<std::string> prefab = SeasonalGift::Prefab(key);
    if (!prefab || prefab->empty()) {
        return false;
    }
    PopupSeasonalGift* popup = Create(*prefab);
    if (popup == nullptr) {
        return false;
    }
    // The key must be in place before Fill, which looks the gifts up by it.
    popup->popupKey = std::string(key);
    popup->onHide = std::move(onHide);
    popup->Fill();
    PopupManager::Show(popup);
    return true;
}

void PopupSeasonalGift::ShowDebug(std::string_view prefabName) {
    if (prefabName.empty()) {
        base::Log::Error("Prefab name not valid: " + std::string(prefabName));
        return;
    }
    if (PopupSeasonalGift* popup = Create(prefabName)) {
        popup->debug = true;
        PopupManager::Show(popup);
    }
}

void PopupSeasonalGift::Fill() {
    if (debug) {
        return;
    }
    const std::optional<std::vector<GameItem>> gifts = SeasonalGift::Gifts(popupKey);
    if (!gifts) {
        return;
    }
    // One gift shows the first layout and two show the second; any other count hides both.
    engine::SetActive(oneGift, gifts->size() == 1);
    engine::SetActive(twoGift, gifts->size() == 2);
    const auto gems = std::ranges::find_if(*gifts, IsGems);
    if (gems != gifts->end()) {
        // The amount goes to the text of the layout in use, and only the first gems item is
        // written.
        const engine::Ref<engine::ui::Text>& amount = gifts->size() < 2 ? gemsQuantity : gemsQuantity2;
        if (amount) {
            amount->SetText(Util::NumberToString(gems->quantity, false));
        }
    }
    if (gifts->size() >= 2 && customGift) {
        // Gifts of gems alone leave the cell nothing to show.
        const auto other = std::ranges::find_if_not(*gifts, IsGems);
        if (other != gifts->end()) {
            customGift->Setup(*other, this);
        } else {
            customGift->GetObject().SetActive(false);
        }
    }
}

void PopupSeasonalGift::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {
    // One claim at most: a second tap, the back key or a tap outside while the overlay shows would open a second
    // overlay and close the popup twice.
    if (Claiming()) {
        return;
    }
    if (debug) {
        claimed = true;
        PopupManager::Done(this);
        return;
    }
    const std::optional<std::vector<GameItem>> gifts = SeasonalGift::Gifts(popupKey);
    if (!gifts || gifts->empty()) {
        // Nothing to grant: the key is recorded all the same.
        claimed = true;
        // A held gift without rewards gets its key recorded here; for a key no longer held Claim
        // does nothing, and the popup closes either way.
        SeasonalGift::Claim(popupKey);
        PopupManager::Done(this, onHide);
        return;
    }
    const engine::Ref<PopupSeasonalGift> self(*this);
    // The callback carries its own copies of the key and of onHide, so the gift is paid even if
    // the popup has gone meanwhile. When the overlay has no template the callback runs inside
    // Show, and claimed, not overlay, then blocks further presses.
    overlay = engine::Ref<RewardClaim>(RewardClaim::Show(*gifts, [self, key = popupKey, hide = onHide] {
        SeasonalGift::Claim(key);
        if (self) {
            self->claimed = true;
            PopupManager::Done(self.Get(), hide);
        } else if (hide) {
            // With no popup left to hand to PopupManager, the caller's callback is run directly.
            hide();
        }
    }));
}

void PopupSeasonalGift::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("oneGift", oneGift)
        .Add("twoGift", twoGift)
        .Add("gemsQuantity", gemsQuantity)
        .Add("gemsQuantity2", gemsQuantity2)
        .Add("customGift", customGift)
        .Add("icons", icons)
        .Add("popupKey", popupKey)
        .Add("debug", debug);
}

}  // namespace core
