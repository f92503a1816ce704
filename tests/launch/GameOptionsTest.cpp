// The game's command line: another first scene than the launch (the authoring and test scenes) is a development
// option, refused with a clear error unless the game runs as a development build.
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "app/Options.h"

namespace app {
namespace {

struct Parsed {
    GameOptions options;
    // The parser's message when it refused the line.
    std::optional<std::string> error;
};

Parsed Parse(std::vector<std::string> arguments) {
    Parsed parsed;
    CLI::App command("test", "sunvara");
    AddGameOptions(command, parsed.options);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        command.parse(reversed);
    } catch (const CLI::ParseError& error) {
        parsed.error = error.what();
    }
    return parsed;
}

TEST(GameOptionsTest, AnotherFirstSceneNeedsADevelopmentBuild) {
    struct Case {
        std::vector<std::string> arguments;
        std::string scene;
        bool refused;
    };
    const Case cases[] = {
        {{}, "1_Launch", false},
        {{"--link", "?deployment=dev"}, "1_Launch", false},
        {{"--scene", "Snapshot"}, "", true},
        {{"--link", "?deployment=dev", "--scene", "Snapshot"}, "", true},
        {{"--development", "--scene", "Snapshot"}, "Snapshot", false},
        {{"--scene", "Snapshot", "--development"}, "Snapshot", false},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.arguments);
        const std::string line = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.error.has_value(), c.refused) << line;
        if (c.refused) {
            EXPECT_NE(parsed.error.value_or("").find("--development"), std::string::npos) << *parsed.error;
        } else {
            EXPECT_EQ(parsed.options.scene, c.scene) << line;
        }
    }
}

}  // namespace
}  // namespace app
