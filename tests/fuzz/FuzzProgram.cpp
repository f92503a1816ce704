// Any bytes, as a script asset or a bare program, then run on the machine from each node with a bounded number
// of instructions: the reader and the machine must give a result or an error, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <google/protobuf/stubs/logging.h>

#include "dialogue/Dialogue.h"
#include "dialogue/Errors.h"
#include "dialogue/VrellProgram.h"

namespace {

class Storage : public dialogue::VariableStorage {
public:
    using VariableStorage::SetValue;
    // Like the bounded steps, a bound on what a program may keep: doubling a stored text would otherwise reach
    // any size in a few dozen instructions.
    void SetValue(std::string_view name, const dialogue::Value& value) override {
        if (values.size() < 1000 && value.StringValue().size() < 100'000) values[std::string(name)] = value;
    }
    dialogue::Value GetValue(std::string_view name) override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? dialogue::Value::NULL_VALUE : found->second;
    }
    void Clear() override { values.clear(); }
    std::map<std::string, dialogue::Value> values;
};

constexpr std::uint64_t STEPS = 20'000;
constexpr int NODES_TRIED = 8;
constexpr int CHOICES = 50;

void Run(const dialogue::Program& program, const dialogue::StringTable& strings) {
    Storage storage;
    dialogue::Dialogue dialogue(&storage);
    std::string seen;
    const auto text = [&](const dialogue::Line& line) {
        const auto found = strings.find(line.ID);
        if (found == strings.end()) return;
        seen = dialogue::Dialogue::ExpandFormatFunctions(
            dialogue::Dialogue::SubstituteMarkers(found->second, line.Substitutions), "en");
    };
    dialogue.lineHandler() = [&](const dialogue::Line& line) {
        text(line);
        return dialogue::HandlerExecutionType::ContinueExecution;
    };
    dialogue.optionsHandler() = [&](const dialogue::OptionSet& set) {
        for (const auto& option : set.Options) text(option.Line);
    };
    dialogue.commandHandler() = [](const dialogue::Command&) {
        return dialogue::HandlerExecutionType::ContinueExecution;
    };
    dialogue.nodeCompleteHandler() = [](const std::string&) {
        return dialogue::HandlerExecutionType::ContinueExecution;
    };
    dialogue.SetProgram(program);
    int tried = 0;
    for (const std::string& node : program.NodeNames()) {
        if (++tried > NODES_TRIED) break;
        dialogue.Machine().SetInstructionBudget(STEPS);
        try {
            dialogue.Stop();
            dialogue.SetNode(node);
            dialogue.Continue();
            for (int choice = 0; choice < CHOICES && dialogue.IsActive(); ++choice) {
                if (dialogue.Machine().GetExecutionState() ==
                    dialogue::VirtualMachine::ExecutionState::WaitingOnOptionSelection) {
                    dialogue.SetSelectedOption(choice % 2);
                }
                dialogue.Continue();
            }
        } catch (const dialogue::ScriptError&) {
        }
    }
}

}  // namespace

// The reader's own complaints about malformed text fields would fill the log and slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const dialogue::VrellProgram asset = dialogue::VrellProgram::Parse(bytes);
        dialogue::StringTable strings;
        try {
            dialogue::ReadStringTable(asset.StringTableFor("en"), strings);
        } catch (const dialogue::ScriptError&) {
        }
        Run(asset.GetProgram(), strings);
    } catch (const dialogue::ScriptError&) {
    }
    try {
        Run(dialogue::Program::Parse(bytes), {});
    } catch (const dialogue::ScriptError&) {
    }
    return 0;
}
