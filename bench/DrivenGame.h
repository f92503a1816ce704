// What the benchmarks that drive the real game share: its launch over a content folder of their own, and the
// clocks they measure with.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/drive/Session.h"

namespace bench {

// Launches the game from the built content and the extra content folder, its phone's data in the data folder,
// without sound and with the console quiet; null, with the reason in error, when it cannot start.
std::unique_ptr<drive::Session> LaunchDrivenGame(const std::filesystem::path& extraContent,
                                                 const std::filesystem::path& dataFolder, std::string& error);

// Processor time of the calling thread, of every thread of the process, and the time on the wall, in seconds.
double ThreadSeconds();
double ProcessSeconds();
double WallSeconds();

}  // namespace bench
