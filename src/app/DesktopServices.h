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

namespace sdk::desktop {
class FaultSwitch;
}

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
    // The fault switches of the clients of the backend.
    sdk::desktop::FaultSwitch& AccountsFaults() const { return *accountsFaults; }
    sdk::desktop::FaultSwitch& DatabaseFaults() const { return *databaseFaults; }
    sdk::desktop::FaultSwitch& RemoteValuesFaults() const { return *remoteValuesFaults; }

private:
    std::unique_ptr<server::Backend> backend;
    std::string address;
    std::shared_ptr<sdk::desktop::FaultSwitch> accountsFaults;
    std::shared_ptr<sdk::desktop::FaultSwitch> databaseFaults;
    std::shared_ptr<sdk::desktop::FaultSwitch> remoteValuesFaults;
};

}  // namespace app
