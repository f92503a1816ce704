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

// Creates the private temporary file that a write of target fills before renaming it over target, and names it
// in temporary: the target's name, ".partial-" and six letters or digits. Its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::filesystem::path& target, std::string& temporary);

// Whether a file's name is one CreateTemporaryBeside gives.
bool IsTemporaryName(std::string_view fileName);

// Removes, in the folder and all of its subfolders, the temporary files that writes left behind when the process
// was killed before their rename: regular files named as CreateTemporaryBeside names them. Call it only while
// nothing is writing there, as the game does at start. Gives the number removed.
int RemoveStrayTemporaries(const std::filesystem::path& folder);

// Moves an unreadable file out of the way of the next save, to copy, or when that name is taken to the first free
// one of copy.2, copy.3 and so on up to MOST_SET_ASIDE_COPIES, so that no earlier copy is overwritten. The path it
// was moved to; else nothing, with the reason in error.
inline constexpr int MOST_SET_ASIDE_COPIES = 20;
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, const std::filesystem::path& copy,
                                              std::string& error);

// Whether a relative logical path ("books/3/cover", "ui\\icons\\star.png") names something inside its root:
// not empty, not absolute (no leading slash or backslash, no drive letter), no ".." piece and no NUL byte.
// Slashes and backslashes both separate pieces; "." pieces and doubled separators are harmless.
bool StaysInsideRoot(std::string_view relative);

// The file under root that the logical path names, or nothing when the path would leave the root.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);

}  // namespace base
