// The fonts a game uses, by family name and style ("Inter", bold, italic), each loaded once from its file.
// Loading checks every file up front, so a missing font stops the start with its path instead of showing
// empty text later.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace engine::render {

struct FontFile {
    std::string family;
    bool bold = false;
    bool italic = false;
    std::filesystem::path path;
};

// Quicksand Bold for titles and buttons, Inter in four styles for body text, where Debian installs them.
std::span<const FontFile> GameFonts();

class FontLibrary {
public:
    // Loads every file; nothing, with an error naming the first missing or broken file, when one fails.
    static std::optional<FontLibrary> Load(std::span<const FontFile> files, std::string& error);

    // The family's face nearest the style: the exact one, else the same weight, else any. Null for a family
    // the library does not have.
    std::shared_ptr<const Font> Find(std::string_view family, bool bold = false, bool italic = false) const;

private:
    struct Face {
        FontFile file;
        std::shared_ptr<const Font> font;
    };
    std::vector<Face> faces;
};

}  // namespace engine::render
