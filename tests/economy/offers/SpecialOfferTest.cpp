/*
 * Tests how a special offer is chosen from a catalogue, stored, restored, ended and sold, and how
 * its button and popup follow it. LoadJson() reads the catalogue and restores the stored
 * selection, while IsActive() drops an offer that is over and selects the next candidate, so tests
 * call it before they read the selected name. The selection lives in preferences: the current
 * name, its end if it has a duration, and the lists of names selected and bought. Purchasing is
 * replaced by a flag and a set of product ids that the tests change as they go. Tests with a
 * button or an offer popup call ShowScreens() first.
 */
#include <set>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "economy/offers/PopupLimitedTimeOffer.h"
#include "economy/offers/PopupSpecialOffer.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/offers/SpecialOfferButton.h"
#include "economy/store/IAP.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

constexpr std::int64_t DAY = 86400;

// A profile, the game's own templates and a store that has started and sells what the test says.
class SpecialOfferTest : public ProfileTest {
protected:
    SpecialOfferTest() {
        AddDefaultProfile();
        OpenSaveGate();
        // Both callbacks read the fixture's fields when they are called, so a test can start or
        // stop the store and change what it sells between two steps without registering them
        // again.
        SpecialOffer::UseProducts(
            {[this] { return storeStarted; }, [this](std::string_view id) { return sold.contains(std::string(id)); }});
    }

    std::int64_t Now() const { return host.NowSeconds(); }
    // The clock jumps in one step; the frames after it give countdown texts and popups time to
    // catch up.
    void Later(std::int64_t seconds) {
        host.Advance(seconds * 1000);
        Frames(61);
    }
    std::string Stored(std::string_view key) const { return preferences.GetString(key); }
    // Empty when nothing is selected. It can name an offer while IsActive() is false, as it does
    // before purchasing has started.
    std::string SelectedName() const {
        const SpecialOffer::Item offer = SpecialOffer::GetActiveOffer();
        return offer != nullptr ? offer->name : "";
    }
    // The templates must be mounted before the popup manager starts and before MakeButton() loads
    // its prefab.
    void ShowScreens() {
        MountKit(TEMPLATE_KIT);
        PopupManager::Initialize();
    }
    SpecialOfferButton& MakeButton() {
        const auto made = App::LoadPrefab("SpecialOfferButton", {"Popups"});
        EXPECT_NE(made, nullptr);
        engine::Object& button = made->Instantiate(&engine::Object::Create("FloatingButtons"));
        Frames(2);
        return *button.GetComponent<SpecialOfferButton>();
    }

    Game& game = StartProfile();
    bool storeStarted = true;
    // Every product the tests name is sold by default; a test narrows the set to make a candidate
    // unavailable.
    std::set<std::string> sold{"special_weekend", "special_comeback", "special_spring"};
};

// Items in document order: a weekend offer for a day, a comeback offer for players who bought before.
constexpr std::string_view CATALOGUE = R"({"shopItems": {
    "special_weekend": {"name": "weekend", "offer": true, "duration": 86400, "discount": "60%",
                        "content": [{"key": "gems", "quantity": 1600}, {"key": "lives", "quantity": 5},
                                    {"key": "lives_infinite", "quantity": 180}]},
    "special_comeback": {"name": "comeback", "offer": true, "condition": "{payer}",
                         "content": [{"key": "gems", "quantity": 300}]}}, "inapps": []})";

