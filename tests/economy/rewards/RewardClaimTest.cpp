// The reward overlay from the game's own template: where each item lands, when a tap or the time-out claims, the
// order of the caller's callback and the close event, and what happens without the template or with empty entries.
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "core/profile/GameItem.h"
#include "economy/itemshop/ItemTemplate.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

// Quantities rise by a thousand, so an item's text tells which one it is: Gems(3) holds 1000, 2000
// and 3000, and the last item reads "3,000".
std::vector<GameItem> Gems(std::size_t count) {
    std::vector<GameItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        items.emplace_back(GameItemType::gems, static_cast<int>(1000 * (i + 1)));
    }
    return items;
}

class RewardClaimTest : public PopupTest {
protected:
    RewardClaimTest() {
        // The event drops its subscribers once it has been raised, so a test that shows several
        // overlays records "OnClose" for the first one only.
        RewardClaim::OnClose().Subscribe([this] { heard.emplace_back("OnClose"); });
    }

    // A time-out of 0 means the overlay waits for a tap. The reference returned is good only until
    // the overlay closes, so tests ask Find() again afterwards instead of using it.
    RewardClaim& Show(std::vector<GameItem> items, float timeout = 0, bool background = true, float yOffset = 0) {
        RewardClaim::Show(
            std::move(items), [this] { heard.emplace_back("onClose"); }, timeout, background, yOffset);
        RewardClaim* claim = RewardClaim::Find();
        EXPECT_NE(claim, nullptr);
        return *claim;
    }

    // The revealed items, in order, once they have landed.
    static std::vector<engine::Object*> Items(const RewardClaim& claim) {
        std::vector<engine::Object*> items;
        for (std::size_t i = 0; i < claim.itemsRoot->ChildCount(); ++i) {
            engine::Object& child = claim.itemsRoot->Child(i);
            // Inactive children are passed over, so the sizes and positions compared are those of
            // revealed items only.
            if (child.ActiveSelf()) {
                items.push_back(&child);
            }
        }
        return items;
    }
    static std::vector<engine::Vec2> Slots(const RewardClaim& claim) {
        std::vector<engine::Vec2> slots;
        for (engine::Object* item : Items(claim)) {
            // The position is relative to itemsRoot and its depth is dropped, which lets the tests
            // state slots as plain pairs around a centre of {0, 0}.
            const engine::Vec3 position = item->GetTransform().LocalPosition();
            slots.push_back({position.x, position.y});
        }
        return slots;
    }

    // The two entries differ only in the case of their first letter: "onClose" is the callback
    // given to Show, "OnClose" the static event.
    std::vector<std::string> heard;
};

TEST_F(RewardClaimTest, ItemsLandOnTheirSlotsShowingTheirCounts) {
    struct Case {
        std::size_t count;
        float yOffset;
        std::vector<engine::Vec2> slots;
    };
    // One item sits in the centre and two stand 150 either side of it. From three on, the items
    // fill columns 200 apart in the order centre, right, left, with the second row 200 lower. The
    // seventh starts again at {0, 0} and shares that slot with the first. The offset is added to
    // y, so a single item with 200 lands on {0, 200}.
    const Case cases[] = {
        {1, 0, {{0, 0}}},
        {2, 0, {{-150, 0}, {150, 0}}},
        {3, 0, {{0, 0}, {200, 0}, {-200, 0}}},
        {6, 0, {{0, 0}, {200, 0}, {-200, 0}, {0, -200}, {200, -200}, {-200, -200}}},
        {7, 0, {{0, 0}, {200, 0}, {-200, 0}, {0, -200}, {200, -200}, {-200, -200}, {0, 0}}},
        {1, 200, {{0, 200}}},
    };
    for (const Case& c : cases) {
        RewardClaim& claim = Show(Gems(c.count), 0, true, c.yOffset);
        Seconds(2);
        EXPECT_EQ(Slots(claim), c.slots) << c.count << " items, offset " << c.yOffset;
        const std::vector<engine::Object*> items = Items(claim);
        ASSERT_EQ(items.size(), c.count);
        // Names count from zero while quantities count from one: the last of seven is "Item #6"
        // and shows "7,000".
        EXPECT_EQ(items.back()->Name(), "Item #" + std::to_string(c.count - 1));
        EXPECT_EQ(items.back()->GetComponentInChildren<ItemTemplate>()->quantityTx->GetText(),
                  std::to_string(c.count) + ",000");
        // Closed directly, without a claim. The two frames let the overlay leave the scene, so
        // that Find() in the next round meets the new one.
        claim.Close();
        Frames(2);
    }
    EXPECT_EQ(RewardClaim::Find(), nullptr);
}

