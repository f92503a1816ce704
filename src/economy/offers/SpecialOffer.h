// The special offer: one offer at a time chosen for the player from a remote catalogue in the store's format and
// kept across runs until it expires or is bought. Its name goes into stored lists that only grow, so that every
// offer is chosen at most once on a device.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "economy/store/ShopConfig.h"

namespace core {

class SpecialOfferButton;

class SpecialOffer {
public:
    using Item = ShopConfig::Item;

    // What the offers ask of purchasing: whether it has started, and whether it sells a product. The store's
    // controller answers unless something stands in for it.
    struct Products {
        std::function<bool()> started;
        std::function<bool(std::string_view productId)> sells;
    };

    static void LoadJson(std::string_view json);
    // Whether an offer is selected and valid, selecting the next one when not. Before purchasing has started no
    // product can be told apart from a missing one, so the answer is false and the selection is kept.
    static bool IsActive();
    static bool IsValid(const Item& item);
    static void SelectOffer();
    static void LoadSelected();
    static void CleanSelected();
    static bool AlreadyPurchased(std::string_view name);
    static bool AlreadySelected(std::string_view name);
    // Notes a granted special offer as bought, however its payment arrived: paid later, or after a restart, no
    // popup is left to note it, and the offer would sell again.
    static void MarkPurchased(const ShopConfig::ShopConfigItem& item);
    static bool ContainsName(std::string_view name);
    // The first item whose key is the product id; null without a catalogue.
    static Item Find(std::string_view productId);
    static Item GetActiveOffer();
    static bool PopupSeen();
    static void CleanInstance();

    // The moment the offer ends: the stored end of an offer with a duration, else its own end; 0 for none.
    static std::int64_t EndOf(const ShopConfig::ShopConfigItem& item);
    static bool HasCountdown(const ShopConfig::ShopConfigItem& item) { return item.duration != 0 || item.end != 0; }

    static void UseProducts(Products products);
    // The home buttons showing the offer, so that an offer gone meanwhile takes them down.
    static void AddButton(SpecialOfferButton& button);
    static void HideButtons();
};

}  // namespace core
