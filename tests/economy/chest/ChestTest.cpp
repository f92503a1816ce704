// The end-of-day chest: the goals and progress read from the profile, the book preview's banner, the information
// popup and its bar, and the chest that refuses to open twice for a block of twenty episodes, picks its prizes
// by the chests already opened and pays them through the reward overlay.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/chest/EndOfDayChestBanner.h"
#include "economy/chest/PopupChest.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

// Checks the end-of-day chest from its arithmetic up to its payment, for one book of sixty
// episodes. The tests set an episode, a number of chests claimed and an avatar in the profile,
// then ask the chest's static functions, the banner or a popup what follows from them. Opening a
// chest is a timed sequence: the press starts the box's animation, the reward overlay comes after
// a second, and tapping the overlay brings the payment, the new claimed count and the closing
// callback. Those tests therefore advance the clock between steps, and their order cannot be
// changed.
constexpr std::string_view BOOK = "sunvara_9";

// Starts the game before it creates the catalogue. The book's 60 episodes make three blocks of
// twenty, so a goal of 80, after three chests, lies beyond its end.
class ChestTest : public CloudTest {
protected:
    ChestTest() {
        StartUp();
        library = &engine::Object::Create("Catalogue").AddComponent<LibraryData>();
        library->Load(R"({"groups": {"all": {"books": {"sunvara_9": {"episodes": 60, "episodesTotal": 60}}}}})");
    }

    // The player at an episode of the book, with an avatar made for it or not, and chests opened.
    void Progress(int episode, int claimed, bool avatar = true) {
        Profile().PlayingEpisodeSet(BOOK, episode);
        Profile().SetEndOfChapterClaimed(BOOK, claimed);
        // Adds an avatar but never takes one away. A caller that wants a row without one has to
        // blank the stored text first, as the tables below do.
        if (avatar) {
            Profile().PlayerConfigSet(BOOK, "{}");
        }
    }
    // Null when the front popup is of another type as well as when there is none, so a test can
    // check for presence and kind in one step.
    template <class T>
    T* Front() {
        return dynamic_cast<T*>(PopupManager::Instance()->FrontPopup());
    }

    LibraryData* library = nullptr;
};

TEST_F(ChestTest, GoalsAndProgressFollowTheChestsOpenedAndTheEpisodePlayed) {
    // The goal is twenty for each chest claimed plus twenty: 2 claimed gives 60. The chapter is
    // the block the episode falls in, (episode - 1) / 20 + 1, so 20 is still in block 1, 21 opens
    // block 2 and 61 gives 4. Episode 1 counts as played only when an avatar exists; without one
    // the last played level is 0.
    const struct Case {
        int episode;
        int claimed;
        bool avatar;
        int goal;
        int last;
        int chapters;
    } cases[] = {
        {1, 0, false, 20, 0, 1},  {1, 0, true, 20, 1, 1},   {20, 0, true, 20, 20, 1},
        {21, 1, true, 40, 21, 2}, {27, 2, true, 60, 27, 2}, {61, 3, true, 80, 61, 4},
    };
    for (const Case& test : cases) {
        // Wipes the avatar left by the previous row, which Progress would otherwise let through to
        // a row that wants none.
        Profile().PlayerConfigSet(BOOK, "");
        Progress(test.episode, test.claimed, test.avatar);
        EXPECT_EQ(PopupChest::GetNextGoal(BOOK), test.goal) << test.episode;
        EXPECT_EQ(PopupChest::GetBookLastPlayedLevel(BOOK), test.last) << test.episode;
        EXPECT_EQ(PopupChest::GetBookPlayedChapters(BOOK), test.chapters) << test.episode;
        EXPECT_FALSE(PopupChest::HasPendingToClaim(BOOK));
    }
}

