/*
 * Keeps a cart of tried-on items, at most one per section, and turns it into a bill, a checkout
 * question and a purchase. Prices are not stored in the cart: each query works them out from the
 * book's price table and the player's ownership, so an item stops costing once it is owned.
 * CartAdd refreshes the bill and the button; CheckoutButtonClicked opens the question, whose
 * answers lead to Purchase or CancelCheckout. Both take their stored callback, clear the pair and
 * then call it. Changes reach the owning screen through OnScreen.
 */
#include "avatars/wardrobe/cart/ClosetShop.h"

#include <array>
#include <memory>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/cart/PhotoShare.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "economy/quests/Quest.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/AppsFlyerWrapper.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ClosetShop>("ClosetShop");

constexpr std::string_view GEM_CURRENCY = "GEM";
constexpr std::string_view WARDROBE_CONTENT = "closet";
constexpr std::string_view CREATION_CONTENT = "character";
constexpr std::string_view UPDATE_BADGES = "updateBadges";

}  // namespace

template <class Call>
void ClosetShop::OnScreen(const Call& call) {
    // Both tests run, so with both screens set the call reaches each of them, the wardrobe first.
    if (m_closetManager) {
        call(*m_closetManager);
    }
    if (m_creationManager) {
        call(*m_creationManager);
    }
}

void ClosetShop::Wake() {
    shoppingCart.clear();
    // Without a catalogue or the book's info the table stays empty, and GetClosetItemPrice then
    // passes a null table to Closet::GetPrice.
    m_closetPrices.reset();
    if (LibraryData* catalogue = App::Library()) {
        if (const std::shared_ptr<BookInfo> info = catalogue->GetBookInfo(App::Book(), true)) {
            m_closetPrices = info->closetPrices;
        }
    }
    base::Log::Info("Book Closet Prices Found: {0} items", m_closetPrices ? m_closetPrices->size() : 0);
    if (m_checkoutButton) {
        m_checkoutButton->onClick.Subscribe(*this, [this] { CheckoutButtonClicked(); });
        if (checkoutBtTransform) {
            // The button starts at scale 0, which ShowButton reads as hidden; the first bill above
            // 0 grows it in.
            checkoutBtTransform->GetTransform().SetLocalScale(0);
        }
    }
}

// --- Prices.

int ClosetShop::CurrentPrice(ClosetSection section, const std::string& item) const {
    Game* game = Game::Instance();
    if (game != nullptr && game->ClosetItem_Owned(section, item)) {
        return 0;
    }
    return GetClosetItemPrice(section, item);
}

int ClosetShop::GetClosetItemPrice(ClosetSection section, const std::string& item) const {
    return Closet::GetPrice(Game::ClosetItem_GetDotKey(section, item), {}, m_closetPrices ? &*m_closetPrices : nullptr);
}

std::vector<int> ClosetShop::GetListPrices(ClosetSection section, const std::vector<std::string>& items) const {
    std::vector<int> prices;
    prices.reserve(items.size());
    for (const std::string& item : items) {
        prices.push_back(CurrentPrice(section, item));
    }
    return prices;
}

// --- The cart.

void ClosetShop::CartAdd(ClosetSection section, const std::string& item) {
    if (!m_checkoutButton) {
        return;
    }
    // Trying another item in a section replaces the entry in place: A for 30 and then B for 20 in
    // one section bills 20, not 50. An owned item replacing a priced one brings the bill down, and
    // at 0 the button shrinks out.
    const auto entry = std::ranges::find(shoppingCart, section, &std::pair<ClosetSection, std::string>::first);
    if (entry != shoppingCart.end()) {
        entry->second = item;
    } else {
        shoppingCart.emplace_back(section, item);
    }
    const int bill = TotalPrice();
    ShowBill(bill);
    ShowButton(bill > 0);
}

