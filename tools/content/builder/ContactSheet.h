// A contact sheet of every sprite in a built content folder, each on a tile with its name, for judging the art
// as a whole. Atlas sprites are cut from their pages, and each avatar's skeleton is shown posed by the runtime.
#pragma once

#include <filesystem>

namespace content {

// Throws a ContentError when the sheet cannot be written.
void WriteContactSheet(const std::filesystem::path& out, const std::filesystem::path& sheet);

}  // namespace content
