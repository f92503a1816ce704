/*
 * Loads a scalable font file, turns UTF-8 text into positioned glyphs and draws single glyphs as
 * coverage bitmaps. Load reads the file into Faces and opens it in both libraries. Shape and
 * Metrics then use HarfBuzz and scale font units to pixels, while Rasterise uses FreeType at a
 * size set on the face. The const methods still change state behind faces (the shaping buffer, the
 * face's size and its glyph slot), so two threads must not use one font at the same time.
 */
#include "engine/render/Font.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>

#include <hb-ot.h>
#include <hb.h>

#include "base/Files.h"

namespace engine::render {

namespace {

constexpr float SUBPIXELS = 64.0f;         // FreeType's 26.6 fixed point
constexpr unsigned POINTS_AS_PIXELS = 72;  // at 72 dots per inch a point is a pixel

// The font is never given a scale, so HarfBuzz answers in the face's own units; a metric the font
// lacks gets a fallback value.
float FontUnits(hb_font_t* font, hb_ot_metrics_tag_t tag) {
    hb_position_t position = 0;
    hb_ot_metrics_get_position_with_fallback(font, tag, &position);
    return static_cast<float>(position);
}

// Coverage bytes of a FreeType bitmap, one per pixel and tightly packed.
std::vector<std::uint8_t> Coverage(const FT_Bitmap& bitmap) {
    const unsigned width = bitmap.width;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Source rows are pitch bytes apart, which may include padding; target rows are exactly
        // width bytes.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* target = coverage.data() + static_cast<std::size_t>(row) * width;
        for (unsigned x = 0; x < width; ++x) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            // Mono packs eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1
            // shifted right by 5, and a set bit becomes 255.
            target[x] = mono ? ((source[x / 8] >> (7 - x % 8)) & 1U) * 255U : source[x];
        }
    }
    return coverage;
}

}  // namespace

// FreeType rasterises, HarfBuzz shapes; both read the same bytes, which live as long as the font.
struct Font::Faces {
    // Neither library copies these, so the string must not change once Load has passed on its
    // data.
    std::string bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* shapingFace = nullptr;
    hb_font_t* shapingFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    float unitsPerEm = 1;
    // The size last set on face, in 1/64 pixel; 0 means none yet, and Rasterise turns that size
    // away.
    FT_F26Dot6 rasterSize = 0;

    // Also cleans up after a Load that failed half way, when later handles are still null. The
    // bytes go last, after this body has closed their readers.
    ~Faces() {
        hb_buffer_destroy(buffer);
        hb_font_destroy(shapingFont);
        hb_face_destroy(shapingFace);
        hb_blob_destroy(blob);
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

Font::Font(Key, std::filesystem::path path) : path(std::move(path)), faces(std::make_unique<Faces>()) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& path, std::string& error) {
    std::optional<std::string> bytes = base::ReadFile(path);
    if (!bytes) {
        error = fmt::format("the font file {} is missing or unreadable", path.string());
        return nullptr;
    }
    auto font = std::make_shared<Font>(Key{}, path);
    Faces& faces = *font->faces;
    // Moved into place before the pointer is taken, because moving a short string changes its
    // address.
    faces.bytes = std::move(*bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(faces.bytes.data());
    if (FT_Init_FreeType(&faces.library) != 0 ||
        FT_New_Memory_Face(faces.library, data, static_cast<FT_Long>(faces.bytes.size()), 0, &faces.face) != 0 ||
        !FT_IS_SCALABLE(faces.face)) {
        error = fmt::format("the font file {} holds no font that can be drawn at any size", path.string());
        return nullptr;
    }
    faces.blob = hb_blob_create(faces.bytes.data(), static_cast<unsigned>(faces.bytes.size()), HB_MEMORY_MODE_READONLY,
                                nullptr, nullptr);
    faces.shapingFace = hb_face_create(faces.blob, 0);
    faces.shapingFont = hb_font_create(faces.shapingFace);
    faces.buffer = hb_buffer_create();
    faces.unitsPerEm = static_cast<float>(hb_face_get_upem(faces.shapingFace));
    return font;
}

void Font::Shape(std::string_view utf8, float pixelSize, std::vector<ShapedGlyph>& glyphs) const {
    hb_buffer_t* buffer = faces->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    // Script and direction are guessed from the text, so one call shapes its whole text as a
    // single run.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(faces->shapingFont, buffer, nullptr, 0);
    unsigned count = 0;
    // After shaping, codepoint holds a glyph index and cluster a byte offset into utf8; ligatures
    // and marks can make count differ from the number of characters.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = pixelSize / faces->unitsPerEm;
    glyphs.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs[i] = {
            infos[i].codepoint,
            infos[i].cluster,
            static_cast<float>(positions[i].x_advance) * scale,
            // HarfBuzz offsets grow upwards.
            {static_cast<float>(positions[i].x_offset) * scale, -static_cast<float>(positions[i].y_offset) * scale}};
    }
}

std::vector<ShapedGlyph> Font::Shape(std::string_view utf8, float pixelSize) const {
    std::vector<ShapedGlyph> glyphs;
    Shape(utf8, pixelSize, glyphs);
    return glyphs;
}

FontMetrics Font::Metrics(float pixelSize) const {
    const float scale = pixelSize / faces->unitsPerEm;
    const float ascender = FontUnits(faces->shapingFont, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER) * scale;
    const float descender = FontUnits(faces->shapingFont, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER) * scale;
    const float lineGap = FontUnits(faces->shapingFont, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP) * scale;
    // Descender is normally negative, so subtracting adds it: 16, -4 and a gap of 2 give a line of
    // 22.
    return {ascender, descender, ascender - descender + lineGap};
}

GlyphBitmap Font::Rasterise(std::uint32_t glyph, float pixelSize) const {
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * SUBPIXELS));
    if (size <= 0) return {};
    if (size != faces->rasterSize) {
        if (FT_Set_Char_Size(faces->face, 0, size, POINTS_AS_PIXELS, POINTS_AS_PIXELS) != 0) return {};
        // Stored only after success, so a size that failed is tried again.
        faces->rasterSize = size;
    }
    // Light hinting fits stems to the pixel rows only, so glyphs keep the widths the shaper measured.
    if (FT_Load_Glyph(faces->face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return {};
    const FT_GlyphSlot slot = faces->face->glyph;
    // A space has no pixels and gives the same empty bitmap as a failure.
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return {};
    // Coverage copies the pixels, since the next glyph loaded overwrites the slot.
    return {{static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)},
            {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)},
            Coverage(slot->bitmap)};
}

}  // namespace engine::render
