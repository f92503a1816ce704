#include "tools/content/builder/Output.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"
#include "tools/content/builder/Problem.h"

namespace content {

void WriteOutput(const std::filesystem::path& out, const std::string& relative, std::string_view bytes) {
    const std::filesystem::path target = out / relative;
    if (!base::WriteFileAtomic(target, bytes)) {
        throw ContentError(target, 0, "cannot be written");
    }
    // The atomic write leaves the file private to its owner; outputs are read by whoever runs the game.
    std::error_code ignored;
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ignored);
}

namespace {

int LockOrWait(int descriptor, int how) {
    int result = 0;
    do {
        result = ::flock(descriptor, how);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

OutputLock::OutputLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself is locked, so that no lock file lies among the outputs.
    descriptor = error ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        throw ContentError(folder, 0,
                           "cannot be opened for the build: " + (error ? error.message() : std::strerror(errno)));
    }
    if (LockOrWait(descriptor, LOCK_EX | LOCK_NB) == 0) {
        return;
    }
    if (errno == EWOULDBLOCK) {
        base::Log::Info("content: waiting for another build of " + folder.string());
        if (LockOrWait(descriptor, LOCK_EX) == 0) {
            return;
        }
    }
    const std::string reason = std::strerror(errno);
    ::close(descriptor);
    throw ContentError(folder, 0, "cannot be held for the build: " + reason);
}

OutputLock::~OutputLock() {
    // Closing the folder lets the next build in.
    ::close(descriptor);
}

}  // namespace content
