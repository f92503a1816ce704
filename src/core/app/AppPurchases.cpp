// App's purchase grant: the catalogue item of a purchase the store reports processed, its contents added to the
// profile, and the purchase recorded where the store and the offers look for it.
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/store/PopupPurchaseConfirm.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Preferences.h"

namespace core {

namespace {

constexpr std::string_view GRANT_TAG_PREFIX = "IAP_";

// The tapped item when it is the product reported, else a pending entry of an earlier run, else the catalogue's
// item, else a special offer.
ShopConfig::Item FindPurchasedItem(std::string_view productId) {
    ShopConfig* shop = ShopConfig::Instance();
    if (shop != nullptr) {
        if (ShopConfig::Item item = shop->TakeLastItemPurchased(productId)) {
            return item;
        }
        if (ShopConfig::Item item = shop->FindInPending(productId)) {
            return item;
        }
        if (ShopConfig::Item item = shop->Find(productId)) {
            return item;
        }
    }
    return SpecialOffer::Find(productId);
}

// A named offer or discount bought inside its window is recorded by name, so that it sells once; every other
// purchase counts up under its product id.
bool RecordedByName(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
    const bool windowed = item.offer || !item.newpriceid.empty();
    const bool inWindow = now >= item.start && (item.end == 0 || now < item.end);
    return !item.name.empty() && windowed && inWindow;
}

void RecordPurchase(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
    engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        base::Log::Error("No stored preferences to record the purchase of " + item.uid + " in");
        return;
    }
    if (RecordedByName(item, now)) {
        const std::string bought = preferences->GetString(Constants::PREFS_OFFERS_PURCHASED);
        preferences->SetString(Constants::PREFS_OFFERS_PURCHASED,
                               bought.empty() ? item.name : bought + "," + item.name);
    } else {
        preferences->SetInt(std::string(ShopConfig::PURCHASED_PREFIX) + item.uid,
                            ShopConfig::PurchaseCount(item.uid) + 1);
    }
    // A kill right after the grant must not sell a one-time pack again.
    preferences->Save();
}

}  // namespace

bool App::OnBuyIAP(std::string_view productId) {
    Game* game = GetGame();
    // Without a profile nothing is looked up either, so that no pending entry is used up for nothing.
    const ShopConfig::Item item = game != nullptr ? FindPurchasedItem(productId) : nullptr;
    if (!item) {
        base::Log::Warning("Invalid BUY IAP:\n" + std::string(productId));
        return false;
    }
    const std::string tag = std::string(GRANT_TAG_PREFIX) + item->uid;
    for (const GameItem& content : item->content) {
        // An empty element of the document (null) grants nothing.
        if (!content.key.empty()) {
            game->ItemAdd(content, tag);
        }
    }
    if (!game->Payer()) {
        game->SetPayer(true);
    }
    const std::int64_t now = NetworkTime::NowTS();
    game->SetTimeLastPurchase(std::to_string(now));
    game->Save();
    RecordPurchase(*item, now);
    SpecialOffer::MarkPurchased(*item);
    item->SyncUI();
    PopupPurchaseConfirm::Show([] {}, nullptr);
    return true;
}

}  // namespace core