TEST_F(ChestTest, TheBannerShowsTheNextGoalUntilTheBookIsTooShortForIt) {
    engine::Object& object = engine::Object::Create("Banner");
    engine::Object& goal = engine::Object::Create("Goal", &object);
    engine::Object& ready = engine::Object::Create("Ready", &object);
    auto& banner = object.AddComponent<EndOfDayChestBanner>();
    banner.goal = engine::Ref<engine::Object>(goal);
    banner.open = engine::Ref<engine::Object>(ready);
    banner.goalTX = engine::Ref<engine::ui::Text>(goal.AddComponent<engine::ui::Text>());
    banner.headerTX = engine::Ref<engine::ui::Text>(object.AddComponent<engine::ui::Text>());
    // The goals are 20, 60, 80 and 40 against a book of 60 episodes. Sixty still fits, 80 hides
    // the banner, and the last row comes after that hidden one to show that the same banner
    // switches itself on again.
    const struct Case {
        int claimed;
        bool shown;
        std::string goal;
    } cases[] = {
        {0, true, "Play 20 episodes"}, {2, true, "Play 60 episodes"}, {3, false, ""}, {1, true, "Play 40 episodes"}};
    for (const Case& test : cases) {
        Progress(5, test.claimed);
        // Cleared so that the hidden row, which expects an empty text, fails if SetBook writes a
        // goal before hiding the banner or if the text of the row before remains.
        banner.goalTX->SetText("");
        banner.SetBook(BOOK);
        EXPECT_EQ(object.ActiveSelf(), test.shown) << test.claimed;
        EXPECT_EQ(banner.goalTX->GetText(), test.goal) << test.claimed;
        if (test.shown) {
            EXPECT_EQ(banner.headerTX->GetText(), "Next chest");
            EXPECT_TRUE(goal.ActiveSelf());
            EXPECT_FALSE(ready.ActiveSelf());
        }
    }
    // The last row left the banner active, and an unknown key must not change that.
    banner.SetBook("sunvara_404");
    EXPECT_TRUE(object.ActiveSelf()) << "a book missing from the catalogue leaves the banner as it was";
    banner.SetBook("");
    EXPECT_TRUE(Logged("INVALID BOOK-KEY IN EOD CHEST BANNER"));

    banner.SetBook(BOOK);
    banner.OnClick();
    Seconds(0.5);
    EXPECT_NE(Front<PopupChestInfo>(), nullptr) << "with no chest pending, a tap shows the way to the next one";
}

TEST_F(ChestTest, TheInformationPopupShowsTheBlockPlayedOnlyOnceItHasBegun) {
    // The bar's value is the episode less one, counted from the start of its block: 27 gives 26 -
    // 20 = 6, 21 gives 0 and 990 gives 989 - 980 = 9. The bar is hidden when nothing of the block
    // for the next chest has been played, as at episode 20 with the first chest already claimed;
    // the value in such a row is not compared.
    const struct Case {
        int episode;
        int claimed;
        bool avatar;
        bool bar;
        float value;
        std::string text;
    } cases[] = {
        {27, 1, true, true, 6, "Play 40 episodes"},     {1, 0, false, false, -1, "Play 20 episodes"},
        {21, 1, true, true, 0, "Play 40 episodes"},     {20, 1, true, false, 19, "Play 40 episodes"},
        {990, 49, true, true, 9, "Play 1000 episodes"},  // the goal as it stands, ungrouped
    };
    for (const Case& test : cases) {
        Profile().PlayerConfigSet(BOOK, "");
        Progress(test.episode, test.claimed, test.avatar);
        int closed = 0;
        PopupChestInfo::Show(BOOK, [&] { ++closed; });
        auto* info = Front<PopupChestInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->textTX->GetText(), test.text) << test.episode;
        EXPECT_EQ(info->slider->GetObject().ActiveSelf(), test.bar) << test.episode;
        if (test.bar) {
            EXPECT_EQ(info->slider->Value(), test.value) << test.episode;
        }
        Seconds(0.5);
        info->OnPopupPanelButtonClick("open", nullptr);
        EXPECT_EQ(closed, 0) << "only close closes it";
        // The button's name is matched without regard to case or surrounding spaces, and the
        // second press must not call the callback again.
        info->OnPopupPanelButtonClick(" Close ", nullptr);
        info->OnPopupPanelButtonClick("close", nullptr);
        EXPECT_EQ(closed, 1);
        // Gives the closed popup time to go before the next row shows its own.
        Seconds(0.5);
    }
}

