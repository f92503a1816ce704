// The wardrobe's gem cart over the game's own cart and question templates: what it bills, how its button comes
// and goes, and how a checkout pays, is refused or waits for the store.
#include <functional>
#include <string>
#include <vector>

#include "avatars/wardrobe/cart/ClosetShop.h"
#include "core/app/App.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "tests/core/app/HeardRunner.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

// One book is enough: the cart takes its prices from the current book, which the fixture sets to
// this one.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"all": {"books": {
    "sunvara_5": {"episodes": 3}}}}})";
// Swimwear 2 and hair 3 cost gems; shoes 2 costs gems but the player owns it; shoes 1 is free.
constexpr std::string_view BOOK = R"({"closetPrices": {"swimwear.2": 40, "hair.3": 10, "shoes.2": 30,
                                                       "shoes.4": 1250}})";

// Makes a cart from its template for a player with 100 gems and one owned pair of shoes, then
// counts the confirm, cancel and store calls that a checkout causes.
class ClosetShopTest : public PopupTest {
protected:
    ClosetShopTest() {
        // The price list, the catalogue and the current book are all in place before the cart is
        // made.
        AddContent("Books/BooksData/sunvara_5/sunvara_5.json", BOOK);
        catalogue.Load(CATALOGUE);
        App::SetBook("sunvara_5");
        game.SetGems(100);
        // Marks the item as owned without taking gems: the tests still start from 100.
        game.ClosetItem_Save(ClosetSection::shoes, "2", 30);
        Manager();
        Game::GetOutlets().showStore = [this](std::function<void()> onClose) {
            ++storeOpened;
            // Keeps the closing callback instead of running it, so a test decides when the store
            // closes and how many gems the player has by then.
            storeClosed = std::move(onClose);
        };
        const auto cartTemplate = assets.LoadTemplate("Prefabs/Closet/Cart");
        EXPECT_TRUE(cartTemplate);
        cart = cartTemplate->Instantiate().GetComponent<ClosetShop>();
        cart->onBuyConfirm = [this] { ++confirmed; };
        cart->onBuyCancel = [this] { ++cancelled; };
    }

    // The button is shown and hidden by its scale: 0 is hidden, 1 is fully shown.
    float ButtonScale() const { return cart->checkoutBtTransform->GetTransform().LocalScale().x; }
    std::string Bill() const { return cart->m_totalPrice->GetText(); }
    bool Owned(ClosetSection section, std::string_view item) { return game.ClosetItem_Owned(section, item); }

    // Taps the checkout button and lets the question come up.
    PopupQuestion* TapCheckout() {
        cart->m_checkoutButton->onClick.Raise();
        Seconds(1);
        // Gives null when no popup is in front or when the front one is not a question, so callers
        // can check both with one assertion.
        return dynamic_cast<PopupQuestion*>(Manager().FrontPopup());
    }
    void Answer(PopupQuestion& question, const char* tag) {
        question.OnPopupPanelButtonClick(tag, nullptr);
        Seconds(1);
    }

    // These members are made before the constructor's body runs, which already uses the game and
    // the catalogue.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    HeardRunner& runner = engine::Object::Create("Runner").AddComponent<HeardRunner>();
    ClosetShop* cart = nullptr;
    std::function<void()> storeClosed;
    int storeOpened = 0;
    int confirmed = 0;
    int cancelled = 0;
};

TEST_F(ClosetShopTest, ThePriceIsTheBooksUnlessThePlayerOwnsTheItem) {
    // Items may be named short or with their section, so "4" and "shoes.4" both cost 1250. The
    // owned "2" is listed at 0, as are "1" and "9", which have no price.
    EXPECT_EQ(cart->GetListPrices(ClosetSection::shoes, {"1", "2", "4", "shoes.4", "9"}),
              (std::vector<int>{0, 0, 1250, 1250, 0}));
    EXPECT_EQ(cart->GetClosetItemPrice(ClosetSection::shoes, "2"), 30) << "owned, it still has its price";
    EXPECT_EQ(cart->CurrentPrice(ClosetSection::swimwear, "2"), 40);
}

TEST_F(ClosetShopTest, TheButtonShowsTheBillWhileSomethingTriedCostsGems) {
    EXPECT_EQ(ButtonScale(), 0) << "an empty cart hides its button";
    cart->CartAdd(ClosetSection::shoes, "4");
    cart->CartAdd(ClosetSection::swimwear, "2");
    Seconds(0.5);
    EXPECT_EQ(ButtonScale(), 1);
    // 1250 for the shoes and 40 for the swimwear make 1290, shown with a thousands separator.
    EXPECT_EQ(Bill(), "1,290");
    EXPECT_EQ(cart->CartItemNumber(), 2);

    // A later try-on of a section replaces its item: an owned pair of shoes, then a free top, cost nothing.
    cart->CartAdd(ClosetSection::shoes, "2");
    cart->CartAdd(ClosetSection::swimwear, "1");
    Seconds(0.5);
    EXPECT_EQ(cart->TotalPrice(), 0);
    // Both sections still have an item tried on, but the number counts only those that cost gems.
    EXPECT_EQ(cart->CartItemNumber(), 0);
    EXPECT_EQ(Bill(), "0");
    EXPECT_EQ(ButtonScale(), 0);

    cart->CartAdd(ClosetSection::hair, "3");
    Seconds(0.5);
    cart->EmptyCart();
    Seconds(0.5);
    EXPECT_EQ(ButtonScale(), 0) << "the revert hides the button";
    EXPECT_EQ(cart->TotalPrice(), 0);
}

