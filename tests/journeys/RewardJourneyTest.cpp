// The reward overlay by taps, on a narrow, a common and a wide phone: the share reward is revealed over its popup
// and over the loading overlay, takes the player's tap above both, and only then pays out and closes the popup.
// A picture of each screen goes to build/pictures/rewards.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "economy/rewards/RewardClaim.h"
#include "home/share/PopupShare.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

class RewardJourney : public PhoneJourney {
protected:
    RewardJourney() : PhoneJourney("rewards") {}

    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.5");
    }
    std::string Front() { return Popup().value_or(""); }
};

TEST_P(RewardJourney, TheShareRewardIsCollectedWithATapAboveThePopupAndTheLoadingOverlay) {
    LaunchHomeAfterTheFirstEpisode();
    core::Game& game = *core::App::GetGame();
    const int gems = game.Gems();
    int closed = 0;
    ASSERT_NE(core::PopupShare::Show([&] { ++closed; }), nullptr);
    Picture("share");
    Tap("Share");
    Tap("Copy");
    ASSERT_NE(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(Front(), "PopupShare");
    EXPECT_EQ(game.Gems(), gems) << "nothing is granted before the player collects it";
    Picture("share-reward");
    core::App::ShowLoading(true);
    Picture("share-reward-over-loading");

    Tap("Tap to collect");
    Run("wait 1.5");
    core::App::ShowLoading(false);
    EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(game.Gems(), gems + 75);
    EXPECT_EQ(closed, 1);
    Run("wait 1");
    EXPECT_EQ(Front(), "");
}

INSTANTIATE_TEST_SUITE_P(Phones, RewardJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
