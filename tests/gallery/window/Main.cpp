// The gallery in a real window: the game's own start, on the gallery scene and its content.
#include <CLI/CLI.hpp>

#include "app/Options.h"

int main(int argc, char** argv) {
    CLI::App command("The widget gallery in a window", "sunvara-gallery");
    app::GameOptions options;
    app::AddGameOptions(command, options);
    options.moreContent.emplace_back(GALLERY_CONTENT);
    options.scene = "gallery";
    CLI11_PARSE(command, argc, argv);
    return app::RunGame(options);
}
