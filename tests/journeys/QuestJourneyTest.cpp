// Quests through the real game: the first episode raises a story challenge and, at its end, counts for the
// episodes quest, each step shown by the toast; a replay of the finished episode counts nothing. At home a further
// step completes the episodes quest's first tier, and the quest's information popup explains it; the phone pays the
// tier once and sets the next one. Pictures of the toast, the popup and the phone go to build/journeys.
#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/quests/PopUpQuest.h"
#include "economy/quests/PopupQuestInfo.h"
#include "economy/quests/Quest.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

using Category = core::Quest::Category;
using Group = core::Quest::Group;

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";

int Count(Category category) {
    return core::App::GetGame()->GetQuestProgress(Group::global, core::Quest::CategoryName(category));
}

class QuestJourney : public Journey {
protected:
    // Taps the story on until it asks for home, taking the first option the gems cover at each choice and a picture
    // of the first toast that shows on the way (when named).
    void PlayToTheEnd(std::string_view picture = {}) {
        bool pictured = false;
        for (int step = 0; step < 3000 && !HomeAskedFor(); ++step) {
            if (AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            if (Shows(AD_TITLE)) {
                Run("tap Close");
            }
            if (!pictured && !picture.empty() && core::PopUpQuest::Current() != nullptr) {
                Run("wait 1.2");
                Shot(picture);
                pictured = true;
            }
            AdvanceStory(*session, [this] { Choose(); });
        }
        ASSERT_TRUE(HomeAskedFor()) << "the story stands still: " << Run("screen")["texts"].Dump();
        EXPECT_TRUE(pictured || picture.empty()) << "a toast showed";
    }
    void Choose() {
        const std::vector<core::NarrativeOption*> options = ShownOptions();
        const auto affordable = std::ranges::find_if(
            options, [](const core::NarrativeOption* option) { return option->Price <= core::App::GetGame()->Gems(); });
        EXPECT_TRUE(TapOption(*session, windowSize, affordable != options.end() ? **affordable : *options.front()));
        Run("wait 1.5");
    }
    void UntilNoToast() {
        for (int step = 0; step < 100 && core::PopUpQuest::Current() != nullptr; ++step) {
            Run("wait 0.1");
        }
        EXPECT_EQ(core::PopUpQuest::Current(), nullptr);
    }
};

TEST_F(QuestJourney, AnEpisodeAndItsChallengeCountOnceAndTheToastShowsEachStep) {
    Launch();
    Run("until " + std::string(STORY));
    PlayToTheEnd("story-challenge");
    EXPECT_EQ(Count(Category::turnhead), 1) << "the story's challenge";
    EXPECT_EQ(Count(Category::episodes), 1) << "the finished episode";
    core::Game& game = *core::App::GetGame();
    game.PlayerNameSet(BOOK, "Rosa");
    game.Save(true, true);
    Run("until 2_MyLibrary");
    UntilNoToast();

    // A replay of the first episode is not above the count: the quest stays.
    OpenEpisode(*session, BOOK, 1);
    Run("until " + std::string(STORY));
    PlayToTheEnd();
    EXPECT_EQ(Count(Category::episodes), 1);
    Run("until 2_MyLibrary");
    UntilNoToast();
    Run("wait 2");

    // One more episode's worth completes the first tier: the bar fills, turns green and the check mark pops.
    core::Quest::Instance()->CheckEpisodesQuest();
    Run("wait 0.8");
    Shot("toast-running");
    Run("wait 1");
    ASSERT_NE(core::PopUpQuest::Current(), nullptr);
    EXPECT_EQ(core::PopUpQuest::Current()->progressText->GetText(), "2 / 2");
    Shot("toast-completed");
    UntilNoToast();
    const auto status = core::Quest::Instance()->GetCurrentStatus(Group::global, Category::episodes);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->IsClaimable());

    core::PopupQuestInfo::Show(*status, nullptr);
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupQuestInfo");
    Shot("info");
    ASSERT_TRUE(Run("tap Got it").GetBool("ok"));
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt);

    // In the phone the tier is collected once, however the button and the back key are pressed, and the next tier
    // becomes the goal.
    const int gems = game.Gems();
    ASSERT_TRUE(Run("tap Inbox").GetBool("ok"));
    Run("wait 1.5");
    Shot("phone-claimable");
    ASSERT_TRUE(Run("tap Collect").GetBool("ok"));
    session->Execute("tap Collect");
    Run("wait 0.5");
    Shot("claim");
    Run("back");
    EXPECT_TRUE(CollectReward());
    EXPECT_EQ(Popup(), std::nullopt) << "the back key under the overlay asks nothing";
    Run("wait 1");
    EXPECT_EQ(game.Gems(), gems + status->rewards.front().quantity);
    EXPECT_EQ(game.GetQuestCategoryClaimed(Group::global, "episodes"), 1);
    const auto next = core::Quest::Instance()->GetCurrentStatus(Group::global, Category::episodes);
    ASSERT_TRUE(next);
    EXPECT_EQ(std::make_tuple(next->tier, next->value, next->IsClaimable()), std::make_tuple(1, 2, false));

    Run("tap Home");
    Run("wait 0.6");
    ASSERT_TRUE(Run("tap Inbox").GetBool("ok"));
    Run("wait 1.5");
    EXPECT_TRUE(Shows(next->GetTitle())) << Run("screen")["texts"].Dump();
    EXPECT_TRUE(Shows("2 / " + std::to_string(next->require)));
    Shot("next-tier");
}

}  // namespace
}  // namespace journeys::testing
