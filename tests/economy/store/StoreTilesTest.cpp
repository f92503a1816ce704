// The store's tiles and popups as the game's own templates build them: the price a tile sells at, its quantities,
// badges and countdown, the pack cells of the offer popups, the watch-ad tile's count, the store's open guard and
// the buttons of the purchase confirmation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/HomeWatchAdButton.h"
#include "economy/ads/PopupWatchAd.h"
#include "economy/store/PopupPurchaseConfirm.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopItemAd.h"
#include "economy/store/ShopItemUI.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

using Item = ShopConfig::ShopConfigItem;

// The prefab starts as a copy of the uid, read from the item because the parameter has just been
// moved from. A test whose template has another name sets the prefab afterwards.
Item Pack(std::string uid, std::vector<GameItem> content) {
    Item item;
    item.uid = std::move(uid);
    item.prefab = item.uid;
    item.content = std::move(content);
    return item;
}

// The discounted gem pack of the catalogue: 550 gems, once 500, at a sale price while its window lasts.
Item DiscountedGems(std::int32_t start, std::int32_t end) {
    // The item's own uid sells at the regular price and newpriceid is the product sold during the
    // sale, so a test can tell the two states apart by the uid alone. Zero for start or end leaves
    // that side of the window open.
    Item item = Pack("gems_550", {{GameItemType::gems, 550}});
    item.prefab = "gems_2";
    item.badge = "most_popular";
    item.quantityOrig = 500;
    item.newpriceid = "gems_550_sale";
    item.name = "gems550sale";
    item.start = start;
    item.end = end;
    return item;
}

// PriceState gets the time and the list of bought names as arguments, so these cases need no tile,
// clock or stored preferences.
TEST(ShopPriceStateTest, TheDiscountIsOnSaleInsideItsWindowUntilItsNameIsBought) {
    constexpr std::int64_t NOW = 1'000'000;
    struct Case {
        const char* what;
        Item item;
        const char* purchased;
        bool forSale;
        const char* uid;
        bool countdown;
    };
    // An offer keeps its own uid even with a discount id and a name that was not bought: the offer
    // flag rules the discount out. Its end, 60 seconds ahead, still gives it a countdown.
    Item offer = Pack("offer_starter", {{GameItemType::gems, 250}});
    offer.offer = true;
    offer.name = "starter";
    offer.newpriceid = "offer_sale";
    offer.end = NOW + 60;
    Item unnamed = DiscountedGems(0, 0);
    unnamed.name.clear();
    Item noDiscount = DiscountedGems(0, 0);
    noDiscount.newpriceid.clear();
    // The window includes its start and excludes its end: an end equal to NOW is already over,
    // while a start of NOW + 1 has not begun. An end of 0 means no end, so the sale runs without a
    // countdown. A name counts as bought wherever it occurs in the purchased list, even inside a
    // longer one: "gems550sale" is found in "gems550sale2", so the discount is off. Names of
    // discounts therefore must not contain one another.
    const std::vector<Case> cases{
        {"in its window", DiscountedGems(NOW - 10, NOW + 10), "", true, "gems_550_sale", true},
        {"without an end", DiscountedGems(0, 0), "", true, "gems_550_sale", false},
        {"before its start", DiscountedGems(NOW + 1, 0), "", false, "gems_550", false},
        {"at its end", DiscountedGems(0, NOW), "", false, "gems_550", false},
        {"bought", DiscountedGems(0, NOW + 10), "starter,gems550sale", false, "gems_550", false},
        {"a name inside a bought one", DiscountedGems(0, 0), "gems550sale2", false, "gems_550", false},
        {"without a name", unnamed, "", false, "gems_550", false},
        {"without a discount id", noDiscount, "", false, "gems_550", false},
        {"an offer", offer, "", false, "offer_starter", true},
    };
    for (const Case& c : cases) {
        const ShopPriceState state = ShopItemUI::PriceState(c.item, NOW, c.purchased);
        EXPECT_EQ(state.forSale, c.forSale) << c.what;
        // The regular price is shown beside the selling price just when the discount is on, so
        // both flags are checked against the same expectation.
        EXPECT_EQ(state.showRegularPrice, c.forSale) << c.what;
        EXPECT_EQ(state.uid, c.uid) << c.what;
        EXPECT_EQ(state.showCountdown, c.countdown) << c.what;
    }
}

