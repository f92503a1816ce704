// The game without a window, stepped and steered from standard input: one command a line, one JSON answer a
// line. The exit status is 1 when any command failed.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "tools/drive/Session.h"

// Parses the command line into the game's options and the session's own, copies the former into
// the latter, and starts one session that lives until quit or the end of input.
int main(int argc, char** argv) {
    CLI::App command("Sunvara's headless driver: reads commands from standard input", "sunvara-drive");
    command.footer(drive::USAGE);
    app::GameOptions game;
    app::AddGameOptions(command, game);
    drive::SessionOptions options;
    command.add_option("--seed", options.seed, "Seed the random source with N")->option_text("N");
    command.add_option("--now", options.nowSeconds, "Start the wall clock at this time")->option_text("EPOCH_SECONDS");
    // The macro returns from main itself on a bad option or a help request, so no session starts
    // then.
    CLI11_PARSE(command, argc, argv);

    options.engine.content = game.content;
    options.engine.moreContent = game.moreContent;
    options.engine.windowSize = game.size;
    options.engine.sound = false;
    options.dataFolder = game.data;
    options.platform = game.platform;
    options.launchLink = game.link;
    options.developmentBuild = game.developmentBuild;
    options.services = app::ServiceOptions{game.server};
    std::string error;
    const std::string scene = game.scene;
    auto session = drive::Session::Start(
        options, {[scene](engine::Engine& engine) { engine.LoadScene(scene); }, core::PopupManager::FrontPopupName},
        error);
    if (!session) {
        std::cerr << "sunvara-drive: " << error << "\n";
        return 1;
    }
    bool failed = false;
    // Ended is tested before the read, so after quit the loop does not block waiting for another
    // line.
    for (std::string line; !session->Ended() && std::getline(std::cin, line);) {
        // A blank line gets no answer at all, so a caller must not wait for one.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const base::Json answer = session->Execute(line);
        // A failure is remembered but does not stop the run.
        failed = failed || !answer.GetBool("ok");
        // The flush matters when output is a pipe: the monkey's Child waits for this answer before
        // it sends its next command.
        std::cout << answer.Dump() << std::endl;
    }
    return failed ? 1 : 0;
}
