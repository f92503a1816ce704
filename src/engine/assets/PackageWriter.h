// Writes a content package: a zip whose entries are written in the order given, each with the same fixed time
// and attributes, so that the same assets always make the same bytes and so the same content hash.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct PackageEntry {
    // The asset path in the package, lower case, "/" separators.
    std::string path;
    // The bytes themselves, or a file to copy them from (read as the zip is written, never held whole).
    std::variant<std::string, std::filesystem::path> content;
};

// Writes the package through a temporary file beside it; an empty text on success, else the reason.
std::string WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries);

}  // namespace engine
