// Where the builder's outputs go: files below the output folder, named by their relative path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace content {

// Writes atomically and throws a ContentError naming the output when it cannot.
void WriteOutput(const std::filesystem::path& out, const std::string& relative, std::string_view bytes);

// Holds an output folder, made when missing, for one build at a time: another build of the same folder, in this
// process or another, waits until this one lets go, so that no build reads a file that another is replacing or
// zips a folder that another is emptying. It throws a ContentError when the folder cannot be held.
class OutputLock {
public:
    explicit OutputLock(const std::filesystem::path& folder);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    int descriptor = -1;
};

}  // namespace content
