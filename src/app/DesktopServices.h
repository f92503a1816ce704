// The outside services of the desktop game: each one's desktop implementation, installed in the running world before
// the first scene loads. The driver installs the same ones.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct ServiceOptions {
    // The --server option: a backend already running elsewhere.
    std::optional<std::string> server;
};

// Installs every desktop service in the engine's world; false, with the reason in error, when one cannot start.
bool InstallDesktopServices(engine::Engine& engine, const ServiceOptions& options, std::string& error);

}  // namespace app
