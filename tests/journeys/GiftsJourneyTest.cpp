// The seasonal gift and the end-of-day chest by taps, on a narrow, a common and a wide phone: the remote values'
// gift greets the player at home, pays once through the reward overlay whatever the back key does meanwhile, and
// never shows again; the chest banner of a long book leads to the progress towards its next chest, and the chest
// itself opens and pays once. A picture of each screen goes to build/pictures/gifts.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/chest/PopupChest.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"
#include "home/library/LibraryData.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view GIFT_POPUP = "SeasonalGift_VillaYear";
constexpr std::string_view GIFT_KEY = "villa_year_one";
constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";

class GiftsJourney : public PhoneJourney {
protected:
    GiftsJourney() : PhoneJourney("gifts") {}

    void Tap(std::string_view what, double wait = 0.8) {
        Run("tap " + std::string(what));
        Run("wait " + std::to_string(wait));
    }
    std::string Front() { return Popup().value_or(""); }
    // The home's start-up popups come 1.5 s after it starts, once the server time is known.
    void StartUpPopups() { Run("wait 3"); }
};

TEST_P(GiftsJourney, TheSeasonalGiftGreetsAtHomePaysOnceAndNeverComesBack) {
    quietGifts = false;
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    ASSERT_EQ(Front(), GIFT_POPUP);
    EXPECT_TRUE(Shows("A year at the villa!"));
    EXPECT_TRUE(Shows("500"));
    EXPECT_TRUE(Shows("x3"));
    Picture("gift");

    core::Game& game = *core::App::GetGame();
    const int gems = game.Gems();
    const int tickets = game.Tickets();
    Tap("Open my gift", 0.3);
    ASSERT_NE(core::RewardClaim::Find(), nullptr);
    // The back key and a tap outside still reach the popup under the overlay: neither claims a second time.
    Run("back");
    Run("wait 0.3");
    Run("back");
    Run("wait 2");
    EXPECT_EQ(game.Gems(), gems) << "nothing is granted before the player collects it";
    Picture("gift-reward");
    Tap("Tap to collect", 2);
    EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(game.Gems(), gems + 500);
    EXPECT_EQ(game.Tickets(), tickets + 3);
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(game.SeasonalGifts(), GIFT_KEY);
    EXPECT_EQ(At(DiskProfile("phone"), {"status", "seasonalgifts"}).AsString(), GIFT_KEY) << "saved at once";

    Quit();
    Launch();
    Arrive(HOME);
    StartUpPopups();
    EXPECT_NE(Front(), GIFT_POPUP) << "a claimed gift is never offered again";
    EXPECT_EQ(core::App::GetGame()->Gems(), gems + 500);
    EXPECT_EQ(EarnedFrom("REWARDSEOSONALGIFT"), 2) << "the backend heard of the gift's gems and tickets, once";
}

// The player leaves for the story while the gift's overlay is still up: the overlay goes with the home, having paid
// nothing, and the popup that stays over the story must still be opened, pay once, and then let the player go.
TEST_P(GiftsJourney, AGiftWhoseOverlayWentWithTheHomeIsOpenedOverTheStory) {
    quietGifts = false;
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    ASSERT_EQ(Front(), GIFT_POPUP);
    core::Game& game = *core::App::GetGame();
    const int gems = game.Gems();
    Run("back");
    Run("wait 0.3");
    ASSERT_NE(core::RewardClaim::Find(), nullptr) << "the back key opens the gift";

    session->GetEngine().LoadScene(std::string(STORY));
    Run("wait 2");
    ASSERT_EQ(Scene(), STORY);
    ASSERT_EQ(Front(), GIFT_POPUP);
    EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(game.Gems(), gems) << "an overlay that went unseen pays nothing";
    EXPECT_EQ(game.SeasonalGifts(), "") << "nor claims the gift";
    Picture("gift-over-the-story");

    Tap("Open my gift", 0.3);
    ASSERT_NE(core::RewardClaim::Find(), nullptr) << "the popup opens the gift again";
    Run("back");
    Run("wait 2");
    Tap("Tap to collect", 2);
    EXPECT_EQ(game.Gems(), gems + 500);
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(game.SeasonalGifts(), GIFT_KEY);
}

TEST_P(GiftsJourney, TheChestBannerOfALongBookShowsTheWayToTheNextChest) {
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    // A long season: sixty episodes, the player at the 27th with one chest opened.
    core::App::Library()->GetBook(std::optional<std::string_view>(BOOK))->episodesTotal = 60;
    core::Game& game = *core::App::GetGame();
    game.PlayingEpisodeSet(BOOK, 27);
    game.SetEndOfChapterClaimed(BOOK, 1);
    Tap("Season", 1.5);
    EXPECT_TRUE(Shows("Next chest"));
    EXPECT_TRUE(Shows("Play 40 episodes"));
    Picture("chest-banner");

    Tap("ChestBanner");
    ASSERT_EQ(Front(), "PopupChestInfo");
    EXPECT_TRUE(Shows("Play 40 episodes"));
    const auto* info = dynamic_cast<core::PopupChestInfo*>(core::PopupManager::Instance()->FrontPopup());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->slider->GetObject().ActiveInHierarchy());
    EXPECT_EQ(info->slider->Value(), 6) << "the 27th episode is the 7th of its block";
    Picture("chest-info");
    Tap("Keep playing");
    EXPECT_EQ(Front(), "");

    // No chest is ever pending, so only a test opens one: the 27th episode's block has none yet.
    int closed = 0;
    core::PopupChest::Show(BOOK, [&] { ++closed; });
    ASSERT_EQ(Front(), "PopupChest");
    Picture("chest");
    Run("back");
    Run("wait 0.5");
    EXPECT_EQ(Front(), "PopupChest") << "the back key leaves the chest waiting";
    const int gems = game.Gems();
    Tap("Open", 0.6);
    Picture("chest-opening");
    Run("wait 2");
    Picture("chest-reward");
    // Without the dimmed background the overlay shows no caption; a tap anywhere collects.
    Tap("270 600", 2);
    EXPECT_EQ(game.Gems(), gems + 250) << "the third entry, for the second chest";
    EXPECT_TRUE(game.InfiniteTickets());
    EXPECT_EQ(game.GetEndOfChapterClaimed(BOOK), 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Front(), "");
}

INSTANTIATE_TEST_SUITE_P(Phones, GiftsJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
