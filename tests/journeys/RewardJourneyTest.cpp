// The reward overlay by taps, on a narrow, a common and a wide phone: the share reward is revealed over its popup
// and over the loading overlay, takes the player's tap above both, and only then pays out and closes the popup.
// A picture of each screen goes to build/pictures/rewards.
#include <string>
#include <string_view>
#include <vector>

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
    EXPECT_EQ(EarnedFrom("REWARDSHARE"), 1) << "the backend heard of the share reward";
}

// Every kind a reward list holds, revealed one by one: taps while they arrive do nothing, the first tap after
// sends them all off, and the caller's grant runs once.
TEST_P(RewardJourney, AMixedRewardArrivesOneByOneAndGoesWithOneTap) {
    LaunchHomeAfterTheFirstEpisode();
    using core::GameItem;
    using core::GameItemType;
    const std::vector<GameItem> three = {
        {GameItemType::lives_infinite, 60}, {GameItemType::gems, 250}, {GameItemType::lives, 5}};
    const std::vector<GameItem> six = {
        {GameItemType::lives_infinite, 120}, {GameItemType::gems, 12500}, {GameItemType::lives, 2},
        {GameItemType::necklace, 1},         {GameItemType::shoes, 1},    {GameItemType::daywear, 1}};
    for (const std::vector<GameItem>& items : {three, six}) {
        int granted = 0;
        core::RewardClaim::Show(items, [&] { ++granted; });
        Run("wait 0.1");
        Run("tap 200 480");
        const std::string count = std::to_string(items.size());
        EXPECT_FALSE(core::RewardClaim::Find()->IsClaiming()) << "a tap while the items arrive is ignored";
        Run("wait 0.5");
        Picture("items-" + count);
        EXPECT_TRUE(Shows("minutes")) << "infinite tickets come in minutes";
        Tap("Tap to collect");
        Run("tap 200 480");
        Run("wait 1");
        EXPECT_EQ(granted, 1) << count << " items";
        EXPECT_EQ(core::RewardClaim::Find(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, RewardJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
