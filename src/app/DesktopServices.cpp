#include "app/DesktopServices.h"

#include "engine/Engine.h"
#include "engine/scene/World.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "sdk/desktop/DesktopAds.h"

namespace app {

bool InstallDesktopServices(engine::Engine& engine, const ServiceOptions& options, std::string& /*error*/) {
    sdk::Services& services = sdk::GetServices();
    if (options.server) {
        services.backendAddress = *options.server;
    }
    services.ads = sdk::desktop::MakeDesktopAds(engine.GetWorld());
    return true;
}

}  // namespace app
