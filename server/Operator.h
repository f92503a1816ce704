// What a developer does to the backend's data from the command line: put a message into a player's inbox, and
// read the stored analytics and attribution events. Both work while the backend runs.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace server {

// Adds the message (a JSON object) to the player's inbox under its "uid", or a new key when it has none; the key,
// or nothing with the reason in error.
std::optional<std::string> PutInboxMessage(const std::filesystem::path& dataFolder, const std::string& uid,
                                           const std::string& messageJson, std::string& error);

// Writes the events of that kind ("analytics", "attribution", or empty for both), one JSON line each, oldest first.
bool PrintEvents(const std::filesystem::path& dataFolder, const std::string& kind, std::ostream& out,
                 std::string& error);

// The database file inside the data folder.
std::filesystem::path DatabaseFile(const std::filesystem::path& dataFolder);

}  // namespace server
