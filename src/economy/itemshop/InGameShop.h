// The item shop's purchase: pays the shown item's gems (opening the store when they run short), records it as
// owned and reports the spend.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "economy/itemshop/InGameShopManager.h"
#include "engine/scene/Component.h"

namespace core {

class InGameShop : public engine::Component {
public:
    // Buys the item set in `item`.
    void CheckoutButtonClicked(bool confirmFirst);
    void Checkout(InGameItemShop toBuy, std::function<void()> onCheckout, std::function<void()> onCheckoutCancel,
                  bool confirmFirst);

    // The analytics tag of a purchase: the episode's season, volume and episode in the volume, and the item's value
    // as it stands.
    static std::string PurchaseTag(int season, int volume, int episodeInVolume, std::string_view value);

    std::function<void()> onBuyConfirm;
    std::function<void()> onBuyCancel;
    std::optional<InGameItemShop> item;

private:
    void EndPurchase(bool paid);
};

}  // namespace core
