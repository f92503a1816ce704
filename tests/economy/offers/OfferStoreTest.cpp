// The offers over the desktop store: a special offer chosen before purchasing has started, kept and then sold once
// through the purchase sheet; and the store's limited-time offer, its window, its seen list and its popup.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "economy/offers/PopupLimitedTimeOffer.h"
#include "economy/offers/PopupSpecialOffer.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Object.h"
#include "tests/economy/store/StoreFixture.h"

namespace core::testing {
namespace {

// The offer's key in the catalogue, and also the text the seen list stores for it; the bought list
// goes by the item's name, "starter", instead.
constexpr std::string_view STARTER = "offer_starter";

// The weekend offer has no condition, so it is the one a new player gets. The comeback offer needs
// a payer whose last purchase is at least 604800 seconds, seven days, old, so a purchase made
// during a test cannot bring it up.
constexpr std::string_view SPECIAL_OFFERS = R"({"shopItems": {
    "special_weekend": {"name": "weekend", "offer": true, "duration": 86400, "discount": "60%",
                        "content": [{"key": "gems", "quantity": 600}, {"key": "lives", "quantity": 5},
                                    {"key": "lives_infinite", "quantity": 180}]},
    "special_comeback": {"name": "comeback", "offer": true, "condition": "{payer} And {time_last_purchase>=604800}",
                         "content": [{"key": "gems", "quantity": 300}, {"key": "lives_infinite", "quantity": 60}]}},
    "inapps": ["special_weekend", "special_comeback"]})";

class OfferStoreTest : public StoreTest {
protected:
    // A catalogue of the one starter offer as the item's fields say, beside a pack so that it is a valid one.
    void StarterCatalogue(const std::string& fields) {
        // The fields are pasted in after the prefab and its comma, so they must hold at least one
        // JSON member and end without a comma.
        Shop().LoadFromJSON(R"({"shopItems": {"offer_starter": {"prefab": "offer_starter", )" + fields +
                                R"(}, "gems_100": {"content": [{"key": "gems", "quantity": 100}]}},
                               "inapps": ["offer_starter", "gems_100"]})",
                            true);
    }
    // Null when no popup is in front or when the front one is of another type, so a null result
    // also serves as the check that the offer has closed.
    PopupLimitedTimeOffer* FrontOffer() {
        return dynamic_cast<PopupLimitedTimeOffer*>(PopupManager::Instance()->FrontPopup());
    }
    std::int64_t Now() const { return host.NowSeconds(); }
};

TEST_F(OfferStoreTest, AnOfferChosenInAnEarlierRunWaitsForPurchasingAndThenSellsOnce) {
    Remote().server.insert({{"KEY_SPECIALOFFER", std::string(SPECIAL_OFFERS)}});
    // Chosen in an earlier run, half a day ago.
    Prefs().SetString(Constants::PREFS_SPECIAL_OFFERS_SELECTED, "weekend");
    Prefs().SetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT, "weekend");
    // Half of the offer's 86400 seconds is left. A fresh selection would store a whole day from
    // now, so an unchanged end later proves that the offer was restored and not chosen anew.
    const int end = static_cast<int>(Now() + 43200);
    Prefs().SetInt(Constants::PREFS_SPECIAL_OFFER_END, end);
    // Stops short of the point where purchasing starts; the later Start() carries on from here.
    StartUp(0.2);
    ASSERT_FALSE(Store().Initialized()) << "the remote values come first";
    EXPECT_FALSE(SpecialOffer::IsActive());
    Start();
    ASSERT_TRUE(SpecialOffer::IsActive());
    EXPECT_EQ(SpecialOffer::GetActiveOffer()->name, "weekend");
    EXPECT_EQ(Prefs().GetInt(Constants::PREFS_SPECIAL_OFFER_END), end) << "the same end as before";

    Profile().SetGems(10);
    PopupSpecialOffer::Show(nullptr);
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_price->GetText(), "$4.99");
    popup->OnPopupPanelButtonClick("buy", nullptr);
    Answer(Outcome::Buy);
    // The 10 gems set above plus the pack's 600; a second grant would show as 1210.
    EXPECT_EQ(Profile().Gems(), 610);
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_SPECIAL_OFFERS_PURCHASED), "weekend");
    // The purchase is noted in two lists: the special offers' own and the one for offers in
    // general, which may hold other names too.
    EXPECT_NE(Prefs().GetString(Constants::PREFS_OFFERS_PURCHASED).find("weekend"), std::string::npos);
    // Bought a moment ago, the player is no lapsed payer: nothing else is offered.
    EXPECT_FALSE(SpecialOffer::IsActive());
    // The list did not grow, so the activity test above selected no second offer.
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_SPECIAL_OFFERS_SELECTED), "weekend");
}

