// A week of daily rewards at home, on a narrow, a common and a wide phone. Each day comes by the server's clock alone:
// the backend's clock moves on a day before each launch while the device's clock is set back or forward apart from
// it, and a device clock moved a week ahead brings nothing. Each prize pays once, whether it is collected with the
// button, a double tap, the back key or a tap outside, and after the seventh the calendar starts again. A picture of
// the popup on the first, the fourth and the seventh day goes to build/pictures/daily.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/rewards/RewardClaim.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view POPUP = "PopupDailyPrize";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::int64_t DAY_MS = core::DailyPrizes::DAY_SECONDS * 1000;
constexpr std::int64_t HOUR_SECONDS = 3600;

// The gems of each day of the built-in calendar.
constexpr int GEMS[] = {10, 0, 15, 0, 20, 0, 50};

class DailyPrizesJourney : public PhoneJourney {
protected:
    DailyPrizesJourney() : PhoneJourney("daily") { backend.SetClockOffset(noon); }

    // The home's start-up popups come 1.5 s after it starts, once the server time is known.
    void StartUpPopups() { Run("wait 3"); }
    std::string Front() { return Popup().value_or(""); }
    int Gems() { return core::App::GetGame()->Gems(); }
    base::Json Calendar() { return DiskFile("phone", core::DailyPrizes::FILE_NAME); }

    // The game again, on that day of the server's clock after the first visit, with the device's clock moved apart.
    void ComeBack(int serverDay, std::int64_t deviceShiftSeconds) {
        Quit();
        backend.SetClockOffset(noon + serverDay * DAY_MS);
        nextLaunchSeconds += deviceShiftSeconds;
        Launch();
        Arrive(HOME);
        StartUpPopups();
    }

    // The ways a player collects, one for each day of the week; the first two try to collect twice. The last day's
    // prizes are pictured as they arrive.
    void Collect(int day) {
        switch (day % 4) {
            case 0:
                Run("tap " + core::App::T("dailyPrizesClaim"));
                Run("tap " + core::App::T("dailyPrizesClaim"));
                break;
            case 1:
                Run("tap " + core::App::T("dailyPrizesClaim"));
                Run("wait 0.2");
                Run("back");
                break;
            case 2:
                Run("back");
                if (day == 6) {
                    Picture("day-7-collect");
                }
                break;
            default:
                Run("tap 8 8");  // the dimmed background, outside the panel
                break;
        }
        Run("wait 0.3");
        Run("back");
        Run("wait 3");
    }

    // The server's clock stands at noon UTC of today, so that no real midnight falls within the journey.
    const std::int64_t noon = [] {
        const std::int64_t now = base::UnixMilliseconds();
        return core::DailyPrizes::DayStart(now / 1000) * 1000 + DAY_MS / 2 - now;
    }();
};

TEST_P(DailyPrizesJourney, AWeekOfPrizesComesDayByDayByTheServersClockAndPaysOnce) {
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    EXPECT_NE(Front(), POPUP) << "a new player's first prize comes on the next day";
    const base::Json created = Calendar();
    ASSERT_TRUE(created.IsObject());
    EXPECT_EQ(At(created, {"lastClaimTS"}).AsInt64(), At(created, {"creationTS"}).AsInt64());

    ComeBack(0, 8 * core::DailyPrizes::DAY_SECONDS);
    EXPECT_NE(Front(), POPUP) << "the device's clock a week ahead brings nothing";

    for (int day = 0; day < 7; ++day) {
        // The device's clock goes back a week on one launch and on by an hour on the next: neither counts.
        ComeBack(day + 1, day % 2 == 0 ? -8 * core::DailyPrizes::DAY_SECONDS : HOUR_SECONDS);
        ASSERT_EQ(Front(), POPUP) << "day " << day + 1;
        EXPECT_TRUE(Shows("Day 7"));
        EXPECT_TRUE(Shows(core::App::T("dailyPrizesToday")));
        if (day == 0 || day == 3 || day == 6) {
            Picture("day-" + std::to_string(day + 1));
        }
        const int gems = Gems();
        Collect(day);
        EXPECT_EQ(Gems(), gems + GEMS[day]) << "day " << day + 1;
        EXPECT_NE(Front(), POPUP);
        const base::Json calendar = Calendar();
        EXPECT_EQ(At(calendar, {"daysClaimed"}).AsInt64(), (day + 1) % 7) << "day " << day + 1;
        EXPECT_EQ(At(calendar, {"lastClaimTS"}).AsInt64(),
                  At(created, {"creationTS"}).AsInt64() + (day + 1) * core::DailyPrizes::DAY_SECONDS);
    }

    // The same server day again, by a relaunch: nothing more, and the week begins afresh the day after.
    const int gems = Gems();
    ComeBack(7, 3 * core::DailyPrizes::DAY_SECONDS);
    EXPECT_NE(Front(), POPUP);
    EXPECT_EQ(Gems(), gems);
    ComeBack(8, 0);
    ASSERT_EQ(Front(), POPUP);
    Picture("week-two");
    // The backend heard of every item of every day's prize, each once.
    const base::Json served = base::Json::Parse(ServedRemoteValue("daily_prizes"));
    std::size_t items = 0;
    for (const base::Json& prize : At(served, {"days"}).Items()) {
        items += prize.Items().size();
    }
    EXPECT_EQ(EarnedFrom("REWARDNEWDAY"), static_cast<int>(items));
}

// The player leaves for the story while the prize's overlay is still up: the overlay goes with the home, having paid
// nothing, and the popup that stays over the story must still collect, once, and then let the player go.
TEST_P(DailyPrizesJourney, APrizeWhoseOverlayWentWithTheHomeIsCollectedOverTheStory) {
    LaunchHomeAfterTheFirstEpisode();
    ComeBack(1, 0);
    ASSERT_EQ(Front(), POPUP);
    const int gems = Gems();
    Run("back");
    Run("wait 0.2");
    ASSERT_NE(core::RewardClaim::Find(), nullptr) << "the claim shows its overlay";

    session->GetEngine().LoadScene(std::string(STORY));
    Run("wait 2");
    ASSERT_EQ(Scene(), STORY);
    ASSERT_EQ(Front(), POPUP);
    EXPECT_EQ(Gems(), gems) << "an overlay that went unseen pays nothing";

    Run("tap " + core::App::T("dailyPrizesClaim"));
    Run("back");
    Run("wait 3");
    EXPECT_EQ(Gems(), gems + GEMS[0]);
    EXPECT_NE(Front(), POPUP);
    EXPECT_EQ(At(Calendar(), {"daysClaimed"}).AsInt64(), 1);
}

// The start-up popups wait while the loading overlay is up, as it is when the player is already on the way to a
// book: the prize comes once the screen is clear, and does not come over the overlay.
TEST_P(DailyPrizesJourney, ThePrizeWaitsForTheLoadingOverlayToGo) {
    LaunchHomeAfterTheFirstEpisode();
    Quit();
    backend.SetClockOffset(noon + DAY_MS);
    Launch();
    Run("until " + std::string(HOME));
    core::App::ShowLoading(true);
    StartUpPopups();
    EXPECT_NE(Front(), POPUP) << "no prize over the loading overlay";
    core::App::ShowLoading(false);
    StartUpPopups();
    EXPECT_EQ(Front(), POPUP) << "the prize comes once the screen is clear";
}

INSTANTIATE_TEST_SUITE_P(Phones, DailyPrizesJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
