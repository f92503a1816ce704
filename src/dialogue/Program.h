// A compiled dialogue program: named nodes of instructions, read from and written to its protocol-buffers form.
// Nodes are immutable once read and shared between the programs merged from them, so merging copies no
// instructions.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Enum.h"
#include "base/Maps.h"

namespace sunvara::dialogue::messages {
class Node;
class Program;
}  // namespace sunvara::dialogue::messages

namespace dialogue {

namespace messages = ::sunvara::dialogue::messages;

enum class OpCode {
    JumpTo = 0,
    Jump = 1,
    RunLine = 2,
    RunCommand = 3,
    AddOption = 4,
    ShowOptions = 5,
    PushString = 6,
    PushFloat = 7,
    PushBool = 8,
    PushNull = 9,
    JumpIfFalse = 10,
    Pop = 11,
    CallFunc = 12,
    PushVariable = 13,
    StoreVariable = 14,
    Stop = 15,
    RunNode = 16,
};

constexpr auto EnumNames(OpCode) {
    using enum OpCode;
    return std::to_array<base::EnumEntry<OpCode>>({{JumpTo, "JumpTo"},
                                                   {Jump, "Jump"},
                                                   {RunLine, "RunLine"},
                                                   {RunCommand, "RunCommand"},
                                                   {AddOption, "AddOption"},
                                                   {ShowOptions, "ShowOptions"},
                                                   {PushString, "PushString"},
                                                   {PushFloat, "PushFloat"},
                                                   {PushBool, "PushBool"},
                                                   {PushNull, "PushNull"},
                                                   {JumpIfFalse, "JumpIfFalse"},
                                                   {Pop, "Pop"},
                                                   {CallFunc, "CallFunc"},
                                                   {PushVariable, "PushVariable"},
                                                   {StoreVariable, "StoreVariable"},
                                                   {Stop, "Stop"},
                                                   {RunNode, "RunNode"}});
}

// One node with its labels gathered for lookup. A label defined twice keeps its last index.
class Node {
public:
    explicit Node(std::shared_ptr<const messages::Node> message);
    const messages::Node& Message() const { return *message; }
    int InstructionCount() const { return instructionCount; }
    // The instruction index of the label, or nothing.
    const int* FindLabel(std::string_view label) const;
    std::vector<std::string> Tags() const;

private:
    std::shared_ptr<const messages::Node> message;
    int instructionCount = 0;
    std::unordered_map<std::string, int, base::TextHash, base::TextEqual> labels;
};

class Program {
public:
    Program() = default;

    // Reads one serialised program; malformed bytes raise a format error.
    static Program Parse(std::string_view bytes);
    std::string Serialize() const;
    static Program FromMessage(const messages::Program& message);
    messages::Program ToMessage() const;

    // All nodes of the programs in order, under a program without a name; a node name met twice raises the
    // invalid-operation error "This program already contains a node named NAME".
    static Program Combine(std::span<const Program* const> programs);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    std::size_t NodeCount() const { return nodes.size(); }
    // The node names in their order of arrival.
    std::vector<std::string> NodeNames() const;
    const Node* FindNode(std::string_view nodeName) const;
    std::shared_ptr<const Node> GetNode(std::string_view nodeName) const;
    // The node's tags; empty for a missing node.
    std::vector<std::string> GetTagsForNode(std::string_view nodeName) const;

    // Adds the other program's nodes after this one's, as Combine would, but in place: the cost is that of the
    // nodes added. A node name met twice raises Combine's error and leaves this program unchanged.
    void Append(const Program& other);

    // Adds a node at the end; a name already present is replaced in place, as reading a map does.
    void AddNode(std::string nodeName, std::shared_ptr<const Node> node);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const Node> node;
    };
    std::string name;
    std::vector<Entry> nodes;
    std::unordered_map<std::string, std::size_t, base::TextHash, base::TextEqual> index;
};

}  // namespace dialogue