// Paid later, the offer is granted at the next start with its popup long gone: it still sells once.
TEST_F(OfferStoreTest, AnOfferPaidLaterCountsAsBoughtOnceGranted) {
    Remote().server.insert({{"KEY_SPECIALOFFER", std::string(SPECIAL_OFFERS)}});
    Start();
    ASSERT_TRUE(SpecialOffer::IsActive());
    PopupSpecialOffer::Show(nullptr);
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    popup->OnPopupPanelButtonClick("buy", nullptr);
    Answer(Outcome::PayLater);
    // Closes popups one at a time until none is left, with a second between for each to go. The
    // later grant then has no offer popup to rely on for marking the sale.
    while (PopupManager::CloseFront()) {
        Seconds(1);
    }
    // A payment still pending does not count as a purchase.
    EXPECT_FALSE(SpecialOffer::AlreadyPurchased("weekend"));

    // Set just before the restart, so that 610 can only come from the 600 gems granted there.
    Profile().SetGems(10);
    RestartPurchasing();
    EXPECT_EQ(Profile().Gems(), 610);
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_SPECIAL_OFFERS_PURCHASED), "weekend");
    EXPECT_FALSE(SpecialOffer::IsActive());
}

TEST_F(OfferStoreTest, TheLimitedTimeOfferShowsOnlyInsideAWindowWithAnEndAndUntilSeen) {
    Start();
    ASSERT_NE(PopupLimitedTimeOffer::GetOffer(STARTER), nullptr) << "the built-in starter offer";
    // The window's end is exclusive: an offer ending at this very second is already over, while
    // one ending 60 seconds later still shows. An end of 0 means no end is set, and then this
    // offer does not show at all.
    const std::string now = std::to_string(Now());
    const std::string later = std::to_string(Now() + 60);
    const struct Case {
        std::string fields;
        bool shows;
    } cases[] = {
        {R"("offer": true, "name": "starter", "end": )" + later, true},
        {R"("offer": true, "name": "starter", "end": 0)", false},
        {R"("offer": true, "name": "starter", "end": )" + now, false},
        {R"("offer": true, "name": "starter", "start": )" + later + R"(, "end": 2000000000)", false},
        {R"("offer": true, "name": "", "end": )" + later, false},
        {R"("offer": false, "name": "starter", "end": )" + later, false},
        {R"("offer": true, "hidden": true, "name": "starter", "end": )" + later, false},
    };
    // Apart from the first, each case spoils one thing: the end, the start, the name, the offer
    // mark or the hidden mark.
    for (const Case& test : cases) {
        StarterCatalogue(test.fields);
        EXPECT_EQ(PopupLimitedTimeOffer::ShouldShow(STARTER), test.shows) << test.fields;
    }
    // The last case left a hidden offer behind. Loading the one that shows again makes the two
    // lists below the only reason for a refusal.
    StarterCatalogue(R"("offer": true, "name": "starter", "end": )" + later);
    Prefs().SetString(Constants::PREFS_OFFERS_PURCHASED, "gems550sale,starter2");
    EXPECT_FALSE(PopupLimitedTimeOffer::ShouldShow(STARTER)) << "bought, by a name that contains its own";
    // Removed so that the next refusal can only come from the seen list, where "offer_starter_2"
    // counts because it contains the offer's key.
    Prefs().DeleteKey(Constants::PREFS_OFFERS_PURCHASED);
    Prefs().SetString(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, "offer_starter_2");
    EXPECT_FALSE(PopupLimitedTimeOffer::ShouldShow(STARTER)) << "seen";
}

