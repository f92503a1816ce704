// Identifiers a phone keeps for an installation, kept on the desktop in small files of the data folder: made once,
// the same on every later launch.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sdk::desktop {

// The identifier kept under that name, made at random the first time.
std::string InstallationId(const std::filesystem::path& dataFolder, std::string_view name);

}  // namespace sdk::desktop
