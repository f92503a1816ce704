// The game.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/Options.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/host/DesktopHost.h"

int main(int argc, char** argv) {
    CLI::App command("Sunvara: an interactive-story game", "sunvara");
    app::GameOptions options;
    app::AddGameOptions(command, options);
    command.set_version_flag("--version", SUNVARA_VERSION);
    CLI11_PARSE(command, argc, argv);

    engine::DesktopHostOptions hostOptions;
    hostOptions.dataFolder = options.data;
    hostOptions.platform = options.platform;
    engine::DesktopHost host(hostOptions);
    std::string error;
    auto game = engine::Engine::Create(host, {options.content, true, options.size, true}, error);
    if (!game) {
        std::fprintf(stderr, "sunvara: %s\n", error.c_str());
        return 1;
    }
    game->LoadScene(options.scene);
    game->Run();
    return 0;
}
