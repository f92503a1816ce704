#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/GpuUiFixture.h"

namespace engine::ui::testing {
namespace {

constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba WHITE{255, 255, 255, 255};

// A 200x100 picture: a canvas of 720x360 units at 0.28 pixels a unit.
constexpr PixelSize PICTURE{200, 100};

class CameraTest : public GpuUiTest {
protected:
    CameraTest() {
        // What the screen shows: white all over, never in the picture.
        PlaceImage(MakeCanvas("Screen"), "Paper", {0, 0, 720, 1280}).SetColor(Color::Rgb(0xFFFFFF));
        // Through the camera: red on the left half, and green top right in a layer that sorts on its own, as a
        // character standing in the scene does.
        Object& pictured = MakeCanvas("Pictured", 5);
        picturedCanvas = pictured.GetComponent<Canvas>();
        picturedCanvas->SetCamera(&camera);
        red = &PlaceImage(pictured, "Red", {0, 0, 360, 360});
        red->SetColor(Color::Rgb(0xFF0000));
        Object& layer = Place(pictured, "Layer", {360, 180, 360, 180});
        auto& own = layer.AddComponent<Canvas>();
        own.SetOverrideSorting(true);
        own.SetSortingOrder(7);
        PlaceImage(layer, "Green", {0, 0, 360, 180}).SetColor(Color::Rgb(0x00FF00));
        camera.SetClearMode(CameraClear::SolidColor);
        camera.SetBackground(Color::Rgb(0x0000FF));
        Frames();
    }

    static void ExpectNear(Rgba actual, Rgba expected, const char* what) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 2) << what << ", channel " << c;
        }
    }

    std::optional<render::Image> Picture() { return camera.ReadPixels({0, 0, PICTURE.width, PICTURE.height}); }

    Camera& camera = Object::Create("Eye").AddComponent<Camera>();
    Canvas* picturedCanvas = nullptr;
    Image* red = nullptr;
};

TEST_F(CameraTest, DrawsOnlyItsCanvasesLaidOutForTheTargetClearedAsAsked) {
    // Switched off, the camera shows nothing on the screen and still draws its picture.
    camera.SetEnabled(false);
    camera.SetTarget(gpu->renderer->CreateTarget(PICTURE));
    ASSERT_TRUE(camera.Render());
    auto picture = Picture();
    ASSERT_TRUE(picture);
    ExpectNear(picture->At(50, 50), RED, "left half");
    ExpectNear(picture->At(150, 25), GREEN, "the layer of its own, top right");
    ExpectNear(picture->At(150, 75), BLUE, "the background, bottom right");

    // A region comes back as it lies in the target, rows from the top.
    const auto corner = camera.ReadPixels({150, 0, 50, 50});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->size, (PixelSize{50, 50}));
    ExpectNear(corner->At(0, 0), GREEN, "the region's first pixel");

    // Without clearing, the picture keeps what it held where nothing is drawn now.
    red->GetObject().SetActive(false);
    camera.SetClearMode(CameraClear::Nothing);
    ASSERT_TRUE(camera.Render());
    picture = Picture();
    ASSERT_TRUE(picture);
    ExpectNear(picture->At(50, 50), RED, "kept from before");

    // The screen never showed the camera's canvases, and the drawing went back to it.
    Frames();
    const auto screen = ui.DrawNow(true);
    ASSERT_TRUE(screen);
    ExpectNear(At(*screen, 100, 100), WHITE, "the screen");
    ExpectNear(At(*screen, 600, 1200), WHITE, "the screen");
}

TEST_F(CameraTest, ItsCanvasesComeBackToTheScreenWhenItLetsGoOfItsTarget) {
    camera.SetTarget(gpu->renderer->CreateTarget(PICTURE));
    ASSERT_TRUE(camera.Render());
    Frames();
    auto screen = ui.DrawNow(true);
    ASSERT_TRUE(screen);
    ExpectNear(At(*screen, 100, 100), WHITE, "while it draws into its target");

    camera.SetTarget(nullptr);
    Frames();
    screen = ui.DrawNow(true);
    ASSERT_TRUE(screen);
    ExpectNear(At(*screen, 100, 100), RED, "laid out for the screen again");
}

TEST_F(CameraTest, FitsItsPictureToAReferenceOfItsOwn) {
    // One unit to a pixel: the red square of 360 units covers the whole picture.
    picturedCanvas->SetPictureReferenceSize({200, 100});
    camera.SetTarget(gpu->renderer->CreateTarget(PICTURE));
    ASSERT_TRUE(camera.Render());
    const auto picture = Picture();
    ASSERT_TRUE(picture);
    ExpectNear(picture->At(150, 75), RED, "bottom right, blue at the screen's framing");
}

TEST_F(CameraTest, RefusesWithoutATargetAndOutsideIt) {
    EXPECT_FALSE(camera.Render());
    EXPECT_FALSE(camera.ReadPixels({0, 0, 10, 10}));
    camera.SetTarget(gpu->renderer->CreateTexture(render::Image{{2, 2}, std::vector<std::uint8_t>(16, 255)}));
    EXPECT_FALSE(camera.Target()) << "a texture that cannot be drawn into";
    camera.SetTarget(gpu->renderer->CreateTarget(PICTURE));
    EXPECT_FALSE(camera.ReadPixels({150, 60, 51, 40}));
    EXPECT_FALSE(camera.ReadPixels({-1, 0, 10, 10}));
}

}  // namespace
}  // namespace engine::ui::testing
