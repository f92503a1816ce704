#include "economy/itemshop/InGameShop.h"

#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<InGameShop>("InGameShop");
}  // namespace

void InGameShop::CheckoutButtonClicked(bool) {}
void InGameShop::Checkout(InGameItemShop, std::function<void()>, std::function<void()>, bool) {}

}  // namespace core
