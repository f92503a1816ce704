// A component that answers script commands addressed to its object by name: "wave Alex hello" calls the method
// that the component lists for "wave" on the object named "Alex", with the words after the name. Each entry says
// what its method takes, so that the runner can tell a fitting call from one it must refuse.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"

namespace dialogue {

struct VrellCommandAttribute {
    enum class Parameters {
        StringArray,  // one parameter: the words, however many
        Strings,      // parameterCount texts, one word each
        Other,        // a parameter that is not a text: never callable from a script
    };
    std::string CommandString;  // the command word
    std::string methodName;     // for messages
    Parameters parameters = Parameters::StringArray;
    int parameterCount = 1;
    // Runs the method; a method that runs over time answers its routine, and the command then blocks until it ends.
    std::function<std::optional<engine::Routine>(const std::vector<std::string>& words)> method;
};

class VrellCommandTarget {
public:
    virtual ~VrellCommandTarget() = default;
    virtual std::vector<VrellCommandAttribute> VrellCommands() const = 0;
};

}  // namespace dialogue
