#include "economy/store/ShopConfig.h"

#include "base/JsonFields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopConfig>("ShopConfig");

}  // namespace

void ShopConfig::ShopConfigItem::Map(base::JsonFields& fields) {
    fields("uid", uid)("title", title)("prefab", prefab)("order", order)("hidden", hidden)("baseStore", baseStore)(
        "label", label)("badge", badge)("quantityOrig", quantityOrig)("info", info)("content", content)(
        "newpriceid", newpriceid)("start", start)("end", end)("duration", duration)("offer", offer)("name", name)(
        "discount", discount)("condition", condition);
}

const GameItem* ShopConfig::ShopConfigItem::FindItem(GameItemType type) const {
    for (const GameItem& item : content) {
        if (item.type() == type) {
            return &item;
        }
    }
    return nullptr;
}

bool ShopConfig::ShopConfigItem::CheckAvailableAfterPurchases() const {
    return true;
}

void ShopConfig::PendingPurchasesData::Map(base::JsonFields& fields) {
    fields("pendingPurchases", pendingPurchases);
}

ShopConfig* ShopConfig::Instance() {
    return nullptr;
}

void ShopConfig::LoadFromJSON(std::string_view /*json*/, bool /*fromRemote*/) {}

const std::vector<std::string>* ShopConfig::GetInAppList() const {
    return data ? &data->inapps : nullptr;
}

std::vector<ShopConfig::Item> ShopConfig::GetItemList() const {
    return {};
}

ShopConfig::Item ShopConfig::Find(std::string_view /*productId*/) const {
    return nullptr;
}

void ShopConfig::SetLastItemPurchased(Item item) {
    lastItemPurchased = std::move(item);
}

ShopConfig::Item ShopConfig::TakeLastItemPurchased(std::string_view /*productId*/) {
    return nullptr;
}

ShopConfig::Item ShopConfig::FindInPending(std::string_view /*productId*/) {
    return nullptr;
}

std::vector<ShopConfig::Item>& ShopConfig::PendingPurchases() {
    if (!pendingPurchases) {
        pendingPurchases.emplace();
    }
    return *pendingPurchases;
}

void ShopConfig::SavePending() {}

}  // namespace core
