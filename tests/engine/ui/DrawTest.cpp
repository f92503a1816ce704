#include <functional>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "tests/engine/ui/GpuUiFixture.h"

namespace engine::ui::testing {
namespace {

class DrawTest : public GpuUiTest {
protected:
    static void ExpectNear(Rgba actual, Rgba expected, const char* what) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 2) << what << ", channel " << c;
        }
    }
};

TEST_F(DrawTest, DrawsAFrameOnlyWhenSomethingChanged) {
    Object& root = MakeCanvas("Canvas");
    Image& image = PlaceImage(root, "Image", {0, 0, 720, 1280});
    Frames();
    const int drawn = ui.DrawnFrames();
    const int passes = ui.LayoutPasses();
    EXPECT_GE(drawn, 1);
    Frames(5);
    EXPECT_EQ(ui.DrawnFrames(), drawn);
    EXPECT_EQ(ui.LayoutPasses(), passes);

    image.SetColor(Color::Rgb(0xFF4F7B));
    Frames(3);
    EXPECT_EQ(ui.DrawnFrames(), drawn + 1);
    // A picture is drawn on demand, changed or not.
    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    EXPECT_EQ(ui.DrawnFrames(), drawn + 2);
    ExpectNear(At(*frame, 360, 640), {255, 79, 123, 255}, "coral");
}

// A frame in which one picture changed draws that picture's pixels again and keeps the rest of the frame before,
// and the frame it shows is the one a whole redraw gives.
TEST_F(DrawTest, RedrawsOnlyWhatChanged) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Back", {0, 0, 720, 1280}).SetColor(Color::Rgb(0x0000FF));
    Image& left = PlaceImage(root, "Left", {0, 0, 200, 200});
    Image& right = PlaceImage(root, "Right", {400, 600, 200, 200});
    Frames();
    EXPECT_FALSE(ui.LastRedrawn());  // the first frame is drawn whole
    left.SetColor(Color::Rgb(0x00FF00));
    Frames();
    // So is the next, into the frame kept from then on.
    EXPECT_EQ(ui.LastRedrawn(), (PixelRect{0, 0, 72, 128}));

    right.SetColor(Color::Rgb(0xFF4F7B));
    Frames();
    // One pixel to ten units, y down: the square from (40, 48) to (60, 68), widened by a pixel for its edges.
    EXPECT_EQ(ui.LastRedrawn(), (PixelRect{39, 47, 22, 22}));

    right.GetTransform().SetAnchoredPosition({500, 600});
    Frames();
    EXPECT_EQ(ui.LastRedrawn(), (PixelRect{39, 47, 32, 22}));  // where it was and where it is

    const int drawn = ui.DrawnFrames();
    left.SetColor(Color::Rgb(0x00FF00));  // as it was: the world changed, the pixels did not
    left.GetObject().SetActive(false);
    left.GetObject().SetActive(true);
    Frames();
    EXPECT_EQ(ui.DrawnFrames(), drawn);

    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    ExpectNear(At(*frame, 600, 700), {255, 79, 123, 255}, "the square where it went");
    ExpectNear(At(*frame, 450, 700), {0, 0, 255, 255}, "where it was");
    ExpectNear(At(*frame, 100, 100), {0, 255, 0, 255}, "the square that stayed");

    // Most of the frame changing draws it whole again.
    PlaceImage(root, "Sheet", {0, 0, 720, 1000});
    Frames();
    EXPECT_FALSE(ui.LastRedrawn());
}

// Whatever changes, a frame drawn again in part is pixel for pixel the frame drawn whole: soft shadows, turned
// and faded pictures and masked ones at positions between pixels, and a parent carrying its children.
TEST_F(DrawTest, AFrameDrawnInPartIsTheOneDrawnWhole) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Back", {0, 0, 720, 1280}).SetColor(Color::Rgb(0x203040));
    Image& card = PlaceImage(root, "Card", {103, 207, 155, 95});
    card.SetColor(Color::Rgb(0xFF4F7B));
    card.GetObject().AddComponent<Shadow>();
    Image& turned = PlaceImage(root, "Turned", {420, 300, 120, 80});
    turned.GetTransform().SetRotation(17);
    Object& group = Place(root, "Group", {200, 700, 300, 300});
    group.AddComponent<CanvasGroup>().SetAlpha(0.6f);
    Image& inGroup = PlaceImage(group, "InGroup", {13, 17, 120, 120});
    inGroup.SetColor(Color::Rgb(0x00FF00));
    Object& window = Place(root, "Window", {405, 905, 205, 205});
    window.AddComponent<RectMask>();
    Image& masked = PlaceImage(window, "Masked", {-55, -35, 150, 150});
    masked.SetColor(Color::Rgb(0xFFFF00));
    Frames();
    ASSERT_TRUE(ui.DrawNow(true));

    const std::function<void()> changes[] = {
        [&] {
            card.GetTransform().SetAnchoredPosition({107, 203});
        },
        [&] { turned.GetTransform().SetRotation(23); },
        [&] {
            group.GetTransform().SetAnchoredPosition({214, 693});
        },
        [&] {
            masked.GetTransform().SetAnchoredPosition({-15, -5});
        },
        [&] {
            window.GetTransform().SetAnchoredPosition({395, 915});
        },
        [&] { inGroup.SetColor(Color::Rgb(0x00FFFF)); },
    };
    const PixelRect screenRect{0, 0, 72, 128};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        Frames();
        const auto part = ui.DrawNow(true);
        ASSERT_TRUE(part);
        ASSERT_TRUE(ui.LastRedrawn() && *ui.LastRedrawn() != screenRect) << "change " << i << " drew in part";
        // Another clear colour draws a frame whole, straight into the window (the back hides the colour); the one
        // after it is drawn whole into the kept frame again, however little changed.
        ui.SetClearColor(i % 2 == 0 ? WHITE : BLACK);
        ASSERT_TRUE(ui.DrawNow(true));
        ASSERT_FALSE(ui.LastRedrawn());
        const auto whole = ui.DrawNow(true);
        ASSERT_TRUE(whole);
        ASSERT_EQ(ui.LastRedrawn(), screenRect);
        ASSERT_EQ(part->size, whole->size);
        int differing = 0;
        for (std::size_t p = 0; p < part->pixels.size(); ++p) {
            differing += part->pixels[p] != whole->pixels[p] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "change " << i;
    }
}

