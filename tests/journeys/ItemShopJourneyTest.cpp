// The item shop of a story scene over a running episode, on each phone: it opens on the middle gift (priced), a
// swipe shows a free one, which the player takes; opened again, the player buys the priced one with gems. Pictures
// of the priced and the free item and of each choice as the shop closes go to build/pictures/itemshop.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "economy/itemshop/InGameShopManager.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view FIRST_LINE = "Stop right";

class ItemShopJourney : public PhoneJourney {
protected:
    ItemShopJourney() : PhoneJourney("itemshop") {}

    void IntoTheStory() {
        Launch();
        Run("until " + std::string(STORY));
        for (int i = 0; i < 200 && !Shows(FIRST_LINE); ++i) {
            // A new player makes the avatar first.
            if (!AnswerStoryPopup(*session, windowSize)) {
                session->Execute("tap ClickScreen");
            }
            Run("wait 0.5");
        }
        ASSERT_TRUE(Shows(FIRST_LINE));
        Run("wait 2");
    }

    // Opens the gift shop; the choice lands in variable and value, and the story's close follows as it would.
    core::InGameShopManager* OpenGifts() {
        return core::InGameShopManager::Show(
            BOOK, "Gifts",
            [this](const std::string& name, const std::string& chosen, core::Popup* shop, std::function<void()> hide) {
                variable = name;
                value = chosen;
                ++returns;
                hide();
                closing = shop;
            },
            [this] { ++failures; });
    }
    void CloseTheShop() {
        core::PopupManager::Done(closing);
        closing = nullptr;
        Run("wait 1");
    }

    std::string variable;
    std::string value;
    int returns = 0;
    int failures = 0;
    core::Popup* closing = nullptr;
};

TEST_P(ItemShopJourney, APlayerTakesAFreeGiftThenBuysAPricedOne) {
    IntoTheStory();
    core::Game& game = *core::Game::Instance();
    game.SetGems(40);

    core::InGameShopManager* shop = OpenGifts();
    ASSERT_NE(shop, nullptr);
    Run("wait 1");
    EXPECT_EQ(shop->CurrentIndex(), 2) << "the middle of five";
    EXPECT_TRUE(Shows("Pick a gift"));
    Picture("priced");

    // A swipe to the right brings the previous gift, a free one.
    const auto size = GetParam().size;
    const int y = size.height / 2;
    Run("drag " + std::to_string(size.width / 2) + " " + std::to_string(y) + " " +
        std::to_string(size.width / 2 + size.width / 4) + " " + std::to_string(y));
    Run("wait 1");
    EXPECT_EQ(shop->CurrentIndex(), 1);
    Picture("free");
    Run("tap Take it");
    Run("wait 0.3");
    Run("shot " + (JourneyPictures("itemshop") / ("closing-free-" + std::string(GetParam().name) + ".png")).string());
    session->Execute("tap Take it");
    EXPECT_EQ(returns, 1) << "a second tap while closing is ignored";
    EXPECT_EQ(variable, "$giftChoice");
    EXPECT_EQ(value, "bracelet");
    CloseTheShop();
    EXPECT_FALSE(core::PopupManager::ShowingPopup());

    shop = OpenGifts();
    ASSERT_NE(shop, nullptr);
    Run("wait 1");
    Run("tap Buy");
    Run("wait 0.3");
    Run("shot " + (JourneyPictures("itemshop") / ("closing-bought-" + std::string(GetParam().name) + ".png")).string());
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(value, "shades");
    EXPECT_EQ(game.Gems(), 25);
    EXPECT_TRUE(game.ClosetItem_Owned(core::ClosetSection::unknown, "shades"));
    CloseTheShop();

    // Bought once, it is taken for free from then on.
    shop = OpenGifts();
    ASSERT_NE(shop, nullptr);
    Run("wait 1");
    Picture("owned");
    Run("tap Take it");
    EXPECT_EQ(value, "shades");
    EXPECT_EQ(game.Gems(), 25);
    CloseTheShop();
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, ItemShopJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
