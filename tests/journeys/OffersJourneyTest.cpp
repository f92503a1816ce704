// The offers at home, by taps, on a narrow, a common and a wide phone: the starter offer greets a new player once
// and leads to the store page; the weekend offer's button counts down, survives a kill of the game, and sells once
// through the purchase sheet. A picture of each screen goes to build/pictures/offers.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";

class OffersJourney : public PhoneJourney {
protected:
    OffersJourney() : PhoneJourney("offers") { quietOffers = false; }

    void Tap(std::string_view what, double wait = 0.8) {
        Run("tap " + std::string(what));
        Run("wait " + std::to_string(wait));
    }
    std::string Front() { return Popup().value_or(""); }
    std::string Stored(std::string_view key) {
        const engine::Preferences* preferences = core::Device::Preferences();
        return preferences != nullptr ? preferences->GetString(key) : "";
    }
    // The special offer's button is up at home.
    bool OfferButton() {
        const engine::Object* found = nullptr;
        if (core::RunnerLibrary* home = core::RunnerLibrary::GetInstance()) {
            found = home->GetObject().Find("Chrome/FooterArea/FloatingButtons/SpecialOfferButton");
        }
        return found != nullptr && found->ActiveInHierarchy();
    }
    // The home's start-up popups come 1.5 s after it starts, once the server time is known.
    void StartUpPopups() { Run("wait 3"); }
};

TEST_P(OffersJourney, TheStarterOfferGreetsOnceAndTheWeekendOfferSurvivesAKillAndSellsOnce) {
    LaunchHomeAfterTheFirstEpisode();
    StartUpPopups();
    ASSERT_EQ(Front(), "PopupLimitedTimeOffer");
    EXPECT_TRUE(Shows("Starter pack!"));
    EXPECT_TRUE(OfferButton()) << "the weekend offer's button goes up under the starter offer";
    Picture("starter");
    Tap("See the offer", 1.2);
    EXPECT_EQ(Front(), "");
    ASSERT_NE(core::RunnerLibrary::GetInstance(), nullptr);
    EXPECT_TRUE(core::RunnerLibrary::GetInstance()->IsStorePageOpen()) << "the offer leads to the store page";
    EXPECT_EQ(Stored(core::Constants::PREFS_LIMITED_OFFER_POPUP_SEEN), "offer_starter");
    Picture("store-page");

    Tap("Home", 1.2);
    ASSERT_TRUE(OfferButton());
    Picture("home-button");
    Tap("SpecialOfferButton");
    ASSERT_EQ(Front(), "PopupSpecialOffer");
    EXPECT_TRUE(Shows("$4.99"));
    EXPECT_TRUE(Shows("60%"));
    Picture("special-offer");
    Tap("Close");
    EXPECT_EQ(Front(), "");

    // A kill before the purchase: the offer, its end and the starter offer's mark are all kept.
    const std::string end =
        std::to_string(core::Device::Preferences()->GetInt(core::Constants::PREFS_SPECIAL_OFFER_END));
    Kill();
    Launch();
    Arrive(HOME);
    StartUpPopups();
    EXPECT_EQ(Front(), "") << "the starter offer shows once";
    ASSERT_TRUE(OfferButton());
    EXPECT_EQ(std::to_string(core::Device::Preferences()->GetInt(core::Constants::PREFS_SPECIAL_OFFER_END)), end);

    core::Game& game = *core::App::GetGame();
    const int gems = game.Gems();
    Tap("SpecialOfferButton");
    ASSERT_EQ(Front(), "PopupSpecialOffer");
    Tap("$4.99", 0.3);
    Picture("purchase-sheet");
    Tap("Buy", 1.5);
    EXPECT_EQ(game.Gems(), gems + 600);
    EXPECT_EQ(Stored(core::Constants::PREFS_SPECIAL_OFFERS_PURCHASED), "weekend");
    Picture("bought");
    EXPECT_FALSE(OfferButton()) << "a bought offer takes its button down";

    Quit();
    Launch();
    Arrive(HOME);
    StartUpPopups();
    EXPECT_FALSE(OfferButton()) << "it sells once, and the comeback offer waits for a lapsed payer";
}

INSTANTIATE_TEST_SUITE_P(Phones, OffersJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
