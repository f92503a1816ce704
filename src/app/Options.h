// The command line of the game, shared by the game itself and the headless driver.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/host/Host.h"

namespace CLI {
class App;
}

namespace app {

struct GameOptions {
    std::optional<std::filesystem::path> data;
    engine::PixelSize size{540, 960};
    engine::Platform platform = engine::Platform::Android;
    // The built-in content; in development, more above it, and another first scene.
    std::filesystem::path content;
    std::vector<std::filesystem::path> moreContent;
    std::string scene = "1_Launch";
    // The link the game believes it was opened with.
    std::string link;
    // A backend running elsewhere; without one the game runs its own.
    std::optional<std::string> server;
    // The development build's tools and checks.
    bool developmentBuild = false;
};

// Adds the game's options to a command line; the defaults fill options before parsing.
void AddGameOptions(CLI::App& command, GameOptions& options);

// Runs the game in its window until it quits; the exit status.
int RunGame(const GameOptions& options);

// The content the build wrote beside the programs: build/content for build/bin/sunvara.
std::filesystem::path BuiltContentFolder();

}  // namespace app
