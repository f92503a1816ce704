/*
 * Registers the game's command-line options and binds them to the fields of a GameOptions. Apart
 * from content, which is filled at once, the fields change only when the caller parses, and bad
 * values surface there as parse errors. The bindings keep references, so the GameOptions object
 * has to live until parsing is done.
 */
#include "app/Options.h"

#include <map>

#include <CLI/CLI.hpp>

#include "engine/host/Window.h"

namespace app {

std::filesystem::path BuiltContentFolder() {
    std::error_code error;
    // On Linux this link names the running executable, so the result does not depend on the
    // working directory. The fallback for an unreadable link is a relative path, which does.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : program.parent_path().parent_path() / "content";
}

void AddGameOptions(CLI::App& command, GameOptions& options) {
    options.content = BuiltContentFolder();
    command.add_option("--data", options.data, "Keep the game's saves and settings in DIR")->option_text("DIR");
    command
        .add_option_function<std::string>(
            "--size",
            [&options](const std::string& text) {
                const auto size = engine::ParseWindowSize(text);
                if (!size) {
                    // Thrown during the parse, so a value such as "wide" stops it with this
                    // message and options.size keeps its default.
                    throw CLI::ValidationError("--size", "\"" + text + "\" is not a size like 540x960");
                }
                options.size = *size;
            },
            "The window's size")
        ->option_text("WxH");
    const std::map<std::string, engine::Platform> platforms{{"android", engine::Platform::Android},
                                                            {"ios", engine::Platform::Ios}};
    // The transformer turns the text into the enum whatever its case, so "IOS" gives
    // Platform::Ios; a name outside the map is refused.
    command.add_option("--platform", options.platform, "The phone the game believes it runs on")
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case))
        ->option_text("android|ios");
    command.add_option("--link", options.link, "Open the game as through this launch link")->option_text("URI");
    command.add_option("--server", options.server, "Use the backend at URL instead of running one inside the game")
        ->option_text("URL");
    // Kept so that --scene can require it below: --scene without --development is a parse error.
    CLI::Option* development =
        command.add_flag("--development", options.developmentBuild, "Development: run as a development build")
            ->group("Development");
    command.add_option("--content", options.moreContent, "Development: also read content from DIR, above the built-in")
        ->option_text("DIR")
        ->check(CLI::ExistingDirectory)
        ->group("Development");
    // The authoring and test scenes are for development builds only: a player's game always starts at its launch.
    command.add_option("--scene", options.scene, "Development: start in another scene (with --development)")
        ->option_text("NAME")
        ->needs(development)
        ->group("Development");
}

}  // namespace app
