#include <vector>

#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "home/rating/PopupGameUpdate.h"
#include "home/rating/PopupRateUs.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class RatingTest : public CoreTest {
protected:
    RatingTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        PopupGameUpdate::CleanStatics();
    }
    ~RatingTest() override { PopupGameUpdate::CleanStatics(); }

    // Finishes episodes one by one, closing every prompt unanswered; answers the episodes it was shown after.
    std::vector<int> ShownAfter(int episodes) {
        std::vector<int> shown;
        for (int episode = 1; episode <= episodes; ++episode) {
            preferences.SetInt(Constants::PREFS_SEEN_EPISODES_COUNT, episode);
            if (PopupRateUs::ShouldBeShown()) {
                shown.push_back(episode);
                preferences.SetInt(Constants::PREFS_RATE_US_TIMES_SHOWN,
                                   preferences.GetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0) + 1);
            }
        }
        return shown;
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
};

TEST_F(RatingTest, ThePromptIsSpacedByClosesAndNeverShownOfflineOrAfterAnAnswer) {
    EXPECT_EQ(ShownAfter(20), (std::vector<int>{2, 8, 14, 20}));

    preferences.SetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0);
    host.SetNetworkReachable(false);
    EXPECT_TRUE(ShownAfter(20).empty());

    host.SetNetworkReachable(true);
    Game::SetRateUsPopupSeen(true);
    EXPECT_TRUE(ShownAfter(20).empty());
}

TEST_F(RatingTest, TheUpdateRewardIsOfferedOnlyForANewerVersionAndOncePerProcess) {
    host.SetApplicationVersion("1.2.3");
    game.SetgameVersion(0);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
    EXPECT_EQ(game.gameVersion(), 123);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
    EXPECT_TRUE(Logged("No change detected: 123"));

    host.SetApplicationVersion("1.3.0");
    EXPECT_TRUE(PopupGameUpdate::IsAvailable());
    EXPECT_TRUE(Logged("Detected: 123 >> 130"));

    const int gems = game.Gems();
    PopupGameUpdate::Claim({GameItem{GameItemType::gems, 250, {}}});
    EXPECT_EQ(game.Gems(), gems + 250);
    EXPECT_EQ(game.gameVersion(), 130);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());

    host.SetApplicationVersion("1.4.0");
    PopupGameUpdate::Show(nullptr);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
}

}  // namespace
}  // namespace core::testing
