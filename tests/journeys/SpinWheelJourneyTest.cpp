// The spin wheel through the real game and the simulated ad service, on a narrow, a common and a wide phone: it
// opens by itself on the day's first visit home, turns its free spin at once, then two spins each paid by a watched
// ad, and closes by itself after the last one, its floating button going with it. The day's spins end at the
// midnight after the trusted time: a device clock set back gives none, a day gone by on the server gives them all
// back. An ad closed early, or one that fails to show, turns nothing. The pictures go to build/pictures/spin-wheel.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/spinwheel/PopupSpinWheel.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/scene/Object.h"
#include "home/runner/RunnerLibrary.h"
#include "sdk/desktop/DesktopAds.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

using core::SpinWheel;

constexpr std::string_view POPUP = core::PopupSpinWheel::TEMPLATE;
constexpr std::string_view AD_SHEET = "Simulated rewarded ad";
constexpr std::int64_t DAY_SECONDS = 86'400;

core::PopupSpinWheel* Wheel() {
    const core::PopupManager* manager = core::PopupManager::Instance();
    return manager != nullptr ? dynamic_cast<core::PopupSpinWheel*>(manager->FrontPopup()) : nullptr;
}

class SpinWheelJourney : public PhoneJourney {
protected:
    SpinWheelJourney() : PhoneJourney("spin-wheel") { quietSpinWheel = false; }

    // The floating button is up at home.
    static bool WheelButton() {
        const engine::Object* found = nullptr;
        if (core::RunnerLibrary* home = core::RunnerLibrary::GetInstance()) {
            found = home->GetObject().Find("Chrome/FooterArea/FloatingButtons/SpinWheelButton");
        }
        return found != nullptr && found->ActiveInHierarchy();
    }
    // The home's start-up popups come 1.5 s after it starts, once the server time is known.
    void StartUpPopups() { Run("wait 3"); }

    // Spins (the free spin with a tap, a paid one by itself once its ad was watched) and claims the prize with a
    // tap, as a player would; answers whether it paid something.
    bool SpinAndClaim(std::string_view picturePrefix = {}, bool tap = true) {
        const int gems = Profile().Gems();
        const int tickets = Profile().Tickets();
        if (tap) {
            Run("tap SpinButton");
        }
        if (!picturePrefix.empty()) {
            Run("wait 0.9");
            Picture(std::string(picturePrefix) + "-mid-spin");
        }
        for (int tries = 0; tries < 20 && core::RewardClaim::Find() == nullptr; ++tries) {
            Run("wait 0.25");
        }
        EXPECT_NE(core::RewardClaim::Find(), nullptr) << "the prize shows in the reward overlay";
        Run("wait 1.5");
        if (!picturePrefix.empty()) {
            Picture(std::string(picturePrefix) + "-prize");
        }
        for (int tries = 0; tries < 20 && core::RewardClaim::Find() != nullptr; ++tries) {
            Run(base::Format("tap {0} {1}", windowSize.width / 2, windowSize.height / 2));
            Run("wait 0.5");
        }
        EXPECT_EQ(core::RewardClaim::Find(), nullptr) << "the reward overlay stays up";
        Run("wait 0.5");
        return Profile().Gems() > gems || Profile().Tickets() > tickets;
    }
    // Plays the popup's ad and answers the simulated sheet with that outcome ("Watch" or "Close early").
    void PlayAd(std::string_view outcome) {
        Run("tap SpinButton");
        Run("until " + std::string(AD_SHEET));
        Run("tap " + std::string(outcome));
        Run("wait 0.3");
    }
    static std::int64_t Stored(const std::string& text) { return std::atoll(text.c_str()); }
    // The first local midnight after the trusted time, as the wheel stores it.
    static std::int64_t ServerMidnight() { return core::NetworkTime::Tomorrow(core::ServerTime::NowMS() / 1000); }
};

