// The outside services of the desktop game: the local backend, run inside the process unless another is named, and
// each service's desktop implementation, installed in the running world before the first scene loads. The driver
// installs the same ones. The object keeps the backend running; let it outlive the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace server {
class Backend;
}

#include "sdk/desktop/BackendServices.h"

namespace app {

struct ServiceOptions {
    // The --server option: a backend already running elsewhere.
    std::optional<std::string> server;
};

class DesktopServices {
public:
    // Starts the backend when none is named and installs every service; null, with the reason, when the backend
    // cannot start.
    static std::unique_ptr<DesktopServices> Install(engine::Engine& engine, const ServiceOptions& options,
                                                    std::string& error);
    DesktopServices();
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    const std::string& Address() const { return address; }
    // The backend inside the process, with its fault switch; null when another is used.
    server::Backend* LocalBackend() const { return backend.get(); }
    // The fault switches of the backend's clients: accounts, database and remote values.
    const sdk::desktop::BackendFaults& Faults() const { return faults; }

private:
    std::unique_ptr<server::Backend> backend;
    std::string address;
    sdk::desktop::BackendFaults faults;
};

}  // namespace app
