// Builds content/ into the folder the game reads as its built-in resources, and checks it. The build is split
// into steps (one file copied, one picture, one atlas folder, one sound, the sound bank) that run in parallel,
// and a step runs only when its inputs or the builder changed since the last build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/Problem.h"

namespace content {

struct BuildOptions {
    int jobs = 0;              // threads; 0 for one a core
    std::string builderStamp;  // changes when the builder does, which makes every step out of date
    // The content folder whose looks/ and art/characters/ a book's avatars are made from; the source itself when
    // empty (a book's package is built apart from the kit it shares with the others).
    std::filesystem::path shared;
};

struct BuildReport {
    int built = 0;      // steps that ran
    int unchanged = 0;  // steps whose outputs were up to date
    int removed = 0;    // outputs removed because their source is gone
    std::vector<Problem> problems;

    bool Ok() const { return problems.empty(); }
};

// Checks the templates first, and builds nothing when one is wrong.
BuildReport Build(const std::filesystem::path& source, const std::filesystem::path& out, const BuildOptions& options);

// The template checks of a build, without building.
std::vector<Problem> Check(const std::filesystem::path& source);

}  // namespace content