TEST_F(SpecialOfferTest, TheFirstCandidateInItsWindowThatWasNeverSelectedOrBoughtAndIsSoldAndMeetsItsConditionWins) {
    const std::int64_t now = Now();
    // The early offer starts 10 seconds from now and the late one ends at this very second, so
    // both are outside their windows. The spring offer's condition lacks its closing brace, and no
    // case expects that offer to be chosen.
    const std::string window = R"({"shopItems": {
        "special_early": {"name": "early", "start": )" +
                               std::to_string(now + 10) + R"(},
        "special_late": {"name": "late", "end": )" +
                               std::to_string(now) + R"(},
        "special_weekend": {"name": "weekend"},
        "special_comeback": {"name": "comeback", "condition": "{payer}"},
        "special_spring": {"name": "spring", "condition": "{gems>=100"}}})";
    // In the third case the early and late offers are sold, so only their windows hold them back.
    // In the fourth, "weekend2" in the selected list rules out "weekend", and the payer gets the
    // comeback offer. The last case passes over the weekend offer just because it is not sold.
    const struct Case {
        const char* selected;
        const char* purchased;
        std::vector<std::string> sold;
        bool payer;
        const char* expected;
    } cases[] = {
        // The profile's payer mark never goes again, so the players who never bought come first.
        {"", "", {"special_weekend", "special_comeback"}, false, "weekend"},
        {"", "", {"special_comeback", "special_spring"}, false, ""},
        {"weekend", "", {"special_comeback", "special_spring", "special_early", "special_late"}, false, ""},
        // A listed name that contains the candidate's counts as the candidate's.
        {"spring,weekend2", "", {"special_weekend", "special_comeback"}, true, "comeback"},
        {"", "weekend", {"special_weekend", "special_comeback"}, true, "comeback"},
        {"", "", {"special_comeback"}, true, "comeback"},
    };
    for (const Case& test : cases) {
        // Wipes what the previous case selected, which would otherwise be restored or ruled out
        // here.
        preferences.DeleteAll();
        preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_SELECTED, test.selected);
        preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, test.purchased);
        sold = {test.sold.begin(), test.sold.end()};
        if (test.payer) {
            game.SetPayer(true);
        }
        SpecialOffer::LoadJson(window);
        const auto where = ::testing::Message() << test.selected << "|" << test.purchased << "|" << test.payer;
        // Must come before the checks below, as this call makes the selection they read.
        EXPECT_EQ(SpecialOffer::IsActive(), *test.expected != '\0') << where;
        EXPECT_EQ(SelectedName(), test.expected) << where;
        EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFERS_CURRENT), test.expected) << where;
        // No item in this catalogue has a duration, so no end is stored.
        EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFER_END)) << where;
        // The list stays as it was when nothing is chosen, becomes the bare name when it was
        // empty, and otherwise gains a comma and the name: "spring,weekend2" turns into
        // "spring,weekend2,comeback".
        const std::string listed = *test.expected == '\0'   ? test.selected
                                   : *test.selected == '\0' ? test.expected
                                                            : std::string(test.selected) + "," + test.expected;
        EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFERS_SELECTED), listed) << where;
    }

    // An empty name in the lead holds every later candidate back.
    preferences.DeleteAll();
    sold = {"special_weekend", "special_comeback"};
    SpecialOffer::LoadJson(R"({"shopItems": {"special_weekend": {"name": ""}, "special_comeback": {"name": "c"}}})");
    EXPECT_FALSE(SpecialOffer::IsActive());
}

