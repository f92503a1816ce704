// What the motion assets (clips, animators) share when they are read: their text by logical path, and line
// numbers for their messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::motion {

struct AssetText {
    std::string text;
    std::string file;  // the source and file, for messages
};

// The asset with that extension from the current assets; nothing, with the error logged, when there is none.
std::optional<AssetText> ReadAssetText(std::string_view logical, std::string_view extension, std::string_view kind);

// The line (from 1) of a byte offset.
int LineAt(std::string_view text, std::ptrdiff_t offset);

}  // namespace engine::motion
