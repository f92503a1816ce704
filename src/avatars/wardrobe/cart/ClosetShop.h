// The wardrobe's gem cart, shared by the wardrobe screen and avatar creation. Every option tried goes in, one per
// section; those priced and not owned make the bill, settled in one payment through the question dialog, or
// reverted, which puts back in each priced section what the player owned before. It also keeps the photo button
// from taking a picture while unpaid items are worn.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "avatars/closet/Closet.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class CharacterCreationManager;
class ClosetManager;

class ClosetShop : public engine::Component {
public:
    // 0 for an item the player owns in the current book, else its price.
    int CurrentPrice(ClosetSection section, const std::string& item) const;
    int GetClosetItemPrice(ClosetSection section, const std::string& item) const;
    std::vector<int> GetListPrices(ClosetSection section, const std::vector<std::string>& items) const;
    void CartAdd(ClosetSection section, const std::string& item);
    int TotalPrice() const;
    // The entries that cost gems now.
    int CartItemNumber() const;
    void EmptyCart();
    void CheckoutButtonClicked();
    void Checkout(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel);
    void TakePhoto();
    // Counts the bought pieces, by the names of their sections, for the quests of their outfit sets.
    static void CountWardrobeQuests(const std::vector<std::string>& sections);

    // The localised texts of the checkout question and of the refused photo.
    static constexpr std::string_view CART_TITLE = "closet_cart_title";
    static constexpr std::string_view CART_BODY = "closet_cart_body";
    static constexpr std::string_view PHOTO_REFUSED = "cantTakePhotoShoppingCart";
    // How long the checkout button takes to grow in or shrink out.
    static constexpr float BUTTON_SECONDS = 0.3f;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> m_checkoutButton;
    engine::Ref<engine::ui::Text> m_totalPrice;
    engine::Ref<engine::Object> checkoutBtTransform;
    engine::Ref<ClosetManager> m_closetManager;
    engine::Ref<CharacterCreationManager> m_creationManager;
    // The next checkout's outcome, set by the screen just before it starts one; cleared when it ends.
    std::function<void()> onBuyConfirm;
    std::function<void()> onBuyCancel;

protected:
    void Wake() override;

private:
    // The bill grows the button in, no bill shrinks it out; either only when it is not there already.
    void ShowButton(bool shown);
    void ShowBill(int gems);
    void Purchase();
    void CancelCheckout();
    void ClearCallbacks();
    // Runs the call on whichever owning screen is set.
    template <class Call>
    void OnScreen(const Call& call);
    // The dressed avatar the photo shows; null without a screen or an avatar.
    engine::Object* ScreenAvatar() const;

    std::optional<Closet::PriceTable> m_closetPrices;
    // Section to item, in the order the sections were first tried.
    std::vector<std::pair<ClosetSection, std::string>> shoppingCart;
};

}  // namespace core
