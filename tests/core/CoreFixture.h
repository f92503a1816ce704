// A running world for the application core: a fake host, built-in content in a folder of the test's own, stored
// preferences and the network, lent to the core as the engine would give them.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"
#include "core/app/Device.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace core::testing {

class CoreTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    CoreTest() {
        std::filesystem::create_directories(ContentFolder());
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
        Device::Lend(&preferences, &http);
        base::Log::SetConsole(false);
    }
    ~CoreTest() override { base::Log::SetConsole(true); }

    std::filesystem::path ContentFolder() const { return host.Root() / "content"; }
    // Writes a built-in content file and mounts the content again so that it is found.
    void AddContent(std::string_view relative, std::string_view text) {
        ASSERT_TRUE(base::WriteFileAtomic(ContentFolder() / relative, text));
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    }
    // Mounts a folder of the game's templates and pictures and loads its theme, so that screens build as the game's
    // own do.
    void MountKit(const std::filesystem::path& folder) {
        assets.Mount(std::make_shared<engine::FolderSource>("kit", folder));
        std::vector<std::string> errors;
        engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
    }
    void Frames(int count, double seconds = FRAME) {
        for (int i = 0; i < count; ++i) {
            http.Poll();
            world.Step(seconds);
        }
    }
    // Steps the frames of that many seconds of the game.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }
    // The log lines written from now on, without their tags.
    const std::vector<std::string>& Lines() const { return *lines; }
    bool Logged(std::string_view part) const {
        for (const std::string& line : *lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::FakeHost host;
    engine::Assets assets;
    engine::Preferences preferences{host.DataFolder() / "preferences.txt"};
    engine::Http http{[this] { return host.NetworkReachable(); }};
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    base::Log::ScopedSink sink{[held = lines](base::Log::Level, std::string_view text) { held->emplace_back(text); }};
    engine::World world{host};
};

}  // namespace core::testing
