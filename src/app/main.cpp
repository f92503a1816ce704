// The game.
#include <CLI/CLI.hpp>

#include "app/Options.h"

int main(int argc, char** argv) {
    CLI::App command("Sunvara: an interactive-story game", "sunvara");
    app::GameOptions options;
    app::AddGameOptions(command, options);
    command.set_version_flag("--version", SUNVARA_VERSION);
    // The macro returns from main itself on a bad command line, and also after printing the help
    // or version text.
    CLI11_PARSE(command, argc, argv);
    return app::RunGame(options);
}
