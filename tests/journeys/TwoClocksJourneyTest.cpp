// The trusted clock and the device's can be set apart, at a launch and during a run, and the game reads each where
// it should: the server's time from the backend, the device's from its own clock.
#include <gtest/gtest.h>

#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::int64_t DAY = 86'400;
// 2026-06-01 12:00 UTC.
constexpr std::int64_t NOON = 1'780'315'200;

using TwoClocksJourney = Journey;

// The trusted time the game holds.
std::int64_t GameServerSeconds() {
    return core::ServerTime::NowMS() / 1000;
}

TEST_F(TwoClocksJourney, TheGameReadsEachClockFromItsOwnSource) {
    LaunchHomeAfterTheFirstEpisode();
    Quit();
    SetClocks(NOON, -3 * DAY);
    Launch();
    Arrive("2_MyLibrary");
    ASSERT_TRUE(core::ServerTime::IsValid());
    // The trusted clock runs on with the real time; the device's with the steps taken.
    EXPECT_NEAR(GameServerSeconds(), NOON, 120);
    EXPECT_NEAR(core::NetworkTime::NowTS(), NOON - 3 * DAY, 120);
    EXPECT_NEAR(DeviceNowSeconds(), core::NetworkTime::NowTS(), 1);
    EXPECT_FALSE(core::ServerTime::IsValidLocalTime()) << "a clock three days behind is not trusted";

    // During the run: the driver moves the trusted clock, and the game sees it at its next fetch, here when it
    // comes back from the background a minute later.
    const base::Json moved = Run("serverclock " + std::to_string(DAY));
    EXPECT_NEAR(moved["offsetSeconds"].AsDouble(), static_cast<double>(backend.ClockOffset()) / 1000, 0.001);
    EXPECT_NEAR(TrustedNowSeconds(), NOON + DAY, 120);
    Run("pause");
    Run("clock 60");
    Run("resume");
    Run("wait 1");
    EXPECT_NEAR(GameServerSeconds(), NOON + DAY, 120);
    EXPECT_NEAR(core::NetworkTime::NowTS(), NOON - 3 * DAY, 180) << "the device's clock stays where it was";

    // Between launches both clocks move on together.
    Quit();
    PassTime(DAY);
    Launch();
    Arrive("2_MyLibrary");
    EXPECT_NEAR(GameServerSeconds(), NOON + 2 * DAY, 120);
    EXPECT_NEAR(core::NetworkTime::NowTS(), NOON + 2 * DAY, 120);
    EXPECT_TRUE(core::ServerTime::IsValidLocalTime());
}

TEST_F(TwoClocksJourney, TheDriverCannotMoveABackendOutsideItsProcess) {
    Launch("phone", "http://127.0.0.1:9");
    const base::Json answer = session->Execute("serverclock 60");
    EXPECT_FALSE(answer.GetBool("ok"));
    EXPECT_NE(answer.GetString("error").find("http://127.0.0.1:9"), std::string::npos) << answer.Dump();
    EXPECT_FALSE(session->Execute("serverclock soon").GetBool("ok"));
    EXPECT_EQ(backend.ClockOffset(), 0);
}

}  // namespace
}  // namespace journeys::testing