TEST_P(SpinWheelJourney, AFreeSpinAndTwoAdSpinsADayThenTheButtonGoesUntilTheServersNextDay) {
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    ASSERT_EQ(Popup(), std::string(POPUP)) << "the wheel opens by itself on the day's first visit";
    EXPECT_TRUE(WheelButton()) << "its button goes up under it";
    Run("wait 1.2");
    ASSERT_NE(Wheel(), nullptr);
    EXPECT_TRUE(Wheel()->FreeSpin());
    EXPECT_FALSE(Wheel()->_spinAdIcon->ActiveSelf()) << "the free spin shows no ad mark";
    Picture("wheel-idle");

    // The free spin turns at once, and the day's free spin ends at the midnight after the server's time.
    EXPECT_TRUE(SpinAndClaim("free"));
    EXPECT_EQ(Stored(Profile().FreeSpinNext()), ServerMidnight());
    EXPECT_FALSE(SpinWheel::IsThereFreeSpin());
    ASSERT_EQ(Popup(), std::string(POPUP)) << "an ad spin is left";
    EXPECT_FALSE(Wheel()->FreeSpin());
    EXPECT_TRUE(Wheel()->_spinAdIcon->ActiveSelf()) << "the next spin is paid with an ad";
    Picture("wheel-ad-spin");

    // An ad closed early turns nothing and leaves the wheel up.
    PlayAd("Close early");
    Run("wait 1");
    EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(Profile().AdSpinCurrent(), 0);
    ASSERT_EQ(Popup(), std::string(POPUP));

    // An ad that fails to show says so; the wheel stays up and the spin is not used.
    ASSERT_NE(sdk::desktop::DesktopAdsFaults(), nullptr);
    sdk::desktop::DesktopAdsFaults()->failDisplays = true;
    Run("tap SpinButton");
    Run("until Sorry, an error has occurred. Please try again later.");
    Picture("ad-failed");
    // The wheel comes back with its host and button as the message goes.
    Run("back");
    Run("wait 2");
    sdk::desktop::DesktopAdsFaults()->failDisplays = false;
    EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(Profile().AdSpinCurrent(), 0);
    ASSERT_EQ(Popup(), std::string(POPUP)) << "the wheel is still up";

    PlayAd("Watch");
    EXPECT_TRUE(SpinAndClaim({}, false));
    EXPECT_EQ(Profile().AdSpinCurrent(), 1);
    EXPECT_EQ(Stored(Profile().AdSpinNext()), ServerMidnight()) << "the first ad spin sets the day's reset";
    ASSERT_EQ(Popup(), std::string(POPUP));

    PlayAd("Watch");
    EXPECT_TRUE(SpinAndClaim({}, false));
    EXPECT_EQ(Profile().AdSpinCurrent(), 2);
    EXPECT_EQ(Popup(), std::nullopt) << "the wheel closes by itself after the day's last spin";
    EXPECT_FALSE(WheelButton()) << "and its button goes with it";
    Picture("home-after");

    // A device clock set back two days gives no spin: the day's end was taken from the server.
    Quit();
    nextLaunchSeconds -= 2 * DAY_SECONDS;
    Launch();
    Arrive("2_MyLibrary");
    StartUpPopups();
    EXPECT_FALSE(WheelButton());
    EXPECT_EQ(Popup(), std::nullopt);

    // A day later on the server, the spins are back (the wheel opens by itself only on the device's next day).
    Quit();
    backend.SetClockOffset(DAY_SECONDS * 1000);
    Launch();
    Arrive("2_MyLibrary");
    StartUpPopups();
    // The server's new day brings the daily prize first; collected, it leaves the home to the wheel's button.
    ASSERT_EQ(Popup(), std::string("PopupDailyPrize"));
    Run("tap " + core::App::T("dailyPrizesClaim"));
    Run("wait 1");
    Run("back");
    StartUpPopups();
    EXPECT_TRUE(WheelButton());
    EXPECT_TRUE(SpinWheel::IsThereFreeSpin());
    EXPECT_EQ(Popup(), std::nullopt) << "it opens by itself only on the device's next day";
    Picture("home-button");
    Run("tap SpinWheelButton");
    Run("until " + std::string(POPUP));
    Run("wait 2");
    EXPECT_TRUE(SpinAndClaim());
    ASSERT_EQ(Popup(), std::string(POPUP));
    EXPECT_EQ(Profile().AdSpinCurrent(), 0) << "the day's ad spins count again from 0";
    EXPECT_TRUE(Wheel()->_spinAdIcon->ActiveSelf());
    Picture("wheel-next-day");
}

INSTANTIATE_TEST_SUITE_P(Phones, SpinWheelJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
