// The rich-text graphic: a text with markup (see TextMarkup.h), laid out in its rectangle and drawn with glyphs
// rasterised at the window's pixel size, so that it is sharp at any window size. The layout is kept until the
// text, a setting or the rectangle's size changes; revealing the text character by character (visibleCharacters)
// draws a prefix of the same layout.
//
//     <Text text="Hello &lt;b&gt;there&lt;/b&gt;" font="Quicksand" size="44" alignment="center" color="@ink"/>
//
// Fields: text, font (family), size, bold, italic, color, alignment ("top-left", "center", "middle-right",
// "bottom-justified": a vertical and a horizontal word in any order; a missing one stays as it was, and "center"
// alone centres both ways), wrap, overflow (overflow, truncate, ellipsis), autoSize, minSize, lineSpacing,
// visibleCharacters (-1 shows all).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace engine::ui {

class Text : public Graphic {
public:
    static constexpr float MINIMUM_SIZE = 22;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const TextSettings& Settings() const { return settings; }
    void SetFont(std::string family);
    void SetSize(float size);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetAlignment(TextAlignment alignment);
    void SetWrap(bool wrap);
    void SetOverflow(TextOverflow overflow);
    void SetAutoSize(bool autoSize, float minSize = MINIMUM_SIZE);
    void SetLineSpacing(float lineSpacing);

    // How many displayed characters to draw, tags excluded; -1 draws all. Changing it lays nothing out again.
    int VisibleCharacters() const { return visibleCharacters; }
    // Off, the text shows as written, tags and all: what a player types is never read as markup.
    void SetRichText(bool value);
    bool RichText() const { return richText; }
    void SetVisibleCharacters(int count);

    // What the layout made of the text, laid out now if anything changed.
    const std::string& PlainText() const;
    int LineCount() const { return Layout().lineCount; }
    // The characters the layout shows (those cut off by the overflow are not counted).
    int DisplayedCharacterCount() const { return static_cast<int>(Layout().characters.size()); }
    // The size used after auto-size.
    float ShownSize() const { return Layout().size; }
    // A displayed character's box in the object's own space (its pivot is the origin); none past the end.
    std::optional<Rect> CharacterRect(int index) const;
    // How many times the text has been laid out, for tests and budgets.
    std::uint64_t LayoutCount() const { return layouts; }

    void Fill(render::DrawList& list, DrawContext& context) override;
    std::optional<Rect> DrawnBounds() const override;
    // The natural width (unwrapped) and the height when wrapped at width, at the full size.
    Vec2 PreferredSize(float width) const override;

    void Bind(Fields& fields) override;

private:
    // The layout for the current text, settings and rectangle, built only when one of them changed.
    const TextLayout& Layout() const;
    const Markup& ParsedMarkup() const;
    template <class T>
    void Change(T& field, T value);

    std::string text;
    TextSettings settings;
    int visibleCharacters = -1;

    bool richText = true;
    mutable std::optional<std::string> parsedText;
    mutable bool parsedRich = true;
    mutable Markup markup;
    mutable std::optional<std::pair<TextSettings, Vec2>> laidFor;
    mutable std::string laidText;
    mutable TextLayout layout;
    mutable std::uint64_t layouts = 0;
    struct Preferred {
        std::string text;
        TextSettings settings;
        float width;
        Vec2 size;
    };
    mutable std::optional<Preferred> preferred;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldTraits<ui::TextAlignment> {
    static bool Parse(std::string_view text, ui::TextAlignment& value, FieldContext&, int line);
};

}  // namespace engine