TEST_F(SpecialOfferTest, AnOfferWithADurationEndsADayAfterItsSelectionWhateverItsWindowAndIsNeverSelectedAgain) {
    game.SetPayer(true);
    const std::string catalogue = R"({"shopItems": {
        "special_weekend": {"name": "weekend", "duration": 86400, "end": )" +
                                  std::to_string(Now() + 100) + R"(},
        "special_comeback": {"name": "comeback", "end": )" +
                                  std::to_string(Now() + 3 * DAY) + R"(}}})";
    SpecialOffer::LoadJson(catalogue);
    const std::int64_t selectedAt = Now();
    ASSERT_TRUE(SpecialOffer::IsActive());
    // The duration wins over the window: the end is a day after the selection, not the 100 seconds
    // the item's own end allows.
    EXPECT_EQ(preferences.GetInt(Constants::PREFS_SPECIAL_OFFER_END), selectedAt + DAY);
    EXPECT_EQ(SpecialOffer::EndOf(*SpecialOffer::GetActiveOffer()), selectedAt + DAY);

    host.Advance(200 * 1000);
    EXPECT_TRUE(SpecialOffer::IsActive()) << "past its window's end, within its day";
    EXPECT_EQ(SelectedName(), "weekend");
    // 200 seconds have passed, so this brings the total to one second short of the day, the last
    // moment at which the offer is still on.
    host.Advance((DAY - 201) * 1000);
    EXPECT_TRUE(SpecialOffer::IsActive());
    host.Advance(1000);
    // One call does both steps: it drops the offer whose day is over and selects the next one, so
    // the result stays true although the offer has changed.
    EXPECT_TRUE(SpecialOffer::IsActive()) << "the next offer takes its place";
    EXPECT_EQ(SelectedName(), "comeback");
    // The new offer has no duration. The old end must go with the old offer, or it would end this
    // one at once.
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFER_END));
    EXPECT_EQ(SpecialOffer::EndOf(*SpecialOffer::GetActiveOffer()), selectedAt + 3 * DAY);

    // Without a duration the window rules; an expired offer, bought or not, never comes back.
    host.Advance(2 * DAY * 1000);
    EXPECT_FALSE(SpecialOffer::IsActive());
    EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFERS_SELECTED), "weekend,comeback");
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFERS_CURRENT));
}

TEST_F(SpecialOfferTest, ASelectionSurvivesARestartBeforePurchasingHasStarted) {
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());

    // The next launch: the remote catalogue arrives before purchasing has listed any product.
    SpecialOffer::CleanInstance();
    storeStarted = false;
    sold.clear();
    SpecialOffer::LoadJson(CATALOGUE);
    EXPECT_EQ(SelectedName(), "weekend") << "the restore does not ask for the product yet";
    EXPECT_FALSE(SpecialOffer::IsActive());
    EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFERS_CURRENT), "weekend") << "nor does the activity test drop it";

    // The offer is on again without another load: the activity test asks the store anew at each
    // call.
    storeStarted = true;
    sold = {"special_weekend"};
    EXPECT_TRUE(SpecialOffer::IsActive());
    EXPECT_EQ(SelectedName(), "weekend");

    // Once purchasing runs, an offer it no longer sells is dropped at the restore.
    sold.clear();
    // Runs the restore again from the stored name. Unlike the earlier one, it finds the store
    // started and so does ask for the product.
    SpecialOffer::LoadSelected();
    EXPECT_EQ(SelectedName(), "");
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFERS_CURRENT));
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFER_END));
}

TEST_F(SpecialOfferTest, TheRestoreTakesTheFirstItemOfTheStoredNameAndDropsAnExpiredOrBoughtOne) {
    preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT, "weekend");
    // Both items carry the stored name. Sorted by key, "special_comeback" would come first, so
    // getting "special_weekend" shows that the document's order is kept.
    SpecialOffer::LoadJson(R"({"shopItems": {"special_weekend": {"name": "weekend"},
                                            "special_comeback": {"name": "weekend"}}})");
    ASSERT_NE(SpecialOffer::GetActiveOffer(), nullptr);
    EXPECT_EQ(SpecialOffer::GetActiveOffer()->uid, "special_weekend") << "document order, not the keys' order";
    // The catalogue gives no prefab, so the key stands in for it.
    EXPECT_EQ(SpecialOffer::GetActiveOffer()->prefab, "special_weekend") << "items answer to their key";

    preferences.SetInt(Constants::PREFS_SPECIAL_OFFER_END, static_cast<int>(Now()));
    SpecialOffer::LoadJson(CATALOGUE);
    // Nothing new is chosen either, although the weekend offer is not in the selected list: a load
    // only restores, and selecting is left to IsActive().
    EXPECT_EQ(SelectedName(), "") << "its stored end has come";
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_SPECIAL_OFFERS_CURRENT));

    // The failed restore above removed the name, so it is stored again to give the next one
    // something to refuse.
    preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT, "weekend");
    preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, "comeback,weekend");
    SpecialOffer::LoadSelected();
    EXPECT_EQ(SelectedName(), "");
}

