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

// Writes to a temporary file beside the target, flushes it to the disk and renames it over the target. Creates
// the missing folders. False, with the reason logged, when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace base