// The quantity of lives_infinite is in minutes. From 60 up it reads in whole hours with the
// remainder dropped, so 90 gives "1h" and not "1h 30m"; 59 is still below the limit and reads
// "59m".
TEST(ShopPackCellTest, UnlimitedTicketsReadInHoursOrMinutesAndEverythingElseAsACount) {
    struct Case {
        GameItem item;
        const char* text;
    };
    const std::vector<Case> cases{
        {{GameItemType::lives_infinite, 90}, "1h"},  {{GameItemType::lives_infinite, 45}, "45m"},
        {{GameItemType::lives_infinite, 60}, "1h"},  {{GameItemType::lives_infinite, 59}, "59m"},
        {{GameItemType::lives_infinite, 180}, "3h"}, {{GameItemType::lives, 5}, "x5"},
        {{GameItemType::gems, 600}, "x600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShopItemUI_PackItem::QuantityText(c.item), c.text) << c.item.key << " " << c.item.quantity;
    }
}

// The popup layer and the store's own templates, over a profile.
class StoreTilesTest : public ProfileTest {
protected:
    // The templates are mounted here because Tile() and the popups load theirs by name, so a test
    // can use them from its first line.
    StoreTilesTest() {
        AddDefaultProfile();
        MountKit(TEMPLATE_KIT);
        PopupManager::Initialize();
        OpenSaveGate();
    }

    void Step(int frames) { Frames(frames); }

    // Builds a tile from its template without opening the store, so a test calls Setup itself with
    // the item, delay and time it wants.
    ShopItemUI& Tile(std::string_view prefab) {
        const auto tile = ResourcesEx::LoadTemplate("StoreItems/" + std::string(prefab));
        EXPECT_NE(tile, nullptr) << prefab;
        auto* ui = tile->Instantiate().GetComponent<ShopItemUI>();
        EXPECT_NE(ui, nullptr) << prefab;
        return *ui;
    }
    // An unset reference counts as not shown, so a template that lacks the text passes the same
    // check as one that hides it.
    static bool Shown(const engine::Ref<engine::ui::Text>& text) { return text && text->GetObject().ActiveSelf(); }
    static float X(const engine::Ref<engine::Object>& object) { return object->GetTransform().LocalPosition().x; }

    // Member initialisers run before the constructor's body, so the profile is started before the
    // body adds the default one, mounts the kit and sets up the popups.
    Game& game = StartProfile();
};

// With a delay of 0.5 s the tile is still at its starting place after 0.4 s and has arrived after
// 0.9 s, so the slide itself takes no longer than 0.4 s.
TEST_F(StoreTilesTest, ATileShowsItsQuantitiesBadgeAndRegularPriceAndSlidesInAfterItsDelay) {
    const std::int64_t now = NetworkTime::NowTS();
    ShopItemUI& tile = Tile("gems_2");
    tile.Setup(std::make_shared<Item>(DiscountedGems(0, 0)), 0.5f, now);
    EXPECT_EQ(tile._gemsQuantity->GetText(), "550");
    ASSERT_TRUE(Shown(tile._quantityOrig));
    EXPECT_EQ(tile._quantityOrig->GetText(), "500");
    EXPECT_TRUE(tile._mostPopular->ActiveSelf());
    EXPECT_FALSE(tile._bestOffer->ActiveSelf());
    EXPECT_FALSE(Shown(tile._info));
    EXPECT_TRUE(tile._forSale);
    EXPECT_EQ(tile._uid, "gems_550_sale");
    EXPECT_TRUE(Shown(tile._priceOrig)) << "the regular price, crossed out";
    EXPECT_FALSE(tile._timer->GetObject().Parent()->ActiveSelf()) << "a discount without an end has no countdown";
    EXPECT_FLOAT_EQ(X(tile._root), ShopItemUI::SLIDE_FROM_X);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(X(tile._root), ShopItemUI::SLIDE_FROM_X) << "it waits for its delay";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(tile._root), 0);

    // Once the discount's name is recorded as bought, a purchase event brings the regular price back.
    Device::Preferences()->SetString(Constants::PREFS_OFFERS_PURCHASED, "gems550sale");
    // Called directly, with no purchase made. The tile works out its price state again from the
    // stored names, so the name has to be written before this call.
    tile.OnPurchaseEvent();
    EXPECT_FALSE(tile._forSale);
    EXPECT_EQ(tile._uid, "gems_550");
    EXPECT_FALSE(Shown(tile._priceOrig));
}

