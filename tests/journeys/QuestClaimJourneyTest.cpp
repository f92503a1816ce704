// A quest from the story to the phone: an episode's line turns heads, which counts for the quest and drops in its
// toast; the episode's end counts for the episodes quest; at home the phone's quest tab offers the tier, its collect
// button pays it once through the reward overlay, and the tile moves on to the next tier. On a narrow, a common and
// a wide phone; the pictures go to build/pictures/quest-claim.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/QuestItemPanel.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
// The first tier of turning heads pays 15 gems; the next asks for three.
constexpr int TURNHEAD_GEMS = 15;
constexpr std::string_view SECOND_TIER = "1 / 3";

// An episode of its own in place of the one still to come, which the book's package does not carry yet.
constexpr std::string_view EPISODE = R"(=== S06_E006
@ scene DAYWEAR terrace_day In
The whole terrace turns to look when you walk in.
@ quest turnhead
Me: I could get used to this.
Me: Right, breakfast.
)";

class QuestClaimJourney : public PhoneJourney {
protected:
    QuestClaimJourney() : PhoneJourney("quest-claim") {}

    // Taps through the story's lines until the home is asked for; a picture of the toast as it shows.
    void PlayToTheEnd() {
        bool toastSeen = false;
        for (int step = 0; step < 3000 && !HomeAskedFor(); ++step) {
            if (!toastSeen && Shows("Turn heads")) {
                toastSeen = true;
                Run("wait 0.5");
                Picture("toast");
            }
            if (Shows(AD_TITLE)) {
                Run("tap Close");
            }
            const bool ready = StoryCanvas() != nullptr && core::ScreenLoader::IsOpen() == nullptr;
            if (ready && LineResting()) {
                Run("tap ClickScreen");
            }
            Run("wait 0.1");
        }
        ASSERT_TRUE(HomeAskedFor()) << Run("screen")["texts"].Dump();
        EXPECT_TRUE(toastSeen) << "the toast showed the step";
    }

    core::QuestItemPanel* Tile(std::string_view category) {
        core::MobilePanel* panel = HomePhone();
        if (panel == nullptr) {
            return nullptr;
        }
        for (core::QuestItemPanel* tile : panel->GetObject().GetComponentsInChildren<core::QuestItemPanel>()) {
            if (tile->GetObject().ActiveInHierarchy() && tile->Status().strCategory == category) {
                return tile;
            }
        }
        return nullptr;
    }

    void TapObject(const engine::Object& object) {
        const engine::Vec2 at = PixelOf(object, windowSize);
        Run(base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y)));
    }
};

TEST_P(QuestClaimJourney, AStoryStepCountsShowsItsToastAndItsTierIsCollectedOnceInThePhone) {
    WriteEpisode(BOOK, "06", 6, EPISODE);
    LaunchHomeAfterTheFirstEpisode();
    core::Game& game = *core::App::GetGame();
    const Counters before = DiskCounters("phone");
    EXPECT_EQ(before.quests.count("turnhead"), 0u);

    OpenEpisode(*session, BOOK, 6);
    PlayToTheEnd();
    Run("until 2_MyLibrary");
    Run("wait 3");
    EXPECT_EQ(game.GetQuestProgress(core::QuestGroup::global, "turnhead"), 1);
    EXPECT_EQ(game.GetQuestProgress(core::QuestGroup::global, "episodes"), 1) << "the episode's end counts";
    EXPECT_EQ(game.GetQuestProgress(core::QuestGroup::daily, "episodes"), 1) << "for today's quest as well";

    // The phone opens on the quests; the tier that is done stands first, with its collect button.
    Run("tap InboxTab");
    Run("wait 1.5");
    Picture("quests-claimable");
    core::QuestItemPanel* tile = Tile("turnhead");
    ASSERT_NE(tile, nullptr) << Run("screen")["texts"].Dump();
    ASSERT_TRUE(tile->bttCollect && tile->bttCollect->ActiveInHierarchy());
    const int gems = game.Gems();
    TapObject(*tile->bttCollect);
    Run("wait 1");
    ASSERT_NE(core::RewardClaim::Find(), nullptr);
    EXPECT_EQ(game.Gems(), gems) << "nothing is paid before the overlay is collected";
    Picture("quest-reward");
    ASSERT_TRUE(CollectReward());
    Run("wait 1");
    EXPECT_EQ(game.Gems(), gems + TURNHEAD_GEMS);

    tile = Tile("turnhead");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->claimed && tile->claimed->ActiveInHierarchy()) << "the tile shows the claimed mark";
    Picture("quest-claimed");

    // Back on the phone, the tile has moved on to the next tier, in progress.
    Run("tap HomeTab");
    Run("wait 1");
    Run("tap InboxTab");
    Run("wait 1.5");
    tile = Tile("turnhead");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Status().tier, 1);
    ASSERT_TRUE(tile->progressTx && tile->infoTx);
    EXPECT_EQ(tile->progressTx->GetText(), SECOND_TIER);
    EXPECT_EQ(base::Trim(tile->infoTx->GetText()), "Turn heads I");
    EXPECT_TRUE(tile->bttInProgress && tile->bttInProgress->ActiveInHierarchy());
    Picture("quests-next-tier");

    // The tile's question mark tells what the quest asks, and its button closes it again.
    const engine::Object* info = tile->GetObject().Find("Info");
    ASSERT_NE(info, nullptr);
    TapObject(*info);
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupQuestInfo");
    Picture("quest-info");
    ASSERT_TRUE(Run("tap Got it").GetBool("ok"));
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt);
    Quit();

    const Counters after = DiskCounters("phone");
    EXPECT_EQ(after.gems, before.gems + TURNHEAD_GEMS);
    EXPECT_EQ(after.quests.at("turnhead"), 1);
    EXPECT_EQ(after.quests.at("turnhead_tier"), 1);
    EXPECT_EQ(after.quests.at("episodes"), 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, QuestClaimJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
