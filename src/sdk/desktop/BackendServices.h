// Installs the backend's accounts, database and remote values over the local backend at an address, sharing one
// session kept in the data folder; what the application does before the first scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/Http.h"
#include "sdk/Services.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

// The fault switches of the installed clients, for a test to turn.
struct BackendFaults {
    std::shared_ptr<FaultSwitch> accounts = std::make_shared<FaultSwitch>();
    std::shared_ptr<FaultSwitch> database = std::make_shared<FaultSwitch>();
    std::shared_ptr<FaultSwitch> remoteValues = std::make_shared<FaultSwitch>();
};

BackendFaults InstallBackendServices(Services& services, engine::Http& http, std::string address,
                                     std::filesystem::path dataFolder);

}  // namespace sdk::desktop
