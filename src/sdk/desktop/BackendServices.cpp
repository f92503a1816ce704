/*
 * Builds the accounts, database and remote values clients from one set of options and puts them
 * into the caller's services. The session is opened once for all three, so a sign-in through the
 * accounts is the one the database acts under. Each client gets its own fault switch.
 */
#include "sdk/desktop/BackendServices.h"

#include "sdk/desktop/DesktopAccounts.h"
#include "sdk/desktop/DesktopDatabase.h"
#include "sdk/desktop/DesktopRemoteValues.h"

namespace sdk::desktop {

BackendFaults InstallBackendServices(Services& services, engine::Http& http, std::string address,
                                     std::filesystem::path dataFolder) {
    BackendClientOptions options;
    options.http = &http;
    options.address = address;
    options.dataFolder = dataFolder;
    options.session = BackendSession::Open(dataFolder);
    BackendFaults faults;
    const auto with = [&options](std::shared_ptr<FaultSwitch> switches) {
        BackendClientOptions copy = options;
        copy.faults = std::move(switches);
        return copy;
    };
    // Moved from only here, since the options took their copy of the address above.
    services.backendAddress = std::move(address);
    services.accounts = MakeDesktopAccounts(with(faults.accounts));
    services.database = MakeDesktopDatabase(with(faults.database));
    services.remoteValues = MakeDesktopRemoteValues(with(faults.remoteValues));
    // The switches are shared pointers, so the caller turns the very ones the clients hold.
    return faults;
}

}  // namespace sdk::desktop