TEST_F(StoreTilesTest, APackOfSeveralItemsShowsEachCountAndItsLineAndTheLastOfATypeWins) {
    // Gems appear twice on purpose: the later 150 replaces the 1500 and the two are not added up
    // to 1650.
    Item beginner = Pack("beginner", {{GameItemType::gems, 1500}, {GameItemType::lives, 3}, {GameItemType::gems, 150}});
    beginner.prefab = "pack_beginner";
    beginner.info = "Only once!";
    beginner.badge = "best_offer";
    ShopItemUI& tile = Tile("pack_beginner");
    tile.Setup(std::make_shared<Item>(beginner), 0, NetworkTime::NowTS());
    EXPECT_EQ(tile._gemsQuantity->GetText(), "150");
    EXPECT_EQ(tile._ticketsQuantity->GetText(), "3");
    ASSERT_TRUE(Shown(tile._info));
    EXPECT_EQ(tile._info->GetText(), "Only once!");
    EXPECT_FALSE(Shown(tile._quantityOrig));
    EXPECT_FALSE(tile._mostPopular->ActiveSelf());
    EXPECT_TRUE(tile._bestOffer->ActiveSelf());

    // Setup fills a tile that already exists, so it does not matter here that this item's prefab,
    // copied from its uid, differs from the template loaded.
    Item big = Pack("gems_6500", {{GameItemType::gems, 6500}});
    ShopItemUI& large = Tile("gems_5");
    large.Setup(std::make_shared<Item>(big), 0, NetworkTime::NowTS());
    EXPECT_EQ(large._gemsQuantity->GetText(), "6,500") << "thousands are grouped";
}

TEST_F(StoreTilesTest, AnOffersCountdownRunsToItsEndAndThenHides) {
    const std::int64_t now = NetworkTime::NowTS();
    Item offer = Pack("offer_starter", {{GameItemType::gems, 250}, {GameItemType::lives, 5}});
    offer.offer = true;
    offer.name = "starter";
    // The item keeps its end as 32-bit seconds while the clock gives 64 bits, hence the cast.
    offer.end = static_cast<std::int32_t>(now + 3);
    ShopItemUI& tile = Tile("offer_starter");
    tile.Setup(std::make_shared<Item>(offer), 0, now);
    engine::Object* countdown = tile._timer->GetObject().Parent();
    ASSERT_TRUE(countdown->ActiveSelf());
    EXPECT_EQ(tile._timer->GetText(), "00:00:03");
    // Two clocks are at work: Advance moves the time the countdown reads, in milliseconds, and
    // Seconds runs the frames in which the tile refreshes. Of the 3 seconds, 2 have passed, so 1
    // is left; the 1.1 seconds of frames do not count against it.
    host.Advance(2000);
    Seconds(1.1);
    EXPECT_EQ(tile._timer->GetText(), "00:00:01");
    // Now 4 seconds have passed, beyond the end at 3, so the countdown's parent is switched off.
    host.Advance(2000);
    Seconds(1.1);
    EXPECT_FALSE(countdown->ActiveSelf());
    EXPECT_TRUE(tile.GetObject().ActiveSelf()) << "the tile stays until the next fill";
}

TEST_F(StoreTilesTest, TheWatchAdTileFollowsTheButtonsCountdownAndLeavesWhenTheAdIsNoLongerOffered) {
    EXPECT_EQ(ShopItemAd::AdsLeftText(3), "3 Ad(s) Left");
    const auto tile = ResourcesEx::LoadTemplate(ShopItemAd::TEMPLATE);
    ASSERT_NE(tile, nullptr);
    auto* ad = tile->Instantiate().GetComponent<ShopItemAd>();
    ASSERT_NE(ad, nullptr);

    // While the home button counts down, the tile shows its countdown and a tap does nothing.
    HomeWatchAdButton::Timer() = "00:10:00";
    // The timer text is static and shared with the home button, so it has to be set before the
    // tile starts, and cleared again before the event below tells the tile to look.
    ad->Initialize(0);
    Seconds(0.3);
    EXPECT_EQ(ad->_info->GetText(), "00:10:00");
    ASSERT_TRUE(ad->_watch);
    EXPECT_LT(ad->_watch->Alpha(), 1) << "the watch pill fades while it cannot be used";
    ad->OnClick();
    EXPECT_FALSE(PopupManager::ShowingPopup());
    // Free again: without a rewarded-ad profile the chain holds no ads.
    HomeWatchAdButton::Timer().clear();
    HomeWatchAdButton::OnReadyToClaim().Raise();
    Seconds(0.3);
    EXPECT_EQ(ad->_info->GetText(), "0 Ad(s) Left");
    EXPECT_FALSE(ad->_updateTimer);
    EXPECT_EQ(ad->_watch->Alpha(), 1);

    // Offline a tap tells the player so.
    host.SetNetworkReachable(false);
    ad->OnClick();
    Seconds(0.6);
    EXPECT_EQ(PopupManager::FrontPopupName(), std::string(PopupInfo::TEMPLATE));
    PopupManager::CloseFront();
    Seconds(1);

    // The watch-ad popup closed with the ad no longer offered: the tile shrinks away.
    PopupWatchAd::OnHide().Raise();
    // Long enough for the shrink to reach zero and for the tile to be switched off after it.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ad->_root->GetTransform().LocalScale().x, 0);
    EXPECT_FALSE(ad->GetObject().ActiveSelf());
}

