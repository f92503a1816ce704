// A folder of its own for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace content::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Writes a file below the folder, creating its folders.
    std::filesystem::path Write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path;
};

}  // namespace content::testing
