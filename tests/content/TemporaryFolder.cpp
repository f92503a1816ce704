/*
 * Makes a uniquely named folder for a test, writes files into it and deletes it with all its
 * content at the end.
 */
#include "tests/content/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace content::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "content-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so it needs a writable string, which then
    // holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TemporaryFolder::Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace content::testing
