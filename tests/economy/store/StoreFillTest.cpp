// The store filled from a catalogue over the desktop store: which items get a tile in the short and the full store,
// the sections they go in, the delays they slide in after, the more-offers button, and what a purchase from a tile
// does to the tiles.
#include <gtest/gtest.h>

#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "economy/store/PopupPurchaseConfirm.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopItemUI.h"
#include "engine/ui/Button.h"
#include "tests/economy/store/StoreFixture.h"

namespace core::testing {
namespace {

// Ordered so that the items that pass the short store's filters alternate with ones that cannot be made.
constexpr std::string_view CATALOGUE = R"({"uid": "fill", "version": "1", "inapps": ["gems_100"], "shopItems": {
    "gems_100": {"prefab": "gems_1", "order": 1, "baseStore": true, "content": [{"key": "gems", "quantity": 100}]},
    "gems_550": {"prefab": "no_such_tile", "order": 2, "baseStore": true,
                 "content": [{"key": "gems", "quantity": 550}]},
    "tickets_3": {"prefab": "tickets_1", "order": 3, "baseStore": true, "content": [{"key": "lives", "quantity": 3}]},
    "tickets_10": {"prefab": "tickets_2", "order": 4, "baseStore": true, "content": []},
    "gems_1200": {"prefab": "gems_3", "order": 5, "content": [{"key": "gems", "quantity": 1200}]},
    "gems_2500": {"prefab": "gems_4", "order": 6, "baseStore": true, "hidden": true,
                  "content": [{"key": "gems", "quantity": 2500}]},
    "offer_starter": {"order": 7, "baseStore": true, "offer": true, "content": [{"key": "gems", "quantity": 250}]},
    "gems_6500": {"prefab": "gems_5", "order": 8, "baseStore": true, "newpriceid": "gems_6500_sale",
                  "content": [{"key": "gems", "quantity": 6500}]}}})";

class StoreFillTest : public StoreTest {
protected:
    PopupStore& Open() {
        PopupStore::Show(nullptr);
        auto* store = dynamic_cast<PopupStore*>(PopupManager::Instance()->FrontPopup());
        EXPECT_NE(store, nullptr);
        return *store;
    }
    // The tiles of a section by the product each sells, in order.
    static std::vector<std::string> Tiles(const engine::Ref<engine::Object>& section) {
        std::vector<std::string> sold;
        for (const ShopItemUI* tile : section->GetComponentsInChildren<ShopItemUI>(true)) {
            if (tile->GetObject().ActiveSelf() && !tile->GetObject().IsDestroying()) {
                sold.push_back(tile->_uid);
            }
        }
        return sold;
    }
    static ShopItemUI* TileOf(const engine::Ref<engine::Object>& section, std::string_view uid) {
        for (ShopItemUI* tile : section->GetComponentsInChildren<ShopItemUI>(true)) {
            if (tile->_item && tile->_item->uid == uid) {
                return tile;
            }
        }
        return nullptr;
    }
    static float X(const engine::Object& object) { return object.GetTransform().LocalPosition().x; }
};

TEST_F(StoreFillTest, TheShortStoreListsTheBaseStoreAndDealsItsTilesOneAfterAnother) {
    Start();
    Shop().LoadFromJSON(CATALOGUE, false);
    PopupStore& store = Open();
    EXPECT_EQ(Tiles(store.gemsRoot), std::vector<std::string>{"gems_100"});
    EXPECT_EQ(Tiles(store.ticketsRoot), std::vector<std::string>{"tickets_3"});
    EXPECT_TRUE(Tiles(store.offersRoot).empty()) << "an offer without a name is not sold";
    EXPECT_TRUE(Logged("Store - Total Products Found: 2"));
    EXPECT_TRUE(Logged("Not found Store IAP: gems_6500_sale")) << "a discount the store does not sell";
    EXPECT_TRUE(Logged("StoreItems/no_such_tile"));
    EXPECT_TRUE(Logged("tickets_10 has no content")) << "an item that grants nothing is left out with a warning";
    EXPECT_FALSE(store.noProductsFound->ActiveSelf());
    ASSERT_TRUE(store.moreOffers) << "some items of the catalogue have no tile";

    // Each item that passed the filters pushes the next slide back, made or not: the tickets wait for two steps,
    // and the button for the five items before it.
    const engine::Object& tickets = *TileOf(store.ticketsRoot, "tickets_3")->_root;
    const engine::Object& more = *store.moreOffers->Find("Root");
    Seconds(0.08);
    EXPECT_LT(X(*TileOf(store.gemsRoot, "gems_100")->_root), ShopItemUI::SLIDE_FROM_X);
    EXPECT_FLOAT_EQ(X(tickets), ShopItemUI::SLIDE_FROM_X);
    Seconds(0.07);
    EXPECT_LT(X(tickets), ShopItemUI::SLIDE_FROM_X);
    EXPECT_FLOAT_EQ(X(more), ShopItemUI::SLIDE_FROM_X);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(more), 0);

    // The more-offers button refills in full mode, with no button of its own.
    store.moreOffers->GetComponentInChildren<engine::ui::Button>()->Click();
    Step(1);
    EXPECT_EQ(Tiles(store.gemsRoot), (std::vector<std::string>{"gems_100", "gems_1200"}));
    EXPECT_FALSE(store.moreOffers);
}

