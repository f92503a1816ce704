/*
 * Runs the item shop popup from JSON shops added as book content, with the game's own templates
 * and a real profile. A shop is opened by name; tapping a cell changes the item shown, and one of
 * two buttons then returns it free or pays for it. The choice comes back through a callback
 * together with an action that hides the shop, but the popup stays until the test calls
 * PopupManager::Done, as the story would. Ownership is kept in the profile, so what one shop sold
 * affects the next. The rules for padding, swiping and purchase tags are plain static functions,
 * tested without a popup.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "economy/itemshop/InGameShop.h"
#include "economy/itemshop/InGameShopManager.h"
#include "economy/itemshop/ItemTemplate.h"
#include "economy/itemshop/SwipeItemShop.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_4";
// Contains the book's id, so it has to change together with BOOK, or Open would look for the shops
// in another folder.
constexpr std::string_view SHOPS = "Books/BooksData/sunvara_4/ItemShops/";

// The popup layer with the game's own templates and a profile with some gems; each shop's choice is recorded.
class ItemShopTest : public ProfileTest {
protected:
    ItemShopTest() {
        AddDefaultProfile();
        MountKit(TEMPLATE_KIT);
        PopupManager::Initialize();
        OpenSaveGate();
        // Enough for the item at 15, leaving 5, but not for a second one at that price, so a
        // double payment cannot pass unnoticed.
        game.SetGems(20);
    }

    void AddShop(std::string_view name, std::string_view text) {
        AddContent(std::string(SHOPS) + std::string(name) + ".json", text);
    }
    // Returns null when the shop cannot open, and then the last callback counts the failure. The
    // callbacks capture the fixture and write to its fields, so a shop must not outlive the test.
    InGameShopManager* Open(std::string_view name) {
        return InGameShopManager::Show(
            BOOK, name,
            [this](const std::string& variable, const std::string& value, Popup* shop, std::function<void()> hide) {
                choices.push_back(variable + "=" + value);
                popup = shop;
                close = std::move(hide);
            },
            [this] { ++failures; });
    }
    // The shop shows and hides its two buttons by scale: 1 is shown, 0 is hidden, and values
    // between mean that the change is still running.
    static float ScaleOf(const engine::Ref<engine::ui::Button>& button) {
        return button->GetTransform().LocalScale().x;
    }

    // This initializer runs before the constructor's body, so the profile is already started when
    // the body sets its gems.
    Game& game = StartProfile();
    std::vector<std::string> choices;
    int failures = 0;
    Popup* popup = nullptr;
    std::function<void()> close;
};

// The middle item costs -1 gems and is still offered through the return button, so a price below
// zero counts as free.
constexpr std::string_view FREE_THREE = R"({"header": "Gifts", "variable": "gift", "items": [
    {"gems": 0, "img": "a", "value": "shell"}, {"gems": -1, "img": "b", "value": "flower"},
    {"gems": 0, "img": "c", "value": "stone"}]})";
// With two items the shop opens on index 1, the priced one, so the tests can go straight to
// paying.
constexpr std::string_view PRICED = R"({"header": "Jewels", "variable": "jewel", "items": [
    {"gems": 0, "img": "a", "value": "cord"}, {"gems": 15, "img": "b", "value": "2"}]})";

TEST_F(ItemShopTest, AShopThatCannotOpenLeavesNothingBehindAndLetsTheStoryGoOn) {
    AddShop("Broken", R"({"header": "x", "items": [)");
    AddShop("Empty", R"({"header": "x", "variable": "gift", "items": []})");
    struct Case {
        const char* shop;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"Missing", "Item shop not found"}, {"Broken", "Corrupted JSON"}, {"Empty", "without items"}};
    for (const Case& c : cases) {
        // Starts the count afresh, so each broken shop must report its own single failure.
        failures = 0;
        EXPECT_EQ(Open(c.shop), nullptr) << c.shop;
        // Gives the half-built popup time to be destroyed before the popup layer is searched for
        // it.
        Seconds(0.5);
        EXPECT_EQ(failures, 1) << c.shop;
        EXPECT_TRUE(Logged(c.logged)) << c.shop;
        EXPECT_FALSE(PopupManager::ShowingPopup()) << c.shop;
        EXPECT_EQ(PopupManager::Instance()->GetObject().GetComponentInChildren<InGameShopManager>(), nullptr)
            << c.shop << ": the half-built popup is gone";
    }
    EXPECT_TRUE(Logged("JSON Deserialize error."));
    EXPECT_TRUE(choices.empty());
}

TEST_F(ItemShopTest, AShopOfFreeItemsOpensOnTheMiddleOneAndReturnsItOnce) {
    AddShop("Free", FREE_THREE);
    InGameShopManager* shop = Open("Free");
    ASSERT_NE(shop, nullptr);
    // Lets the opening animation finish, so the scales compared below are final.
    Seconds(0.6);
    EXPECT_EQ(shop->CurrentIndex(), 1);
    EXPECT_EQ(shop->header->GetText(), "Gifts");
    EXPECT_FLOAT_EQ(ScaleOf(shop->returnButton), 1);
    EXPECT_FLOAT_EQ(ScaleOf(shop->checkout), 0) << "only one of the two buttons shows";
    EXPECT_TRUE(Logged("ITEM IMAGE NOT FOUND: b"));
    // Each cell object is named after its item's value, which is how it is found here and in the
    // taps below.
    const auto cellScales = [shop] {
        std::vector<float> scales;
        for (const char* name : {"shell", "flower", "stone"}) {
            scales.push_back(shop->content->Find(name)->GetTransform().LocalScale().x);
        }
        return scales;
    };
    EXPECT_EQ(cellScales(), (std::vector<float>{0.8f, 1, 0.8f})) << "the cells, cards and all, not their pictures";

    // Four inputs arrive without a frame between them: the button twice, the other button's action
    // and a tap on another cell. Only the first may count, or the story would get two values or
    // the shop would move off the chosen item.
    shop->returnButton->Click();
    shop->returnButton->Click();
    shop->Checkout();
    shop->content->Find("shell")->GetComponent<engine::ui::Button>()->Click();
    Seconds(0.4);
    EXPECT_EQ(choices, std::vector<std::string>{"gift=flower"}) << "taps after the choice are ignored";
    EXPECT_EQ(shop->CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(ScaleOf(shop->returnButton), 0) << "neither button comes back";
    EXPECT_FLOAT_EQ(ScaleOf(shop->checkout), 0);
    // The chosen cell grows from 1 to 1.15, while the others shrink from 0.8 to nothing.
    EXPECT_EQ(cellScales(), (std::vector<float>{0, 1.15f, 0})) << "the chosen cell alone stays";
    EXPECT_EQ(popup, shop);
    ASSERT_TRUE(close);
    // The close action only hides the safe area. The popup itself remains until Done, so its
    // particles can go on playing.
    close();
    EXPECT_FALSE(shop->safeArea->ActiveSelf()) << "the story's close action hides the shop's content";
    EXPECT_TRUE(shop->selectableParticles->ActiveSelf()) << "while the sparkles play on";
    PopupManager::Done(shop);
    Seconds(1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

// The purchase is recorded under the item's value alone, in the "unknown" section. A value of "2"
// is therefore the same item in every shop, whatever the price or the picture there.
TEST_F(ItemShopTest, APricedItemIsPaidOnceAndIsFreeInEveryLaterShopThatListsIt) {
    AddShop("Jewels", PRICED);
    InGameShopManager* shop = Open("Jewels");
    ASSERT_NE(shop, nullptr);
    Seconds(0.6);
    ASSERT_EQ(shop->CurrentIndex(), 1);
    EXPECT_EQ(shop->gemCost->GetText(), "15");
    EXPECT_FLOAT_EQ(ScaleOf(shop->checkout), 1);
    EXPECT_FLOAT_EQ(ScaleOf(shop->returnButton), 0);

    shop->checkout->Click();
    shop->checkout->Click();
    // Closing right after the purchase must neither add a second choice nor take back the first.
    shop->CloseButton();
    EXPECT_EQ(game.Gems(), 5) << "paid once";
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::unknown, "2"));
    EXPECT_EQ(choices, std::vector<std::string>{"jewel=2"});
    EXPECT_TRUE(Logged("Item unknown.2 purchased."));
    PopupManager::Done(shop);
    Seconds(1);

    // Priced at 99 while only 5 gems are left, so the item can be taken here only because it is
    // already owned.
    AddShop("More", R"({"header": "More", "variable": "more", "items": [{"gems": 99, "img": "b", "value": "2"}]})");
    shop = Open("More");
    ASSERT_NE(shop, nullptr);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(ScaleOf(shop->returnButton), 1) << "owned, so taken without paying";
    // Calls the paying action directly, although its button is hidden. For an owned item it must
    // do nothing, so the gems stay at 5 and the shop stays open.
    shop->Checkout();
    EXPECT_EQ(game.Gems(), 5) << "never paid twice";
    EXPECT_FALSE(shop->Closing());
    shop->returnButton->Click();
    EXPECT_EQ(game.Gems(), 5);
    EXPECT_EQ(choices.back(), "more=2");
}

// A button that is shrinking away can still be clicked. Going from "cord" to "2", the old return
// button would hand over the priced item unpaid; going from "2" to "cord", the old checkout button
// would act on a free item. Both clicks must be ignored.
TEST_F(ItemShopTest, AButtonOnItsWayOutDoesNothingForTheItemNowShown) {
    AddShop("Jewels", PRICED);
    // The player shows one item, then taps another and at once the button that is still shrinking away.
    struct Case {
        const char* from;
        const char* to;
        bool tapsReturn;
    };
    for (const Case& c : std::vector<Case>{{"cord", "2", true}, {"2", "cord", false}}) {
        InGameShopManager* shop = Open("Jewels");
        ASSERT_NE(shop, nullptr);
        Seconds(0.6);
        const auto tapCell = [shop](const char* name) {
            shop->content->Find(name)->GetComponent<engine::ui::Button>()->Click();
        };
        tapCell(c.from);
        Seconds(0.4);
        // No time passes between this tap and the button's click, so the button is still at full
        // size when it is clicked.
        tapCell(c.to);
        (c.tapsReturn ? shop->returnButton : shop->checkout)->Click();
        Seconds(0.4);
        EXPECT_TRUE(choices.empty()) << c.to << ": nothing priced is taken unpaid, nothing free is closed on";
        EXPECT_EQ(game.Gems(), 20) << c.to;
        EXPECT_FALSE(shop->Closing()) << c.to;
        // The ignored click leaves the shop open, so it is removed here and the next case starts
        // with a new one.
        engine::Destroy(shop->GetObject());
        Seconds(0.1);
    }
}

TEST_F(ItemShopTest, ShortOfGemsTheStoreOpensAndTheShopStaysUntilThePaymentGoesThrough) {
    std::function<void()> closeStore;
    int storesOpened = 0;
    // Stands in for the store and keeps its closing callback, so the test decides when the player
    // comes back and with how many gems. It captures local variables by reference, so it has to be
    // cleared before the test ends.
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) {
        ++storesOpened;
        closeStore = std::move(onClose);
    };
    game.SetGems(10);
    AddShop("Jewels", PRICED);
    InGameShopManager* shop = Open("Jewels");
    ASSERT_NE(shop, nullptr);
    Seconds(0.6);

    shop->Checkout();
    shop->Checkout();
    EXPECT_EQ(storesOpened, 1) << "one payment at a time";
    // The store closes with still only 10 of the 15 gems. The waiting payment is dropped, and a
    // new Checkout is needed to try again.
    closeStore();
    EXPECT_TRUE(choices.empty());
    EXPECT_FALSE(shop->Closing()) << "unpaid, the shop stays on the same item";
    EXPECT_EQ(shop->CurrentIndex(), 1);

    shop->Checkout();
    // 10 + 50 makes 60 gems. When the store closes, the waiting payment takes 15 and leaves 45,
    // with no further tap on the shop.
    game.GemsAdd(50, "IAP_gems");
    closeStore();
    EXPECT_EQ(game.Gems(), 45);
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::unknown, "2"));
    EXPECT_EQ(choices, std::vector<std::string>{"jewel=2"});
    PopupManager::Done(shop);
    Seconds(1);

    // Gems bought in the store are spent on the item even when its shop is gone by the time the store closes.
    AddShop("Rings",
            R"({"header": "Rings", "variable": "ring", "items": [{"gems": 60, "img": "r", "value": "ring"}]})");
    shop = Open("Rings");
    ASSERT_NE(shop, nullptr);
    shop->Checkout();
    // The shop goes while the store is open, so the waiting payment must not reach back into it.
    // It still completes: 45 + 20 - 60 = 5.
    engine::Destroy(shop->GetObject());
    Seconds(0.1);
    game.GemsAdd(20, "IAP_gems");
    closeStore();
    EXPECT_EQ(game.Gems(), 5);
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::unknown, "ring"));
    // With its shop gone, the ring is owned but no choice is reported for it, so the list keeps
    // just the jewel.
    EXPECT_EQ(choices.size(), 1u);
    Game::GetOutlets().showStore = nullptr;
}

// The ratio is width to height. 1080 / 2340 is about 0.46 and gets the smallest padding, 9 / 16 is
// 0.5625 and gets the largest. The steps lie between 0.48 and 0.49, and between 0.504 and 0.5625.
TEST(ItemShopRules, TheRowPaddingFollowsTheScreenShape) {
    struct Case {
        float ratio;
        float padding;
    };
    for (const Case& c : std::vector<Case>{{1080.0f / 2340, 170},
                                           {0.48f, 170},
                                           {0.49f, 190},
                                           {0.5f, 190},
                                           {0.504f, 190},
                                           {9.0f / 16, 230},
                                           {0.75f, 230}}) {
        EXPECT_EQ(InGameShopManager::RowPadding(c.ratio), c.padding) << c.ratio;
    }
}

// The cases lie on both sides of 0.25 / 10 = 0.025: a move of 0.02 stays on the cell and one of
// 0.03 goes to the next. At 0.8 the shown cell is already 3, one past the start, so the swipe ends
// there and does not go on to 4.
TEST(ItemShopRules, AReleasedSwipeMovesOneCellOnlyPastASmallShareOfTheSpacing) {
    // Five cells a quarter apart; the finger went down on the middle one (at 0.5) with sensitivity 10.
    struct Case {
        float scrollPos;
        int from;
        int shown;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{0.52f, 2, 2, 2},
                                           {0.48f, 2, 2, 2},
                                           {0.53f, 2, 2, 3},
                                           {0.47f, 2, 2, 1},
                                           {0.74f, 2, 2, 3},
                                           {0.8f, 2, 3, 3}}) {
        EXPECT_EQ(SwipeItemShop::SnapTarget(c.scrollPos, 0.5f, 0.25f, 10, c.from, c.shown, 5), c.expected)
            << c.scrollPos;
    }
    // Both moves of 0.1 are well past the threshold, so only the ends of the row hold the index at
    // 4 and at 0.
    EXPECT_EQ(SwipeItemShop::SnapTarget(0.1f, 0, 0.25f, 10, 4, 4, 5), 4) << "never past the last";
    EXPECT_EQ(SwipeItemShop::SnapTarget(-0.1f, 0, 0.25f, 10, 0, 0, 5), 0) << "never before the first";
}

// The three numbers are padded to two digits, so 3 becomes 03 and 12 stays as it is. The item is
// text and goes in unchanged: "2" does not become "02".
TEST(ItemShopRules, ThePurchaseTagPadsTheEpisodeButNotTheItemsText) {
    EXPECT_EQ(InGameShop::PurchaseTag(3, 1, 4, "2"), "NARRATIVE_S03_V01_E04_ITEM2");
    EXPECT_EQ(InGameShop::PurchaseTag(12, 2, 17, "pearls"), "NARRATIVE_S12_V02_E17_ITEMpearls");
}

TEST_F(ItemShopTest, TheRewardTileShowsOnlyThePictureOfItsKindAndTheQuantity) {
    const auto tile = assets.LoadTemplate("ui/ItemTile");
    ASSERT_TRUE(tile);
    // Check answers with a list of strings, and an empty list means the template has nothing to
    // report.
    EXPECT_EQ(tile->Check(), std::vector<std::string>());
    const auto shownPictures = [](const ItemTemplate& item) {
        std::vector<std::string> shown;
        for (const auto& picture : item.itemsImages) {
            if (picture.image->ActiveSelf()) {
                shown.push_back(picture.image->Name());
            }
        }
        return shown;
    };
    auto& item = *tile->Instantiate().GetComponent<ItemTemplate>();
    item.Setup(GameItemType::shoes, 1500);
    EXPECT_EQ(shownPictures(item), std::vector<std::string>{"shoes"});
    EXPECT_EQ(item.quantityTx->GetText(), "1,500");
    EXPECT_EQ(item.itemsImages.size(), 15u) << "a picture for every kind a reward can be";

    // Reward lists copy a hidden first tile and set the copy up before they show it.
    item.GetObject().SetActive(false);
    engine::Object& copy = engine::Instantiate(item.GetObject(), item.GetObject().Parent());
    auto& copied = *copy.GetComponent<ItemTemplate>();
    copied.Setup(GameItemType::lives, 3);
    copy.SetActive(true);
    EXPECT_EQ(shownPictures(copied), std::vector<std::string>{"lives"});
    // Still 15, so neither copying the tile nor setting it up adds pictures to the list a second
    // time.
    EXPECT_EQ(copied.itemsImages.size(), 15u);
}

}  // namespace
}  // namespace core::testing
