/*
 * Keeps the installed catalogue and the list of started purchases, which is mirrored in an
 * enciphered file. LoadFromJSON parses a text, checks it and falls back to the built-in copy; the
 * lookups then read from the result. SetLastItemPurchased records a tap in memory and on disk,
 * TakeLastItemPurchased hands back the item tapped in this run, and FindInPending hands back an
 * entry by product id alone. The list is read from disk on first use, and each purchase added or
 * removed is followed by SavePending, which writes the whole list anew unless an unreadable file
 * must be kept.
 */
#include "economy/store/ShopConfig.h"

#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "economy/store/IAP.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "sdk/Purchasing.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopConfig>("ShopConfig");

// The beginner pack sells once.
constexpr std::string_view BEGINNER_PACK = "beginner";

// The catalogue document as written; its items are read apart, so that a member that is no item is left out.
struct Document {
    std::string uid;
    std::string version;
    std::string tag;
    base::Json shopItems;
    std::vector<std::string> inapps;
    void Map(base::JsonFields& fields) {
        fields("uid", uid)("version", version)("tag", tag)("shopItems", shopItems)("inapps", inapps);
    }
};

// The document of a text; nothing for a text that is not a JSON object (logged when it is not JSON at all).
std::unique_ptr<ShopConfig::ShopConfigData> Parse(std::string_view json) {
    base::JsonError error;
    const auto parsed = base::Json::TryParse(json, &error);
    if (!parsed) {
        base::Log::Error("The store catalogue is not JSON: " + error.message);
        return nullptr;
    }
    if (!parsed->IsObject()) {
        return nullptr;
    }
    auto document = base::FromJson<Document>(*parsed);
    auto data = std::make_unique<ShopConfig::ShopConfigData>();
    data->uid = std::move(document.uid);
    data->version = std::move(document.version);
    data->tag = std::move(document.tag);
    data->inapps = std::move(document.inapps);
    data->shopItems = ShopConfig::ReadItems(document.shopItems);
    return data;
}

// A catalogue needs at least one item and at least one product id; a document with items but an
// empty inapps is turned down just like broken JSON.
bool Valid(const ShopConfig::ShopConfigData* data) {
    return data != nullptr && !data->shopItems.empty() && !data->inapps.empty();
}

std::string OffersPurchased() {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr ? preferences->GetString(Constants::PREFS_OFFERS_PURCHASED) : std::string();
}

// The entry sells the product under that id (its own or its discount id); an empty id sells nothing.
bool IsProduct(const ShopConfig::Item& entry, std::string_view productId, std::string ShopConfig::ShopConfigItem::*id) {
    // The member pointer selects uid or newpriceid, so one test serves both. Testing for empty
    // first keeps an item without a discount id from matching an empty productId.
    return entry && !((*entry).*id).empty() && (*entry).*id == productId;
}

}  // namespace

base::OrderedMap<std::string, ShopConfig::Item> ShopConfig::ReadItems(const base::Json& shopItems) {
    base::OrderedMap<std::string, Item> items;
    if (!shopItems.IsObject()) {
        return items;
    }
    for (const auto& [key, value] : shopItems.Members()) {
        // A null (or any other value) in place of an item sells nothing.
        if (value.IsObject()) {
            items.Set(key, std::make_shared<ShopConfigItem>(base::FromJson<ShopConfigItem>(value)));
        }
    }
    return items;
}

void ShopConfig::ApplyKeyDefaults(ShopConfigData& data) {
    for (auto& [key, item] : data.shopItems) {
        if (!item) {
            continue;
        }
        // The key wins even over a uid written in the item: Find looks items up by key while the
        // availability test asks the store for uid, and the two must agree.
        item->uid = key;
        if (item->title.empty()) {
            item->title = key;
        }
        if (item->prefab.empty()) {
            item->prefab = key;
        }
    }
}

void ShopConfig::ShopConfigItem::Map(base::JsonFields& fields) {
    // The same mapping serves the catalogue and the pending file, so a field missing here would be
    // lost from a purchase read back after a restart.
    fields("uid", uid)("title", title)("prefab", prefab)("order", order)("hidden", hidden)("baseStore", baseStore)(
        "label", label)("badge", badge)("quantityOrig", quantityOrig)("info", info)("content", content)(
        "newpriceid", newpriceid)("start", start)("end", end)("duration", duration)("offer", offer)("name", name)(
        "discount", discount)("condition", condition);
}

// Content without a key is passed over even when its type fits. The pointer leads into content, so
// it holds only while the item lives and its list is unchanged.
const GameItem* ShopConfig::ShopConfigItem::FindItem(GameItemType type) const {
    for (const GameItem& item : content) {
        if (!item.key.empty() && item.type() == type) {
            return &item;
        }
    }
    return nullptr;
}

