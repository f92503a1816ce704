// The remote values that tune the wardrobe's prices, the daily prizes, the story's A/B variants and the test that
// opens the whole wardrobe of "sunvara_5" reach their owners in the running game: the values the build serves agree
// with the built-in data, and a value the operator changes arrives at the next launch.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "avatars/closet/Closet.h"
#include "avatars/closet/ClosetConfig.h"
#include "core/app/App.h"
#include "core/profile/ABTests.h"
#include "core/profile/Game.h"
#include "economy/daily/DailyPrizes.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view HOME = "2_MyLibrary";
// The book's evening dress that costs gems, and what the book's own information asks for it.
constexpr std::string_view DRESS = "eveningwear.2";
constexpr int BOOK_PRICE = 25;

int FirstDayGems() {
    const auto days = core::DailyPrizes::Instance()->Prizes();
    return days.empty() || days.front().empty() ? -1 : days.front().front().quantity;
}

class RemoteValuesJourney : public Journey {};

TEST_F(RemoteValuesJourney, TheServedValuesAgreeWithTheBuiltInDataAndAChangedOneArrivesAtTheNextLaunch) {
    LaunchHomeAfterTheFirstEpisode();
    // The wardrobe's prices are those of the book being played.
    core::App::SetBook(std::string(BOOK));
    EXPECT_EQ(core::ClosetConfig::GetPrice(DRESS), BOOK_PRICE) << "the wardrobe's prices arrived, as the book has them";
    ASSERT_NE(core::DailyPrizes::Instance(), nullptr);
    EXPECT_EQ(FirstDayGems(), 10) << "the daily prizes arrived, as the built-in week has them";
    EXPECT_TRUE(core::App::GetGame()->ABNarrative().Contains("6")) << "the story tests arrived and were kept";
    EXPECT_EQ(core::ABTests::AB_Narrative(6, 2), "") << "no episode plays a variant";
    EXPECT_FALSE(core::ABTests::AB_S5UnlockAllCloset()) << "the served test leaves the wardrobe as it is";
    Quit();

    ServeRemoteValue("closet_config", R"({"sunvara_6": {"closetPrices": {"eveningwear.2": 30}}})");
    ServeRemoteValue("daily_prizes", R"({"enabled": true, "days": [[{"key": "gems", "quantity": 40}]]})");
    ServeRemoteValue("ab_narrative", R"({"6": {"3": "B "}})");
    ServeRemoteValue("ab_s5_unlock_all_closet", R"({"enabled": true})");
    Launch();
    Arrive(HOME);
    core::App::SetBook(std::string(BOOK));
    EXPECT_EQ(core::Closet::GetPrice(DRESS, BOOK), 30);
    EXPECT_EQ(FirstDayGems(), 40);
    EXPECT_EQ(core::ABTests::AB_Narrative(6, 3), "b");
    EXPECT_EQ(At(core::App::GetGame()->ABNarrative(), {"6", "3"}).Dump(), R"("B ")") << "the profile keeps it";
    EXPECT_TRUE(core::ABTests::AB_S5UnlockAllCloset());
    EXPECT_TRUE(core::App::GetGame()->ABS5UnlockAllCloset()) << "the profile keeps it";
}

}  // namespace
}  // namespace journeys::testing
