/*
 * Connects a loaded program to the virtual machine that runs it and answers questions about its
 * nodes. Programs set, loaded from disk, merged or unloaded end up in one private step that hands
 * the same shared program to the machine and resets it, so the two do not drift apart. Node
 * queries read that program directly and report problems through the optional loggers instead of
 * throwing. A push and a later pop swap the machine's state to visit another node and return.
 */
#include "dialogue/Dialogue.h"

#include "base/Files.h"
#include "base/Format.h"
#include "dialogue/Errors.h"
#include "dialogue/ProgramMessages.pb.h"

namespace dialogue {

Dialogue::Dialogue(VariableStorage* variableStorage) : variableStorage(variableStorage) {
    if (variableStorage == nullptr) {
        Fail(ErrorKind::NullArgument, "A dialogue needs a variable storage (variableStorage)");
    }
    // Each dialogue gets its own function table, so functions registered later on this library do
    // not show up in another dialogue's.
    library.ImportLibrary(StandardLibrary());
}

void Dialogue::SetProgram(Program value) {
    LoadIntoMachine(std::make_shared<Program>(std::move(value)));
}

// Takes null to unload. The machine is given the new program before its state is reset, and it
// shares ownership with the dialogue.
void Dialogue::LoadIntoMachine(std::shared_ptr<Program> value) {
    program = std::move(value);
    vm.SetProgram(program);
    vm.ResetState();
}

void Dialogue::UnloadAll() {
    LoadIntoMachine(nullptr);
}

void Dialogue::AddProgram(const Program& added) {
    if (!program) {
        SetProgram(added);
        return;
    }
    // The same result as combining the two, without copying the loaded nodes again for every module added.
    constexpr long HELD_BY_DIALOGUE_AND_MACHINE = 2;
    // A pointer handed out by GetProgram raises the count above two. The merge then works on a
    // copy, so that holder does not see its program change.
    std::shared_ptr<Program> merged =
        program.use_count() == HELD_BY_DIALOGUE_AND_MACHINE ? program : std::make_shared<Program>(*program);
    merged->Append(added);
    LoadIntoMachine(std::move(merged));
}

void Dialogue::LoadProgram(const std::string& path) {
    const auto bytes = base::ReadFile(path);
    if (!bytes) Fail(ErrorKind::Format, "The program file " + path + " could not be read");
    SetProgram(Program::Parse(*bytes));
}

void Dialogue::Continue() {
    if (vm.GetExecutionState() == VirtualMachine::ExecutionState::Running) return;
    vm.Continue();
}

std::vector<std::string> Dialogue::allNodes() const {
    return program ? program->NodeNames() : std::vector<std::string>{};
}

// Unlike HasNodes, this treats a loaded program with zero nodes as a debug message, and only a
// missing program as an error.
bool Dialogue::NodeExists(std::string_view nodeName) const {
    if (!program) {
        if (LogErrorMessage) LogErrorMessage("Tried to call NodeExists, but no nodes have been compiled!");
        return false;
    }
    if (program->NodeCount() == 0) {
        if (LogDebugMessage) LogDebugMessage("Called NodeExists, but there are zero nodes. This may be an error.");
        return false;
    }
    return program->FindNode(nodeName) != nullptr;
}

bool Dialogue::HasNodes(const char* noProgramMessage) const {
    if (!program || program->NodeCount() == 0) {
        if (LogErrorMessage) LogErrorMessage(noProgramMessage);
        return false;
    }
    return true;
}

std::optional<std::string> Dialogue::GetStringIDForNode(std::string_view nodeName) const {
    if (!HasNodes("No nodes are loaded!")) return std::nullopt;
    if (program->FindNode(nodeName) == nullptr) {
        if (LogErrorMessage) LogErrorMessage("No node named " + std::string(nodeName));
        return std::nullopt;
    }
    // Built from the name alone once the node is known to exist: "Start" gives "line:Start".
    return "line:" + std::string(nodeName);
}

// No value means no nodes are loaded or the name is unknown; a node without tags is not reported
// that way.
std::optional<std::vector<std::string>> Dialogue::GetTagsForNode(std::string_view nodeName) const {
    if (!HasNodes("No nodes are loaded!")) return std::nullopt;
    const Node* node = program->FindNode(nodeName);
    if (node == nullptr) {
        if (LogErrorMessage) LogErrorMessage("No node named " + std::string(nodeName));
        return std::nullopt;
    }
    return node->Tags();
}

namespace {

std::string OperandText(const messages::Operand& operand) {
    switch (operand.value_case()) {
        // The quotes keep the string "true" distinguishable from the boolean true in the listing.
        case messages::Operand::kStringValue: return "\"" + operand.stringvalue() + "\"";
        case messages::Operand::kBoolValue: return operand.boolvalue() ? "true" : "false";
        case messages::Operand::kFloatValue: return FormatInvariantNumber(operand.floatvalue());
        default: return "(empty)";
    }
}

}  // namespace

std::string Dialogue::GetByteCode() const {
    if (!program) return "";
    std::string listing;
    for (const std::string& name : program->NodeNames()) {
        const messages::Node& node = program->FindNode(name)->Message();
        listing += "Node " + name + ":\n";
        for (int i = 0; i < node.instructions_size(); ++i) {
            // Labels are matched by instruction index, so several labels on one instruction are
            // all printed above it.
            for (const auto& label : node.labels()) {
                if (label.value() == i) listing += "    " + label.key() + ":\n";
            }
            const auto& instruction = node.instructions(i);
            std::string line =
                base::Format("{0,6}   {1}", i, base::EnumName(static_cast<OpCode>(instruction.opcode())));
            for (const auto& operand : instruction.operands()) line += " " + OperandText(operand);
            listing += line + "\n";
        }
        listing += "\n";
    }
    return listing;
}

Dialogue::ZD_Snapshot Dialogue::ZD_PushNetwork(const std::string& nodeName) {
    // The state must be cloned before SetNode, which moves the machine to the new node.
    ZD_Snapshot snapshot{vm.GetState().ZD_Clone()};
    vm.SetNode(nodeName);
    // Leaves the counter one below the position SetNode gave it, since the call comes from within
    // a command that is still being executed.
    --vm.GetState().programCounter;
    return snapshot;
}

void Dialogue::ZD_PopNetwork(ZD_Snapshot& snapshot) {
    vm.SetNode(snapshot.state.currentNodeName.value_or(""));
    // Restoring comes after SetNode so that the saved position and stack replace what selecting
    // the node set up. The Running state is set last, and from then on Continue returns without
    // effect.
    vm.GetState().ZD_RestoreState(snapshot.state);
    vm.SetExecutionState(VirtualMachine::ExecutionState::Running);
}

}  // namespace dialogue
