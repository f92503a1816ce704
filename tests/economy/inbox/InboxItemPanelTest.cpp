// A message's tile: what it shows, and a claim from its collect button that opens one overlay however often it is
// tapped, pays when the overlay closes (even when the tile has gone meanwhile), and tells the home.
#include <string>
#include <vector>

#include "core/app/App.h"
#include "economy/inbox/InboxItemPanel.h"
#include "economy/quests/QuestRewardItem.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "tests/economy/inbox/InboxFixture.h"

namespace core::testing {
namespace {

class InboxItemPanelTest : public InboxTest {
protected:
    InboxItemPanelTest() {
        StartUp();
        runner = &engine::Object::Create("Runner").AddComponent<ListeningRunner>();
    }

    // A tile as the phone panel's template lays it out: the text, the collect button, the claimed mark and a row
    // holding the reward template.
    InboxItemPanel& Tile() {
        engine::Object& root = engine::Object::Create("Tile");
        auto& panel = root.AddComponent<InboxItemPanel>();
        panel.infoTx = engine::Ref(engine::Object::Create("Info", &root).AddComponent<engine::ui::Text>());
        panel.bttCollect = engine::Ref(engine::Object::Create("Collect", &root));
        panel.claimed = engine::Ref(engine::Object::Create("Claimed", &root));
        engine::Object& row = engine::Object::Create("Rewards", &root);
        panel.rewardTemplate = engine::Ref(engine::Object::Create("Reward", &row).AddComponent<QuestRewardItem>());
        return panel;
    }
    Inbox::InboxItem Held(std::string_view uid) {
        for (const Inbox::InboxItem& item : Box().GetData()) {
            if (item.uid == uid) return item;
        }
        ADD_FAILURE() << uid << " is not held";
        return {};
    }
    static std::size_t ActiveRewards(const InboxItemPanel& panel) {
        const engine::Object& row = *panel.rewardTemplate->GetObject().Parent();
        std::size_t active = 0;
        for (std::size_t i = 0; i < row.ChildCount(); ++i) {
            active += row.Child(i).ActiveSelf() ? 1 : 0;
        }
        return active;
    }

    ListeningRunner* runner = nullptr;
};

TEST_F(InboxItemPanelTest, ATileShowsItsMessageOrTheDefaultTextAndOneTileAReward) {
    ASSERT_TRUE(Box().AddItems(Wrapped(
        {Message("hello", 300, R"([{"key": "gems", "quantity": 5}, {"key": "lives", "quantity": 1}])", "Welcome!"),
         Message("quiet", 200, GEMS_50, "")})));
    InboxItemPanel& tile = Tile();
    tile.Setup(Held("hello"), 0.1f, 0.2f, "inbox");
    EXPECT_EQ(tile.GetObject().Name(), "inbox_300");
    EXPECT_EQ(tile.infoTx->GetText(), "Welcome!");
    EXPECT_EQ(ActiveRewards(tile), 2u);
    EXPECT_FALSE(tile.rewardTemplate->GetObject().ActiveSelf());
    EXPECT_TRUE(tile.bttCollect->ActiveSelf());
    EXPECT_FALSE(tile.claimed->ActiveSelf());
    EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().x, 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().x, 1) << "grown after its delay";

    // Set up again for another message, it keeps no reward of the last one.
    tile.Setup(Held("quiet"), 0, 0, "inbox");
    EXPECT_EQ(tile.infoTx->GetText(), App::T("inboxItem")) << "no English text";
    EXPECT_EQ(App::T("inboxItem"), "A gift from the villa, just for you!");
    Frames(1);
    EXPECT_EQ(ActiveRewards(tile), 1u);
}

TEST_F(InboxItemPanelTest, TheCollectButtonOpensOneOverlayAndClaimsWhenItCloses) {
    const int gems = Profile().Gems();
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("gift", 1, GEMS_50)})));
    ASSERT_TRUE(Box().Save());
    InboxItemPanel& tile = Tile();
    tile.Setup(Held("gift"), 0, 0, "inbox");

    tile.OnClickClaim();
    tile.OnClickClaim();
    EXPECT_TRUE(Logged("OnClickClaim:gift"));
    EXPECT_FALSE(tile.bttCollect->ActiveSelf());
    EXPECT_TRUE(tile.claimed->ActiveSelf());
    RewardClaim* overlay = RewardClaim::Find();
    ASSERT_NE(overlay, nullptr);
    Seconds(2);
    EXPECT_EQ(Profile().Gems(), gems) << "nothing is paid while the overlay shows";
    EXPECT_EQ(Uids(), std::vector<std::string>{"gift"});

    // The panel closes under the overlay: the claim does not depend on the tile.
    engine::Destroy(tile.GetObject());
    overlay->OnClick();
    Seconds(2);
    EXPECT_EQ(RewardClaim::Find(), nullptr) << "one overlay only";
    EXPECT_EQ(Profile().Gems(), gems + 50);
    EXPECT_TRUE(Box().GetData().empty());
    EXPECT_EQ(runner->heard, (std::vector<std::string>{"updateBadges none", "inboxClaimed gift"}));
}

}  // namespace
}  // namespace core::testing