TEST_F(StoreFillTest, TheBuiltInShortStoreShowsItsOfferUntilItIsBoughtAndTheButtonEvenWhenTheRestIsHidden) {
    Start();
    PopupStore& store = Open();
    EXPECT_EQ(Tiles(store.offersRoot), std::vector<std::string>{"offer_starter"});
    EXPECT_EQ(Tiles(store.gemsRoot), (std::vector<std::string>{"beginner", "gems_100", "gems_550_sale"}));
    EXPECT_EQ(Tiles(store.ticketsRoot), (std::vector<std::string>{"tickets_3", "tickets_10"}));
    EXPECT_TRUE(store.moreOffers);
    store.OpenFullStore();
    Step(1);
    EXPECT_EQ(Tiles(store.ticketsRoot),
              (std::vector<std::string>{"tickets_3", "tickets_10", "tickets_25", "pack_mixed"}));
    EXPECT_EQ(Tiles(store.gemsRoot).size(), 6u) << "every gem pack but the hidden one";

    // A named offer bought once is gone from the store; the button stays, as fewer tiles than items show.
    Prefs().SetString(Constants::PREFS_OFFERS_PURCHASED, "starter");
    store.CreateStore();
    Step(1);
    EXPECT_TRUE(Tiles(store.offersRoot).empty());
    EXPECT_FALSE(store.offersRoot->Parent()->ActiveSelf()) << "an empty section hides";
    EXPECT_TRUE(store.moreOffers);
}

TEST_F(StoreFillTest, BuyingFromATileGrantsThePackConfirmsItAndUpdatesTheTiles) {
    Start();
    PopupStore& store = Open();
    Seconds(0.5);
    const int gems = Profile().Gems();

    // The discounted pack sells at its sale price once; then the tile shows its regular price.
    ShopItemUI* discounted = TileOf(store.gemsRoot, "gems_550");
    ASSERT_NE(discounted, nullptr);
    EXPECT_EQ(discounted->_price->GetText(), "$6.99");
    EXPECT_EQ(discounted->_priceOrig->GetText(), "$9.99");
    discounted->_button->Click();
    Answer(Outcome::Buy);
    EXPECT_EQ(Profile().Gems(), gems + 550);
    EXPECT_EQ(PopupManager::FrontPopupName(), std::string(PopupPurchaseConfirm::TEMPLATE));
    EXPECT_EQ(discounted->_uid, "gems_550");
    EXPECT_EQ(discounted->_price->GetText(), "$9.99");
    EXPECT_FALSE(discounted->_priceOrig->GetObject().ActiveSelf());
    PopupManager::CloseFront();
    Seconds(1);

    // The beginner pack sells once: its tile hides after the grant.
    ShopItemUI* beginner = TileOf(store.gemsRoot, "beginner");
    ASSERT_NE(beginner, nullptr);
    beginner->_button->Click();
    Answer(Outcome::Buy);
    EXPECT_EQ(Profile().Gems(), gems + 550 + 150);
    EXPECT_FALSE(beginner->GetObject().ActiveSelf());
    ShopItemUI* other = TileOf(store.gemsRoot, "gems_100");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace core::testing
