#include "app/DesktopServices.h"

#include "engine/Engine.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "sdk/desktop/BackendServices.h"
#include "sdk/desktop/DesktopAds.h"
#include "server/Backend.h"
#include "server/Folders.h"

namespace app {

namespace {

constexpr std::string_view BACKEND_FOLDER = "backend";

std::unique_ptr<server::Backend> StartLocalBackend(const engine::Host& host, std::string& error) {
    auto backend = std::make_unique<server::Backend>(server::DefaultBackendOptions(host.DataFolder() / BACKEND_FOLDER));
    if (!backend->Start(error)) {
        error = "the local backend could not start: " + error;
        return nullptr;
    }
    return backend;
}

}  // namespace

DesktopServices::DesktopServices() = default;

DesktopServices::~DesktopServices() {
    if (backend) {
        backend->Stop();
    }
}

std::unique_ptr<DesktopServices> DesktopServices::Install(engine::Engine& engine, const ServiceOptions& options,
                                                          std::string& error) {
    auto installed = std::make_unique<DesktopServices>();
    engine::Host& host = engine.GetHost();
    if (options.server) {
        installed->address = *options.server;
    } else {
        installed->backend = StartLocalBackend(host, error);
        if (!installed->backend) {
            return nullptr;
        }
        installed->address = installed->backend->Address();
    }

    sdk::Services& services = sdk::GetServices();
    services.backendAddress = installed->address;
    installed->faults =
        sdk::desktop::InstallBackendServices(services, engine.GetHttp(), installed->address, host.DataFolder());
    services.ads = sdk::desktop::MakeDesktopAds(engine.GetWorld());
    return installed;
}

}  // namespace app
