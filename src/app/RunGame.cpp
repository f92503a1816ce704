/*
 * Turns parsed options into a host, an engine and the installed services, then loads the first
 * scene and runs the game. A failure to create the engine or to install the services is printed to
 * stderr and gives exit status 1.
 */
#include <cstdio>

#include "app/DesktopServices.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/host/DesktopHost.h"

namespace app {

int RunGame(const GameOptions& options) {
    engine::DesktopHostOptions hostOptions;
    hostOptions.dataFolder = options.data;
    hostOptions.platform = options.platform;
    hostOptions.launchLink = options.link;
    hostOptions.developmentBuild = options.developmentBuild;
    // Declared first and so destroyed last, because the engine and the clock given to the service
    // clients refer to it.
    engine::DesktopHost host(hostOptions);
    engine::EngineOptions engineOptions;
    engineOptions.content = options.content;
    engineOptions.moreContent = options.moreContent;
    engineOptions.windowSize = options.size;
    std::string error;
    // Made before the engine so that the backend still answers while the game ends.
    std::unique_ptr<DesktopServices> services;
    auto game = engine::Engine::Create(host, engineOptions, error);
    if (!game) {
        std::fprintf(stderr, "sunvara: %s\n", error.c_str());
        return 1;
    }
    services = DesktopServices::Install(*game, {options.server}, error);
    if (!services) {
        std::fprintf(stderr, "sunvara: %s\n", error.c_str());
        return 1;
    }
    // Comes after Install, so that the first scene already finds the services in place.
    game->LoadScene(options.scene);
    game->Run();
    return 0;
}

}  // namespace app
