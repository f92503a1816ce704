/*
 * Checks when the rating prompt and the update reward are offered, and what the player's answers
 * leave in the profile. The first fixture asks the static availability checks directly, moving the
 * episode count, the network and the application version underneath them. The second opens the
 * real popups over a popup manager, taps them by tag and runs frames until they have gone. Its
 * fake review service keeps the callbacks it is given, so a test chooses when the store answers,
 * or leaves it silent.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "home/rating/PopupGameUpdate.h"
#include "home/rating/PopupRateUs.h"
#include "sdk/Review.h"
#include "sdk/Services.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

class RatingTest : public PopupTest {
protected:
    // The update popup keeps statics that outlive a test, and once it has been shown it is not
    // offered again in the process. They are cleared at both ends so that the order of the tests
    // cannot matter.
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
                // No popup is opened here, so the close is counted by hand. That count spaces the
                // prompts: at 0 episode 2 qualifies, at 1 nothing does before episode 8.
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

    // The first run leaves the count at 4. Back at 0, episode 2 would qualify again, so an empty
    // answer comes from the lost network.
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
    // With 0 stored there is no earlier version to compare, so the first check records 1.2.3 as
    // 123 and offers nothing.
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
    EXPECT_EQ(game.gameVersion(), 123);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
    EXPECT_TRUE(Logged("No change detected: 123"));

    host.SetApplicationVersion("1.3.0");
    EXPECT_TRUE(PopupGameUpdate::IsAvailable());
    EXPECT_TRUE(Logged("Detected: 123 >> 130"));

    const int gems = game.Gems();
    PopupGameUpdate::Claim({GameItem(GameItemType::gems, 250)});
    EXPECT_EQ(game.Gems(), gems + 250);
    EXPECT_EQ(game.gameVersion(), 130);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());

    // 140 is above the stored 130, so by version alone the reward would be due; having been shown
    // once is what refuses it.
    host.SetApplicationVersion("1.4.0");
    PopupGameUpdate::Show(nullptr);
    EXPECT_FALSE(PopupGameUpdate::IsAvailable());
}

// The store's review service, answered by the test.
struct FakeReview : sdk::Review {
    void RequestReviewFlow(sdk::TaskDone done) override { requests.push_back(std::move(done)); }
    void LaunchReviewFlow(sdk::TaskDone done) override { launches.push_back(std::move(done)); }
    std::vector<sdk::TaskDone> requests;
    std::vector<sdk::TaskDone> launches;
};

// The prompt from the game's own template, over the popup layer.
class RateUsTest : public RatingTest {
protected:
    RateUsTest() {
        Manager();
        auto installed = std::make_unique<FakeReview>();
        // The raw pointer is taken before the move, which leaves installed empty; the services own
        // the fake from then on.
        review = installed.get();
        sdk::GetServices().review = std::move(installed);
    }

    PopupRateUs& Open() {
        popup = PopupRateUs::Show([this] { ++hidden; });
        Frames(60);
        return *popup;
    }
    // Taps in turn, each followed by a second of frames.
    void Tap(std::initializer_list<const char*> tags) {
        for (const char* tag : tags) {
            // The popup pointer is not looked up again between taps, so the tap that closes the
            // prompt has to be the last in the list.
            popup->OnPopupPanelButtonClick(tag, nullptr);
            Frames(60);
        }
    }
    int TimesShown() const { return preferences.GetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0); }

    FakeReview* review = nullptr;
    PopupRateUs* popup = nullptr;
    int hidden = 0;
};

TEST_F(RateUsTest, EachAnswerClosesOnceAndEndsTheAskingOrCountsAClose) {
    struct Case {
        std::initializer_list<const char*> taps;
        bool seen;
        int timesShown;
        bool storePage;
    };
    // The review request is left unanswered in these cases, so yes falls back to the store page;
    // its blanks and capitals do not matter. A second no is an answer and ends the asking, while a
    // close on either panel adds 1 to the count.
    const Case cases[] = {
        {{" YES "}, true, 0, true},   {{"feedback"}, true, 0, false},     {{"no", "no"}, true, 0, false},
        {{"close"}, false, 1, false}, {{"no", "close"}, false, 1, false},
    };
    for (const Case& c : cases) {
        Game::SetRateUsPopupSeen(false);
        preferences.SetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0);
        hidden = 0;
        const std::size_t opened = host.OpenedAddresses().size();
        Open();
        Tap(c.taps);
        EXPECT_EQ(hidden, 1) << *c.taps.begin();
        EXPECT_FALSE(PopupManager::ShowingPopup()) << *c.taps.begin();
        EXPECT_EQ(Game::RateUsPopupSeen(), c.seen) << *c.taps.begin();
        EXPECT_EQ(TimesShown(), c.timesShown) << *c.taps.begin();
        EXPECT_EQ(host.OpenedAddresses().size() > opened, c.storePage) << *c.taps.begin();
    }
    EXPECT_EQ(host.OpenedAddresses().front(),
              "market://details?id=" + std::string(PopupRateUs::APPLICATION_IDENTIFIER));
}

TEST_F(RateUsTest, TheFirstNoTurnsToTheSecondPanelWithoutClosing) {
    Open();
    EXPECT_TRUE(popup->subpanel1->GetObject().ActiveSelf());
    EXPECT_FALSE(popup->subpanel2->GetObject().ActiveSelf());
    Tap({"no"});
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(PopupManager::ShowingPopup());
    EXPECT_FALSE(popup->subpanel1->GetObject().ActiveSelf());
    EXPECT_TRUE(popup->subpanel2->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(popup->subpanel2->Alpha(), 1);
}

TEST_F(RateUsTest, APreparedReviewRunsInTheGameAndTapsWaitForItsEnd) {
    Open();
    ASSERT_EQ(review->requests.size(), 1U);
    // The prompt has asked for the review while opening. Answered before the tap, it makes yes
    // launch the review in the game instead of opening the store page.
    review->requests.front()(sdk::TaskResult::Done());
    Tap({"yes", "close", "no", "feedback"});
    EXPECT_EQ(hidden, 0) << "every tap after yes is ignored";
    EXPECT_EQ(TimesShown(), 0);
    ASSERT_EQ(review->launches.size(), 1U);
    EXPECT_TRUE(host.OpenedAddresses().empty());

    review->launches.front()(sdk::TaskResult::RequestFailed("review failed", 7));
    Frames(60);
    EXPECT_EQ(hidden, 1) << "a failed review closes as a finished one";
    EXPECT_TRUE(Logged("review failed"));
    EXPECT_TRUE(Game::RateUsPopupSeen());
}

// The end of the episode and the update's reward go on only once their popup has gone, and only once.
TEST_F(RateUsTest, TheCallbacksWaitUntilThePopupHasGone) {
    Open();
    // Called directly because Tap would run a whole second and step over the moment being checked.
    popup->OnPopupPanelButtonClick("close", nullptr);
    Frames(1);
    EXPECT_EQ(hidden, 0) << "the prompt is still going out";
    Frames(60);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(TimesShown(), 1);

    const int gems = game.Gems();
    int closed = 0;
    PopupGameUpdate* update = PopupGameUpdate::Show([&] { ++closed; });
    ASSERT_NE(update, nullptr);
    Frames(60);
    update->OnPopupPanelButtonClick("ok", nullptr);
    // The second tap lands while the popup is already going out, and closed still ends at 1.
    update->OnPopupPanelButtonClick("close", nullptr);
    Frames(1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(game.Gems(), gems) << "the thanks is still going out";
    Frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game.Gems(), gems) << "the gift is shown first";
    RewardClaim* claim = RewardClaim::Find();
    ASSERT_NE(claim, nullptr);
    claim->OnClick();
    Frames(120);
    EXPECT_EQ(game.Gems(), gems + Config::GetGameUpdateGems());
    EXPECT_EQ(game.gameVersion(), Util::GetGameVersion());
    EXPECT_EQ(RewardClaim::Find(), nullptr);
}

TEST_F(RateUsTest, AnAnswerArrivingAfterThePopupHasGoneIsDropped) {
    Open();
    Tap({"close"});
    // The service still holds the callback of a popup that has gone; running it must neither reach
    // that popup nor count a second close.
    review->requests.front()(sdk::TaskResult::Done());
    Frames(2);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace core::testing
