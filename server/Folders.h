// Where the backend finds its content and remote values when nobody says: beside the program in its build folder,
// as the game and sunvara-server both run it.
#pragma once

#include <filesystem>

#include "server/Backend.h"

namespace server {

// The folder of the running program.
std::filesystem::path ProgramFolder();
// The content build's packages: "packages" beside the program's folder (build/packages for build/bin).
std::filesystem::path DefaultContentFolder();
// The remote values the build copies from content/remote: "remote" beside the program's folder.
std::filesystem::path DefaultRemoteFolder();
// Those two, the data folder given, and a free port.
BackendOptions DefaultBackendOptions(std::filesystem::path dataFolder);

}  // namespace server
