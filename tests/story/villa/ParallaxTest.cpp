// The two followers of layered pictures: a layer that slides after another one, scaled and offset, and a header
// that moves between two heights as a scroll view's content scrolls.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/ui/ScrollRect.h"
#include "story/villa/Parallax.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using ParallaxTest = CoreTest;

// The root sits at (120, 50), so x comes to (120 - 20) * 1.5 + 10 = 160, while y's zero scale
// drops the 50 and leaves the offset of 40. The depth of 3 comes from pos, not from the root's z
// of 0.
TEST_F(ParallaxTest, ALayerFollowsItsRootScaledAndOffsetKeepingItsDepth) {
    engine::Object& picture = engine::Object::Create("Picture");
    engine::Object& layer = engine::Object::Create("Clouds");
    auto& follower = layer.AddComponent<Parallax>();
    follower.root = &picture;
    follower.zero = {20, 0, 0};
    follower.scale = {1.5f, 0};
    follower.offset = {10, 40};
    follower.pos = {0, 0, 3};
    picture.GetTransform().SetLocalPosition({120, 50, 0});
    Frames(3);
    const engine::Vec3 at = layer.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, (120 - 20) * 1.5f + 10);
    EXPECT_FLOAT_EQ(at.y, 40) << "a zero scale holds the layer at its offset";
    EXPECT_EQ(layer.GetTransform().LocalPosition().z, 3);

    // A follower that still read the old root would jump to (500 - 20) * 1.5 + 10 = 730, so an
    // unchanged 160 shows that the layer is left alone.
    follower.root = nullptr;
    picture.GetTransform().SetLocalPosition({500, 50, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(layer.GetTransform().LocalPosition().x, at.x) << "without a root the layer stays";
}

TEST_F(ParallaxTest, AHeaderMovesBetweenItsHeightsAsTheContentScrolls) {
    engine::Object& view = engine::Object::Create("View");
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    engine::Object& content = engine::Object::Create("Content", &view);
    engine::Object& header = engine::Object::Create("Header");
    auto& follower = header.AddComponent<ScrollParallax>();
    follower.myRect = &header;
    follower.scrollRect = &scroll;
    follower.contentToFollow = &content;
    follower.minMaxPosition = {-100, 200};
    follower.minMaxContentPos = {0, 600};
    Frames(1);
    struct Case {
        float contentY;
        float headerY;
    };
    // 300 is halfway through 0 to 600, so the header stands halfway from -100 to 200, at 50.
    // Content at 900 or -50 lies outside the range and must clamp to the nearer end.
    for (const Case c : {Case{0, -100}, Case{300, 50}, Case{600, 200}, Case{900, 200}, Case{-50, -100}}) {
        content.GetTransform().SetAnchoredPosition({0, c.contentY});
        // The event carries the same value in each case, so the height can only come from the
        // content's own position. No frame runs before the check: the header has to move within
        // the Raise.
        scroll.onValueChanged.Raise({0, 0});
        EXPECT_FLOAT_EQ(header.GetTransform().AnchoredPosition().y, c.headerY) << c.contentY;
        EXPECT_EQ(header.GetTransform().AnchoredPosition().x, 0);
    }
}

}  // namespace
}  // namespace core::testing
