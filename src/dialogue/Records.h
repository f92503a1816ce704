// What the virtual machine hands out: lines, commands and option sets, copied by value to their handlers.
#pragma once

#include <string>
#include <vector>

namespace dialogue {

struct Line {
    std::string ID;    // the line's string id
    std::string Text;  // left empty by the machine; the runner gives the display text
    std::vector<std::string> Substitutions;
};

struct Command {
    std::string Text;  // after substitution
};

struct OptionSet {
    struct Option {
        dialogue::Line Line;
        int ID = 0;  // its position in the set, from 0: the number to answer with
        std::string DestinationNode;
    };
    std::vector<Option> Options;
};

// What a handler asks of the machine once it returns.
enum class HandlerExecutionType { PauseExecution = 0, ContinueExecution = 1 };

}  // namespace dialogue