bool ShopConfig::ShopConfigItem::CheckAvailableAfterPurchases() const {
    try {
        IAP* iap = IAP::Instance();
        const sdk::Product* product = iap != nullptr ? iap->GetProduct(uid) : nullptr;
        // A product the store does not list, or no purchasing controller at all, makes the item
        // unavailable rather than unknown.
        if (product == nullptr || !product->availableToPurchase) {
            return false;
        }
        if (uid == BEGINNER_PACK && PurchaseCount(uid) > 0) {
            return false;
        }
        // A substring test over the whole list: "starter" is bought once "starter2" is.
        if (offer && !name.empty() && base::Contains(OffersPurchased(), name)) {
            return false;
        }
    } catch (const std::exception& failure) {
        // After the warning control falls through to the final return, so an item whose test threw
        // stays on sale.
        base::Log::Warning("Availability of " + uid + " could not be tested: " + failure.what());
    }
    return true;
}

void ShopConfig::PendingPurchasesData::Map(base::JsonFields& fields) {
    fields("pendingPurchases", pendingPurchases);
}

int ShopConfig::PurchaseCount(std::string_view productId) {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr ? preferences->GetInt(std::string(PURCHASED_PREFIX) + std::string(productId), 0) : 0;
}

ShopConfig* ShopConfig::Instance() {
    return engine::SoleInstance<ShopConfig>::Get();
}

void ShopConfig::Wake() {
    engine::SoleInstance<ShopConfig>::Claim(*this);
}

void ShopConfig::OnDestroy() {
    engine::SoleInstance<ShopConfig>::Release(*this);
}

void ShopConfig::LoadRemote(std::string_view json) {
    if (ShopConfig* shop = Instance()) {
        shop->LoadFromJSON(json, true);
    }
}

void ShopConfig::LoadFromJSON(std::string_view json, bool fromRemote) {
    // The former catalogue is dropped before the new one is checked, so a bad remote text ends in
    // the built-in copy and not in the previous catalogue. If the built-in copy is missing too,
    // data is null and the lookups come back empty.
    data = Parse(json);
    if (!Valid(data.get())) {
        base::Log::Warning("ShopConfig no ha superado la validación. Cargando de resources");
        // The built-in copy stands as written: no key defaults, no fetch of products.
        const auto builtIn = App::LoadTextBundled(BUILT_IN, {}, true);
        data = builtIn ? Parse(*builtIn) : nullptr;
        return;
    }
    ApplyKeyDefaults(*data);
    Constants::LogVerbose(
        base::Format("Loaded <b><color=cyan>ShopConfig</color></b> Version <b>{0}</b> / Tag <b>{1}</b> "
                     "/ Count <b>{2}</b>",
                     data->version, data->tag, data->shopItems.size()));
    // A remote catalogue can arrive once purchasing has started and bring ids it has not
    // registered yet; a local load skips this step.
    if (fromRemote) {
        if (IAP* iap = IAP::Instance()) {
            iap->FetchAdditionalProducts(data->inapps);
        }
    }
}

// The pointer leads into the installed catalogue and dangles after the next LoadFromJSON.
const std::vector<std::string>* ShopConfig::GetInAppList() const {
    return data ? &data->inapps : nullptr;
}

std::vector<ShopConfig::Item> ShopConfig::GetItemList() const {
    std::vector<Item> items;
    if (!data) {
        return items;
    }
    for (const auto& [key, item] : data->shopItems) {
        if (item) {
            items.push_back(item);
        }
    }
    // The sort is stable, so equal orders keep the document's order: a, b and c with orders 2, 1
    // and 1 come out as b, c, a. The list shares its items with the catalogue, so a change made
    // through it shows there too.
    std::ranges::stable_sort(items, {}, [](const Item& item) { return item->order; });
    return items;
}

ShopConfig::Item ShopConfig::Find(std::string_view productId) const {
    if (!data) {
        return nullptr;
    }
    // Only the item's key is looked up; a discount id finds nothing unless it is a key as well.
    const Item* found = data->shopItems.Find(productId);
    return found != nullptr ? *found : nullptr;
}

void ShopConfig::SetLastItemPurchased(Item item) {
    if (!item) {
        base::Log::Warning("No store item to record as the purchase in progress");
        return;
    }
    // Copied before the move below, so that the list entry and lastItemPurchased are one object;
    // TakeLastItemPurchased searches by that identity.
    lastItemPurchased = item;
    PendingPurchases().push_back(std::move(item));
    SavePending();
}

