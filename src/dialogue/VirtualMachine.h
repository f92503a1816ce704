// Executes one node of a compiled program at a time over a stack of values, until an instruction hands something
// out that needs an answer: a line or command whose handler pauses, an option set, or the end of the dialogue.
// Handlers are called synchronously and may call back into the machine (SetNode, node push and pop).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/Program.h"
#include "dialogue/Records.h"
#include "dialogue/Value.h"

namespace dialogue {

class Dialogue;
struct FunctionInfo;

class VirtualMachine {
public:
    enum class ExecutionState { Stopped = 0, WaitingOnOptionSelection = 1, Suspended = 2, Running = 3 };

    // What the machine is doing within its node: everything a snapshot needs to come back to it.
    struct State {
        std::optional<std::string> currentNodeName;
        int programCounter = 0;
        std::vector<std::pair<Line, std::string>> currentOptions;  // (line, destination node)
        std::vector<Value> stack;

        void PushValue(Value value) { stack.push_back(std::move(value)); }
        // Popping or peeking an empty stack raises an invalid-operation error.
        Value PopValue();
        const Value& PeekValue() const;
        void ClearStack() { stack.clear(); }
        // Same node and counter, a copy of the stack; the options come along.
        State ZD_Clone() const;
        // Takes over the source's node name, counter, stack and options.
        void ZD_RestoreState(State& source);
    };

    using LineHandler = std::function<HandlerExecutionType(const Line&)>;
    using OptionsHandler = std::function<void(const OptionSet&)>;
    using CommandHandler = std::function<HandlerExecutionType(const Command&)>;
    using NodeHandler = std::function<HandlerExecutionType(const std::string&)>;
    using DialogueCompleteHandler = std::function<void()>;

    explicit VirtualMachine(Dialogue& dialogue) : dialogue(dialogue) {}

    LineHandler lineHandler;
    OptionsHandler optionsHandler;
    CommandHandler commandHandler;
    NodeHandler nodeStartHandler;
    NodeHandler nodeCompleteHandler;
    DialogueCompleteHandler dialogueCompleteHandler;

    void SetProgram(std::shared_ptr<const Program> program);
    const std::shared_ptr<const Program>& GetProgram() const { return program; }

    // Makes the named node current with a new state; a missing node stops the machine and raises.
    bool SetNode(const std::string& nodeName);
    // Runs instructions until the machine leaves Running.
    void Continue();
    // Answers a waiting option set: the destination goes on the stack for the instructions after ShowOptions.
    void SetSelectedOption(int selectedOptionID);
    // Stops at once; no handler is called.
    void Stop();
    // A new state: no node name, counter 0, no options, an empty stack (whose memory is kept for the next node).
    void ResetState();

    ExecutionState GetExecutionState() const { return executionState; }
    // Setting Stopped also gives the machine a new state.
    void SetExecutionState(ExecutionState value);
    const std::optional<std::string>& currentNodeName() const { return state.currentNodeName; }
    State& GetState() { return state; }
    const State& GetState() const { return state; }
    // When not zero, the number of instructions the machine may run from now on before it raises a dialogue
    // error, and goes on raising until the budget is set again: a guard for tools that run programs of unknown
    // origin, which may loop without end. Zero takes the guard away.
    void SetInstructionBudget(std::uint64_t instructions) {
        instructionBudget = instructions;
        instructionsRun = 0;
    }

    // The current node's instruction index for the label; an index-out-of-range error when it has none.
    int FindInstructionPointForLabel(const std::string& label) const;

    // The ids of the next lines, at most count, that the node runs after the instruction in hand (the line a line
    // handler is showing), read without running anything: a jump to a label is followed and a condition read as if
    // it held; options, a jump the stack decides, another node and the node's end stop the reading. A presenter
    // can so prepare what a line a little ahead will need.
    std::vector<std::string> UpcomingLines(int count) const;

private:
    void RunInstruction(const messages::Node& node);
    void CompleteNode();
    void CompleteDialogue();
    void JumpToLabel(const std::string& label);
    std::vector<std::string> PopSubstitutions(int count);
    void CallFunction(const std::string& name);
    // The stored count operand as a whole number that the stack can give; refuses NaN, negative and huge counts.
    int CountOperand(float stored, const char* what) const;

    // The function an operand names, kept while the library does not change; found by the operand's address.
    const FunctionInfo& FindFunction(const std::string& name, std::shared_ptr<const FunctionInfo>& held);

    std::uint64_t instructionBudget = 0;
    std::uint64_t instructionsRun = 0;  // since the budget was set
    struct CachedFunction {
        const std::string* name = nullptr;
        std::uint64_t libraryVersion = 0;
        std::shared_ptr<const FunctionInfo> function;
    };
    static constexpr std::size_t FUNCTION_CACHE_SIZE = 16;
    std::array<CachedFunction, FUNCTION_CACHE_SIZE> functionCache;
    std::vector<Value> argumentBuffer;
    bool argumentsInUse = false;

    Dialogue& dialogue;
    std::shared_ptr<const Program> program;
    State state;
    ExecutionState executionState = ExecutionState::Stopped;
    std::shared_ptr<const Node> currentNode;  // kept after the machine stops
};

}  // namespace dialogue
