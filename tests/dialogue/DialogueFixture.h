// A dialogue with a storage in memory and handlers that write what they receive into a journal.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramBuilder.h"
#include "base/Text.h"
#include "dialogue/Dialogue.h"

namespace dialogue::testing {

// Keeps variables in a map that tests can read and fill directly, without going through the
// dialogue.
class MemoryStorage : public VariableStorage {
public:
    using VariableStorage::SetValue;
    void SetValue(std::string_view name, const Value& value) override { values[std::string(name)] = value; }
    // Looks up without inserting, so asking for an unknown name yields the null value and leaves
    // the map unchanged.
    Value GetValue(std::string_view name) override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? Value::NULL_VALUE : found->second;
    }
    void Clear() override { values.clear(); }
    std::map<std::string, Value> values;
};

// Base for tests that load a program, run a node and compare the journal with the expected
// sequence of calls. The journal is not emptied between runs, so a second Run appends to the
// first.
class DialogueTest : public ::testing::Test {
protected:
    // The handlers capture this and read the answer members at the moment of the call, so a test
    // may change an answer at any time, even between two lines.
    DialogueTest() {
        dialogue.lineHandler() = [this](const Line& line) {
            journal.push_back("line " + line.ID + Joined(line.Substitutions));
            return lineAnswer;
        };
        // Writes one entry for the whole set, for example "options 0:o>End" for a single option
        // with line o leading to node End.
        dialogue.optionsHandler() = [this](const OptionSet& set) {
            std::string text = "options";
            for (const auto& option : set.Options) {
                text += " " + std::to_string(option.ID) + ":" + option.Line.ID + ">" + option.DestinationNode +
                        Joined(option.Line.Substitutions);
            }
            journal.push_back(text);
        };
        dialogue.commandHandler() = [this](const Command& command) {
            journal.push_back("command " + command.Text);
            // The entry is written before the test's own hook runs, so whatever the hook triggers
            // appears after the command in the journal.
            if (onCommand) return onCommand(command);
            return HandlerExecutionType::ContinueExecution;
        };
        dialogue.nodeStartHandler() = [this](const std::string& node) {
            journal.push_back("start " + node);
            return HandlerExecutionType::ContinueExecution;
        };
        dialogue.nodeCompleteHandler() = [this](const std::string& node) {
            journal.push_back("complete " + node);
            return nodeCompleteAnswer;
        };
        dialogue.dialogueCompleteHandler() = [this] {
            journal.emplace_back("end");
            if (onDialogueComplete) onDialogueComplete();
        };
    }

    // Gives nothing for an empty list, so plain lines read "line l1" and lines with substitutions
    // "line l1 [a,b]".
    static std::string Joined(const std::vector<std::string>& pieces) {
        return pieces.empty() ? "" : " [" + base::Join(pieces, ",") + "]";
    }

    void Load(const std::vector<NodeSource>& nodes) { dialogue.SetProgram(Assemble(nodes)); }
    void Run(const std::string& node = "Start") {
        dialogue.SetNode(node);
        dialogue.Continue();
    }
    VirtualMachine::ExecutionState State() const { return dialogue.Machine().GetExecutionState(); }

    MemoryStorage storage;
    // Must stay below storage: it holds a pointer to it, and members are built in this order and
    // destroyed in reverse.
    Dialogue dialogue{&storage};
    std::vector<std::string> journal;
    HandlerExecutionType lineAnswer = HandlerExecutionType::ContinueExecution;
    HandlerExecutionType nodeCompleteAnswer = HandlerExecutionType::ContinueExecution;
    std::function<HandlerExecutionType(const Command&)> onCommand;
    std::function<void()> onDialogueComplete;
};

}  // namespace dialogue::testing