TEST_F(SpecialOfferTest, ABrokenCatalogueKeepsThePreviousOneAndFindLooksUpTheKey) {
    EXPECT_EQ(SpecialOffer::Find("special_weekend"), nullptr) << "no catalogue yet";
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());
    // Three ways to fail: JSON cut short, valid JSON that is not an object, and an empty text. The
    // catalogue and the selection must outlive all of them.
    SpecialOffer::LoadJson(R"({"shopItems": )");
    SpecialOffer::LoadJson("[1, 2]");
    SpecialOffer::LoadJson("");
    EXPECT_TRUE(Logged("L1:"));
    EXPECT_EQ(SelectedName(), "weekend");
    ASSERT_NE(SpecialOffer::Find("special_comeback"), nullptr);
    EXPECT_EQ(SpecialOffer::Find("special_comeback")->name, "comeback");
    // Keys are matched with their case.
    EXPECT_EQ(SpecialOffer::Find("Special_Comeback"), nullptr);
    EXPECT_TRUE(SpecialOffer::ContainsName("comeback"));
    // A longer name is not taken for the catalogue's, unlike in the stored lists, where a longer
    // name that contains the candidate's does count.
    EXPECT_FALSE(SpecialOffer::ContainsName("comeback2"));
}

TEST_F(SpecialOfferTest, WithoutItsTemplateTheLimitedTimeOfferShowsNothing) {
    // ShowScreens() is left out on purpose here, so no template is mounted. An offer that could
    // not be shown must not be marked as seen.
    PopupLimitedTimeOffer::Show("offer_starter");
    Frames(2);
    EXPECT_TRUE(Logged("Popup not found: PopupLimitedTimeOffer"));
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_FALSE(preferences.HasKey(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN));
}

TEST_F(SpecialOfferTest, TheButtonStaysUpWhenAnotherPackIsBoughtAndGoesOnceTheOfferIsBoughtOrEnds) {
    ShowScreens();
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());
    SpecialOfferButton& button = MakeButton();
    ASSERT_TRUE(button.timer->ActiveSelf()) << "an offer with a duration counts down";
    // A full day or more is told in days; one second less switches to hours, minutes and seconds.
    EXPECT_EQ(button.m_timer->GetText(), "+1 **daySingular") << "a whole day left";
    Later(1);
    EXPECT_EQ(button.m_timer->GetText(), "23:59:59");

    IAP::onPurchase().Raise();  // a pack from the store
    Frames(2);
    EXPECT_TRUE(button.GetObject().ActiveSelf());
    // Raised a second time to check that the button still holds after it has already answered one
    // purchase.
    IAP::onPurchase().Raise();
    Frames(2);
    EXPECT_TRUE(button.GetObject().ActiveSelf());

    // The name has to be listed before the event is raised, as the event itself does not say what
    // was bought. The comeback offer cannot step in, because this player is no payer.
    preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, "weekend");
    IAP::onPurchase().Raise();  // the offer itself, bought from the store's page
    Frames(2);
    EXPECT_FALSE(button.GetObject().ActiveSelf());

    // A fresh button on a fresh selection goes when its day is over.
    preferences.DeleteAll();
    SpecialOffer::CleanSelected();
    ASSERT_TRUE(SpecialOffer::IsActive());
    SpecialOfferButton& second = MakeButton();
    // One second is left of the 86400, the last text before the button goes.
    Later(DAY - 1);
    EXPECT_EQ(second.m_timer->GetText(), "00:00:01");
    EXPECT_TRUE(second.GetObject().ActiveSelf());
    Later(1);
    EXPECT_FALSE(second.GetObject().ActiveSelf());
}