TEST_F(ClosetShopTest, PayingMakesEveryPricedItemThePlayersOnce) {
    cart->CartAdd(ClosetSection::swimwear, "2");
    cart->CartAdd(ClosetSection::hair, "3");
    cart->CartAdd(ClosetSection::shoes, "1");
    PopupQuestion* question = TapCheckout();
    ASSERT_NE(question, nullptr);
    // Swimwear at 40 and hair at 10 make 50; the free shoes add nothing.
    EXPECT_EQ(question->cost, 50);
    EXPECT_EQ(question->title->GetText(), App::T(std::string(ClosetShop::CART_TITLE)));

    Answer(*question, "yes");
    EXPECT_EQ(game.Gems(), 50);
    EXPECT_TRUE(Owned(ClosetSection::swimwear, "2"));
    EXPECT_TRUE(Owned(ClosetSection::hair, "3"));
    EXPECT_FALSE(Owned(ClosetSection::shoes, "1")) << "a free item is not bought";
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(cart->onBuyConfirm) << "the callbacks are for one checkout";
    EXPECT_EQ(Bill(), "50") << "the label shows what was paid";
    EXPECT_EQ(ButtonScale(), 0);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    // The whole list is compared, so a second message or a different one would also fail.
    EXPECT_EQ(runner.heard, std::vector<std::string>{"updateBadges/none/"}) << "the badges follow the spend";

    // The callbacks are already dropped and the items are owned, so this tap must neither ask nor
    // charge: the gems stay at 50.
    TapCheckout();
    EXPECT_FALSE(PopupManager::ShowingPopup()) << "a paid cart has nothing left to bill";
    EXPECT_EQ(game.Gems(), 50);
}

TEST_F(ClosetShopTest, RefusingPaysNothingAndRunsOnlyTheCancel) {
    cart->CartAdd(ClosetSection::swimwear, "2");
    PopupQuestion* question = TapCheckout();
    ASSERT_NE(question, nullptr);
    Answer(*question, "no");
    EXPECT_EQ(game.Gems(), 100);
    EXPECT_FALSE(Owned(ClosetSection::swimwear, "2"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    // Refusing uses up the checkout as paying does, so the cancel callback is dropped after it has
    // run.
    EXPECT_FALSE(cart->onBuyCancel);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_TRUE(runner.heard.empty());
}

TEST_F(ClosetShopTest, ShortOfGemsTheStoreOpensAndABuyThereCompletesThePurchase) {
    cart->CartAdd(ClosetSection::swimwear, "2");
    cart->CartAdd(ClosetSection::hair, "3");
    // Lowered after the cart is filled: 30 gems do not cover the bill of 50, so a "yes" leads to
    // the store instead of a purchase.
    game.SetGems(30);
    PopupQuestion* question = TapCheckout();
    ASSERT_NE(question, nullptr);

    // Closing the store still short leaves the question open, nothing bought.
    Answer(*question, "yes");
    ASSERT_EQ(storeOpened, 1);
    storeClosed();
    Seconds(1);
    // Compares the pointer, so the same question must still be open and not a new one in its
    // place.
    EXPECT_EQ(Manager().FrontPopup(), question);
    EXPECT_FALSE(Owned(ClosetSection::swimwear, "2"));
    EXPECT_EQ(game.Gems(), 30);

    Answer(*question, "yes");
    ASSERT_EQ(storeOpened, 2);
    // The gems must arrive before the store closes, because the closing callback looks at the
    // balance again. With 130 it pays the 50 without another answer and leaves 80.
    game.SetGems(130);
    storeClosed();
    Seconds(1);
    EXPECT_TRUE(Owned(ClosetSection::swimwear, "2"));
    EXPECT_TRUE(Owned(ClosetSection::hair, "3"));
    EXPECT_EQ(game.Gems(), 80);
    // "Yes" was answered twice, but only the answer that led to a payment may confirm.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(ClosetShopTest, WithNothingPricedACheckoutAsksNothingAndKeepsItsCallbacks) {
    cart->CartAdd(ClosetSection::shoes, "2");
    cart->Checkout([this] { ++confirmed; }, [this] { ++cancelled; });
    Seconds(1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    // The lambdas passed here and the fixture's own raise the same counters, so a sum of 0 shows
    // that none of them ran.
    EXPECT_EQ(confirmed + cancelled, 0);
    EXPECT_TRUE(cart->onBuyConfirm);
    EXPECT_TRUE(cart->onBuyCancel);
}

TEST_F(ClosetShopTest, NoPhotoWhileUnpaidItemsAreWorn) {
    cart->CartAdd(ClosetSection::hair, "3");
    cart->TakePhoto();
    Seconds(1);
    // The cast tells a plain notice from a checkout question: a question in front would give null
    // and fail.
    auto* refusal = dynamic_cast<PopupInfo*>(Manager().FrontPopup());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->title->GetText(), App::T(std::string(ClosetShop::CART_TITLE)));
    EXPECT_EQ(refusal->body->GetText(), App::T(std::string(ClosetShop::PHOTO_REFUSED)));
}

TEST_F(ClosetShopTest, WithoutACheckoutButtonNothingEntersTheCart) {
    // The component has no fields bound, so CartAdd finds no checkout button and leaves the cart
    // empty. Otherwise the swimwear would bring the total to 40.
    AddContent("Prefabs/BareCart.xml", R"(<object name="BareCart"><ClosetShop/></object>)");
    auto* bare = assets.LoadTemplate("Prefabs/BareCart")->Instantiate().GetComponent<ClosetShop>();
    bare->CartAdd(ClosetSection::swimwear, "2");
    EXPECT_EQ(bare->TotalPrice(), 0);
    EXPECT_EQ(bare->CartItemNumber(), 0);
}

}  // namespace
}  // namespace core::testing
