// The home's watch-ad button through the real game and the simulated ad service: a chain of rewarded ads watched to
// their end, each paying the next amount of gems through the reward overlay, then the cooldown counting down on the
// button; an ad closed early, which pays nothing and leaves the popup up; an ad that cannot show; a tap offline; and
// the day's cap ending a chain. The pictures of the first journey go to build/pictures/home-rewarded-ad.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Format.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/HomeWatchAdButton.h"
#include "economy/ads/PopupWatchAd.h"
#include "economy/rewards/RewardClaim.h"
#include "sdk/desktop/DesktopAds.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

using core::HomeRewardedAd;
using core::HomeWatchAdButton;

constexpr std::string_view POPUP = core::PopupWatchAd::TEMPLATE;
constexpr std::string_view SHEET = "Simulated rewarded ad";
// The served profile: three ads in a row, a quarter of an hour apart.
constexpr std::int64_t COOLDOWN = 900;

// The states the backend stored for the rewarded ads' views, oldest first: 1 watched, -1 closed early, 0 failed.
std::vector<std::string> RewardedViewStates(const std::vector<base::Json>& events) {
    std::vector<std::string> states;
    for (const base::Json& event : events) {
        if (event.GetString("name") == "ad_view" && At(event, {"params", "ad_type"}).Dump() == R"("REWARDED")") {
            states.push_back(At(event, {"params", "ad_state"}).AsString());
        }
    }
    return states;
}

std::int64_t StoredCooldownLeft() {
    return std::atoll(Profile().Pref_RewardedAdNext().c_str()) - core::NetworkTime::NowTS();
}

// What every journey here does: the home reached, the popup opened from its button, and one ad played to an answer.
template <class Base>
class WatchAdSteps : public Base {
protected:
    using Base::Base;

    // A player back home after the first episode. The game trusts the device clock only near the server's time,
    // which the backend tells from the real clock: each launch starts the device's clock there.
    void LaunchHome() {
        this->nextLaunchSeconds = base::UnixMilliseconds() / 1000;
        this->Launch();
        this->Arrive("6_Narrative");
        Profile().PlayerNameSet("sunvara_6", "Rosa");
        Profile().Save(true, true);
        this->Run("wait 2");
        this->Quit();
        this->nextLaunchSeconds = base::UnixMilliseconds() / 1000;
        this->Launch();
        this->Arrive("2_MyLibrary");
    }

    void OpenThePopupFromHome() {
        this->Run("until Free!");
        this->Run("tap Free!");
        this->Run("until " + std::string(POPUP));
        ASSERT_EQ(this->Popup(), std::string(POPUP));
    }
    // Plays the popup's ad and answers the simulated sheet with that outcome ("Watch" or "Close early").
    void PlayAd(std::string_view outcome) {
        this->Run("wait 1");  // the loading overlay of the last ad fades out
        this->Run("tap Watch video");
        this->Run("until " + std::string(SHEET));
        this->Run("tap " + std::string(outcome));
        this->Run("wait 0.5");
    }
    // The reward overlay, when it shows, is claimed with a tap as a player would.
    void ClaimTheReward(const std::function<void()>& picture = {}) {
        for (int tries = 0; tries < 20 && core::RewardClaim::Find() != nullptr; ++tries) {
            if (tries == 0 && picture) {
                picture();
            }
            this->Run(base::Format("tap {0} {1}", this->windowSize.width / 2, this->windowSize.height / 2));
            this->Run("wait 0.5");
        }
        ASSERT_EQ(core::RewardClaim::Find(), nullptr) << "the reward overlay stays up";
    }
};

class HomeRewardedAdJourney : public WatchAdSteps<PhoneJourney> {
protected:
    HomeRewardedAdJourney() : WatchAdSteps<PhoneJourney>("home-rewarded-ad") {}
};

TEST_P(HomeRewardedAdJourney, AChainOfAdsWatchedToTheirEndPaysEachInTurnAndStartsTheCooldown) {
    LaunchHome();
    Run("until Free!");
    ASSERT_EQ(HomeRewardedAd::AdsInTheRow(), 3) << "the served profile";
    EXPECT_TRUE(HomeWatchAdButton::Timer().empty());
    Picture("home-free");
    const int gems = Profile().Gems();

    OpenThePopupFromHome();
    EXPECT_TRUE(Shows("x5"));
    EXPECT_FALSE(Shows("Free!")) << "the button hides while its popup is up";
    Picture("popup");
    Run("tap Watch video");
    Run("until " + std::string(SHEET));
    Picture("ad-sheet");
    Run("tap Watch");
    Run("wait 0.5");
    ClaimTheReward([this] {
        EXPECT_FALSE(Shows("Free gems")) << "the dialog steps aside for the reward's own title";
        Picture("reward");
    });
    Run("until x10");
    EXPECT_TRUE(Shows("Free gems")) << "and comes back for the next ad";
    EXPECT_EQ(Profile().Gems(), gems + 5);
    EXPECT_NEAR(static_cast<double>(StoredCooldownLeft()), COOLDOWN, 2);
    EXPECT_EQ(HomeRewardedAd::AdsCounter(), 1);
    Picture("popup-second-ad");

    PlayAd("Watch");
    ClaimTheReward();
    Run("until x15");
    EXPECT_EQ(Profile().Gems(), gems + 15);

    PlayAd("Watch");
    ClaimTheReward();
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt) << "the chain of three ends with its third ad";
    EXPECT_EQ(Profile().Gems(), gems + 30);
    EXPECT_EQ(HomeRewardedAd::AdsCounter(), 3);

    Run("until 00:14:");
    EXPECT_FALSE(HomeWatchAdButton::Timer().empty()) << "the store's tile reads the same countdown";
    Picture("home-countdown");
    Run("tap 00:14:");
    Run("wait 0.5");
    EXPECT_EQ(Popup(), std::nullopt) << "a tap while it counts down does nothing";

    int ready = 0;
    HomeWatchAdButton::OnReadyToClaim().Subscribe([&ready] { ++ready; });
    Run("clock " + std::to_string(COOLDOWN));
    Run("until Free!");
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(HomeWatchAdButton::Timer().empty());
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeRewardedAdJourney, ::testing::ValuesIn(PHONES), PhoneName);