int ClosetShop::TotalPrice() const {
    int total = 0;
    for (const auto& [section, item] : shoppingCart) {
        total += CurrentPrice(section, item);
    }
    return total;
}

int ClosetShop::CartItemNumber() const {
    int priced = 0;
    for (const auto& [section, item] : shoppingCart) {
        priced += CurrentPrice(section, item) > 0 ? 1 : 0;
    }
    return priced;
}

void ClosetShop::EmptyCart() {
    // Copied first: the screen's revert may try items on again.
    const auto entries = shoppingCart;
    for (const auto& [section, item] : entries) {
        // Entries that cost nothing now are left on the avatar, which is why Purchase can call
        // this after saving: the bought items are saved as owned by then and are not reverted.
        if (CurrentPrice(section, item) > 0) {
            OnScreen([section = section](auto& screen) { screen.AvatarReset(section); });
        }
    }
    shoppingCart.clear();
    ShowButton(false);
}

void ClosetShop::ShowButton(bool shown) {
    if (!checkoutBtTransform) {
        return;
    }
    // The x scale stands for the whole button's state. Halfway through a tween, at 0.5 say, either
    // request starts a new tween; at 1 a show does nothing, and at 0 a hide does nothing.
    const float scale = checkoutBtTransform->GetTransform().LocalScale().x;
    if (shown && scale < 1) {
        engine::motion::Tween::Scale(checkoutBtTransform, 1, BUTTON_SECONDS).SetEase(engine::motion::Ease::OutBack);
    } else if (!shown && scale > 0) {
        engine::motion::Tween::Scale(checkoutBtTransform, 0, BUTTON_SECONDS).SetEase(engine::motion::Ease::InBack);
    }
}

void ClosetShop::ShowBill(int gems) {
    DialogText::Set(m_totalPrice, Util::NumberToString(gems, false));
}

// --- Checkout.

void ClosetShop::Checkout(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel) {
    onBuyConfirm = std::move(onCheckout);
    onBuyCancel = std::move(onCheckoutCancel);
    CheckoutButtonClicked();
}

void ClosetShop::CheckoutButtonClicked() {
    if (CartItemNumber() == 0) {
        return;
    }
    std::vector<std::string> priced;
    for (const auto& [section, item] : shoppingCart) {
        if (CurrentPrice(section, item) > 0) {
            priced.push_back(Game::ClosetItem_GetDotKey(section, item));
        }
    }
    const int bill = TotalPrice();
    Analytics::Send_WardrobePurchasePopup(priced, bill);
    // The question may outlive this component, so its answers hold a Ref and test it before use
    // instead of capturing this.
    const engine::Ref<ClosetShop> self(*this);
    PopupQuestion::Show(
        CART_TITLE, CART_BODY,
        [self] {
            if (self) {
                self->Purchase();
            }
        },
        [self] {
            if (self) {
                self->CancelCheckout();
            }
        },
        {}, {}, bill, {}, true);
}

