#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using CanvasTest = UiTest;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(CanvasTest, ScalesFromTheReferenceResolutionAtEveryAspect) {
    struct Case {
        PixelSize screen;
        float match;
        bool fitInside;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{720, 1280}, 0, false, 1, {720, 1280}},
        {{1080, 1920}, 0, false, 1.5f, {720, 1280}},
        // 9:20 matching the width keeps 720 units across and shows more height.
        {{1080, 2400}, 0, false, 1.5f, {720, 1600}},
        // 3:4 matching the height keeps 1280 units high and shows more width.
        {{1536, 2048}, 1, false, 1.6f, {960, 1280}},
        // Halfway on the logarithmic scale: twice as wide and as high as the reference gives the mean of 2 and 1.
        {{1440, 1280}, 0.5f, false, std::sqrt(2.0f), {1440 / std::sqrt(2.0f), 1280 / std::sqrt(2.0f)}},
        // Fitting inside binds the width on a tall screen and the height on a square one, whatever the match.
        {{1080, 2400}, 1, true, 1.5f, {720, 1600}},
        {{1536, 2048}, 0, true, 1.6f, {960, 1280}},
    };
    Object& root = MakeCanvas("Canvas");
    Canvas& canvas = *root.GetComponent<Canvas>();
    // A corner badge, anchored top-right 20 units in from both edges.
    Object& badge = Object::Create("Badge", &root);
    badge.GetTransform().SetAnchors({1, 1}, {1, 1});
    badge.GetTransform().SetPivot({1, 1});
    badge.GetTransform().SetSizeDelta({40, 40});
    badge.GetTransform().SetAnchoredPosition({-20, -20});
    for (const Case& test : cases) {
        const std::string what = std::to_string(test.screen.width) + "x" + std::to_string(test.screen.height);
        canvas.SetMatch(test.match);
        canvas.SetFitInside(test.fitInside);
        ui.SetScreen({test.screen, {}});
        Frames();
        EXPECT_NEAR(canvas.ScaleFactor(), test.scale, 1e-3f) << what;
        const Rect local = root.GetTransform().LocalRect();
        EXPECT_NEAR(local.width, test.canvasSize.x, 0.05f) << what;
        EXPECT_NEAR(local.height, test.canvasSize.y, 0.05f) << what;
        const auto w = static_cast<float>(test.screen.width);
        const auto h = static_cast<float>(test.screen.height);
        ExpectRect(root.GetTransform().WorldBounds(), {0, 0, w, h}, what);
        const float inset = 20 * test.scale;
        const float side = 40 * test.scale;
        ExpectRect(badge.GetTransform().WorldBounds(), {w - inset - side, h - inset - side, side, side}, what);
    }
}

TEST_F(CanvasTest, SafeAreaFitsTheUncoveredPartOfTheScreen) {
    Object& root = MakeCanvas("Canvas");
    Object& safe = Object::Create("Safe", &root);
    safe.AddComponent<SafeArea>();
    Object& header = Object::Create("Header", &safe);
    header.GetTransform().SetAnchors({0, 1}, {1, 1});
    header.GetTransform().SetPivot({0.5f, 1});
    header.GetTransform().SetSizeDelta({0, 100});
    // A 9:20 phone with a notch of 120 pixels on top and a bar of 60 below.
    ui.SetScreen({{1080, 2400}, {0, 60, 1080, 2220}});
    Frames();
    ExpectRect(safe.GetTransform().WorldBounds(), {0, 60, 1080, 2220}, "safe area");
    // The header hangs from the safe area's top, not the screen's.
    ExpectRect(header.GetTransform().WorldBounds(), {0, 2280 - 150, 1080, 150}, "header");

    // A change of screen is followed without anything else changing.
    ui.SetScreen({{1080, 1920}, {}});
    Frames();
    ExpectRect(safe.GetTransform().WorldBounds(), {0, 0, 1080, 1920}, "whole screen");
}

}  // namespace
}  // namespace engine::ui::testing
