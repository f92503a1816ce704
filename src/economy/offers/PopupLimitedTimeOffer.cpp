/*
 * Finds a catalogue offer by its prefab name, checks that it is on now, and fills a popup with it.
 * ShouldShow answers whether the offer is on and not yet noted as seen; Show does not ask this
 * itself, so the caller has to. A press on a panel button opens the store section, notes the offer
 * as seen and closes the popup.
 */
#include "economy/offers/PopupLimitedTimeOffer.h"

#include <string>

#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "economy/offers/StoredNames.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupLimitedTimeOffer>("PopupLimitedTimeOffer");

// A limited-time offer shows only inside a window with an end: one that never ends is the store's to sell.
bool OnNow(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
    // The window includes its start but not its end: with start 100 and end 200, the offer is on
    // at 100 and at 199 but off at 200.
    return item.offer && !item.hidden && item.CheckAvailableAfterPurchases() && !item.name.empty() &&
           now >= item.start && item.end != 0 && now < item.end;
}

// Gives the first item that is neither gems nor typeless, or null. The pointer leads into
// offer.content, so it is good only as long as the offer is.
const GameItem* FirstCellItem(const ShopConfig::ShopConfigItem& offer) {
    for (const GameItem& item : offer.content) {
        const GameItemType type = item.type();
        if (type != GameItemType::none && type != GameItemType::gems) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

ShopConfig::Item PopupLimitedTimeOffer::GetOffer(std::string_view templateName) {
    const ShopConfig* shop = ShopConfig::Instance();
    if (shop == nullptr) {
        return nullptr;
    }
    for (const ShopConfig::Item& item : shop->GetItemList()) {
        if (item != nullptr && !item->prefab.empty() && item->prefab == templateName) {
            // The first item with this prefab decides: if it is not on now the answer is null, and
            // later items with the same prefab are not tried.
            return OnNow(*item, NetworkTime::NowTS()) ? item : nullptr;
        }
    }
    return nullptr;
}

bool PopupLimitedTimeOffer::ShouldShow(std::string_view templateName) {
    const ShopConfig::Item offer = GetOffer(templateName);
    return offer != nullptr && !StoredNames::Contains(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, offer->prefab);
}

void PopupLimitedTimeOffer::Show(std::string_view templateName) {
    // A downloaded copy of the popup wins over the built-in one; with neither there is nothing to show.
    auto* popup = dynamic_cast<PopupLimitedTimeOffer*>(PopupManager::CreatePopupFromName(TEMPLATE, false));
    if (popup == nullptr) {
        return;
    }
    // The offer must be in place before Fill reads it. It may be null here, in which case Fill
    // hides both layouts.
    popup->_offer = GetOffer(templateName);
    popup->Fill();
    PopupManager::Show(popup);
}

void PopupLimitedTimeOffer::Fill() {
    if (_offer == nullptr || _offer->content.empty()) {
        engine::SetActive(_oneItem, false);
        engine::SetActive(_twoItems, false);
        return;
    }
    const bool several = _offer->content.size() > 1;
    engine::SetActive(_oneItem, !several);
    engine::SetActive(_twoItems, several);
    const GameItem* gems = _offer->FindItem(GameItemType::gems);
    // The gem parts of both layouts are set alike, since only the layout chosen above is visible.
    for (const engine::Ref<engine::Object>& part : {_gemsRow, _gemsRow2, _plus}) {
        engine::SetActive(part, gems != nullptr);
    }
    if (gems != nullptr) {
        const std::string amount = Util::NumberToString(gems->quantity, false);
        if (_gemsAmount) _gemsAmount->SetText(amount);
        if (_gemsAmount2) _gemsAmount2->SetText(amount);
    }
    // The cell has room for one item: an offer of gems and two other items shows the first of
    // those two.
    if (several && _customItem) {
        // A pack of gems alone has nothing for the cell to show.
        if (const GameItem* item = FirstCellItem(*_offer)) {
            _customItem->Setup(*item, this);
        } else {
            _customItem->GetObject().SetActive(false);
        }
    }
}

void PopupLimitedTimeOffer::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {
    // Tag and button are ignored, so every panel button leads to the store. Without a home scene
    // or footer that step is skipped, and the offer is still noted and closed.
    if (RunnerLibrary* home = RunnerLibrary::GetInstance()) {
        if (LibraryFooterUI* footer = home->FooterUI()) {
            footer->ButtonSectionSelected(std::string(STORE_SECTION));
        }
    }
    // This is where the offer becomes seen; putting the popup on screen does not note it, so
    // ShouldShow can answer true until a button is pressed.
    if (_offer != nullptr) {
        StoredNames::Append(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, _offer->prefab);
    }
    PopupManager::Done(this);
}

void PopupLimitedTimeOffer::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("_gemsAmount", _gemsAmount)
        .Add("_gemsAmount2", _gemsAmount2)
        .Add("_gemsRow", _gemsRow)
        .Add("_gemsRow2", _gemsRow2)
        .Add("_plus", _plus)
        .Add("_oneItem", _oneItem)
        .Add("_twoItems", _twoItems)
        .Add("_customItem", _customItem);
}

}  // namespace core