ShopConfig::Item ShopConfig::TakeLastItemPurchased(std::string_view productId) {
    if (!lastItemPurchased || !(IsProduct(lastItemPurchased, productId, &ShopConfigItem::uid) ||
                                IsProduct(lastItemPurchased, productId, &ShopConfigItem::newpriceid))) {
        return nullptr;
    }
    // After ForgetPending there is no list; the item is still returned, and the file is not read
    // again just to remove an entry.
    if (pendingPurchases && !pendingPurchases->empty()) {
        // The very entry the tap appended: one read back from the file is another object and never matches.
        const auto entry = std::ranges::find(pendingPurchases->rbegin(), pendingPurchases->rend(), lastItemPurchased);
        if (entry != pendingPurchases->rend()) {
            // A reverse iterator's base lies one past its element, hence the step: for the last of
            // three entries, next(entry).base() is index 2, the entry itself. An item tapped twice
            // has two entries, and each call removes one, the newest first.
            pendingPurchases->erase(std::next(entry).base());
            SavePending();
        }
    }
    return lastItemPurchased;
}

ShopConfig::Item ShopConfig::FindInPending(std::string_view productId) {
    std::vector<Item>& pending = PendingPurchases();
    // Every entry of the product goes; the one granted is the oldest. The discount id is looked at first.
    for (auto id : {&ShopConfigItem::newpriceid, &ShopConfigItem::uid}) {
        Item oldest;
        // The walk runs backwards, so the last match it keeps is the earliest one. With A1, B, A2
        // pending, asking for A erases A2, then A1, returns A1 and leaves B. After an erase the
        // iterator stands just past the gap, and the next decrement reaches the entry before it.
        for (auto entry = pending.end(); entry != pending.begin();) {
            --entry;
            if (IsProduct(*entry, productId, id)) {
                oldest = *entry;
                entry = pending.erase(entry);
            }
        }
        if (oldest) {
            SavePending();
            return oldest;
        }
    }
    return nullptr;
}

std::vector<ShopConfig::Item>& ShopConfig::PendingPurchases() {
    // An unset optional means the file was not read yet, while an empty vector means nothing is
    // pending; the file is therefore read once, until ForgetPending resets it.
    if (!pendingPurchases) {
        pendingPurchases.emplace();
        for (ShopConfigItem& entry : ReadPending()) {
            pendingPurchases->push_back(std::make_shared<ShopConfigItem>(std::move(entry)));
        }
    }
    return *pendingPurchases;
}

// A file that cannot be read counts as no pending purchases, logged and set aside: the purchases and grants go on.
std::vector<ShopConfig::ShopConfigItem> ShopConfig::ReadPending() {
    const auto text = App::LoadText(PENDING_ENCRYPTED_FILE, {std::string(DATA_FOLDER)});
    if (!text || text->empty()) {
        return {};
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        // Only unreadable without the phrase: kept as it is.
        base::Log::Error("Pending purchases unreadable: there is no valid pass phrase to decipher them with");
        // From here on SavePending refuses to write, so purchases started in this run are kept in
        // memory alone until ForgetPending clears the flag.
        keepUnreadablePending = true;
        return {};
    }
    try {
        const auto plain = Encrypter::DecryptRijndael(*text, *phrase);
        if (!plain) {
            base::Log::Error("Pending purchases unreadable: the file does not decipher");
        } else if (const auto json = base::Json::TryParse(*plain); !json || !json->IsObject()) {
            base::Log::Error("Pending purchases unreadable: the file is not a list of purchases");
        } else {
            return base::FromJson<PendingPurchasesData>(*json).pendingPurchases;
        }
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("Pending purchases unreadable: ") + failure.what());
    }
    // Text that does not decipher, text that is no JSON object and an exception all end here. Once
    // the file is moved, the next save starts a fresh one.
    SetAsideUnreadablePending();
    return {};
}

void ShopConfig::SetAsideUnreadablePending() {
    if (!App::SetAside(PENDING_ENCRYPTED_FILE, {std::string(DATA_FOLDER)}, UNREADABLE_PENDING_FILE,
                       "pending purchases")) {
        keepUnreadablePending = true;
        base::Log::Error("The unreadable pending purchases stay in place and nothing is saved over them");
    }
}

void ShopConfig::SavePending() {
    // Tested before anything is built, since a save replaces the whole file and would wipe the
    // entries it may still hold.
    if (keepUnreadablePending) {
        base::Log::Error("Pending purchases not saved over the stored file that could not be read");
        return;
    }
    PendingPurchasesData record;
    for (const Item& entry : PendingPurchases()) {
        if (entry) {
            record.pendingPurchases.push_back(*entry);
        }
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("Pending purchases not saved: there is no valid pass phrase to encipher them with");
        return;
    }
    try {
        App::SaveText(PENDING_ENCRYPTED_FILE, {std::string(DATA_FOLDER)},
                      Encrypter::EncryptRijndael(base::ToJson(record).Dump(), *phrase));
    } catch (const std::exception& failure) {
        // The failure stops here and the list in memory keeps its entries, so the next change
        // tries to write all of them again.
        base::Log::Error(std::string("Pending purchases not saved: ") + failure.what());
    }
}

}  // namespace core