TEST_F(DrawTest, MasksClipGroupsFadeAndHiddenCanvasesStayUndrawn) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Back", {0, 0, 720, 1280}).SetColor(Color::Rgb(0x0000FF));
    // A mask over the top-right quarter holding a green image that covers the whole screen.
    Object& window = Place(root, "Window", {360, 640, 360, 640});
    window.AddComponent<RectMask>();
    PlaceImage(window, "Green", {-360, -640, 720, 1280}).SetColor(Color::Rgb(0x00FF00));
    // A white square at half the group's alpha, bottom left.
    Object& faded = Place(root, "Faded", {0, 0, 200, 200});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    PlaceImage(faded, "White", {0, 0, 200, 200});
    // A popup canvas whose camera is off.
    Object& popups = MakeCanvas("Popups", 10);
    PlaceImage(popups, "Sheet", {0, 0, 720, 1280}).SetColor(Color::Rgb(0xFF0000));
    Object& eye = Object::Create("PopupCamera");
    popups.GetComponent<Canvas>()->SetCamera(&eye.AddComponent<Camera>());
    eye.SetActive(false);
    Frames();

    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    ExpectNear(At(*frame, 600, 1100), {0, 255, 0, 255}, "inside the mask");
    ExpectNear(At(*frame, 100, 1100), {0, 0, 255, 255}, "outside the mask");
    ExpectNear(At(*frame, 100, 100), {128, 128, 255, 255}, "half-faded white over blue");

    eye.SetActive(true);
    Frames();
    const auto shown = ui.DrawNow(true);
    ASSERT_TRUE(shown);
    ExpectNear(At(*shown, 100, 100), {255, 0, 0, 255}, "the popup canvas on top");
}

// Graphics a mask hides whole add nothing to the frame; one whose shadow falls into it from outside is drawn as
// before.
TEST_F(DrawTest, GraphicsTheirMaskHidesWholeAreLeftOutOfTheFrame) {
    Object& root = MakeCanvas("Canvas");
    Object& window = Place(root, "Window", {360, 640, 360, 640});
    window.AddComponent<RectMask>();
    PlaceImage(window, "Below", {0, -700, 360, 600});
    PlaceImage(window, "Beside", {-400, 0, 300, 300});
    Frames();
    EXPECT_TRUE(ui.BuildDrawList().Vertices().empty());

    PlaceImage(window, "Shadowed", {0, 644, 300, 300}).GetObject().AddComponent<Shadow>();
    Frames();
    EXPECT_FALSE(ui.BuildDrawList().Vertices().empty()) << "the shadow falls inside the mask";
    PlaceImage(window, "Inside", {10, 10, 100, 100}).SetColor(Color::Rgb(0x00FF00));
    Frames();
    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    ExpectNear(At(*frame, 420, 700), {0, 255, 0, 255}, "inside the mask");
}

TEST_F(DrawTest, ShadowFallsBeneathItsGraphic) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Back", {0, 0, 720, 1280});
    Object& card = Place(root, "Card", {200, 600, 300, 300});
    card.AddComponent<Image>().SetColor(Color::Rgb(0xFF4F7B));
    card.AddComponent<Shadow>();
    Frames();
    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    // Under the card the card shows; just below it, its shadow darkens the white.
    ExpectNear(At(*frame, 350, 750), {255, 79, 123, 255}, "the card");
    const Rgba below = At(*frame, 350, 596);
    EXPECT_LT(below[0], 250);
    EXPECT_GT(below[0], 120);
    ExpectNear(At(*frame, 350, 500), {255, 255, 255, 255}, "well below");
}

TEST_F(DrawTest, ImageKeepsItsAspectAndShadesItsGradient) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Back", {0, 0, 720, 1280}).SetColor(BLACK);
    // A picture twice as wide as high, in a square: it shows 400x200 in the middle.
    Image& cover = PlaceImage(root, "Cover", {0, 0, 400, 400});
    auto wide = std::make_shared<Sprite>();
    wide->size = {200, 100};
    cover.SetSprite(wide);
    cover.SetPreserveAspect(true);
    // Red at the top running to blue at the bottom.
    Image& sky = PlaceImage(root, "Sky", {0, 600, 720, 600});
    sky.SetColor(Color::Rgb(0xFF0000));
    sky.SetGradient(GradientDirection::Vertical, Color::Rgb(0x0000FF));
    Frames();
    EXPECT_EQ(cover.DrawnRect(), (Rect{0, 100, 400, 200}));
    const auto frame = ui.DrawNow(true);
    ASSERT_TRUE(frame);
    ExpectNear(At(*frame, 200, 200), {255, 255, 255, 255}, "the picture");
    ExpectNear(At(*frame, 200, 350), {0, 0, 0, 255}, "above the kept aspect");
    const Rgba top = At(*frame, 360, 1190);
    const Rgba bottom = At(*frame, 360, 610);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_LT(bottom[0], 15);
    EXPECT_GT(bottom[2], 240);
}

}  // namespace
}  // namespace engine::ui::testing
