// The local backend on its own, and the developer's commands on its data.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "server/Backend.h"
#include "server/Folders.h"
#include "server/Operator.h"

namespace {

// The XDG data folder, as the game uses it, with a folder of the backend's own.
std::filesystem::path DefaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME: "data" is passed over, while
    // "/data" gives "/data/sunvara-server".
    if (data != nullptr && std::filesystem::path(data).is_absolute())
        return std::filesystem::path(data) / "sunvara-server";
    const char* home = std::getenv("HOME");
    // Without HOME the folder lies under the current one, so it depends on where the program is
    // started.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/sunvara-server";
}

// Runs until interrupted or terminated.
int Serve(server::BackendOptions options) {
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // Blocked before the backend's threads start, so that they inherit it and only sigwait sees the signals.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    server::Backend backend(std::move(options));
    std::string error;
    if (!backend.Start(error)) {
        std::cerr << "sunvara-server: " << error << '\n';
        return 1;
    }
    // Flushed at once, so a program reading this through a pipe gets the line while the backend
    // keeps running.
    std::cout << backend.Address() << std::endl;
    int signal = 0;
    // The main thread sleeps here until one of the two signals arrives. Stop then runs as ordinary
    // code, free of the limits on a signal handler.
    sigwait(&stopping, &signal);
    backend.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Sunvara's local backend: accounts, database, remote values, functions and content",
                     "sunvara-server");
    command.set_version_flag("--version", SUNVARA_VERSION);
    // The defaults are filled in before parsing, so an option left out keeps its value here. The
    // parser writes straight into these fields, so options may be moved away only after parsing.
    server::BackendOptions options = server::DefaultBackendOptions(DefaultDataFolder());
    command.add_option("--port", options.port, "Listen on this port of 127.0.0.1 (0 takes a free one)")
        ->check(CLI::Range(0, 65535));
    command.add_option("--data", options.dataFolder, "Keep the database in DIR")->option_text("DIR");
    command.add_option("--content", options.contentFolder, "Serve the content packages of DIR under /content/")
        ->option_text("DIR");
    command.add_option("--remote", options.remoteFolder, "Serve the remote values of DIR, one file each")
        ->option_text("DIR");

    std::string uid;
    std::string message;
    CLI::App* inbox = command.add_subcommand("inbox", "Put a message into a player's inbox");
    // Bound to the same field as the main --data, so the option works before or after the
    // subcommand's name.
    inbox->add_option("--data", options.dataFolder, "The backend's data folder")->option_text("DIR");
    // Required only when this subcommand is used, so serving needs neither option.
    inbox->add_option("--user", uid, "The player's user id")->required();
    inbox->add_option("--message", message, "The message, a JSON object")->required();

    std::string kind;
    CLI::App* events = command.add_subcommand("events", "Print the stored analytics and attribution events");
    events->add_option("--data", options.dataFolder, "The backend's data folder")->option_text("DIR");
    // Left out, kind stays empty, which PrintEvents takes as both kinds.
    events->add_option("--kind", kind, "Only these events")->check(CLI::IsMember({"analytics", "attribution"}));
    // Returns from main for --help, --version and bad arguments, so nothing below runs then.
    CLI11_PARSE(command, argc, argv);

    std::string error;
    if (inbox->parsed()) {
        const auto key = server::PutInboxMessage(options.dataFolder, uid, message, error);
        if (!key) {
            std::cerr << "sunvara-server inbox: " << error << '\n';
            return 1;
        }
        // Only the key goes to standard output and errors go to standard error, so a script can
        // capture the key.
        std::cout << *key << '\n';
        return 0;
    }
    if (events->parsed()) {
        if (!server::PrintEvents(options.dataFolder, kind, std::cout, error)) {
            std::cerr << "sunvara-server events: " << error << '\n';
            return 1;
        }
        return 0;
    }
    // Reached only without a subcommand.
    return Serve(std::move(options));
}
