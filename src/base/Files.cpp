#include "base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FullDisk.h"
#include "base/Log.h"

namespace base {

namespace {

std::string Reason() {
    return std::strerror(errno);
}

// The permissions a newly created file gets: what the process's mask allows of read and write for all.
mode_t NewFileMode() {
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return 0666 & ~mask;
}

// The room a full disk of a test has left, or a negative number while the disk is real; and the writes it refused.
std::atomic<std::int64_t> fullDiskRoom{-1};
std::atomic<int> fullDiskRefusals{0};

// How many of the bytes the disk takes now: all of them on a real disk; on a full one, what room is left, and with
// none left the write fails with the error a full disk gives.
std::optional<std::size_t> Room(std::size_t wanted) {
    std::int64_t room = fullDiskRoom.load();
    while (room >= 0) {
        const auto taken = std::min<std::int64_t>(room, static_cast<std::int64_t>(wanted));
        if (taken == 0) {
            ++fullDiskRefusals;
            errno = ENOSPC;
            return std::nullopt;
        }
        if (fullDiskRoom.compare_exchange_weak(room, room - taken)) {
            return static_cast<std::size_t>(taken);
        }
    }
    return wanted;
}

// Writes all of the bytes, retrying short writes and interruptions.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto room = Room(bytes.size());
        if (!room) {
            return false;
        }
        const ssize_t written = ::write(descriptor, bytes.data(), *room);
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

// What a temporary file's name adds to its target's: mkstemp fills in the six letters and digits.
constexpr std::string_view TEMPORARY_MARK = ".partial-";
constexpr std::string_view TEMPORARY_LETTERS = "XXXXXX";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

bool StaysInsideRoot(std::string_view relative) {
    if (relative.empty() || IsSeparator(relative.front()) || HasDriveLetter(relative) ||
        relative.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative) {
    if (!StaysInsideRoot(relative)) {
        return std::nullopt;
    }
    std::string portable(relative);
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return root / std::filesystem::path(portable).relative_path();
}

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

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            Log::Error("Cannot create the folder of " + path.string() + ": " + error.message());
            return false;
        }
    }
    std::string temporary;
    const int descriptor = CreateTemporaryBeside(path, temporary);
    if (descriptor < 0) {
        Log::Error("Cannot create a temporary file beside " + path.string() + ": " + Reason());
        return false;
    }
    // A temporary file is private; the saved one is made like any other new file, unless it is the owner's alone.
    const mode_t mode = access == FileAccess::OwnerOnly ? S_IRUSR | S_IWUSR : NewFileMode();
    const bool written = ::fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    const std::string writeReason = written ? std::string() : Reason();
    ::close(descriptor);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot save " + path.string() + ": " + (written ? Reason() : writeReason));
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

ScopedFullDisk::ScopedFullDisk(std::size_t bytesLeft) {
    fullDiskRefusals = 0;
    fullDiskRoom = static_cast<std::int64_t>(bytesLeft);
}

ScopedFullDisk::~ScopedFullDisk() {
    fullDiskRoom = -1;
}

int ScopedFullDisk::Refused() const {
    return fullDiskRefusals.load();
}

int CreateTemporaryBeside(const std::filesystem::path& target, std::string& temporary) {
    temporary = target.string() + std::string(TEMPORARY_MARK) + std::string(TEMPORARY_LETTERS);
    return ::mkstemp(temporary.data());
}

bool IsTemporaryName(std::string_view fileName) {
    const std::size_t mark = fileName.rfind(TEMPORARY_MARK);
    if (mark == std::string_view::npos || mark == 0 ||
        fileName.size() != mark + TEMPORARY_MARK.size() + TEMPORARY_LETTERS.size()) {
        return false;
    }
    return std::all_of(
        fileName.begin() + static_cast<std::ptrdiff_t>(mark + TEMPORARY_MARK.size()), fileName.end(),
        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

int RemoveStrayTemporaries(const std::filesystem::path& folder) {
    // Gathered first: a folder changed while it is read may show an entry twice or not at all.
    std::vector<std::filesystem::path> strays;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(folder, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::error_code statusError;
        if (IsTemporaryName(entry->path().filename().string()) &&
            std::filesystem::is_regular_file(entry->symlink_status(statusError))) {
            strays.push_back(entry->path());
        }
    }
    int removed = 0;
    for (const auto& stray : strays) {
        if (std::filesystem::remove(stray, error)) {
            ++removed;
        } else if (error) {
            Log::Warning("Cannot remove the stray temporary file " + stray.string() + ": " + error.message());
        }
    }
    return removed;
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, const std::filesystem::path& copy,
                                              std::string& error) {
    for (int number = 1; number <= MOST_SET_ASIDE_COPIES; ++number) {
        std::filesystem::path to = copy;
        if (number > 1) {
            to += "." + std::to_string(number);
        }
        std::error_code code;
        if (std::filesystem::exists(std::filesystem::symlink_status(to, code))) {
            continue;
        }
        std::filesystem::rename(file, to, code);
        if (code) {
            error = code.message();
            return std::nullopt;
        }
        return to;
    }
    error = std::to_string(MOST_SET_ASIDE_COPIES) + " earlier copies are kept already";
    return std::nullopt;
}

}  // namespace base
