/*
 * Checks the overlay that hides a scene change: it comes in, the scene loads behind it, and it
 * goes out by itself or when asked. Scene loads are caught by a filler that only records names, so
 * the order and number of loads can be compared after stepping time.
 */
#include "core/app/App.h"
#include "core/scenes/RunnerNarrative.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Scene.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

class ScreenLoaderTest : public PopupTest {
protected:
    ScreenLoaderTest() {
        world.SetSceneFiller([this](engine::Scene& scene) {
            loaded.push_back(scene.Name());
            return true;
        });
    }
    std::vector<std::string> loaded;
};

TEST_F(ScreenLoaderTest, TheOverlayCoversTheLoadAndGoesOnceTheSceneIsShown) {
    // Closing with no overlay open must do nothing.
    ScreenLoader::FadeOut();
    ScreenLoader::CloseNow();
    ScreenLoader::Open("2_MyLibrary", false);
    ASSERT_NE(ScreenLoader::IsOpen(), nullptr);
    // The load falls between 0.3 and 0.6 s after Open, when the overlay has fully come in.
    Seconds(0.3);
    EXPECT_TRUE(loaded.empty()) << "the new scene loads once the overlay is in";
    Seconds(0.3);
    EXPECT_EQ(loaded, std::vector<std::string>{"2_MyLibrary"});
    EXPECT_NE(ScreenLoader::IsOpen(), nullptr) << "kept across the load";
    Seconds(0.7);
    EXPECT_EQ(ScreenLoader::IsOpen(), nullptr);
}

TEST_F(ScreenLoaderTest, ASecondChangeLoadsAtOnceAndAManualOneWaitsForItsScene) {
    ScreenLoader::Open("2_MyLibrary", false);
    Seconds(0.1);
    // The overlay is only 0.1 s in, yet this scene loads within one frame and replaces the pending
    // one.
    ScreenLoader::Open("6_Narrative", true);
    Frames(1);
    EXPECT_EQ(loaded, std::vector<std::string>{"6_Narrative"}) << "the first load never happens";
    Seconds(2);
    EXPECT_EQ(loaded, std::vector<std::string>{"6_Narrative"});
    ASSERT_NE(ScreenLoader::IsOpen(), nullptr) << "a manual fade-out stays until asked";
    ScreenLoader::FadeOut();
    Seconds(0.7);
    EXPECT_EQ(ScreenLoader::IsOpen(), nullptr);
}

TEST_F(ScreenLoaderTest, TheStoryRunsAtThirtyFramesASecond) {
    // Adding the component is enough to set the frame rate and register the runner.
    engine::Object::Create("Story").AddComponent<RunnerNarrative>();
    EXPECT_EQ(world.GetTime().targetFrameRate, 30);
    EXPECT_NE(App::GetRunner(), nullptr);
}

}  // namespace
}  // namespace core::testing
