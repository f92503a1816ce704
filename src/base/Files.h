// Whole-file reads and writes. Every save goes through WriteFileAtomic, so that a kill at any instant leaves
// either the old file or the new one, never a torn one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Who may read a saved file: anyone the process's mask allows, or its owner alone (a file holding a secret).
enum class FileAccess { Shared, OwnerOnly };

// Writes to a temporary file beside the target, flushes it to the disk and renames it over the target. Creates
// the missing folders. False, with the reason logged, when any step fails; the old file is then untouched. The
// file is readable by others only once it has its bytes, and an owner-only one never is.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Shared);

// Removes the temporary files that writes of this path left beside it when the process was killed before their
// rename: regular files in its folder named exactly as WriteFileAtomic names them, the file's name, a dot and six
// letters or digits. Call it only while nothing is writing the path. Gives the number removed.
int RemoveStrayTemporaries(const std::filesystem::path& path);

// Whether a relative logical path ("books/3/cover", "ui\\icons\\star.png") names something inside its root:
// not empty, not absolute (no leading slash or backslash, no drive letter), no ".." piece and no NUL byte.
// Slashes and backslashes both separate pieces; "." pieces and doubled separators are harmless.
bool StaysInsideRoot(std::string_view relative);

// The file under root that the logical path names, or nothing when the path would leave the root.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);

}  // namespace base