TEST_F(OfferStoreTest, ThePopupShowsTheGemsAndTheFirstOtherItemAndAnyTapMarksItSeen) {
    Start();
    PopupLimitedTimeOffer::Show(STARTER);
    PopupLimitedTimeOffer* popup = FrontOffer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_twoItems->ActiveSelf());
    EXPECT_FALSE(popup->_oneItem->ActiveSelf());
    // The gem count is written to the labels of both layouts, whichever of the two is shown.
    EXPECT_EQ(popup->_gemsAmount->GetText(), "250");
    EXPECT_EQ(popup->_gemsAmount2->GetText(), "250");
    EXPECT_EQ(popup->_customItem->refData.key, "lives");
    Seconds(0.5);
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(0.5);
    EXPECT_EQ(FrontOffer(), nullptr);
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN), "offer_starter");
    // Only ShouldShow() heeds the seen list. Show() does not, which is why the same offer can be
    // opened again below.
    EXPECT_FALSE(PopupLimitedTimeOffer::ShouldShow(STARTER));

    const std::string window = R"("offer": true, "name": "starter", "end": 2000000000, )";
    // Two entries choose the two-item layout even though both are gems. The count is that of the
    // first entry, 1,200, not the sum of 1,205.
    StarterCatalogue(window + R"("content": [{"key": "gems", "quantity": 1200}, {"key": "gems", "quantity": 5}])");
    PopupLimitedTimeOffer::Show(STARTER);
    popup = FrontOffer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_twoItems->ActiveSelf());
    EXPECT_EQ(popup->_gemsAmount2->GetText(), "1,200");
    EXPECT_FALSE(popup->_customItem->GetObject().ActiveSelf()) << "a pack of gems alone has no other item";
    // The button's name does not matter: an unknown one closes the popup and marks the offer seen
    // just as "close" does.
    popup->OnPopupPanelButtonClick("anything", nullptr);
    Seconds(0.5);

    StarterCatalogue(window + R"("content": [{"key": "gems", "quantity": 90}])");
    PopupLimitedTimeOffer::Show(STARTER);
    popup = FrontOffer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_oneItem->ActiveSelf());
    EXPECT_FALSE(popup->_twoItems->ActiveSelf());
    EXPECT_EQ(popup->_gemsAmount->GetText(), "90");
    EXPECT_TRUE(popup->_gemsRow->ActiveSelf());
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(0.5);

    // A pack without gems claims none.
    StarterCatalogue(window +
                     R"("content": [{"key": "lives", "quantity": 5}, {"key": "lives_infinite", "quantity": 60}])");
    PopupLimitedTimeOffer::Show(STARTER);
    popup = FrontOffer();
    ASSERT_NE(popup, nullptr);
    // With no gems there is nothing to put before the plus sign, so both are hidden and the first
    // of the two other items stands alone.
    EXPECT_FALSE(popup->_gemsRow2->ActiveSelf());
    EXPECT_FALSE(popup->_plus->ActiveSelf());
    EXPECT_EQ(popup->_customItem->refData.key, "lives");
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(0.5);

    StarterCatalogue(R"("offer": true, "name": "starter", "end": 0)");
    PopupLimitedTimeOffer::Show(STARTER);
    popup = FrontOffer();
    ASSERT_NE(popup, nullptr) << "shown by hand, an offer out of its window shows its empty popup";
    EXPECT_FALSE(popup->_oneItem->ActiveSelf());
    EXPECT_FALSE(popup->_twoItems->ActiveSelf());
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(0.5);
    // One entry for each of the four popups that had an offer to show: the key is appended again
    // even when it is already listed. The fifth popup, which was empty, adds none.
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN),
              "offer_starter,offer_starter,offer_starter,offer_starter")
        << "nothing is noted for an offer not shown";
}

}  // namespace
}  // namespace core::testing