TEST_F(RewardClaimTest, OnlyATapAfterTheRevealClaimsAndOnlyOnce) {
    RewardClaim& claim = Show(Gems(3));
    EXPECT_EQ(claim.GetObject().Parent(), nullptr) << "at the top of the scene, outside the popup layer";
    EXPECT_EQ(claim.GetComponent<engine::ui::Canvas>()->Layer(), engine::ui::SortingLayer::Rewards);
    Frames(2);
    ASSERT_TRUE(claim.IsCreating());
    EXPECT_TRUE(RewardClaim::Showed());
    claim.OnClick();
    EXPECT_FALSE(claim.IsClaiming()) << "a tap while the items arrive is ignored";

    Seconds(5);
    EXPECT_FALSE(claim.IsCreating());
    EXPECT_FALSE(claim.IsClaiming()) << "without a time-out the overlay waits for a tap";
    ASSERT_TRUE(claim.tapHint);
    EXPECT_TRUE(claim.tapHint->ActiveInHierarchy()) << "and says so";
    const engine::Color dimming = claim.background->GetColor();
    EXPECT_NEAR(dimming.a, 0.8f, 1e-3);
    // The alpha is set to 1 before comparing, because it has its own check above and BLACK is
    // opaque.
    EXPECT_EQ((engine::Color{dimming.r, dimming.g, dimming.b, 1}), engine::BLACK) << "the screen dims in black";
    EXPECT_TRUE(heard.empty());

    claim.OnClick();
    // The second tap falls into a claim already under way. Were it accepted, "onClose" would be
    // heard twice below.
    claim.OnClick();
    ASSERT_TRUE(claim.IsClaiming());
    Seconds(0.5);  // three items leave a tenth of a second apart, then the grant
    EXPECT_EQ(heard, std::vector<std::string>{"onClose"});
    // The three checks stand 0.5, 0.8 and 1.1 s after the tap. With 0.65 s between grant and
    // close, they pass only if the grant falls between 0.15 and 0.45 s. A change to the pace of
    // the leaving items has to keep within that.
    Seconds(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"onClose"}) << "the overlay stays 0.65 s after the grant";
    EXPECT_NE(RewardClaim::Find(), nullptr);
    Seconds(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"onClose", "OnClose"}));
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_FALSE(RewardClaim::Showed());
    EXPECT_TRUE(RewardClaim::OnClose().Empty()) << "the close event is raised once, then cleared";
}

TEST_F(RewardClaimTest, ATimeOutClaimsByItselfAfterTheLastItem) {
    RewardClaim& claim = Show(Gems(2), 0.75f);
    // This check at 0.9 s shows where the time-out starts: counted from Show, 0.75 s would be over
    // by now. It counts from the landing of the last item, so the claim begins between here and
    // 1.2 s.
    Seconds(0.3 + 0.6);
    EXPECT_FALSE(claim.IsClaiming());
    ASSERT_TRUE(claim.tapHint);
    EXPECT_FALSE(claim.tapHint->ActiveInHierarchy()) << "an overlay that claims by itself asks for no tap";
    Seconds(0.3);
    EXPECT_TRUE(claim.IsClaiming());
    // A tap during the automatic claim must add nothing, so each name is still heard once.
    claim.OnClick();
    Seconds(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"onClose", "OnClose"}));
}

TEST_F(RewardClaimTest, WithoutTheBackgroundTheScreenIsNotDimmedButStillTakesTheTap) {
    RewardClaim& claim = Show(Gems(1), 0, false, 200);
    Seconds(1);
    // Only the image is switched off. The overlay itself still runs, and claims and closes as it
    // does with the dimming.
    EXPECT_FALSE(claim.background->Enabled());
    claim.OnClick();
    Seconds(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"onClose", "OnClose"}));
}

TEST_F(RewardClaimTest, AnAbsentListOrEmptyEntriesRevealOnlyWhatIsThere) {
    RewardClaim& none = Show({});
    Seconds(1);
    EXPECT_TRUE(Items(none).empty());
    // An empty reveal still ends and still needs its tap; the callback and the event then run as
    // for a full list.
    none.OnClick();
    Seconds(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"onClose", "OnClose"}));

    // A null in a reward list of a record reads as an entry without a key.
    const auto rewards =
        base::FromJson<std::vector<GameItem>>(base::Json::Parse(R"([null, {"key": "lives", "quantity": 2}, null])"));
    // Reading keeps the empty entries, so it is the overlay that leaves them out. It does so
    // before placing: as the second of three, the lives would land on {200, 0} instead of the
    // centre.
    ASSERT_EQ(rewards.size(), 3u);
    RewardClaim& some = Show(rewards);
    Seconds(1);
    EXPECT_EQ(Slots(some), (std::vector<engine::Vec2>{{0, 0}})) << "placed as the only item";
    EXPECT_EQ(Items(some).front()->GetComponentInChildren<ItemTemplate>()->quantityTx->GetText(), "2");
}

TEST_F(RewardClaimTest, AFailingGrantStillLetsTheOverlayGo) {
    // Called directly instead of through the fixture's Show, since the callback has to throw. It
    // records nothing, which is why only "OnClose" is expected at the end.
    RewardClaim::Show(Gems(1), [] { throw std::runtime_error("no profile"); });
    Seconds(1);
    RewardClaim::Find()->OnClick();
    Seconds(2);
    EXPECT_TRUE(Logged("RewardClaim - the close callback failed: no profile"));
    EXPECT_EQ(RewardClaim::Find(), nullptr) << "it would otherwise hold every tap";
    // The event is raised even though the callback threw, so subscribers waiting for the overlay
    // to end are not left hanging.
    EXPECT_EQ(heard, std::vector<std::string>{"OnClose"});
}

// Without the game's own template nothing is shown, and the reward is handed over at once rather than lost.
class RewardClaimWithoutTemplateTest : public CoreTest {};

TEST_F(RewardClaimWithoutTemplateTest, TheCallbackAndTheCloseEventRunAtOnce) {
    std::vector<std::string> heard;
    RewardClaim::OnClose().Subscribe([&] { heard.emplace_back("OnClose"); });
    // No frame runs between this call and the checks, so both calls happen inside Show itself, in
    // the same order as with an overlay.
    RewardClaim::Show(Gems(1), [&] { heard.emplace_back("onClose"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"onClose", "OnClose"}));
    EXPECT_TRUE(Logged("RewardClaim - the reward overlay \"Popups/RewardClaim\" is missing"));
    EXPECT_TRUE(RewardClaim::OnClose().Empty());
    EXPECT_EQ(RewardClaim::Find(), nullptr);
}

}  // namespace
}  // namespace core::testing
