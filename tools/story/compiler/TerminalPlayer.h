// Plays a compiled program in a terminal with the real runtime: prints "line: TEXT", "option N: TEXT" (from 0),
// "command: TEXT" and "end", one a line, and reads each choice's number from the input. An error prints
// "error: MESSAGE" and ends the play with 1.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "dialogue/Program.h"
#include "dialogue/VrellProgram.h"

namespace story {

struct PlayOptions {
    std::string node = "Start";
    std::string language = "en";
    // How many instructions the script may run between two answers: enough for a million lines, and a
    // script that loops without showing anything ends in an error within seconds instead of hanging.
    std::uint64_t instructionsPerAnswer = 20'000'000;
};

// The exit status: 0 when the dialogue ended, 1 after an error.
int Play(const dialogue::Program& program, const dialogue::StringTable& strings, const PlayOptions& options,
         std::istream& input, std::ostream& output);

}  // namespace story
