#include "avatars/wardrobe/cart/ClosetShop.h"

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetShop>("ClosetShop");
}  // namespace

int ClosetShop::CurrentPrice(ClosetSection, const std::string&) const {
    return 0;
}
int ClosetShop::GetClosetItemPrice(ClosetSection, const std::string&) const {
    return 0;
}
std::vector<int> ClosetShop::GetListPrices(ClosetSection, const std::vector<std::string>& items) const {
    return std::vector<int>(items.size(), 0);
}
void ClosetShop::CartAdd(ClosetSection, const std::string&) {}
int ClosetShop::TotalPrice() const {
    return 0;
}
int ClosetShop::CartItemNumber() const {
    return 0;
}
void ClosetShop::EmptyCart() {}
void ClosetShop::CheckoutButtonClicked() {}
void ClosetShop::Checkout(std::function<void()>, std::function<void()>) {}
void ClosetShop::TakePhoto() {}
void ClosetShop::Wake() {}

void ClosetShop::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("m_checkoutButton", m_checkoutButton)
        .Add("m_totalPrice", m_totalPrice)
        .Add("checkoutBtTransform", checkoutBtTransform)
        .Add("m_closetManager", m_closetManager)
        .Add("m_creationManager", m_creationManager)
        .Method("CheckoutButtonClicked", [this] { CheckoutButtonClicked(); })
        .Method("TakePhoto", [this] { TakePhoto(); });
}

}  // namespace core
