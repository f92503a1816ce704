// The monkey played against the game in this process: a driven session over a data folder of its own, launched
// again whenever the monkey leaves the game through its exit popup.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace monkey {

struct PlayOptions {
    std::uint64_t seed = 1;
    int actions = 1000;
    // A new player's folder; the run empties it first.
    std::filesystem::path dataFolder;
    // Every command printed as it is sent.
    bool trace = false;
    // How often the run stops to prove that the screen can be left, and to read the profile on the disk.
    int leaveEvery = 150;
    int diskEvery = 20;
};

struct Failure {
    std::uint64_t seed = 0;
    // The action or the kill it came at.
    std::string where;
    std::string what;
    // The command that plays it again.
    std::string replay;
    // What led up to it, when the run kept that: the last commands sent and the last lines the game logged. A run
    // under load may not play the same again (the backend answers on threads of its own), so this is the evidence.
    std::vector<std::string> lastCommands;
    std::vector<std::string> lastLogLines;
};

// The first fault the run finds, or none.
std::optional<Failure> Play(const PlayOptions& options);

// The line that tells a failure and how to play it again.
std::string Describe(const Failure& failure);

}  // namespace monkey