TEST_F(SpecialOfferTest, ThePopupShowsTheOfferRecordsItAsSeenAndMarksItBoughtAfterThePurchase) {
    ShowScreens();
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());
    SpecialOfferButton& button = MakeButton();

    int hidden = 0;
    // The callback counts its calls, to tell a plain close from a close by purchase.
    PopupSpecialOffer::Show([&hidden] { ++hidden; });
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_discount->GetText(), "60%\nOFF!");
    EXPECT_EQ(popup->m_gemsQuantity->GetText(), "1,600");
    EXPECT_TRUE(popup->gemsRow->ActiveSelf());
    EXPECT_TRUE(popup->timer->ActiveSelf());
    EXPECT_EQ(popup->m_timer->GetText(), "+1 **daySingular") << "the time left, from the first frame";
    std::vector<std::string> cells;
    // Inactive children are passed over, so only the cells the player sees are counted.
    for (const engine::Ref<engine::Object>& child : popup->m_itemRoot->Children()) {
        if (child->ActiveSelf()) {
            cells.push_back(child->GetComponent<ShopItemUI_PackItem>()->refData.key);
        }
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"lives", "lives_infinite"})) << "one cell for each item but the gems";
    Later(1);
    EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN), "weekend");
    EXPECT_TRUE(SpecialOffer::PopupSeen());
    EXPECT_EQ(popup->m_timer->GetText(), "23:59:59");

    // The button's name is matched without regard to case or the spaces around it.
    popup->OnPopupPanelButtonClick(" BUY ", nullptr);
    // Stands for the store's answer. It is the popup that then writes the offer's name to the
    // bought list, as the test does not do so itself.
    IAP::onPurchase().Raise();
    Frames(60);
    EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFERS_PURCHASED), "weekend");
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr);
    EXPECT_EQ(hidden, 0) << "a purchase closes it without its callback";
    EXPECT_FALSE(button.GetObject().ActiveSelf());
}

TEST_F(SpecialOfferTest, AnOfferWithoutGemsShowsNoGemCount) {
    ShowScreens();
    // With neither a duration nor a condition, the offer is active at once; its single item is not
    // gems, so the whole gem row must be hidden and not show a zero.
    SpecialOffer::LoadJson(R"({"shopItems": {"special_weekend": {"name": "weekend",
                               "content": [{"key": "lives", "quantity": 5}]}}})");
    ASSERT_TRUE(SpecialOffer::IsActive());
    PopupSpecialOffer::Show(nullptr);
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gemsRow->ActiveSelf());
}

TEST_F(SpecialOfferTest, WithTheSelectionGoneThePopupShowsNothingAndTheButtonGoes) {
    ShowScreens();
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());
    SpecialOfferButton& button = MakeButton();
    // A refetched catalogue without the offer.
    SpecialOffer::LoadJson(R"({"shopItems": {"special_spring": {"name": "spring"}}})");
    PopupSpecialOffer::Show(nullptr);
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr);
    EXPECT_FALSE(button.GetObject().ActiveSelf());
}

TEST_F(SpecialOfferTest, AnOfferWithoutAnEndShowsNoCountdownAndItsPopupCloses) {
    ShowScreens();
    // The comeback offer wins only with both of these steps: the payer mark meets its condition,
    // and the selected list rules out the weekend offer that comes before it.
    game.SetPayer(true);
    preferences.SetString(Constants::PREFS_SPECIAL_OFFERS_SELECTED, "weekend");
    SpecialOffer::LoadJson(CATALOGUE);
    ASSERT_TRUE(SpecialOffer::IsActive());
    ASSERT_EQ(SelectedName(), "comeback");
    SpecialOfferButton& button = MakeButton();
    // The comeback offer has neither a duration nor an end in its window, so there is nothing to
    // count down to.
    EXPECT_FALSE(button.timer->ActiveSelf());

    int hidden = 0;
    PopupSpecialOffer::Show([&hidden] { ++hidden; });
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->timer->ActiveSelf());
    EXPECT_FALSE(popup->discountBadge->ActiveSelf()) << "no discount to show";
    Frames(60);
    EXPECT_EQ(Stored(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN), "comeback");
    popup->OnPopupPanelButtonClick("close", nullptr);
    Frames(60);
    // Closed by hand, the popup does run its callback, and just once; after a purchase it does
    // not.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr);
}

}  // namespace
}  // namespace core::testing
