// The special offer: one offer at a time chosen for the player from a remote catalogue in the store's format and
// kept across runs until it expires or is bought. Its name goes into stored lists that only grow, so that every
// offer is chosen at most once on a device.
#pragma once

#include <string_view>

#include "economy/store/ShopConfig.h"

namespace core {

class SpecialOffer {
public:
    using Item = ShopConfig::Item;

    static void LoadJson(std::string_view json);
    // Whether an offer is selected and valid, selecting the next one when not.
    static bool IsActive();
    static bool IsValid(const Item& item);
    static void SelectOffer();
    static void LoadSelected();
    static void CleanSelected();
    static bool AlreadyPurchased(std::string_view name);
    static bool AlreadySelected(std::string_view name);
    static bool ContainsName(std::string_view name);
    // The first item whose key is the product id; null without a catalogue.
    static Item Find(std::string_view productId);
    static Item GetActiveOffer();
    static bool PopupSeen();
    static void CleanInstance();
};

}  // namespace core