TEST_F(StoreTilesTest, ATileHiddenUnderAnotherScreenCountsDownAgainWhenItShows) {
    const std::int64_t now = NetworkTime::NowTS();
    Item offer = Pack("offer_starter", {{GameItemType::gems, 250}});
    offer.offer = true;
    offer.name = "starter";
    offer.end = static_cast<std::int32_t>(now + 100);
    ShopItemUI& tile = Tile("offer_starter");
    tile.Setup(std::make_shared<Item>(offer), 0, now);
    EXPECT_EQ(tile._timer->GetText(), "00:01:40");
    tile.GetObject().SetActive(false);
    // 30 of the 100 seconds pass while the tile is off, which leaves 70, or 00:01:10.
    host.Advance(30'000);
    Seconds(1.1);
    tile.GetObject().SetActive(true);
    // One frame is enough: a tile that shows again refreshes at once instead of waiting out
    // another second.
    Step(1);
    EXPECT_EQ(tile._timer->GetText(), "00:01:10");
}

TEST_F(StoreTilesTest, TheStoreOpensOnceAndItsCloseReachesOnlyTheCallerThatOpenedIt) {
    int firstClosed = 0;
    int secondClosed = 0;
    PopupStore::Show([&] { ++firstClosed; });
    Seconds(0.6);
    ASSERT_EQ(PopupManager::FrontPopupName(), std::string(PopupStore::TEMPLATE));
    EXPECT_TRUE(PopupStore::IsOpen());
    // The callback of a refused call is dropped, not queued, so the second count stays at zero
    // even after the first store closes.
    PopupStore::Show([&] { ++secondClosed; });
    Seconds(0.6);
    EXPECT_EQ(PopupManager::Instance()->ActivePopups().size(), 1u) << "a second store does not open";

    auto* store = dynamic_cast<PopupStore*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(store, nullptr);
    store->OnPopupPanelButtonClick(" Buy ", nullptr);
    EXPECT_EQ(firstClosed, 0) << "other tags do nothing";
    EXPECT_TRUE(PopupManager::CloseFront()) << "a tap outside closes it";
    // A close tap on a store that is already closing must not report again: the count below is one
    // for both closes.
    store->OnPopupPanelButtonClick("CLOSE", nullptr);
    Seconds(1);
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 0);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_FALSE(PopupStore::IsOpen());
}

TEST_F(StoreTilesTest, OfflineTheStoreShowsItsNoticeInsteadOfTiles) {
    // The network goes before the store opens, since the store chooses between tiles and notice as
    // it fills.
    host.SetNetworkReachable(false);
    PopupStore::Show(nullptr);
    Seconds(0.6);
    auto* store = dynamic_cast<PopupStore*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->noProductsFound->ActiveSelf());
    // The counts are unsigned, so a sum of zero means that each section is empty.
    EXPECT_EQ(store->gemsRoot->ChildCount() + store->ticketsRoot->ChildCount() + store->offersRoot->ChildCount(), 0u);
    EXPECT_FALSE(store->moreOffers);
}

TEST_F(StoreTilesTest, TheConfirmationsOkRunsBothCallbacksInOrderAndItsCloseOnlyTheHide) {
    struct Case {
        const char* tag;
        std::vector<std::string> heard;
    };
    // The tag " OK " is matched without its spaces and whatever its case.
    const std::vector<Case> cases{{" OK ", {"ok", "hide"}}, {"close", {"hide"}}};
    for (const Case& c : cases) {
        std::vector<std::string> heard;
        PopupPurchaseConfirm::Show([&] { heard.emplace_back("ok"); }, [&] { heard.emplace_back("hide"); }, "unused");
        Seconds(0.6);
        auto* popup = dynamic_cast<PopupPurchaseConfirm*>(PopupManager::Instance()->FrontPopup());
        ASSERT_NE(popup, nullptr) << c.tag;
        popup->OnPopupPanelButtonClick("buy", nullptr);
        EXPECT_TRUE(heard.empty()) << "other tags do nothing";
        popup->OnPopupPanelButtonClick(c.tag, nullptr);
        // The second tap comes before the popup has finished closing, and each callback must still
        // be heard just once.
        popup->OnPopupPanelButtonClick(c.tag, nullptr);
        Seconds(1);
        EXPECT_EQ(heard, c.heard) << c.tag << ", tapped twice";
        EXPECT_FALSE(PopupManager::ShowingPopup()) << c.tag;
    }
}

}  // namespace
}  // namespace core::testing
