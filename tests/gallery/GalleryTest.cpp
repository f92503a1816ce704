// The gallery driven headless through the real engine: every template checks, nothing logs an error, and taps,
// drags and typing reach the widgets through the hit test.
#include <fstream>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "base/Files.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/drive/Session.h"

namespace {

using drive::testing::ScreenButton;
using drive::testing::ScreenShows;

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::KeepGpuDriverLoaded();
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.moreContent = {GALLERY_CONTENT};
        options.engine.sound = false;
        options.dataFolder = data.Path();
        std::string error;
        session =
            drive::Session::Start(options, {[](engine::Engine& engine) { engine.LoadScene("gallery"); }, {}}, error);
        ASSERT_TRUE(session) << error;
        Run("wait 0.5");
    }

    base::Json Run(const std::string& command) { return drive::testing::RunCommand(*session, command); }

    // The game's data folder, which outlives the session.
    const base::testing::TemporaryFolder data{"sunvara-gallery"};
    std::unique_ptr<drive::Session> session;
};

TEST_F(Gallery, EveryTemplateChecksAndNothingFails) {
    engine::Assets& assets = session->GetEngine().GetAssets();
    for (const std::string& logical : {std::string("scenes/gallery")}) {
        const auto scene = assets.LoadTemplate(logical);
        ASSERT_TRUE(scene) << logical;
        EXPECT_EQ(scene->Check(), std::vector<std::string>()) << logical;
    }
    const base::Json screen = Run("screen");
    EXPECT_EQ(screen.GetString("scene"), "gallery");
    EXPECT_TRUE(screen["errors"].Items().empty()) << screen["errors"].Dump();
    for (const char* text : {"Gallery", "Every day", "Sound effects", "Quests", "Play"}) {
        EXPECT_TRUE(ScreenShows(screen, text)) << text;
    }
    for (const char* name : {"Gems", "Tickets", "Often", "Name", "MusicToggle", "EffectsToggle", "StoreTab", "Play"}) {
        EXPECT_TRUE(ScreenButton(screen, name)) << name;
    }
}

TEST_F(Gallery, TapsDragsAndTypingReachTheWidgets) {
    Run("tap Name");
    Run("type Rosa <b>");
    Run("wait 0.2");
    EXPECT_TRUE(ScreenShows(Run("screen"), "Rosa")) << "typed markup shows as typed";
    EXPECT_FALSE(session->Execute("tap Nothing Here").GetBool("ok"));
    // The page scrolls when dragged up, and what was below comes into view.
    const int before = static_cast<int>(ScreenButton(Run("screen"), "Continue")->GetInt("y"));
    Run("drag 270 800 270 300");
    Run("wait 1");
    const base::Json scrolled = Run("screen");
    const base::Json* moved = ScreenButton(scrolled, "Continue");
    EXPECT_TRUE(moved == nullptr || moved->GetInt("y") < before - 300);
    EXPECT_TRUE(ScreenShows(scrolled, "Six strangers, one villa"));
    EXPECT_TRUE(scrolled["errors"].Items().empty()) << scrolled["errors"].Dump();
}

// Writes the frame for a person to look at, and where the music switch is for the window test.
TEST_F(Gallery, WritesItsPictureAndLayout) {
    Run("wait 2");
    const std::filesystem::path shot = GALLERY_SHOT;
    Run("shot " + shot.string());
    EXPECT_TRUE(std::filesystem::file_size(shot) > 10'000);
    const base::Json screen = Run("screen");
    const base::Json* music = ScreenButton(screen, "MusicToggle");
    ASSERT_TRUE(music);
    ASSERT_TRUE(
        base::WriteFileAtomic(std::filesystem::path(shot).replace_extension(".switch"),
                              std::to_string(music->GetInt("x")) + " " + std::to_string(music->GetInt("y")) + "\n"));
}

}  // namespace
