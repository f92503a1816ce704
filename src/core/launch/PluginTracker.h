// One outside service the launch waits for: named for the log, and marked once the service says it is ready.
#pragma once

#include <string>
#include <utility>

namespace core {

class PluginTracker {
public:
    explicit PluginTracker(std::string name) : Name(std::move(name)) {}

    std::string Name;
    bool IsInitialized = false;
};

}  // namespace core
