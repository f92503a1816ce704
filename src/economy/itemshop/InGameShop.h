// The item shop's purchase: pays the shown item's gems (opening the store when they run short), records it as
// owned and reports the spend.
#pragma once

#include <functional>
#include <optional>

#include "economy/itemshop/InGameShopManager.h"
#include "engine/scene/Component.h"

namespace core {

class InGameShop : public engine::Component {
public:
    // Buys the item set in `item`.
    void CheckoutButtonClicked(bool confirmFirst);
    void Checkout(InGameItemShop toBuy, std::function<void()> onCheckout, std::function<void()> onCheckoutCancel,
                  bool confirmFirst);

    std::function<void()> onBuyConfirm;
    std::function<void()> onBuyCancel;
    std::optional<InGameItemShop> item;
};

}  // namespace core
