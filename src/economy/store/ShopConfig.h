// The store's catalogue: what the store sells (packs of gems and tickets, discounted packs, offers) and the product
// ids that purchasing registers, one component on the root object. It also keeps the purchases that were started
// and not yet granted in an enciphered file, so that a purchase the store completes later, even after a restart,
// is granted as the very item the player tapped. The special offers share its document format.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace base {
class Json;
class JsonFields;
}  // namespace base

namespace engine {
class Object;
}

namespace core {

class PopupStore;

class ShopConfig : public engine::Component {
public:
    struct ShopConfigItem {
        std::string uid;
        std::string title;
        // The store tile's template, "StoreItems/" + prefab.
        std::string prefab;
        std::int32_t order = 0;
        bool hidden = false;
        bool baseStore = false;
        std::string label;
        // "most_popular" or "best_offer".
        std::string badge;
        std::int32_t quantityOrig = 0;
        std::string info;
        std::vector<GameItem> content;
        // The product id of the discounted price of the same pack.
        std::string newpriceid;
        // The window of a discount or an offer, epoch seconds; an end of 0 has none.
        std::int32_t start = 0;
        std::int32_t end = 0;
        // Seconds a special offer lasts from its selection; 0 for none.
        std::int32_t duration = 0;
        bool offer = false;
        std::string name;
        std::string discount;
        std::string condition;

        void Map(base::JsonFields& fields);

        // The first content item of that type, or null.
        const GameItem* FindItem(GameItemType type) const;
        // Whether the item can still be sold: the store sells its product, a beginner pack was not bought yet, a
        // named offer was not bought yet.
        bool CheckAvailableAfterPurchases() const;
        // After a grant: hides the item's store tile once it can no longer be sold.
        void SyncUI();
        // Creates and sets up the item's store tile in the popup; false when it could not.
        bool Instance(PopupStore& store, float delay, std::int64_t now);
        engine::Object* GetInstance() const;

        // The store tile made for the item; never written anywhere.
        engine::Ref<engine::Object> instance;
    };
    using Item = std::shared_ptr<ShopConfigItem>;

    struct ShopConfigData {
        std::string uid;
        std::string version;
        std::string tag;
        // Item key to item, in the document's order.
        base::OrderedMap<std::string, Item> shopItems;
        std::vector<std::string> inapps;
    };

    struct PendingPurchasesData {
        std::vector<ShopConfigItem> pendingPurchases;
        void Map(base::JsonFields& fields);
    };

    static constexpr std::string_view PENDING_ENCRYPTED_FILE = "pending.dat";
    // Where a file of pending purchases that cannot be read is moved, so that no save writes over the purchases
    // it may still hold.
    static constexpr std::string_view UNREADABLE_PENDING_FILE = "pending.unreadable";
    static constexpr std::string_view DATA_FOLDER = "Data";
    // The built-in catalogue.
    static constexpr std::string_view BUILT_IN = "Data/ShopConfig";
    // The stored count of purchases of a product is "purchased_" + its id.
    static constexpr std::string_view PURCHASED_PREFIX = "purchased_";
    static int PurchaseCount(std::string_view productId);

    // The items of a catalogue document's "shopItems" object, in its order; a member that is not an object is no
    // item. The special offers read their catalogue with it too.
    static base::OrderedMap<std::string, Item> ReadItems(const base::Json& shopItems);
    // A loaded item answers to its key: its product id, and its title and tile template unless it names its own.
    static void ApplyKeyDefaults(ShopConfigData& data);

    // The catalogue on the root object, or null.
    static ShopConfig* Instance();

    // Parses and installs a catalogue; one that is not valid (or not JSON) is replaced by the built-in copy.
    void LoadFromJSON(std::string_view json, bool fromRemote);
    // Nothing before a catalogue is loaded.
    const std::vector<std::string>* GetInAppList() const;
    // Every item sorted by order; empty without a catalogue.
    std::vector<Item> GetItemList() const;
    // The first item, in document order, whose key is the product id.
    Item Find(std::string_view productId) const;

    // The purchase in progress: setting it appends the item to the pending file; taking it removes its entry.
    void SetLastItemPurchased(Item item);
    // The item tapped in this run when its product is the one the store reports (its own or its discount id),
    // with its pending entry removed; else null.
    Item TakeLastItemPurchased(std::string_view productId);
    // The pending entry of a product no tap of this run started, removed from the file; null when none.
    Item FindInPending(std::string_view productId);

    const ShopConfigData* Data() const { return data.get(); }

    // The remote catalogue's receiver: loads it into the root object's catalogue.
    static void LoadRemote(std::string_view json);
    // Forgets the pending list read so far, once its file has been wiped with the local data.
    void ForgetPending() {
        pendingPurchases.reset();
        keepUnreadablePending = false;
    }

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    // Entries appended in this run share the tapped item, so that taking it back finds the very entry.
    std::vector<Item>& PendingPurchases();
    std::vector<ShopConfigItem> ReadPending();
    // Moves the unreadable file aside; when it cannot be moved, nothing is saved over it in this run.
    void SetAsideUnreadablePending();
    void SavePending();

    std::unique_ptr<ShopConfigData> data;
    Item lastItemPurchased;
    std::optional<std::vector<Item>> pendingPurchases;
    bool keepUnreadablePending = false;
};

}  // namespace core
