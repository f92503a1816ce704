/*
 * Holds compiled dialogue nodes in order of arrival and converts them to and from protocol-buffers
 * messages. The nodes sit in a vector, and a hash index maps a name to its position there; AddNode
 * adds to both, and the ways of building a program go through it. Parse and FromMessage make new
 * Node objects, while Combine and Append share existing ones by pointer. Lookups answer a missing
 * name with null or an empty list.
 */
#include "dialogue/Program.h"

#include "dialogue/Errors.h"
#include "dialogue/ProgramMessages.pb.h"

namespace dialogue {

Node::Node(std::shared_ptr<const messages::Node> message)
    : message(std::move(message)), instructionCount(this->message->instructions_size()) {
    for (const auto& label : this->message->labels()) labels.insert_or_assign(label.key(), label.value());
}

// The pointer leads into the label map, which does not change after construction, so it is good
// while the node lives. Null tells a missing label from one at index 0.
const int* Node::FindLabel(std::string_view label) const {
    const auto found = labels.find(label);
    return found == labels.end() ? nullptr : &found->second;
}

std::vector<std::string> Node::Tags() const {
    return {message->tags().begin(), message->tags().end()};
}

Program Program::Parse(std::string_view bytes) {
    messages::Program message;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        Fail(ErrorKind::Format, "The program's bytes are not a compiled program");
    }
    Program program;
    program.name = message.name();
    for (auto& entry : *message.mutable_nodes()) {
        auto node = std::make_shared<messages::Node>();
        // Takes the contents out of the local message instead of copying them. Names A, B, A give
        // the order A, B with the last A's contents, because AddNode replaces in place.
        node->Swap(entry.mutable_value());
        program.AddNode(entry.key(), std::make_shared<const Node>(std::move(node)));
    }
    return program;
}

Program Program::FromMessage(const messages::Program& message) {
    Program program;
    program.name = message.name();
    for (const auto& entry : message.nodes()) {
        program.AddNode(entry.key(), std::make_shared<const Node>(std::make_shared<messages::Node>(entry.value())));
    }
    return program;
}

messages::Program Program::ToMessage() const {
    messages::Program message;
    message.set_name(name);
    for (const Entry& entry : nodes) {
        auto* stored = message.add_nodes();
        stored->set_key(entry.name);
        *stored->mutable_value() = entry.node->Message();
    }
    return message;
}

std::string Program::Serialize() const {
    return ToMessage().SerializeAsString();
}

Program Program::Combine(std::span<const Program* const> programs) {
    if (programs.empty()) {
        Fail(ErrorKind::Argument, "At least one program must be provided.");
    }
    Program combined;
    std::size_t total = 0;
    for (const Program* program : programs) total += program->nodes.size();
    combined.nodes.reserve(total);
    combined.index.reserve(total);
    for (const Program* program : programs) {
        for (const Entry& entry : program->nodes) {
            // AddNode would silently replace the earlier node, so the clash has to be caught here.
            if (combined.index.contains(entry.name)) {
                Fail(ErrorKind::InvalidOperation, "This program already contains a node named " + entry.name);
            }
            combined.AddNode(entry.name, entry.node);
        }
    }
    return combined;
}

// Checks the names before changing anything, so that a clash leaves the program as it was. This
// also stops a program with nodes from being appended to itself, where the last loop would read
// the vector it grows. An empty other still clears the name.
void Program::Append(const Program& other) {
    std::unordered_map<std::string_view, bool> added;
    for (const Entry& entry : other.nodes) {
        if (index.contains(entry.name) || !added.emplace(entry.name, true).second) {
            Fail(ErrorKind::InvalidOperation, "This program already contains a node named " + entry.name);
        }
    }
    name.clear();
    nodes.reserve(nodes.size() + other.nodes.size());
    for (const Entry& entry : other.nodes) AddNode(entry.name, entry.node);
}

std::vector<std::string> Program::NodeNames() const {
    std::vector<std::string> names;
    names.reserve(nodes.size());
    for (const Entry& entry : nodes) names.push_back(entry.name);
    return names;
}

const Node* Program::FindNode(std::string_view nodeName) const {
    const auto found = index.find(nodeName);
    return found == index.end() ? nullptr : nodes[found->second].node.get();
}

// Shares ownership, so the node outlives its replacement or the program itself, unlike the bare
// pointer from FindNode.
std::shared_ptr<const Node> Program::GetNode(std::string_view nodeName) const {
    const auto found = index.find(nodeName);
    return found == index.end() ? nullptr : nodes[found->second].node;
}

std::vector<std::string> Program::GetTagsForNode(std::string_view nodeName) const {
    const Node* node = FindNode(nodeName);
    return node == nullptr ? std::vector<std::string>{} : node->Tags();
}

void Program::AddNode(std::string nodeName, std::shared_ptr<const Node> node) {
    if (const auto found = index.find(nodeName); found != index.end()) {
        nodes[found->second].node = std::move(node);
        return;
    }
    // The position is the size before the push, and the name is copied here because the next line
    // moves it away.
    index.emplace(nodeName, nodes.size());
    nodes.push_back({std::move(nodeName), std::move(node)});
}

}  // namespace dialogue
