// Where the builder's outputs go: files below the output folder, named by their relative path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace content {

// Writes atomically and throws a ContentError naming the output when it cannot.
void WriteOutput(const std::filesystem::path& out, const std::string& relative, std::string_view bytes);

}  // namespace content
