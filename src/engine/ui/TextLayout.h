// The layout of rich text: markup shaped run by run, broken into lines that fit a rectangle, aligned and placed
// glyph by glyph. Positions are in canvas units from the rectangle's top-left corner, y up (so lines go down into
// negative y); the text graphic rasterises the glyphs at the window's scale when it draws. The layout needs no
// renderer: its fonts come from TextFonts(), which any test can reach.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Enum.h"
#include "engine/core/Math.h"
#include "engine/ui/TextMarkup.h"

namespace engine::render {
class Font;
class FontLibrary;
}  // namespace engine::render

namespace engine::ui {

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Bottom };

// The words a text's alignment is written with, either spelling; its reader ignores their letter case.
constexpr auto EnumNames(HorizontalAlignment) {
    using H = HorizontalAlignment;
    return std::to_array<base::EnumEntry<H>>({{H::Left, "left"},
                                              {H::Center, "center"},
                                              {H::Right, "right"},
                                              {H::Justified, "justified"},
                                              {H::Center, "centre"},
                                              {H::Justified, "justify"}});
}
constexpr auto EnumNames(VerticalAlignment) {
    using V = VerticalAlignment;
    return std::to_array<base::EnumEntry<V>>({{V::Top, "top"}, {V::Middle, "middle"}, {V::Bottom, "bottom"}});
}

struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    friend bool operator==(const TextAlignment&, const TextAlignment&) = default;
};

// What a text does with lines that do not fit its rectangle's height (and, unwrapped, its width): shows them
// anyway, leaves them out, or leaves them out and ends the last line shown with an ellipsis.
enum class TextOverflow { Overflow, Truncate, Ellipsis };
constexpr auto EnumNames(TextOverflow) {
    return std::to_array<base::EnumEntry<TextOverflow>>({{TextOverflow::Overflow, "overflow"},
                                                         {TextOverflow::Truncate, "truncate"},
                                                         {TextOverflow::Ellipsis, "ellipsis"}});
}
constexpr base::Case TemplateCase(TextOverflow) {
    return base::Case::Ignore;
}

// Everything besides the text that shapes the layout.
struct TextSettings {
    std::string font = "Inter";  // the family: "Inter" for body text, "Quicksand" (bold only) for titles
    float size = 30;             // canvas units
    bool bold = false;
    bool italic = false;
    TextAlignment alignment;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Shrinks the text, no lower than minSize, until it fits the rectangle.
    bool autoSize = false;
    float minSize = 22;
    float lineSpacing = 1;  // times the font's own line height

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// A font face as the text asked for it, and the face the layout shaped it with.
struct TextFace {
    std::string family;
    bool bold = false;
    bool italic = false;
    std::shared_ptr<const render::Font> font;
};

struct LaidGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t face = 0;  // into TextLayout::faces
    float size = 0;          // canvas units
    Vec2 pen;                // where the glyph's origin sits on its baseline
    int character = 0;       // the displayed character it draws (an ellipsis counts as the last one shown)
    std::optional<Color> color;
};

struct TextLayout {
    static constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

    // Lays the markup out in a rectangle of that size; an unbounded width never wraps.
    static TextLayout Build(const Markup& markup, const TextSettings& settings, Vec2 box);

    std::vector<TextFace> faces;
    std::vector<LaidGlyph> glyphs;  // in the order of the characters they draw
    // Each displayed character's box (its advance by its line's ascent and descent); a character hidden by the
    // overflow has an empty one.
    std::vector<Rect> characters;
    int lineCount = 0;
    float size = 0;  // the size used, smaller than asked when auto-size shrank the text
    Vec2 extent;     // the widest line and the height of the lines kept
    bool fits = true;
};

// The game's fonts for layouts, loaded once for the process; null, with the error logged once, when a font file
// is missing.
const render::FontLibrary* TextFonts();

}  // namespace engine::ui
