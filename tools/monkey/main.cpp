// The seeded monkey and the kills, from the command line. "play" runs the monkey against the game in this process
// for each seed in turn; "kills" launches the headless driver beside this program, plays it and kills it again and
// again. Every fault is printed with the seed and how to play it again, and makes the exit status 1: a fault ends
// its seed's play and the next seed goes on, while a loss ends the kills.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "tools/monkey/Kills.h"
#include "tools/monkey/Play.h"

namespace {

std::filesystem::path ScratchFolder(std::string_view name) {
    return std::filesystem::temp_directory_path() / ("sunvara-monkey-" + std::to_string(::getpid())) / name;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Report(const std::optional<monkey::Failure>& failure) {
    if (failure) {
        std::fprintf(stderr, "sunvara-monkey: %s\n", monkey::Describe(*failure).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Sunvara's seeded monkey: random play that must never crash, leak, stick or lose a save",
                     "sunvara-monkey");
    command.require_subcommand(1);

    monkey::PlayOptions play;
    int seeds = 1;
    CLI::App* playCommand = command.add_subcommand("play", "Play the game in this process, one new player a seed");
    playCommand->add_option("--seed", play.seed, "The first seed")->option_text("N");
    playCommand->add_option("--seeds", seeds, "How many seeds, from the first on")->option_text("N");
    playCommand->add_option("--actions", play.actions, "Actions for each seed")->option_text("N");
    playCommand->add_option("--data", play.dataFolder, "The player's data folder, emptied first")->option_text("DIR");
    playCommand->add_flag("--trace", play.trace, "Print every command and the game's log");

    monkey::KillOptions kills;
    CLI::App* killCommand = command.add_subcommand("kills", "Launch the headless driver, play it and kill it");
    killCommand->add_option("--seed", kills.seed, "The seed")->option_text("N");
    killCommand->add_option("--kills", kills.kills, "How many kills")->option_text("N");
    killCommand->add_option("--data", kills.dataFolder, "The player's data folder, emptied first")->option_text("DIR");
    killCommand->add_option("--driver", kills.driver, "The headless driver (the one beside this program by default)")
        ->option_text("FILE");
    killCommand->add_flag("--trace", kills.trace, "Print every command");
    CLI11_PARSE(command, argc, argv);

    const auto start = std::chrono::steady_clock::now();
    if (playCommand->parsed()) {
        // A fault ends its seed's run, not the others': a long run reports every seed that found one.
        const bool ownFolder = play.dataFolder.empty();
        const std::uint64_t first = play.seed;
        int faults = 0;
        for (int i = 0; i < seeds; ++i) {
            play.seed = first + static_cast<std::uint64_t>(i);
            if (ownFolder) {
                play.dataFolder = ScratchFolder("seed-" + std::to_string(play.seed));
            }
            if (Report(monkey::Play(play)) != 0) {
                ++faults;
                std::fprintf(stderr, "  the data folder is kept in %s\n", play.dataFolder.string().c_str());
                continue;
            }
            std::printf("seed %llu: %d actions, no fault (%.0f s so far)\n", static_cast<unsigned long long>(play.seed),
                        play.actions, SecondsSince(start));
            std::fflush(stdout);
            if (ownFolder) {
                std::filesystem::remove_all(play.dataFolder);
            }
        }
        if (ownFolder && faults == 0) {
            std::filesystem::remove_all(ScratchFolder(""));
        }
        if (seeds > 1) {
            std::printf("%d seeds of %d actions: %d with a fault (%.0f s)\n", seeds, play.actions, faults,
                        SecondsSince(start));
        }
        return faults > 0 ? 1 : 0;
    }
    if (kills.driver.empty()) {
        kills.driver = std::filesystem::canonical("/proc/self/exe").parent_path() / "sunvara-drive";
    }
    const bool ownFolder = kills.dataFolder.empty();
    if (ownFolder) {
        kills.dataFolder = ScratchFolder("kills") / "data";
    }
    if (const int status = Report(monkey::Kill(kills))) {
        // What the kill left is the evidence: the data folder and the driver's log stay.
        std::fprintf(stderr, "  the data folder is kept in %s, the driver's log beside it\n",
                     kills.dataFolder.string().c_str());
        return status;
    }
    std::printf("seed %llu: %d kills, nothing saved was lost (%.0f s)\n", static_cast<unsigned long long>(kills.seed),
                kills.kills, SecondsSince(start));
    if (ownFolder) {
        std::filesystem::remove_all(kills.dataFolder.parent_path().parent_path());
    }
    return 0;
}
