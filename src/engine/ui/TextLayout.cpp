/*
 * Lays out parsed markup as placed glyphs, character boxes and a verdict on whether it fits the
 * box. Build makes one Builder, which runs the same steps for each size tried: shape runs into
 * items, group items into lines, measure baselines, apply the overflow rule, place what is left.
 * The steps pass data through the members items, lines and layout, so they work only in that
 * order, and a new pass resets all three first. Lines point to items, and items to faces, by
 * index, so neither may be reordered in between.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"

namespace engine::ui {

namespace {

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";
// Slack for rounding when comparing a measure with the rectangle.
constexpr float FIT_TOLERANCE = 0.5f;

// One shaped glyph, or a line feed, before it is placed on a line.
struct Item {
    std::uint32_t glyph = 0;
    std::uint32_t face = 0;
    float size = 0;
    float advance = 0;
    Vec2 offset;
    int character = 0;
    bool space = false;
    bool newline = false;
    std::optional<Color> color;
};

// A half-open range of Builder::items. Shortening lowers last and leaves the shared items alone,
// so the ranges of other lines stay right; the ellipsis lives in tail for the same reason.
struct Line {
    std::size_t first = 0;
    std::size_t last = 0;    // one past the last item
    bool wrapped = false;    // ended by wrapping, not by a line feed or the end of the text
    std::vector<Item> tail;  // an ellipsis after the items
    float ascent = 0;
    float descent = 0;  // negative: below the baseline
    float height = 0;
    float baseline = 0;
};

bool IsLeadByte(char c) {
    // UTF-8 continuation bytes start with the bits 10, so the mask leaves 0x80 for them: 0xC3
    // gives 0xC0 and starts a character, 0xA9 gives 0x80 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Holds references to the markup, settings and fonts, which must outlive it. The byte table
// depends on the text alone, so it is built once and serves every size.
class Builder {
public:
    Builder(const Markup& markup, const TextSettings& settings, Vec2 box, const render::FontLibrary& fonts)
        : markup(markup), settings(settings), box(box), fonts(fonts) {
        // For "aé", bytes 61 C3 A9, the table reads 0, 1, 1, and the extra entry for the end of
        // the text is 2.
        characterOfByte.resize(markup.plain.size() + 1);
        int character = -1;
        for (std::size_t byte = 0; byte < markup.plain.size(); ++byte) {
            character += IsLeadByte(markup.plain[byte]) ? 1 : 0;
            characterOfByte[byte] = std::max(0, character);
        }
        characterOfByte[markup.plain.size()] = character + 1;
    }

    TextLayout At(float size) {
        // The previous call moved layout out, so it needs a known state before FaceOf searches its
        // faces.
        layout = {};
        layout.size = size;
        items.clear();
        lines.clear();
        Shape(size);
        BreakLines();
        Measure(size);
        Overflow();
        Place();
        return std::move(layout);
    }

private:
    // Finds a face by style alone, since the family is the same for the whole layout, and adds it
    // on first use. The font can still be null after the fallback; ShapePiece and Include check
    // for that.
    std::uint32_t FaceOf(bool bold, bool italic) {
        for (std::size_t i = 0; i < layout.faces.size(); ++i) {
            const TextFace& face = layout.faces[i];
            if (face.bold == bold && face.italic == italic) {
                return static_cast<std::uint32_t>(i);
            }
        }
        layout.faces.push_back({settings.font, bold, italic, fonts.Find(settings.font, bold, italic)});
        if (!layout.faces.back().font) {
            layout.faces.back().font = fonts.Find("Inter", bold, italic);
        }
        return static_cast<std::uint32_t>(layout.faces.size() - 1);
    }

    void Shape(float size) {
        // Run sizes are worked out at the settings' size and then scaled, so absolute and relative
        // ones shrink together: at 30 a "+4" run is 34, and trying 15 makes it 17.
        const float scale = settings.size > 0 ? size / settings.size : 1;
        for (const MarkupRun& run : markup.runs) {
            const std::uint32_t face = FaceOf(settings.bold || run.bold, settings.italic || run.italic);
            const float runSize = std::max(1.0f, run.Size(settings.size) * scale);
            std::size_t begin = run.begin;
            while (begin < run.end) {
                // The next feed may lie in a later run, or find may give npos; min turns both into
                // the end of this run.
                const std::size_t feed = std::min(markup.plain.find('\n', begin), run.end);
                ShapePiece(begin, feed, face, runSize, run.color);
                if (feed < run.end) {
                    Item newline;
                    newline.face = face;
                    newline.size = runSize;
                    newline.character = characterOfByte[feed];
                    newline.newline = true;
                    items.push_back(newline);
                }
                begin = feed + 1;
            }
        }
    }

    void ShapePiece(std::size_t begin, std::size_t end, std::uint32_t face, float size,
                    const std::optional<Color>& color) {
        if (end <= begin || !layout.faces[face].font) {
            return;
        }
        layout.faces[face].font->Shape(std::string_view(markup.plain).substr(begin, end - begin), size, shaped);
        for (const render::ShapedGlyph& glyph : shaped) {
            const std::size_t byte = begin + glyph.cluster;
            Item item;
            item.glyph = glyph.glyph;
            item.face = face;
            item.size = size;
            item.advance = glyph.advance;
            item.offset = glyph.offset;
            item.character = characterOfByte[byte];
            item.space = markup.plain[byte] == ' ' || markup.plain[byte] == '\t';
            item.color = color;
            items.push_back(item);
        }
    }

    float Width(std::size_t first, std::size_t last) const {
        while (last > first && (items[last - 1].space || items[last - 1].newline)) {
            --last;  // trailing spaces take no room
        }
        float width = 0;
        for (std::size_t i = first; i < last; ++i) {
            width += items[i].advance;
        }
        return width;
    }

    float LineWidth(const Line& line) const {
        float width = Width(line.first, line.last);
        for (const Item& item : line.tail) {
            width += item.advance;
        }
        return width;
    }

    // Fills lines greedily in one pass. With advances of 10, a width of 45 and "ab cde", the d
    // would reach 50, so the line closes after the space, at index 3, and the next one starts with
    // c and a pen of 10.
    void BreakLines() {
        const bool wrap = settings.wrap && std::isfinite(box.x);
        std::size_t start = 0;
        std::size_t breakAt = 0;  // where the next line would start after the last space; 0 for none yet
        float pen = 0;
        auto close = [&](std::size_t end, bool wrapped) {
            lines.push_back({start, end, wrapped, {}});
            start = end;
            breakAt = 0;
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.newline) {
                close(i + 1, false);
                pen = 0;
                continue;
            }
            // The test i > start puts at least one item on a wrapped line, so a glyph wider than
            // the box cannot close empty lines. Spaces never cause a break; they hang past the
            // edge, where Width ignores them.
            if (wrap && !item.space && i > start && pen + item.advance > box.x + FIT_TOLERANCE) {
                // Break after the last space, or inside a word too long for a line of its own.
                close(breakAt > start ? breakAt : i, true);
                pen = 0;
                for (std::size_t j = start; j < i; ++j) {
                    pen += items[j].advance;
                }
            }
            pen += item.advance;
            if (item.space) {
                breakAt = i + 1;
            }
        }
        // Closes even an empty range: empty text gets one line, a final line feed is followed by
        // an empty line, and later steps never see lines empty.
        close(items.size(), false);
    }

    void Measure(float size) {
        const std::uint32_t baseFace = FaceOf(settings.bold, settings.italic);
        float baseline = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            Line& line = lines[k];
            for (std::size_t i = line.first; i < line.last; ++i) {
                Include(line, items[i].face, items[i].size);
            }
            // No item gave this line a height, as on an empty last line, so the text's base style
            // supplies one and the line still takes room.
            if (line.height == 0) {
                Include(line, baseFace, size);
            }
            // The first baseline lies one ascent below the top edge; a later one drops by its own
            // line's height. With ascent 28, height 36 and spacing 1 they are -28 and -64.
            baseline = k == 0 ? -line.ascent : baseline - line.height * settings.lineSpacing;
            line.baseline = baseline;
        }
    }

    void Include(Line& line, std::uint32_t face, float size) {
        if (!layout.faces[face].font) {
            return;
        }
        const render::FontMetrics metrics = layout.faces[face].font->Metrics(size);
        line.ascent = std::max(line.ascent, metrics.ascender);
        line.descent = std::min(line.descent, metrics.descender);
        line.height = std::max(line.height, metrics.lineHeight);
    }

    // Distance from the top edge down to the line's lowest point: baseline -64 and descent -8 give
    // 72.
    static float Bottom(const Line& line) { return -(line.baseline + line.descent); }

    void Overflow() {
        const float height = lines.empty() ? 0 : Bottom(lines.back());
        float widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, LineWidth(line));
        }
        // Judged before any line is dropped, because auto-size asks whether the whole text fits.
        // With wrapping on only the height counts, as BreakLines has already dealt with the width.
        layout.fits = height <= box.y + FIT_TOLERANCE && (settings.wrap || widest <= box.x + FIT_TOLERANCE);
        if (settings.overflow == TextOverflow::Overflow) {
            return;
        }
        const bool ellipsis = settings.overflow == TextOverflow::Ellipsis;
        std::size_t kept = lines.size();
        while (kept > 1 && Bottom(lines[kept - 1]) > box.y + FIT_TOLERANCE) {
            --kept;
        }
        const bool dropped = kept < lines.size();
        lines.resize(kept);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // The last line kept is shortened even if it fits, so that an ellipsis can stand for
            // the lines dropped after it.
            const bool cut = dropped && k + 1 == lines.size();
            if (LineWidth(lines[k]) > box.x + FIT_TOLERANCE || cut) {
                Shorten(lines[k], ellipsis);
            }
        }
    }

    // Drops the line's last items until it fits the width, with room for an ellipsis when asked.
    void Shorten(Line& line, bool ellipsis) {
        Item mark;
        if (ellipsis && line.last > line.first) {
            const Item& last = items[line.last - 1];
            const TextFace& face = layout.faces[last.face];
            if (face.font) {
                const auto shaped = face.font->Shape(ELLIPSIS, last.size);
                if (!shaped.empty()) {
                    mark = last;
                    mark.glyph = shaped.front().glyph;
                    mark.advance = shaped.front().advance;
                    mark.offset = shaped.front().offset;
                    mark.space = mark.newline = false;
                }
            }
        }
        const float room = box.x - mark.advance;
        // Width skips trailing spaces and feeds, so they are tested separately; removing them puts
        // the ellipsis right after the last visible glyph.
        while (line.last > line.first && (Width(line.first, line.last) > room + FIT_TOLERANCE ||
                                          items[line.last - 1].space || items[line.last - 1].newline)) {
            --line.last;
        }
        if (mark.advance > 0) {
            if (line.last > line.first) {
                mark.character = items[line.last - 1].character;
            }
            line.tail.push_back(mark);
        }
    }

    void Place() {
        const float width = std::isfinite(box.x) ? box.x : 0;
        float height = lines.empty() ? 0 : Bottom(lines.back());
        float shift = 0;
        if (std::isfinite(box.y)) {
            const float slack = box.y - height;
            // A box 100 high with 60 of text has a slack of 40: Middle lowers the baselines by 20,
            // Bottom by 40. Text taller than the box has negative slack and moves up.
            shift = settings.alignment.vertical == VerticalAlignment::Middle   ? slack / 2
                    : settings.alignment.vertical == VerticalAlignment::Bottom ? slack
                                                                               : 0;
        }
        int shown = 0;
        for (const Line& line : lines) {
            const float lineWidth = LineWidth(line);
            layout.extent.x = std::max(layout.extent.x, lineWidth);
            const float free = std::isfinite(box.x) ? width - lineWidth : 0;
            float x = 0;
            float gap = 0;  // extra room after each space of a justified line
            switch (settings.alignment.horizontal) {
                case HorizontalAlignment::Left: break;
                case HorizontalAlignment::Center: x = free / 2; break;
                case HorizontalAlignment::Right: x = free; break;
                case HorizontalAlignment::Justified:
                    // Lines ended by a feed or by the end of the text keep their natural spaces.
                    // With 30 free and 3 inner spaces each gap is 10; the max avoids dividing by
                    // zero on a line without any.
                    if (line.wrapped && free > 0) {
                        gap = free / static_cast<float>(std::max<std::size_t>(1, InnerSpaces(line)));
                    }
                    break;
            }
            const float baseline = line.baseline - shift;
            auto draw = [&](const Item& item) {
                layout.glyphs.push_back({item.glyph,
                                         item.face,
                                         item.size,
                                         {x + item.offset.x, baseline - item.offset.y},
                                         item.character,
                                         item.color});
            };
            for (std::size_t i = line.first; i < line.last; ++i) {
                const Item& item = items[i];
                if (!item.newline) {
                    draw(item);
                }
                // Y goes up, so the box starts at the descent below the baseline. A line feed gets
                // a box of zero width but no glyph.
                SetCharacter(item.character, {x, baseline + line.descent, item.advance, line.ascent - line.descent});
                shown = std::max(shown, item.character + 1);
                x += item.advance + (item.space ? gap : 0);
            }
            for (const Item& item : line.tail) {
                draw(item);
                x += item.advance;
            }
        }
        layout.characters.resize(static_cast<std::size_t>(shown));
        layout.lineCount = static_cast<int>(lines.size());
        layout.extent.y = height;
    }

    // Skips trailing spaces as Width does, so that the inner gaps add up to the free room.
    std::size_t InnerSpaces(const Line& line) const {
        std::size_t last = line.last;
        while (last > line.first && items[last - 1].space) {
            --last;
        }
        return static_cast<std::size_t>(std::count_if(items.begin() + static_cast<std::ptrdiff_t>(line.first),
                                                      items.begin() + static_cast<std::ptrdiff_t>(last),
                                                      [](const Item& item) { return item.space; }));
    }

    void SetCharacter(int character, Rect rect) {
        auto index = static_cast<std::size_t>(character);
        if (layout.characters.size() <= index) {
            layout.characters.resize(index + 1);
        }
        Rect& slot = layout.characters[index];
        if (slot.width == 0 && slot.height == 0) {
            slot = rect;
        } else {
            slot.width += rect.width;  // a character drawn by several glyphs
        }
    }

    const Markup& markup;
    const TextSettings& settings;
    Vec2 box;
    const render::FontLibrary& fonts;
    std::vector<int> characterOfByte;
    std::vector<render::ShapedGlyph> shaped;
    std::vector<Item> items;
    std::vector<Line> lines;
    TextLayout layout;
};

}  // namespace

// Without fonts or with a size of zero or less the result is a default layout: no glyphs, no
// lines, and fits left true.
TextLayout TextLayout::Build(const Markup& markup, const TextSettings& settings, Vec2 box) {
    const render::FontLibrary* fonts = TextFonts();
    if (fonts == nullptr || settings.size <= 0) {
        return {};
    }
    Builder builder(markup, settings, box, *fonts);
    TextLayout full = builder.At(settings.size);
    if (!settings.autoSize || full.fits) {
        return full;
    }
    // The largest whole size from the smallest allowed up that fits; the smallest when none does.
    int low = static_cast<int>(std::ceil(std::min(settings.minSize, settings.size)));
    // The asked size has already failed, so the search stops at the whole number below it: 30
    // gives 29, 30.5 gives 30. Halving the range relies on smaller sizes fitting whenever a larger
    // one does; from 23 to 29 it tries 26 first.
    int high = static_cast<int>(std::ceil(settings.size)) - 1;
    TextLayout best = builder.At(static_cast<float>(low));
    if (!best.fits) {
        return best;
    }
    ++low;
    while (low <= high) {
        const int middle = (low + high) / 2;
        TextLayout candidate = builder.At(static_cast<float>(middle));
        if (candidate.fits) {
            best = std::move(candidate);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

const render::FontLibrary* TextFonts() {
    // The initialiser runs once, on the first call, even when threads arrive together. A failed
    // load is kept as an empty optional, so later calls return null without trying or logging
    // again.
    static const std::optional<render::FontLibrary> library = [] {
        std::string error;
        auto loaded = render::FontLibrary::Load(render::GameFonts(), error);
        if (!loaded) {
            base::Log::Error("Texts have no fonts: " + error);
        }
        return loaded;
    }();
    return library ? &*library : nullptr;
}

}  // namespace engine::ui
