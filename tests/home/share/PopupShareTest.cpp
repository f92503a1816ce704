// The share popup from the game's own template: it rewards the first share once and closes once, however the
// player goes on tapping, and grants what the configuration lists.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "home/share/PopupShare.h"
#include "sdk/Services.h"
#include "sdk/Share.h"
#include "tests/core/app/HeardRunner.h"
#include "tests/core/popups/PopupFixture.h"
#include "tests/home/preview/PreviewFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

class PopupShareTest : public PopupTest {
protected:
    // Ownership of the recorder moves to the services, so the plain pointer is taken first; after
    // the move the local unique_ptr is null. The 10 gems are the base that the expected sums start
    // from.
    PopupShareTest() {
        Manager();
        auto installed = std::make_unique<RecordingShare>();
        share = installed.get();
        sdk::GetServices().share = std::move(installed);
        game.SetGems(10);
    }

    // Keeps the popup in the member that Tap uses, so Open must come before Tap. Every opening
    // adds to the same closed count.
    PopupShare& Open() {
        popup = PopupShare::Show([this] { ++closed; });
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    // All tags are sent in one go, with no frame between them, which imitates a player tapping
    // faster than the popup can close. Time passes only afterwards.
    void Tap(std::initializer_list<const char*> tags) {
        for (const char* tag : tags) {
            popup->OnPopupPanelButtonClick(tag, nullptr);
        }
        Seconds(1);
    }
    // Taps the reward overlay once its items have arrived, and lets it go.
    void Collect() {
        // An ASSERT leaves this helper but not the test that called it, so the test's own checks
        // still run after a failure here.
        RewardClaim* claim = RewardClaim::Find();
        ASSERT_NE(claim, nullptr) << "the reward is revealed before it is granted";
        claim->OnClick();
        Seconds(2);
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    HeardRunner& runner = engine::Object::Create("Runner").AddComponent<HeardRunner>();
    RecordingShare* share = nullptr;
    PopupShare* popup = nullptr;
    int closed = 0;
};

// Of the four taps only the first counts: one share is recorded, and even the close is ignored
// while the reward waits. Collecting adds the default 75 to the 10 gems, giving 85, and only then
// does the popup close.
TEST_F(PopupShareTest, TheFirstShareRewardsOnceAndClosesOnce) {
    Open();
    EXPECT_EQ(popup->rewardTxt->GetText(), "x75");
    Tap({"ok", " SHARE ", "share", "close"});
    EXPECT_EQ(share->shared.size(), 1U);
    EXPECT_EQ(game.Gems(), 10) << "granted when the player collects it";
    EXPECT_EQ(closed, 0) << "the popup waits under the reward";
    EXPECT_TRUE(PopupManager::ShowingPopup());
    Collect();
    EXPECT_EQ(game.Gems(), 85);
    EXPECT_EQ(game.sharedAppReward(), 1);
    EXPECT_EQ(runner.heard, std::vector<std::string>{"shareRewarded/none/"});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());

    // The back key reaches a popup only while it is idle at the front: nothing reaches this one any more.
    EXPECT_FALSE(PopupManager::CloseFront());
    EXPECT_EQ(closed, 1);
}

// The reverse order of taps: once the close has been taken, a share in the same frame must neither
// reach the share sheet nor reveal a reward.
TEST_F(PopupShareTest, ClosingWithoutSharingGrantsNothingAndIgnoresALateShare) {
    Open();
    Tap({"close", "share"});
    EXPECT_TRUE(share->shared.empty());
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_EQ(game.Gems(), 10);
    EXPECT_EQ(game.sharedAppReward(), 0);
    EXPECT_TRUE(runner.heard.empty());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(PopupShareTest, TheConfiguredRewardIsGrantedAndAnUnreadableOneGivesTheDefault) {
    struct Case {
        const char* remote;
        int gems;
        int tickets;
        const char* shown;
    };
    // The first row gives 10 + 30 = 40 gems, and its 'lives' entry arrives as one ticket, shown as
    // "+1". The second cannot be read as a list, so the default applies: 10 + 75 = 85 gems and no
    // ticket.
    const Case cases[] = {
        {R"({"Misc": {"shareAppRewardJSON": "[{'key': 'gems', 'quantity': 30}, {'key': 'lives', 'quantity': 1}]"}})",
         40, 1, "x30 +1"},
        {R"({"Misc": {"shareAppRewardJSON": "not a list"}})", 85, 0, "x75"},
    };
    for (const Case& c : cases) {
        Config::UpdateConfigRemote(c.remote);
        game.SetGems(10);
        game.SetTickets(0);
        // The reward is given once per profile, so the count left by the row before must go back
        // to 0 or this row would have nothing to collect.
        game.SetsharedAppReward(0);
        Open();
        EXPECT_EQ(popup->rewardTxt->GetText(), c.shown) << c.remote;
        Tap({"share"});
        Collect();
        EXPECT_EQ(game.Gems(), c.gems) << c.remote;
        EXPECT_EQ(game.Tickets(), c.tickets) << c.remote;
    }
}

// The book preview's share button opens the popup while the reward is on offer, and goes once it is taken.
class ShareButtonTest : public BookPreviewTest {};

TEST_F(ShareButtonTest, TheButtonOpensThePopupAndGoesOnceTheRewardIsTaken) {
    // Configured before the page is shown, since the button is expected to be there as soon as the
    // page is.
    Config::UpdateConfigRemote(R"({"Misc": {"shareapplevelappear": 0}})");
    sdk::GetServices().share = std::make_unique<RecordingShare>();
    Show("sunvara_6");
    ASSERT_TRUE(Shows(page->shareButton));
    page->ShowShareReward();
    Seconds(1);
    auto* popup = dynamic_cast<PopupShare*>(Manager().FrontPopup());
    ASSERT_NE(popup, nullptr);
    popup->OnPopupPanelButtonClick("share", nullptr);
    Seconds(1);
    RewardClaim::Find()->OnClick();
    Seconds(2);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_FALSE(Shows(page->shareButton));

    // Called directly, past the hidden button: the method itself must refuse once the reward has
    // been taken.
    page->ShowShareReward();
    Seconds(1);
    EXPECT_FALSE(PopupManager::ShowingPopup()) << "the reward is given once";
}

}  // namespace
}  // namespace core::testing
