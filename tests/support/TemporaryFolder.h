// A folder of its own for one test, made empty under the system's temporary folder and removed with everything in
// it when the test ends, even when an assertion ends it early; test programs running side by side never share
// one.
//
//     const base::testing::TemporaryFolder folder;
//     folder.Write("Data/savegame.dat", "...");
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace base::testing {

class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view name = "sunvara-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // A path below the folder.
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path / relative; }

    // Writes a file below the folder, creating its folders.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path;
};

}  // namespace base::testing
