// One running dialogue: its program, virtual machine, variable storage and function library. Beyond start,
// continue and stop it lets a story leave the current node for another and later come back to the exact
// instruction it left (ZD_PushNetwork, ZD_PopNetwork). The line format functions are its static operations.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Library.h"
#include "dialogue/Program.h"
#include "dialogue/VariableStorage.h"
#include "dialogue/VirtualMachine.h"

namespace dialogue {

// A format function parsed out of a line: select, plural or ordinal, its value and its cases.
struct ParsedFormatFunction {
    std::string functionName;
    std::string value;
    base::OrderedMap<std::string, std::string> data;
};

class Dialogue {
public:
    using Logger = std::function<void(std::string_view)>;

    static constexpr std::string_view DEFAULT_START = "Start";
    static constexpr std::string_view FormatFunctionValuePlaceholder = "<VALUE PLACEHOLDER>";

    // The storage must outlive the dialogue; a missing one raises the null-argument error.
    explicit Dialogue(VariableStorage* variableStorage);
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    VariableStorage* variableStorage;
    Logger LogDebugMessage;
    Logger LogErrorMessage;
    Library library;

    VirtualMachine::LineHandler& lineHandler() { return vm.lineHandler; }
    VirtualMachine::OptionsHandler& optionsHandler() { return vm.optionsHandler; }
    VirtualMachine::CommandHandler& commandHandler() { return vm.commandHandler; }
    VirtualMachine::NodeHandler& nodeStartHandler() { return vm.nodeStartHandler; }
    VirtualMachine::NodeHandler& nodeCompleteHandler() { return vm.nodeCompleteHandler; }
    VirtualMachine::DialogueCompleteHandler& dialogueCompleteHandler() { return vm.dialogueCompleteHandler; }
    VirtualMachine& Machine() { return vm; }
    const VirtualMachine& Machine() const { return vm; }

    // Programs. Loading one resets the machine's state.
    std::shared_ptr<const Program> GetProgram() const { return program; }
    void SetProgram(Program value);
    void UnloadAll();
    // Merges with the loaded program (loaded first); on failure the loaded program stays.
    void AddProgram(const Program& added);
    void LoadProgram(const std::string& path);

    void SetNode(const std::string& nodeName = std::string(DEFAULT_START)) { vm.SetNode(nodeName); }
    void SetSelectedOption(int selectedOptionID) { vm.SetSelectedOption(selectedOptionID); }
    // Ignored while the machine runs, which is how a handler that completes at once lets it go on.
    void Continue();
    void Stop() { vm.Stop(); }

    bool IsActive() const { return vm.GetExecutionState() != VirtualMachine::ExecutionState::Stopped; }
    const std::optional<std::string>& currentNode() const { return vm.currentNodeName(); }
    std::vector<std::string> allNodes() const;
    bool NodeExists(std::string_view nodeName) const;
    std::optional<std::string> GetStringIDForNode(std::string_view nodeName) const;
    std::optional<std::vector<std::string>> GetTagsForNode(std::string_view nodeName) const;
    // A readable listing of the loaded program, for debugging.
    std::string GetByteCode() const;

    struct ZD_Snapshot {
        VirtualMachine::State state;
    };
    // Leaves for another node, keeping where the machine was; called from a command handler.
    ZD_Snapshot ZD_PushNetwork(const std::string& nodeName);
    // Comes back to where the snapshot was taken, with its stack; a snapshot serves one pop.
    void ZD_PopNetwork(ZD_Snapshot& snapshot);

    // Every marker "{k}" of the text replaced by substitution k, for k = 0, 1, ... in order.
    static std::string SubstituteMarkers(std::string_view text, const std::vector<std::string>& substitutions);

    // The line with each format function replaced by its marker "{k}", and the functions.
    static std::pair<std::string, std::vector<ParsedFormatFunction>> ParseFormatFunctions(std::string_view input);
    static std::string ExpandFormatFunctions(std::string_view input, std::string_view localeCode);
    // The same, handing back the text itself when it holds no function.
    static std::string ExpandFormatFunctions(std::string&& input, std::string_view localeCode);

private:
    bool HasNodes(const char* noProgramMessage) const;

    void LoadIntoMachine(std::shared_ptr<Program> value);

    // Shared with the machine; changed in place by AddProgram only while nobody else holds it.
    std::shared_ptr<Program> program;
    VirtualMachine vm{*this};
};

}  // namespace dialogue
