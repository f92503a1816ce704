// Programs written instruction by instruction, for tests: Assemble({{"Start", {{OpCode::PushFloat, {1.0f}}, ...}}}).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialogue/Program.h"
#include "dialogue/ProgramMessages.pb.h"

namespace dialogue::testing {

using OperandValue = std::variant<std::string, float, bool>;

// One instruction. The opcode is kept as a plain int so that a test can also write numbers outside
// OpCode. Both constructors are implicit, so {OpCode::Stop} inside a list becomes an Op.
struct Op {
    int opcode;
    std::vector<OperandValue> operands;
    Op(OpCode code, std::vector<OperandValue> operands = {})
        : opcode(static_cast<int>(code)), operands(std::move(operands)) {}
    Op(int raw, std::vector<OperandValue> operands = {}) : opcode(raw), operands(std::move(operands)) {}
};

// Filled by position in braces, so the order of the members is part of its use: name,
// instructions, labels, tags. The defaults let a test leave off the last two.
struct NodeSource {
    std::string name;
    std::vector<Op> instructions;
    std::vector<std::pair<std::string, int>> labels = {};
    std::vector<std::string> tags = {};
};

// Copies the nodes in the given order and checks nothing, so repeated names or labels that point
// nowhere go into the message as written.
inline messages::Program AssembleMessage(const std::vector<NodeSource>& nodes) {
    messages::Program program;
    for (const NodeSource& source : nodes) {
        auto* entry = program.add_nodes();
        // The name is stored twice, as the entry's key and inside the node, and the two agree
        // here.
        entry->set_key(source.name);
        auto* node = entry->mutable_value();
        node->set_name(source.name);
        for (const Op& op : source.instructions) {
            auto* instruction = node->add_instructions();
            instruction->set_opcode(op.opcode);
            for (const OperandValue& value : op.operands) {
                auto* operand = instruction->add_operands();
                // A variant holds one alternative at a time, so exactly one of these three tests
                // succeeds.
                if (const auto* text = std::get_if<std::string>(&value)) operand->set_stringvalue(*text);
                if (const auto* number = std::get_if<float>(&value)) operand->set_floatvalue(*number);
                if (const auto* truth = std::get_if<bool>(&value)) operand->set_boolvalue(*truth);
            }
        }
        for (const auto& [label, index] : source.labels) {
            auto* stored = node->add_labels();
            stored->set_key(label);
            stored->set_value(index);
        }
        for (const std::string& tag : source.tags) node->add_tags(tag);
    }
    return program;
}

// Use AssembleMessage instead where the message has to be changed or serialized before it becomes
// a Program.
inline Program Assemble(const std::vector<NodeSource>& nodes) {
    return Program::FromMessage(AssembleMessage(nodes));
}

// Makes the text a std::string first. With older standard libraries a bare literal could select
// the bool alternative of the variant, as a pointer converts to bool.
inline OperandValue S(std::string text) {
    return text;
}

}  // namespace dialogue::testing
