/*
 * Continue runs the current node in a loop: RunInstruction carries out the instruction at the
 * state's counter, and the counter then moves on by one. Because of that step, jumps and node
 * changes leave the counter one short of their target. Arguments, substitutions and results travel
 * over the state's stack, while options gather in the state until they are shown. Handlers run in
 * the middle of an instruction and may change node or execution state, so the loop reads both
 * again afterwards. SetNode must come before the first Continue, and SetSelectedOption before
 * going on from an option set.
 */
#include "dialogue/VirtualMachine.h"

#include <array>
#include <cmath>
#include <utility>

#include "base/Format.h"
#include "base/Text.h"
#include "dialogue/Dialogue.h"
#include "dialogue/Errors.h"
#include "dialogue/ProgramMessages.pb.h"

namespace dialogue {

namespace {

using messages::Instruction;
using messages::Operand;

// The line break and the run of blanks belong to the message text.
const std::string SELECTION_NOT_AWAITED =
    "SetSelectedOption was called, but Dialogue wasn't waiting for a selection.\n"
    "                This method should only be called after the Dialogue is waiting for the user to select an "
    "option.";

}  // namespace

Value VirtualMachine::State::PopValue() {
    if (stack.empty()) Fail(ErrorKind::InvalidOperation, "The value stack is empty");
    Value top = std::move(stack.back());
    stack.pop_back();
    return top;
}

// The reference points into the stack, so it holds only until the next push or pop; copy the value
// if it must outlive one.
const Value& VirtualMachine::State::PeekValue() const {
    if (stack.empty()) Fail(ErrorKind::InvalidOperation, "The value stack is empty");
    return stack.back();
}

VirtualMachine::State VirtualMachine::State::ZD_Clone() const {
    State copy;
    copy.currentNodeName = currentNodeName;
    copy.programCounter = programCounter;
    copy.currentOptions = currentOptions;
    copy.stack = stack;
    return copy;
}

// Name and counter are copied but stack and options are moved out, so the source is spent
// afterwards. The machine's current node and execution state lie outside State and are not touched
// here.
void VirtualMachine::State::ZD_RestoreState(State& source) {
    currentNodeName = source.currentNodeName;
    programCounter = source.programCounter;
    stack = std::move(source.stack);
    currentOptions = std::move(source.currentOptions);
}

// Cached functions are found by the address of an operand's text, and another program's texts may
// come to lie at the same addresses, so the cache is emptied. Current node and state stay as they
// are until SetNode.
void VirtualMachine::SetProgram(std::shared_ptr<const Program> value) {
    program = std::move(value);
    functionCache = {};
}

void VirtualMachine::ResetState() {
    state.currentNodeName.reset();
    state.programCounter = 0;
    state.currentOptions.clear();
    state.stack.clear();
}

// Each address maps to one of 16 slots. Two names that share a slot simply replace each other,
// which costs a new lookup but never gives the wrong function, because the full address is
// compared as well.
const FunctionInfo& VirtualMachine::FindFunction(const std::string& name, std::shared_ptr<const FunctionInfo>& held) {
    // The operand's text lives as long as its node, and a program given to the machine only ever gains nodes, so
    // within one program an address names one operand.
    CachedFunction& slot = functionCache[(reinterpret_cast<std::uintptr_t>(&name) >> 4) % FUNCTION_CACHE_SIZE];
    // Any change of the library's version makes a slot stale, so a function that was replaced or
    // removed is looked up again.
    const std::uint64_t version = dialogue.library.Version();
    if (slot.name != &name || slot.libraryVersion != version) {
        slot = {&name, version, dialogue.library.ShareFunction(name)};
    }
    // The caller gets its own share of the function: a nested call may overwrite the slot while
    // this function still runs.
    held = slot.function;
    return *held;
}

// Stopped has to be set through here, since a plain assignment to executionState would leave the
// old stack, options and node name behind.
void VirtualMachine::SetExecutionState(ExecutionState value) {
    executionState = value;
    if (value == ExecutionState::Stopped) ResetState();
}

void VirtualMachine::Stop() {
    SetExecutionState(ExecutionState::Stopped);
}

// Without a loaded program this raises and leaves the state alone; an unknown name stops the
// machine first. On success the execution state is not changed, so a running machine goes straight
// on in the new node.
bool VirtualMachine::SetNode(const std::string& nodeName) {
    if (!program || program->NodeCount() == 0) {
        Fail(ErrorKind::Dialogue, "Cannot load node " + nodeName + ": No nodes have been loaded.");
    }
    auto node = program->GetNode(nodeName);
    if (!node) {
        SetExecutionState(ExecutionState::Stopped);
        Fail(ErrorKind::Dialogue, "No node named " + nodeName + " has been loaded.");
    }
    currentNode = std::move(node);
    ResetState();
    // The reset clears the name, so it is set afterwards, and before the start handler, which can
    // then already read the new node's name from the machine.
    state.currentNodeName = nodeName;
    if (nodeStartHandler) nodeStartHandler(nodeName);
    return true;
}

void VirtualMachine::Continue() {
    static constexpr std::string_view CANNOT = "Cannot continue running dialogue. ";
    if (!currentNode) Fail(ErrorKind::Dialogue, std::string(CANNOT) + "No node has been selected.");
    if (executionState == ExecutionState::WaitingOnOptionSelection) {
        Fail(ErrorKind::Dialogue, std::string(CANNOT) + "Still waiting on option selection.");
    }
    // Only these four handlers are required, as they are called without a test; nodeStartHandler
    // and dialogueCompleteHandler may stay empty.
    const std::pair<bool, const char*> required[] = {{static_cast<bool>(lineHandler), "lineHandler"},
                                                     {static_cast<bool>(optionsHandler), "optionsHandler"},
                                                     {static_cast<bool>(commandHandler), "commandHandler"},
                                                     {static_cast<bool>(nodeCompleteHandler), "nodeCompleteHandler"}};
    for (const auto& [present, name] : required) {
        if (!present) Fail(ErrorKind::Dialogue, std::string(CANNOT) + name + " has not been set.");
    }

    executionState = ExecutionState::Running;
    while (executionState == ExecutionState::Running) {
        if (state.programCounter < 0) {
            Fail(ErrorKind::IndexOutOfRange, base::Format("Instruction {0} of node {1} does not exist",
                                                          state.programCounter, state.currentNodeName.value_or("")));
        }
        // An empty node, or a counter already past the end, completes without running anything.
        if (state.programCounter < currentNode->InstructionCount()) {
            // The test comes before the count: with a budget of 3, three instructions run and the
            // fourth raises. A budget of 0 switches the test off.
            if (instructionBudget != 0 && instructionsRun >= instructionBudget) {
                Fail(ErrorKind::Dialogue, "The program ran past its instruction budget");
            }
            ++instructionsRun;
            RunInstruction(currentNode->Message());
            // The counter also moves on when the instruction paused the machine. A line at index 4
            // that suspends leaves the counter at 5, so the next Continue starts behind the line
            // instead of showing it again.
            ++state.programCounter;
        }
        // The node is asked anew, since the instruction may have changed it. A suspended machine
        // is included: a pausing line in the last place completes the node within the same call.
        if (executionState != ExecutionState::Stopped && state.programCounter >= currentNode->InstructionCount()) {
            CompleteNode();
        }
    }
}

namespace {

[[noreturn]] void MissingOperand(const VirtualMachine::State& state, int opcode, int index) {
    Fail(ErrorKind::IndexOutOfRange,
         base::Format("Instruction {0} ({1}) of node {2} has no operand {3}", state.programCounter,
                      base::EnumName(static_cast<OpCode>(opcode)), state.currentNodeName.value_or(""), index));
}

}  // namespace

// The fraction is cut off before the range test, so 2.9 counts as 2 and -0.5 as 0. The upper bound
// is the present stack size, which lets callers pop that many values without running the stack
// empty.
int VirtualMachine::CountOperand(float stored, const char* what) const {
    const float count = std::trunc(stored);
    if (std::isnan(count) || count < 0 || count > static_cast<float>(state.stack.size())) {
        Fail(ErrorKind::ArgumentOutOfRange,
             base::Format("Instruction {0} of node {1} asks for {2} {3}, but the stack holds {4} values",
                          state.programCounter, state.currentNodeName.value_or(""), FormatInvariantNumber(stored), what,
                          state.stack.size()));
    }
    return static_cast<int>(count);
}

// The last substitution lies on top of the stack, so the list is filled from its end: with "a"
// pushed before "b", a count of 2 gives "a", "b".
std::vector<std::string> VirtualMachine::PopSubstitutions(int count) {
    std::vector<std::string> substitutions(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) substitutions[static_cast<std::size_t>(i)] = state.PopValue().AsString();
    return substitutions;
}

void VirtualMachine::JumpToLabel(const std::string& label) {
    const int target = FindInstructionPointForLabel(label);
    // A target equal to the instruction count is allowed: it jumps to the end and completes the
    // node.
    if (target < 0 || target > currentNode->InstructionCount()) {
        Fail(ErrorKind::IndexOutOfRange,
             base::Format("Label {0} in node {1} points to instruction {2}, outside the node", label,
                          state.currentNodeName.value_or(""), target));
    }
    // Continue adds one after the instruction. A label at 7 stores 6 here, and a label at 0 stores
    // -1, which is 0 again before the next instruction is read.
    state.programCounter = target - 1;
}

int VirtualMachine::FindInstructionPointForLabel(const std::string& label) const {
    const int* found = currentNode ? currentNode->FindLabel(label) : nullptr;
    if (found == nullptr) {
        Fail(ErrorKind::IndexOutOfRange, "Unknown label " + label + " in node " + state.currentNodeName.value_or(""));
    }
    return *found;
}

std::vector<std::string> VirtualMachine::UpcomingLines(int count) const {
    // Enough for the lines of a long stretch, and a bound for labels that jump in a circle.
    constexpr int LONGEST_READ = 512;
    std::vector<std::string> lines;
    if (!currentNode) return lines;
    const messages::Node& node = currentNode->Message();
    // While a handler runs, the counter still names the instruction that called it, so reading
    // starts one further on.
    int at = state.programCounter + 1;
    // Jumps and other instructions use up the read limit too, not just lines. The signed
    // comparison makes a negative count return an empty list; a plain one would turn it into a
    // huge number.
    for (int read = 0; read < LONGEST_READ && std::cmp_less(lines.size(), count); ++read, ++at) {
        if (at < 0 || at >= currentNode->InstructionCount()) break;
        const Instruction& instruction = node.instructions(at);
        const bool hasOperand = instruction.operands_size() > 0;
        switch (static_cast<OpCode>(instruction.opcode())) {
            case OpCode::RunLine:
                if (hasOperand) lines.push_back(instruction.operands(0).stringvalue());
                break;
            case OpCode::JumpTo: {
                const int* target =
                    hasOperand ? currentNode->FindLabel(instruction.operands(0).stringvalue()) : nullptr;
                if (target == nullptr) return lines;
                // The loop's own step adds the missing one; a target outside the node is caught by
                // the range test at the top.
                at = *target - 1;
                break;
            }
            case OpCode::Jump:
            case OpCode::ShowOptions:
            case OpCode::Stop:
            case OpCode::RunNode: return lines;
            default: break;
        }
    }
    return lines;
}

// The stack holds the arguments in order with their count on top. For a function of two
// parameters, a stack of 3, 4, 2 gives the count 2 and the arguments 3 and 4, and a returned value
// takes their place.
void VirtualMachine::CallFunction(const std::string& name) {
    // The function is held while it runs, even if it removes itself from the library.
    std::shared_ptr<const FunctionInfo> held;
    const FunctionInfo& function = FindFunction(name, held);
    const Value countValue = state.PopValue();
    const float stored = std::trunc(countValue.AsNumber());
    // A declared count is compared first, whatever the actual one; a count that is no whole number the machine
    // can take is refused only where any count would do, and always when it is NaN.
    if (!std::isnan(stored) && function.paramCount != -1 && stored != static_cast<float>(function.paramCount)) {
        Fail(ErrorKind::InvalidOperation, base::Format("Function {0} expected {1}, but received {2}", name,
                                                       function.paramCount, FormatInvariantNumber(stored)));
    }
    if (std::isnan(stored) || stored < 0 || stored > static_cast<float>(std::numeric_limits<int>::max())) {
        Fail(ErrorKind::ArgumentOutOfRange, base::Format("Function {0} was called with {1} arguments", name,
                                                         FormatInvariantNumber(countValue.AsNumber())));
    }
    // The count itself has been popped already, so this compares it with what is left for
    // arguments.
    const auto count = static_cast<std::size_t>(CountOperand(stored, "arguments"));
    // The arguments are the top of the stack in order, moved out before the call into a buffer kept between
    // calls; a function that runs the machine again gets a buffer of its own.
    std::vector<Value> ownBuffer;
    std::vector<Value>& arguments = argumentsInUse ? ownBuffer : argumentBuffer;
    arguments.assign(std::make_move_iterator(state.stack.end() - static_cast<std::ptrdiff_t>(count)),
                     std::make_move_iterator(state.stack.end()));
    state.stack.resize(state.stack.size() - count);
    const bool returns = function.ReturnsValue();
    // Only the outermost call may release the shared buffer, on return and on error alike. If a
    // nested call cleared the flag, the next nested call would overwrite arguments still in use.
    const bool outer = !argumentsInUse;
    argumentsInUse = true;
    Value result;
    try {
        result = function.InvokeWithArray(arguments);
    } catch (...) {
        if (outer) argumentsInUse = false;
        throw;
    }
    if (outer) argumentsInUse = false;
    // Lets go of the argument values but keeps the buffer's memory for the next call.
    arguments.clear();
    if (returns) state.PushValue(std::move(result));
}

void VirtualMachine::RunInstruction(const messages::Node& node) {
    const Instruction& instruction = node.instructions(state.programCounter);
    const int opcode = instruction.opcode();
    const int operandCount = instruction.operands_size();
    // Operands are checked on access, so an instruction with too few raises an error that names it
    // instead of reading past the list.
    const auto operand = [&](int index) -> const Operand& {
        if (index >= operandCount) MissingOperand(state, opcode, index);
        return instruction.operands(index);
    };

    switch (static_cast<OpCode>(opcode)) {
        case OpCode::JumpTo: JumpToLabel(operand(0).stringvalue()); break;
        // The label stays on the stack after the jump, until something pops it.
        case OpCode::Jump: JumpToLabel(state.PeekValue().AsString()); break;
        case OpCode::RunLine: {
            Line line{operand(0).stringvalue(), {}, {}};
            if (operandCount > 1)
                line.Substitutions = PopSubstitutions(CountOperand(operand(1).floatvalue(), "substitutions"));
            if (lineHandler(line) == HandlerExecutionType::PauseExecution) executionState = ExecutionState::Suspended;
            break;
        }
        case OpCode::RunCommand: {
            // Works on a copy, as the program's text must stay as it is. With "coin" pushed before
            // "5", "give {0} {1}" becomes "give {0} 5" and then "give coin 5".
            std::string text = operand(0).stringvalue();
            if (operandCount > 1) {
                // From the last marker to the first, so a substitution holding "{0}" is replaced again.
                for (int k = CountOperand(operand(1).floatvalue(), "substitutions") - 1; k >= 0; --k) {
                    text = base::ReplaceAll(text, "{" + std::to_string(k) + "}", state.PopValue().AsString());
                }
            }
            if (commandHandler(Command{std::move(text)}) == HandlerExecutionType::PauseExecution) {
                executionState = ExecutionState::Suspended;
            }
            break;
        }
        case OpCode::AddOption: {
            Line line{operand(0).stringvalue(), {}, {}};
            std::string destination = operand(1).stringvalue();
            if (operandCount > 2)
                line.Substitutions = PopSubstitutions(CountOperand(operand(2).floatvalue(), "substitutions"));
            state.currentOptions.emplace_back(std::move(line), std::move(destination));
            break;
        }
        case OpCode::ShowOptions: {
            // With nothing to choose from, the dialogue ends here; nodeCompleteHandler is not
            // called on this path.
            if (state.currentOptions.empty()) {
                SetExecutionState(ExecutionState::Stopped);
                CompleteDialogue();
                break;
            }
            OptionSet set;
            set.Options.reserve(state.currentOptions.size());
            // An option's ID is its position in currentOptions, which SetSelectedOption later uses
            // as the index.
            int id = 0;
            for (const auto& [line, destination] : state.currentOptions)
                set.Options.push_back({line, id++, destination});
            // Set before the handler runs, so that the handler may answer at once through
            // SetSelectedOption. That call empties currentOptions, which is why the handler gets a
            // set with copies.
            executionState = ExecutionState::WaitingOnOptionSelection;
            optionsHandler(set);
            break;
        }
        case OpCode::PushString: state.PushValue(Value(operand(0).stringvalue())); break;
        case OpCode::PushFloat: state.PushValue(Value(operand(0).floatvalue())); break;
        case OpCode::PushBool: state.PushValue(Value(operand(0).boolvalue())); break;
        case OpCode::PushNull: state.PushValue(Value::NULL_VALUE); break;
        // The condition stays on the stack whether or not the jump is taken.
        case OpCode::JumpIfFalse:
            if (!state.PeekValue().AsBool()) JumpToLabel(operand(0).stringvalue());
            break;
        case OpCode::Pop: state.PopValue(); break;
        case OpCode::CallFunc: CallFunction(operand(0).stringvalue()); break;
        case OpCode::PushVariable: state.PushValue(dialogue.variableStorage->GetValue(operand(0).stringvalue())); break;
        case OpCode::StoreVariable:
            // The stored value stays on top of the stack for the instructions that follow.
            dialogue.variableStorage->SetValue(operand(0).stringvalue(), state.PeekValue());
            break;
        case OpCode::Stop: {
            // Called before the stop, because stopping clears the node name that is passed here.
            nodeCompleteHandler(state.currentNodeName.value_or(""));
            SetExecutionState(ExecutionState::Stopped);
            CompleteDialogue();
            break;
        }
        case OpCode::RunNode: {
            const bool named = operandCount > 0 && !instruction.operands(0).stringvalue().empty();
            // Copied, since the completion handler and SetNode can both change the stack that the
            // name may come from.
            const std::string target = named ? instruction.operands(0).stringvalue() : state.PeekValue().AsString();
            const HandlerExecutionType answer = nodeCompleteHandler(state.currentNodeName.value_or(""));
            SetNode(target);
            // SetNode left the counter at 0; -1 makes the loop's step land on the new node's first
            // instruction, also when the pause below delays it to the next Continue.
            --state.programCounter;
            if (answer == HandlerExecutionType::PauseExecution) executionState = ExecutionState::Suspended;
            break;
        }
        default:
            SetExecutionState(ExecutionState::Stopped);
            Fail(ErrorKind::ArgumentOutOfRange, "Unknown opcode " + std::to_string(opcode));
    }
}

void VirtualMachine::CompleteDialogue() {
    if (dialogueCompleteHandler) dialogueCompleteHandler();
}

// Runs after the loop's own step, unlike the Stop instruction, which still has that step ahead of
// it. Stopping wipes the state, so a node restored by nodeCompleteHandler would be lost; only one
// restored by dialogueCompleteHandler survives.
void VirtualMachine::CompleteNode() {
    nodeCompleteHandler(state.currentNodeName.value_or(""));
    SetExecutionState(ExecutionState::Stopped);
    CompleteDialogue();
    // A node pop from the completion handler restores the counter of the pushing instruction, which has run:
    // go on after it rather than run it again.
    if (executionState == ExecutionState::Running) ++state.programCounter;
    if (dialogue.LogDebugMessage) dialogue.LogDebugMessage("Run complete.");
}

void VirtualMachine::SetSelectedOption(int selectedOptionID) {
    if (executionState != ExecutionState::WaitingOnOptionSelection) {
        Fail(ErrorKind::Dialogue, SELECTION_NOT_AWAITED);
    }
    const auto count = static_cast<int>(state.currentOptions.size());
    if (selectedOptionID < 0 || selectedOptionID >= count) {
        Fail(ErrorKind::ArgumentOutOfRange,
             base::Format("{0} is not a valid option ID (expected a number between 0 and {1}.", selectedOptionID,
                          count - 1));
    }
    // Copied out before the options are cleared, and pushed so that a following Jump can read it
    // as its label.
    std::string destination = state.currentOptions[static_cast<std::size_t>(selectedOptionID)].second;
    state.PushValue(Value(std::move(destination)));
    state.currentOptions.clear();
    // Continue refuses a machine that waits for a selection; Suspended lets the caller resume.
    executionState = ExecutionState::Suspended;
}

}  // namespace dialogue
