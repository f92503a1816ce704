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
    // The bytes themselves, or a file to copy them from. A file is read whole when its entry is added, so that the
    // package holds it as it was then: a file replaced or removed while the zip is written changes nothing in it.
    std::variant<std::string, std::filesystem::path> content;
};

// Writes the package through a temporary file of its own beside it, renamed into place once whole, so that two
// writers of one file never share a half-written one; an empty text on success, else the reason, which names the
// file that could not be read.
std::string WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries);

}  // namespace engine
