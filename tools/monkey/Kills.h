// The kills: the real game process (the headless driver, with its own backend in the data folder) played by the
// monkey and killed without warning at a random instant, again and again on one data folder. After each kill
// nothing that had been saved may be lost: every file the game keeps reads back whole, no older than it was, and
// the next launch keeps what was saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "tools/monkey/Play.h"

namespace monkey {

struct KillOptions {
    std::uint64_t seed = 1;
    int kills = 5;
    std::filesystem::path dataFolder;
    // The headless driver to launch.
    std::filesystem::path driver;
    bool trace = false;
};

// The first loss found, or none.
std::optional<Failure> Kill(const KillOptions& options);

}  // namespace monkey
