// The store tile of a catalogue item: which section it goes in, the template it is made from, and hiding it once
// the item can no longer be sold.
#include <string>

#include "base/Log.h"
#include "core/resources/ResourcesEx.h"
#include "economy/store/IAP.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopConfig.h"
#include "economy/store/ShopItemUI.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace core {

namespace {

constexpr std::string_view TILES_FOLDER = "StoreItems/";

// The catalogue's own record of the item, so that the purchase started from the tile is the very item the
// catalogue holds; a copy for an item the catalogue does not hold.
ShopConfig::Item Shared(const ShopConfig::ShopConfigItem& item) {
    if (const ShopConfig* shop = ShopConfig::Instance(); shop != nullptr && shop->Data() != nullptr) {
        for (const auto& [key, listed] : shop->Data()->shopItems) {
            if (listed.get() == &item) {
                return listed;
            }
        }
    }
    return std::make_shared<ShopConfig::ShopConfigItem>(item);
}

// Offers, gems or tickets by the item's first content; none for an item that grants nothing.
const engine::Ref<engine::Object>* Section(const ShopConfig::ShopConfigItem& item, PopupStore& store) {
    if (item.offer) {
        return &store.offersRoot;
    }
    if (item.content.empty()) {
        return nullptr;
    }
    return item.content.front().key == "gems" ? &store.gemsRoot : &store.ticketsRoot;
}

}  // namespace

bool ShopConfig::ShopConfigItem::Instance(PopupStore& store, float delay, std::int64_t now) {
    const std::string& productId = !newpriceid.empty() && now >= start ? newpriceid : uid;
    IAP* iap = IAP::Instance();
    if (iap == nullptr || iap->GetProduct(productId) == nullptr) {
        base::Log::Warning("Not found Store IAP: " + productId);
        return false;
    }
    const engine::Ref<engine::Object>* section = Section(*this, store);
    if (section == nullptr) {
        base::Log::Warning("Store item " + uid + " has no content and no section: it is left out");
        return false;
    }
    const std::string path = std::string(TILES_FOLDER) + (prefab.empty() ? uid : prefab);
    const auto tile = *section ? ResourcesEx::LoadTemplate(path) : nullptr;
    engine::Object* object = tile ? &tile->Instantiate(section->Get()) : nullptr;
    ShopItemUI* ui = object != nullptr ? object->GetComponent<ShopItemUI>() : nullptr;
    if (ui == nullptr) {
        base::Log::Error("Store tile not created for " + uid);
        base::Log::Warning("Store item " + uid + " has no tile at " + path);
        if (object != nullptr) {
            object->SetActive(false);
            engine::Destroy(*object);
        }
        return false;
    }
    ui->Setup(Shared(*this), delay, now);
    instance = engine::Ref<engine::Object>(*object);
    return true;
}

engine::Object* ShopConfig::ShopConfigItem::GetInstance() const {
    return instance.Get();
}

void ShopConfig::ShopConfigItem::SyncUI() {
    base::Log::Info("Sync Shop Item:" + uid);
    if (instance && !CheckAvailableAfterPurchases()) {
        instance->SetActive(false);
    }
}

}  // namespace core
