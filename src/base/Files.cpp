#include "base/Files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "base/Log.h"

namespace base {

namespace {

std::string Reason() {
    return std::strerror(errno);
}

// Writes all of the bytes, retrying short writes and interruptions.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            Log::Error("Cannot create the folder of " + path.string() + ": " + error.message());
            return false;
        }
    }
    std::string temporary = path.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        Log::Error("Cannot create a temporary file beside " + path.string() + ": " + Reason());
        return false;
    }
    const bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    const std::string writeReason = written ? std::string() : Reason();
    ::close(descriptor);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot save " + path.string() + ": " + (written ? Reason() : writeReason));
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace base
