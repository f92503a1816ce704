// A font face loaded from a file: shapes UTF-8 runs into positioned glyphs, gives its metrics at a pixel size and
// rasterises single glyphs for the glyph cache. Shaping is done unhinted, in the font's own units, so that a line
// measures the same at any size; only the rasterised glyphs are fitted to the pixel grid.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    // The byte offset in the run of the text this glyph draws; several glyphs may share one (ligatures split,
    // marks), and one glyph may stand for several characters (ligatures).
    std::uint32_t cluster = 0;
    // Pixels, at the size shaped at: how far the pen moves, and where the glyph sits from the pen (y down).
    float advance = 0;
    Vec2 offset;
};

struct FontMetrics {
    // Pixels above the baseline (positive) and below it (negative), and from one baseline to the next.
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

// A rasterised glyph: coverage bytes, size.width per row, and where the bitmap's top-left corner lies from the
// pen on the baseline: bearing.x to the right, bearing.y above.
struct GlyphBitmap {
    PixelSize size;
    Vec2 bearing;
    std::vector<std::uint8_t> coverage;
};

class Font {
    // Fonts come from Load only.
    struct Key {
        explicit Key() = default;
    };

public:
    // Null, with the reason (naming the file) in error, when the file is missing or no font.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& path, std::string& error);
    Font(Key, std::filesystem::path path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Shapes one run (one font, one direction, guessed from the text) into glyphs, replacing those in glyphs.
    void Shape(std::string_view utf8, float pixelSize, std::vector<ShapedGlyph>& glyphs) const;
    std::vector<ShapedGlyph> Shape(std::string_view utf8, float pixelSize) const;

    FontMetrics Metrics(float pixelSize) const;
    // The glyph's coverage at exactly pixelSize; an empty bitmap for blank glyphs (a space) or a glyph the font
    // cannot render.
    GlyphBitmap Rasterise(std::uint32_t glyph, float pixelSize) const;

    const std::filesystem::path& Path() const { return path; }

private:
    struct Faces;

    std::filesystem::path path;
    std::unique_ptr<Faces> faces;
};

}  // namespace engine::render
