// What the last build made: for each of its steps, the digest of the inputs and the outputs it wrote. Kept in the
// output folder, so that the next build redoes only the steps whose inputs changed and removes what is gone.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

struct ManifestEntry {
    std::string digest;  // empty when the step failed, so that it runs again
    std::vector<std::string> outputs;
};

struct Manifest {
    static constexpr const char* FILE_NAME = ".manifest.json";

    // An empty manifest when there is none or it cannot be read: everything is then built again.
    static Manifest Load(const std::filesystem::path& out);
    bool Save(const std::filesystem::path& out) const;

    std::map<std::string, ManifestEntry> steps;
};

}  // namespace content
