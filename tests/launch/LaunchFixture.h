// A driven launch: the real engine and the built content, the launch scene loaded, with every log line kept (the
// launch lowers the log level to warnings; the fixture raises it again so that the launch's trace can be read).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Log.h"
#include "core/popups/PopupManager.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tools/drive/Session.h"

namespace launch::testing {

class LaunchTest : public ::testing::Test {
protected:
    // Starts the game at the launch scene, or at another scene of its own; the options may be changed first by a test.
    void Launch(std::string launchLink = {}, std::optional<std::string> server = std::nullopt,
                std::string scene = "1_Launch") {
        engine::testing::KeepGpuDriverLoaded();
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.moreContent = {LAUNCH_CONTENT};
        options.engine.sound = false;
        if (window) options.engine.windowSize = *window;
        options.launchLink = std::move(launchLink);
        options.services = app::ServiceOptions{std::move(server)};
        options.dataFolder = DataFolder();
        std::filesystem::create_directories(LAUNCH_SHOTS);
        std::string error;
        session = drive::Session::Start(
            options, {[scene](engine::Engine& engine) { engine.LoadScene(scene); }, core::PopupManager::FrontPopupName},
            error);
        ASSERT_TRUE(session) << error;
        base::Log::SetMinimumLevel(base::Log::Level::Info);
    }

    void TearDown() override {
        session.reset();
        base::Log::SetMinimumLevel(base::Log::Level::Info);
        std::filesystem::remove_all(DataFolder());
    }

    std::filesystem::path DataFolder() const {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               ("sunvara-launch-" + std::to_string(::getpid()) + "-" + test->name());
    }

    base::Json Run(const std::string& command) { return drive::testing::RunCommand(*session, command); }
    void Shot(const std::string& name) { drive::testing::ShotInto(*session, LAUNCH_SHOTS, name); }
    std::string Scene() { return Run("screen").GetString("scene"); }
    bool Shows(std::string_view text) { return drive::testing::ShowsText(*session, text); }

    bool Logged(std::string_view part) const {
        for (const std::string& line : *lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    base::Log::ScopedSink sink{[held = lines](base::Log::Level, std::string_view text) { held->emplace_back(text); }};
    std::unique_ptr<drive::Session> session;
    // The window a test wants in place of the engine's own, set before the launch.
    std::optional<engine::PixelSize> window;
};

}  // namespace launch::testing
