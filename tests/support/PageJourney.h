// A driven session on a test page of its own (a scene with a button for each thing to try, from the test's content
// folder above the game's), with the commands a journey gives and its pictures written into one folder. The page
// is a common phone's unless a window is given.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/drive/Session.h"

namespace drive::testing {

class PageJourney : public ::testing::Test {
protected:
    PageJourney(std::filesystem::path content, std::string scene, std::filesystem::path shots,
                engine::PixelSize window = {540, 960})
        : content(std::move(content)), scene(std::move(scene)), shots(std::move(shots)), window(window) {}

    void SetUp() override {
        engine::testing::KeepGpuDriverLoaded();
        SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.moreContent = {content};
        options.engine.sound = false;
        options.engine.windowSize = window;
        options.dataFolder = data.Path();
        std::filesystem::create_directories(shots);
        std::string error;
        session = Session::Start(
            options,
            {[page = scene](engine::Engine& engine) { engine.LoadScene(page); }, core::PopupManager::FrontPopupName},
            error);
        ASSERT_TRUE(session) << error;
        Run("wait 0.6");
    }

    base::Json Run(const std::string& command) { return RunCommand(*session, command); }
    void Shot(const std::string& name) { ShotInto(*session, shots, name); }
    bool Shows(std::string_view text) { return ShowsText(*session, text); }
    std::string Popup() { return FrontPopupWithoutErrors(*session); }

    // Opens a popup from the page and waits until it has come in.
    void Open(const std::string& button, const std::string& popup) {
        Run("tap " + button);
        Run("wait 0.5");
        EXPECT_EQ(Popup(), popup) << button;
    }

    // Taps a button of the popup and waits until it has gone.
    void Answer(const std::string& button) {
        Run("tap " + button);
        Run("wait 0.7");
    }

    // The game's data folder, which outlives the session.
    const base::testing::TemporaryFolder data{"sunvara-page"};
    std::unique_ptr<Session> session;

private:
    std::filesystem::path content;
    std::string scene;
    std::filesystem::path shots;
    engine::PixelSize window;
};

}  // namespace drive::testing
