/*
 * Plays a program by printing what the dialogue runtime hands to its callbacks. Run starts the
 * machine, and the handlers write lines, options and commands while it executes. When it stops for
 * a choice, Run reads a number, passes it on and continues, with the instruction budget set again
 * before each stretch. Play turns exceptions into an error line and exit status 1.
 */
#include "tools/story/compiler/TerminalPlayer.h"

#include <istream>
#include <ostream>

#include "dialogue/Dialogue.h"
#include "dialogue/MemoryVariableStorage.h"

namespace story {

namespace {

// The handlers capture `this`, so a Player must stay where it was built. It also keeps references
// to the strings, options and output, which have to outlive it.
class Player {
public:
    Player(const dialogue::StringTable& strings, const PlayOptions& options, std::ostream& out)
        : strings(strings), options(options), output(out) {
        dialogue.lineHandler() = [this](const dialogue::Line& line) {
            Write("line: ", Text(line));
            return dialogue::HandlerExecutionType::ContinueExecution;
        };
        dialogue.optionsHandler() = [this](const dialogue::OptionSet& set) {
            for (const auto& option : set.Options)
                output << "option " << option.ID << ": " << Text(option.Line) << '\n';
        };
        dialogue.commandHandler() = [this](const dialogue::Command& command) {
            output << "command: " << command.Text << '\n';
            return dialogue::HandlerExecutionType::ContinueExecution;
        };
        dialogue.nodeCompleteHandler() = [](const std::string&) {
            return dialogue::HandlerExecutionType::ContinueExecution;
        };
        dialogue.dialogueCompleteHandler() = [this] { output << "end\n"; };
    }

    void Run(const dialogue::Program& program, std::istream& input) {
        dialogue.SetProgram(program);
        dialogue.SetNode(options.node);
        Continue();
        while (dialogue.Machine().GetExecutionState() ==
               dialogue::VirtualMachine::ExecutionState::WaitingOnOptionSelection) {
            // The given streams need not be tied to each other, so the options are pushed out
            // before the read blocks.
            output.flush();
            int choice = 0;
            // End of input and text that is not a number both end the play here, through the
            // handler in Play.
            if (!(input >> choice)) throw std::runtime_error("Expected the number of an option");
            dialogue.SetSelectedOption(choice);
            Continue();
        }
    }

private:
    void Continue() {
        dialogue.Machine().SetInstructionBudget(options.instructionsPerAnswer);
        dialogue.Continue();
    }

    void Write(std::string_view kind, const std::string& text) {
        buffer.assign(kind).append(text).push_back('\n');
        output.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    }

    // The line's text as the runner builds it: substitutions, then format functions.
    std::string Text(const dialogue::Line& line) const {
        const auto found = strings.find(line.ID);
        // A missing text is shown in place of the line, and the play goes on.
        if (found == strings.end()) return "(no text for " + line.ID + ")";
        return dialogue::Dialogue::ExpandFormatFunctions(
            dialogue::Dialogue::SubstituteMarkers(found->second, line.Substitutions), options.language);
    }

    const dialogue::StringTable& strings;
    const PlayOptions& options;
    std::ostream& output;
    std::string buffer;  // one write a line
    // Declared before `dialogue`, which holds a pointer to it: members are destroyed in reverse
    // order, so the storage goes last.
    dialogue::MemoryVariableStorage storage;
    dialogue::Dialogue dialogue{&storage};
};

}  // namespace

int Play(const dialogue::Program& program, const dialogue::StringTable& strings, const PlayOptions& options,
         std::istream& input, std::ostream& output) {
    try {
        Player(strings, options, output).Run(program, input);
        return 0;
    } catch (const std::exception& error) {
        output << "error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace story