TEST_F(ChestTest, AChestOpensOnlyForABlockWithoutOneAndPaysItsEntryOnce) {
    // Episode 20 is the last of the first block, and one chest is already claimed for it, so
    // nothing is left to open.
    Progress(20, 1);
    PopupChest::Show(BOOK, nullptr);
    EXPECT_FALSE(PopupManager::ShowingPopup()) << "the first block already has its chest";
    EXPECT_TRUE(Logged("All days Claimed."));

    Progress(27, 1);
    int closed = 0;
    PopupChest::Show(BOOK, [&] { ++closed; });
    auto* chest = Front<PopupChest>();
    ASSERT_NE(chest, nullptr);
    // The number in the log is that of the chest about to be opened: one already claimed, so the
    // second.
    EXPECT_TRUE(Logged("Using list[2] prizes:"));
    ASSERT_EQ(chest->listPrizes.size(), 2U);
    EXPECT_EQ(chest->listPrizes[0].quantity, 250);
    Seconds(0.5);
    chest->OnPopupPanelButtonClick("close", nullptr);
    EXPECT_FALSE(chest->IsOpening()) << "a tap outside and the back key leave the chest waiting";
    EXPECT_TRUE(Logged("<Unhandled> OnPopupPanelButtonClick:\nclose"));

    const int gems = Profile().Gems();
    // Pressed twice, the first time with a trailing space that must be ignored. The check for
    // exactly 250 more gems further down would see 500 if the second press counted.
    chest->OnPopupPanelButtonClick("Open ", nullptr);
    chest->OnPopupPanelButtonClick("open", nullptr);
    ASSERT_TRUE(chest->IsOpening());
    EXPECT_EQ(chest->boxSkeleton->State().Current(0)->Name(), "open");
    // The state machine may not have moved yet in the frame of the press, so a flag that is set
    // counts as well as the state it leads to.
    EXPECT_TRUE(chest->animator->CurrentState().IsName("Opening") || chest->animator->GetBool("open"));
    EXPECT_EQ(RewardClaim::Find(), nullptr) << "the overlay waits a second for the lid";
    // Just over the overlay's one-second delay; a shorter wait would find no overlay.
    Seconds(1.1);
    RewardClaim* overlay = RewardClaim::Find();
    ASSERT_NE(overlay, nullptr);
    Seconds(1);
    // Some 2.1 seconds after the press, the lid's opening animation has given way to the idle one
    // of the open box.
    EXPECT_EQ(chest->boxSkeleton->State().Current(0)->Name(), "open_idle");
    Seconds(2);
    overlay->OnClick();
    Seconds(2);
    EXPECT_EQ(Profile().Gems(), gems + 250);
    EXPECT_TRUE(Profile().InfiniteTickets());
    EXPECT_EQ(Profile().GetEndOfChapterClaimed(BOOK), 2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());

    // With two chests opened, the list's third entry would be for the third chest: there is none, so the default.
    Progress(45, 2);
    PopupChest::Show(BOOK, nullptr);
    ASSERT_NE(Front<PopupChest>(), nullptr);
    EXPECT_TRUE(Logged("Using default[0] prizes:"));
    EXPECT_EQ(Front<PopupChest>()->listPrizes[0].quantity, 100);
}

TEST_F(ChestTest, WithoutPrizesToGiveTheChestDoesNotOpen) {
    Progress(27, 1);
    for (const char* prizes : {R"({"list": []})", "[[{\"key\": \"gems\""}) {
        // The first document reads well but lists nothing, the second breaks off in the middle.
        // Both must end in the same message and no popup, at a progress where the test above does
        // open a chest.
        AddContent("Data/EndDayPrizes.json", prizes);
        // Without this the second pass could find the message logged by the first.
        lines->clear();
        PopupChest::Show(BOOK, nullptr);
        EXPECT_FALSE(PopupManager::ShowingPopup()) << prizes;
        EXPECT_TRUE(Logged("Unable to load resources data:\nEndDayPrizes.json")) << prizes;
    }
}

}  // namespace
}  // namespace core::testing
