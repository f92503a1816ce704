/*
 * Turns a marked-up string into textured quads in three steps: the markup is parsed, a layout is
 * built from it for the rectangle's size, and drawing walks the laid glyphs. Parsing and layout
 * run on demand from const queries and are kept in mutable members, so setters only store a value
 * and mark the graphic dirty. Measuring a preferred size builds layouts of its own and leaves the
 * kept one alone. Laid positions are relative to the rectangle's top-left corner with y pointing
 * up, so whoever reads them adds the left edge and the top edge.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

namespace {

// Needed only for its initialiser, which registers the component while the program's statics are
// set up.
const bool registered = RegisterComponent<Text>("Text");

// How close the text's own scale must come to the canvas's for its glyphs to be put on whole pixels.
constexpr float PIXEL_SNAP_TOLERANCE = 1e-3f;

// Exact zeros in b and c rule out any rotation or skew, and a mirrored text fails on the sign.
// With a scale of 1.5, a factor of 1.5005 snaps and 1.502 does not.
bool SnapsToPixels(const Affine& toWorld, float scale) {
    return toWorld.b == 0 && toWorld.c == 0 && std::abs(toWorld.a - scale) < PIXEL_SNAP_TOLERANCE &&
           std::abs(toWorld.d - scale) < PIXEL_SNAP_TOLERANCE;
}

}  // namespace

// An equal value leaves the graphic clean, so a setter may be called every frame with the same
// argument at no cost in redrawing.
template <class T>
void Text::Change(T& field, T value) {
    if (!(field == value)) {
        field = std::move(value);
        SetDirty();
    }
}

void Text::SetText(std::string value) {
    Change(text, std::move(value));
}
void Text::SetFont(std::string family) {
    Change(settings.font, std::move(family));
}
void Text::SetSize(float size) {
    Change(settings.size, size);
}
void Text::SetBold(bool bold) {
    Change(settings.bold, bold);
}
void Text::SetItalic(bool italic) {
    Change(settings.italic, italic);
}
void Text::SetAlignment(TextAlignment alignment) {
    Change(settings.alignment, alignment);
}
void Text::SetWrap(bool wrap) {
    Change(settings.wrap, wrap);
}
void Text::SetOverflow(TextOverflow overflow) {
    Change(settings.overflow, overflow);
}
void Text::SetAutoSize(bool autoSize, float minSize) {
    Change(settings.autoSize, autoSize);
    Change(settings.minSize, minSize);
}
void Text::SetLineSpacing(float lineSpacing) {
    Change(settings.lineSpacing, lineSpacing);
}
// Anything below -1 becomes -1: -5 shows all, while 0 shows nothing.
void Text::SetVisibleCharacters(int count) {
    Change(visibleCharacters, std::max(-1, count));
}

void Text::SetRichText(bool value) {
    Change(richText, value);
}

// The returned reference is to a member that the next parse overwrites, so don't hold it across a
// change of text. With rich text off, one run spans the whole string and tags stay as characters.
const Markup& Text::ParsedMarkup() const {
    if (parsedText != text || parsedRich != richText) {
        markup = richText ? ParseMarkup(text) : Markup{text, {{0, text.size()}}};
        parsedText = text;
        parsedRich = richText;
    }
    return markup;
}

const std::string& Text::PlainText() const {
    return ParsedMarkup().plain;
}

const TextLayout& Text::Layout() const {
    const Vec2 box = GetTransform().LocalRect().Size();
    // Only the rectangle's size is compared: moving a 300 by 80 box keeps the layout, widening it
    // to 320 rebuilds it. Colour is not compared either, since it is applied when drawing.
    if (!laidFor || laidFor->first != settings || !(laidFor->second == box) || laidText != text) {
        layout = TextLayout::Build(ParsedMarkup(), settings, box);
        laidFor.emplace(settings, box);
        laidText = text;
        ++layouts;
    }
    return layout;
}

std::optional<Rect> Text::CharacterRect(int index) const {
    const TextLayout& laid = Layout();
    if (index < 0 || static_cast<std::size_t>(index) >= laid.characters.size()) {
        return std::nullopt;
    }
    const Rect box = GetTransform().LocalRect();
    Rect rect = laid.characters[static_cast<std::size_t>(index)];
    rect.x += box.x;
    rect.y += box.YMax();
    return rect;
}

Vec2 Text::PreferredSize(float width) const {
    if (preferred && preferred->text == text && preferred->settings == settings && preferred->width == width) {
        return preferred->size;
    }
    // Auto-size and cutting off would make the result depend on the box being measured for, so
    // both are turned off in a copy. The cache compares the unmodified settings.
    TextSettings natural = settings;
    natural.autoSize = false;
    natural.overflow = TextOverflow::Overflow;
    const Markup& parsed = ParsedMarkup();
    const float unwrapped = TextLayout::Build(parsed, natural, {TextLayout::UNBOUNDED, TextLayout::UNBOUNDED}).extent.x;
    const float wrapWidth = width >= 0 ? width : TextLayout::UNBOUNDED;
    const float height = TextLayout::Build(parsed, natural, {wrapWidth, TextLayout::UNBOUNDED}).extent.y;
    // Rounded up so that a box of this size is not a fraction too small: 100.2 becomes 101. Only
    // the latest width is remembered, and a negative one means no limit.
    preferred = Preferred{text, settings, width, {std::ceil(unwrapped), std::ceil(height)}};
    return preferred->size;
}

// The boxes of the characters shown, widened by a size of the text for the glyphs that reach past them (accents,
// italics); a text that overflows its rectangle is measured by what it shows.
std::optional<Rect> Text::DrawnBounds() const {
    const TextLayout& laid = Layout();
    const Rect box = GetTransform().LocalRect();
    std::optional<Rect> shown;
    for (const Rect& character : laid.characters) {
        // A box with no area would still stretch the union towards its position.
        if (character.width <= 0 && character.height <= 0) {
            continue;
        }
        shown = shown ? shown->Union(character) : character;
    }
    if (!shown) {
        return std::nullopt;
    }
    // Auto-size may have shrunk the text, so the larger size counts: set to 44 and shown at 30,
    // each side grows by 44.
    const float margin = std::max(laid.size, settings.size);
    return GetTransform().WorldBoundsOf({box.x + shown->x - margin, box.YMax() + shown->y - margin,
                                         shown->width + 2 * margin, shown->height + 2 * margin});
}

void Text::Fill(render::DrawList& list, DrawContext& context) {
    const TextLayout& laid = Layout();
    const Rect box = GetTransform().LocalRect();
    const Vec2 origin{box.x, box.YMax()};
    const Affine& toWorld = GetTransform().LocalToWorld();
    // Kept above zero because glyph measures are divided by it below.
    const float scale = std::max(context.scale, 1e-3f);
    const bool snap = SnapsToPixels(toWorld, scale);

    // The draw context's fonts may be other copies of the same files: glyph numbers agree between them.
    std::vector<std::shared_ptr<const render::Font>> fonts;
    fonts.reserve(laid.faces.size());
    for (const TextFace& face : laid.faces) {
        auto font = context.fonts.Find(face.family, face.bold, face.italic);
        // One entry per face, even a null one, so that a glyph's face number still indexes this
        // list.
        fonts.push_back(font ? font : face.font);
    }
    const int limit = visibleCharacters < 0 ? static_cast<int>(laid.characters.size()) : visibleCharacters;
    for (const LaidGlyph& glyph : laid.glyphs) {
        if (glyph.character >= limit) {
            // Stopping here relies on glyphs being stored in character order. A limit of 3 draws
            // characters 0 to 2.
            break;
        }
        const auto& font = fonts[glyph.face];
        if (!font) {
            continue;
        }
        const render::CachedGlyph& cached = context.glyphs.Get(font, glyph.glyph, glyph.size * scale);
        if (!cached.texture) {
            continue;
        }
        // A tag's colour replaces the text's own, keeping its alpha; a widget's press and disabled looks tint both.
        Color tint = glyph.color ? glyph.color->WithAlpha(glyph.color->a * color.a) : color;
        tint = tint * GetTint();
        tint.a *= context.alpha;
        const Vec2 pen = origin + glyph.pen;
        const auto width = static_cast<float>(cached.size.width);
        const auto height = static_cast<float>(cached.size.height);
        // Glyph measures are in screen pixels. Snapped quads use them directly in world space,
        // with a left edge of 11.7 landing on 12. Otherwise they are divided by the scale first,
        // because the transform multiplies them again: at scale 2, a 30 pixel bitmap covers 15
        // local units.
        if (snap) {
            const Vec2 at = toWorld.Apply(pen);
            const float left = std::round(at.x + cached.bearing.x);
            const float top = std::round(at.y + cached.bearing.y);
            list.AddQuad(cached.texture, Rect{left, top - height, width, height}, cached.uv, tint);
        } else {
            const float top = pen.y + cached.bearing.y / scale;
            const Rect local{pen.x + cached.bearing.x / scale, top - height / scale, width / scale, height / scale};
            list.AddQuad(cached.texture, toWorld, local, cached.uv, tint);
        }
    }
}

void Text::Bind(Fields& fields) {
    // Fields are bound straight to the members, bypassing the setters. Text and settings loaded
    // this way are still noticed, because the layout compares values.
    Graphic::Bind(fields);
    fields.Add("text", text)
        .Add("font", settings.font)
        .Add("size", settings.size)
        .Add("bold", settings.bold)
        .Add("italic", settings.italic)
        .Add("alignment", settings.alignment)
        .Add("wrap", settings.wrap)
        .Add("overflow", settings.overflow)
        .Add("autoSize", settings.autoSize)
        .Add("minSize", settings.minSize)
        .Add("lineSpacing", settings.lineSpacing)
        .Add("visibleCharacters", visibleCharacters)
        .Add("richText", richText);
}

}  // namespace engine::ui

namespace engine {

// Works on a copy, so an unknown word returns false with the value untouched. "top-left" yields
// "top" and then "left", while "left" alone keeps the vertical alignment already there. Empty text
// also returns false.
bool FieldTraits<ui::TextAlignment>::Parse(std::string_view text, ui::TextAlignment& value, FieldContext&, int) {
    using H = ui::HorizontalAlignment;
    using V = ui::VerticalAlignment;
    ui::TextAlignment result = value;
    int words = 0;
    bool centred = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        // At the last word the end is clamped to the text's length, which puts start one past it
        // and ends the loop. Doubled separators give empty words, which are skipped.
        const std::size_t end = std::min(text.find_first_of("- ", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        ++words;
        if (const auto horizontal = base::EnumFromName<H>(word, base::Case::Ignore)) {
            result.horizontal = *horizontal;
            centred = centred || *horizontal == H::Center;
        } else if (const auto vertical = base::EnumFromName<V>(word, base::Case::Ignore)) {
            result.vertical = *vertical;
        } else {
            return false;
        }
    }
    // Only a lone "center" sets the vertical too; in "top-center" there are two words and the top
    // stays.
    if (words == 1 && centred) {
        result.vertical = V::Middle;
    }
    value = result;
    return words > 0;
}

}  // namespace engine