class HomeRewardedAdOnePhone : public WatchAdSteps<Journey> {
protected:
    HomeRewardedAdOnePhone() { windowSize = PHONES[1].size; }
};

TEST_F(HomeRewardedAdOnePhone, AnAdClosedEarlyPaysNothingAndLeavesThePopupUp) {
    LaunchHome();
    const int gems = Profile().Gems();
    OpenThePopupFromHome();
    PlayAd("Close early");
    EXPECT_EQ(Popup(), std::string(POPUP));
    EXPECT_TRUE(Shows("x5")) << "the same ad is offered again";
    EXPECT_EQ(Profile().Gems(), gems);
    EXPECT_EQ(Profile().Pref_RewardedAdNext(), "") << "no cooldown starts";
    EXPECT_EQ(HomeRewardedAd::AdsCounter(), 0);
    EXPECT_EQ(RewardedViewStates(AnalyticsEvents()), std::vector<std::string>{"-1"});

    Run("back");
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt);
    EXPECT_TRUE(Shows("Free!")) << "the button comes back, still free";
}

TEST_F(HomeRewardedAdOnePhone, OfflineATapSaysSoAndBackFromAPauseTheButtonHides) {
    LaunchHome();
    Run("until Free!");
    Run("network off");
    Run("tap Free!");
    Run("until No connection");
    Run("wait 0.5");
    EXPECT_EQ(Popup(), "PopupInfo");
    Run("back");
    Run("wait 1");
    EXPECT_TRUE(Shows("Free!")) << "the button stays";

    Run("pause");
    Run("resume");
    Run("wait 0.5");
    EXPECT_FALSE(Shows("Free!")) << "no ad can be watched offline";
}

TEST_F(HomeRewardedAdOnePhone, AnAdThatCannotShowSaysSoAndTheSameAdCanBeTriedAgain) {
    LaunchHome();
    const int gems = Profile().Gems();
    OpenThePopupFromHome();
    sdk::desktop::DesktopAdsFaults()->failDisplays = true;
    Run("tap Watch video");
    Run("until Sorry, an error has occurred. Please try again later.");
    Run("wait 1");
    Shot("display-failed");
    Run("tap OK");
    Run("wait 1");
    EXPECT_EQ(Popup(), std::string(POPUP));
    EXPECT_EQ(Profile().Gems(), gems);

    sdk::desktop::DesktopAdsFaults()->failDisplays = false;
    Run("wait 1");
    PlayAd("Watch");
    ClaimTheReward();
    Run("until x10");
    EXPECT_EQ(Profile().Gems(), gems + 5);
    const std::vector<base::Json> events = AnalyticsEvents();
    EXPECT_EQ(RewardedViewStates(events), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(std::ranges::any_of(events, [](const base::Json& event) {
        return event.GetString("name") == "ad_impression" &&
               At(event, {"params", "ad_format"}).Dump() == R"("Rewarded")";
    })) << "the ad watched made an impression";
}

TEST_F(HomeRewardedAdOnePhone, TheDaysCapEndsTheChainAndHidesTheButtonForTheDay) {
    LaunchHome();
    HomeRewardedAd::LoadRemote(
        R"({"profiles": [{"id": "capped", "cooldown": 60, "gems": [5, 10, 15, 20, 25], "maxPerDay": 2}]})");
    const int gems = Profile().Gems();
    OpenThePopupFromHome();
    PlayAd("Watch");
    ClaimTheReward();
    Run("until x10");
    PlayAd("Watch");
    ClaimTheReward();
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt) << "the second ad of the day was the last";
    EXPECT_EQ(Profile().Gems(), gems + 15);
    EXPECT_FALSE(HomeRewardedAd::AdEnabled());
    EXPECT_FALSE(Shows("Free!"));
    EXPECT_FALSE(Shows("00:00:5")) << "the button stays hidden";
}

}  // namespace
}  // namespace journeys::testing