// The gems are paid by now; every tried item becomes the player's at the price it cost.
void ClosetShop::Purchase() {
    Game* game = Game::Instance();
    const std::string_view content = m_closetManager ? WARDROBE_CONTENT : CREATION_CONTENT;
    int paid = 0;
    // A copy is walked because ItemBuyed runs screen code that could add to the cart and upset the
    // loop.
    const auto entries = shoppingCart;
    std::vector<std::string> boughtSections;
    for (const auto& [section, item] : entries) {
        // Read before saving: once the item is owned CurrentPrice gives 0, and the sum, the
        // analytics and the quests would miss it.
        const int price = CurrentPrice(section, item);
        if (price > 0 && game != nullptr) {
            game->ClosetItem_Save(section, item, price);
            paid += price;
            // These two items are bought and reported like the rest but add nothing to the quest
            // counts.
            if (item != ".hotdog" && item != "heartrate.1") {
                boughtSections.push_back(ClosetSectionName(section));
            }
            if (!item.empty()) {
                const std::string sectionName = ClosetSectionName(section);
                Analytics::Send_VirtualCurrencySpend(
                    GEM_CURRENCY, base::Format("{0}_{1}_{2}", Analytics::ITYPE_CLOSET, sectionName, item), price);
                AppsFlyerWrapper::Send_CharacterCustomizationGemsSpent(content, sectionName + item, price);
            }
        }
        OnScreen([&section = section, &item = item](auto& screen) { screen.ItemBuyed(section, item); });
    }
    CountWardrobeQuests(boughtSections);
    SendEvent(CoreEvent{std::string(UPDATE_BADGES), "none", {}});
    EmptyCart();
    // EmptyCart does not write the label itself, so the amount just paid is put there while the
    // button shrinks out.
    ShowBill(paid);
    if (game != nullptr) {
        game->Save(false, true);
    }
    // The callback is moved out and the members cleared before the call, so a checkout started
    // from inside it can store its own pair without losing it here.
    const std::function<void()> confirm = std::move(onBuyConfirm);
    ClearCallbacks();
    if (confirm) {
        confirm();
    }
    Analytics::Send_WardrobePurchaseCompleted();
}

// Each bought piece counts for the quest of its outfit set; the props sections count with their set.
void ClosetShop::CountWardrobeQuests(const std::vector<std::string>& sections) {
    static constexpr std::pair<std::string_view, Quest::Category> QUEST_BY_PREFIX[] = {
        {"swimwear", Quest::Category::bikini}, {"shoes", Quest::Category::shoes},
        {"hair", Quest::Category::hairstyles}, {"partywear", Quest::Category::partywear},
        {"daywear", Quest::Category::daywear},
    };
    // counts[i] belongs to row i of the table. Names are matched by prefix in lower case, and the
    // break lets a piece count once: Hair, HairX and Shoes give hairstyles 2 and shoes 1. A name
    // matching no row is skipped.
    std::array<int, std::size(QUEST_BY_PREFIX)> counts{};
    for (const std::string& section : sections) {
        const std::string name = base::ToLower(section);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (name.starts_with(QUEST_BY_PREFIX[i].first)) {
                ++counts[i];
                break;
            }
        }
    }
    Quest* quests = Quest::Instance();
    if (quests == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        quests->OnEventAdd(QUEST_BY_PREFIX[i].second, counts[i]);
    }
}

void ClosetShop::CancelCheckout() {
    // The cart is left as it is: whether to revert the tried items is up to the callback.
    const std::function<void()> cancel = std::move(onBuyCancel);
    ClearCallbacks();
    if (cancel) {
        cancel();
    }
    Analytics::Send_WardrobePurchaseCanceled();
}

void ClosetShop::ClearCallbacks() {
    onBuyConfirm = nullptr;
    onBuyCancel = nullptr;
}

// --- The photo.

void ClosetShop::TakePhoto() {
    // Owned and free items do not block the photo; one unpaid entry does.
    if (CartItemNumber() > 0) {
        PopupInfo::Show(CART_TITLE, PHOTO_REFUSED);
        return;
    }
    auto* photo = GetComponent<PhotoShare>();
    if (photo == nullptr) {
        base::Log::Error("ClosetShop - no photo to take on " + GetObject().Name());
        return;
    }
    if (engine::Object* avatar = ScreenAvatar()) {
        photo->subject = engine::Ref<engine::Object>(*avatar);
    }
    photo->TakePhoto();
}

// --- The owning screen.

engine::Object* ClosetShop::ScreenAvatar() const {
    // With both screens set the wardrobe's avatar is the one used, even when it is null.
    AvatarPlayer* avatar = m_closetManager     ? m_closetManager->Avatar()
                           : m_creationManager ? m_creationManager->Avatar()
                                               : nullptr;
    return avatar != nullptr ? &avatar->GetObject() : nullptr;
}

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
