/*
 * Checks how a Text wraps, aligns, sizes and cuts its lines, what it draws, and how a template and
 * a theme style set its fields. The layout tests read back line counts and character rectangles,
 * while the drawing tests fill a draw list and look at its vertices. LayoutCount links the two:
 * moving, recolouring or revealing text must not lay it out again, while new text or a new size
 * must. Theme styles are shared state, so the test that sets one clears it afterwards.
 */
#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/engine/scene/SceneFixture.h"

namespace engine::ui {
namespace {

using engine::testing::SceneTest;

class TextTest : public SceneTest {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without fonts.
    void SetUp() override { ASSERT_NE(TextFonts(), nullptr); }

    // Passes on only the settings named below; a test that sets another one, such as bold, must do
    // so on the Text itself.
    Text& Make(std::string markup, Vec2 size, TextSettings settings = {}) {
        Object& object = Object::Create("Text");
        object.GetTransform().SetSizeDelta(size);
        Text& text = object.AddComponent<Text>();
        text.SetText(std::move(markup));
        text.SetFont(settings.font);
        text.SetSize(settings.size);
        text.SetAlignment(settings.alignment);
        text.SetWrap(settings.wrap);
        text.SetOverflow(settings.overflow);
        text.SetAutoSize(settings.autoSize, settings.minSize);
        return text;
    }
    // An index without a rectangle reads as a default one, so a wrong index shows up as a failed
    // comparison and not as an access to an empty optional.
    static Rect Char(const Text& text, int index) { return text.CharacterRect(index).value_or(Rect{}); }
};

TEST_F(TextTest, WrapsAtSpacesAndInsideWordsTooLongForALine) {
    // The rectangle is centred on its pivot: its left edge is at -150.
    Text& text = Make("alpha beta gamma delta", {600, 400});
    EXPECT_EQ(text.LineCount(), 1);
    text.GetTransform().SetSizeDelta({150, 400});
    EXPECT_GT(text.LineCount(), 1);
    const std::string& plain = text.PlainText();
    for (const char* word : {"beta", "gamma", "delta"}) {
        const Rect first = Char(text, static_cast<int>(plain.find(word)));
        // A word never splits: it starts a line, or follows the one before it on the same line.
        if (first.x > -74) {
            // The character just before the word is the space, so the last letter of the previous
            // word is two back: "beta" starts at 6 and "alpha" ends at 4.
            EXPECT_FLOAT_EQ(first.y, Char(text, static_cast<int>(plain.find(word)) - 2).y) << word;
        } else {
            // At a width of 150 the left edge is at -75; the test above allows one unit for
            // rounding.
            EXPECT_NEAR(first.x, -75, 0.01) << word;
        }
    }
    Text& word = Make("incomprehensibilities", {100, 400});
    EXPECT_GE(word.LineCount(), 2);
    for (int i = 0; i < word.DisplayedCharacterCount(); ++i) {
        // The rectangle is 100 wide, so its right edge is at 50, with half a unit to spare.
        EXPECT_LE(Char(word, i).XMax(), 50.5f) << i;
    }
    Text& lines = Make("one<br>two\nthree", {400, 400});
    EXPECT_EQ(lines.LineCount(), 3);
    // The two line breaks count as characters: 3 + 1 + 3 + 1 + 5 = 13.
    EXPECT_EQ(lines.DisplayedCharacterCount(), 13);
    // Y runs upward, so the first line has the larger y; character 4 is the "t" of "two".
    EXPECT_GT(Char(lines, 0).y, Char(lines, 4).y);
}

TEST_F(TextTest, AlignsLinesInItsRectangle) {
    struct Case {
        const char* alignment;
        float left;    // expected left edge of the line, from the rectangle's left
        float bottom;  // expected room below the text, from the rectangle's bottom
    };
    const Text& probe = Make("Hi", {400, 200});
    const Rect measured = Char(probe, 1);
    // From the left edge of "H" to the right edge of "i", so the space between the letters is
    // included.
    const float width = measured.XMax() - Char(probe, 0).x;
    const float height = measured.height;
    // The words may come in either order and any case, and "Centre" is read like "center". A
    // single justified line is also the last of its paragraph, so it stays at the left edge.
    const Case cases[] = {
        {"top-left", 0, 200 - height},
        {"center", (400 - width) / 2, (200 - height) / 2},
        {"bottom-right", 400 - width, 0},
        {"right top", 400 - width, 200 - height},
        {"Centre", (400 - width) / 2, (200 - height) / 2},
        {"BOTTOM justify", 0, 0},
    };
    for (const Case& c : cases) {
        FieldTraits<TextAlignment> parse;
        TextAlignment alignment;
        // The parser needs a context, but the aligned names use no theme or references, and a
        // failure already shows in what Parse returns.
        struct NoContext : FieldContext {
            void Error(int, std::string) override {}
            void DeferReference(std::string, int, std::function<bool(Object&)>) override {}
            bool ThemeColor(std::string_view, Color&) override { return false; }
        } context;
        ASSERT_TRUE(parse.Parse(c.alignment, alignment, context, 0)) << c.alignment;
        Text& text = Make("Hi", {400, 200}, {.alignment = alignment});
        // The rectangle is centred, with its left edge at -200 and its bottom at -100, so adding
        // these gives the distances from its corner.
        EXPECT_NEAR(Char(text, 0).x + 200, c.left, 0.01) << c.alignment;
        EXPECT_NEAR(Char(text, 0).y + 100, c.bottom, 0.01) << c.alignment;
    }

    // A justified line fills the width; the last line of a paragraph stays left.
    Text& justified = Make("aa bb cc dd ee ff gg hh ii jj kk", {200, 400},
                           {.alignment = {HorizontalAlignment::Justified, VerticalAlignment::Top}});
    ASSERT_GE(justified.LineCount(), 2);
    float firstLineRight = 0;
    const float firstY = Char(justified, 0).y;
    for (int i = 0; i < justified.DisplayedCharacterCount(); ++i) {
        // Characters of one line share the same y, which picks out the first line. Spaces are left
        // out so that the edge measured is that of a visible letter.
        if (Char(justified, i).y == firstY && justified.PlainText()[static_cast<std::size_t>(i)] != ' ') {
            firstLineRight = std::max(firstLineRight, Char(justified, i).XMax());
        }
    }
    // The right edge of a rectangle 200 wide is at 100; the last line has to end clearly short of
    // it.
    EXPECT_NEAR(firstLineRight, 100, 0.5);
    EXPECT_LT(Char(justified, justified.DisplayedCharacterCount() - 1).XMax(), 99);
}

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFitsAndOverflowCutsLines) {
    const std::string story = "The villa woke slowly, one shutter at a time, and the pool held the whole sky.";
    TextSettings settings{.size = 60, .autoSize = true, .minSize = 22};
    Text& text = Make(story, {300, 200}, settings);
    const float shown = text.ShownSize();
    EXPECT_LT(shown, 60);
    EXPECT_GE(shown, 22);
    const Markup markup = ParseMarkup(story);
    TextSettings fixed = settings;
    // With automatic sizing off, Build lays the text out at exactly the size given. The size shown
    // must fit and one unit more must not, which proves it the largest to within a unit.
    fixed.autoSize = false;
    fixed.size = shown;
    EXPECT_TRUE(TextLayout::Build(markup, fixed, {300, 200}).fits);
    fixed.size = shown + 1;
    EXPECT_FALSE(TextLayout::Build(markup, fixed, {300, 200}).fits);
    // Never below the smallest size, even when that does not fit.
    Text& crowded = Make(story + story + story, {100, 50}, settings);
    EXPECT_EQ(crowded.ShownSize(), 22);

    Text& cut = Make(story, {300, 80}, {.overflow = TextOverflow::Ellipsis});
    EXPECT_LE(cut.LayoutCount(), 1u);
    EXPECT_LT(cut.DisplayedCharacterCount(), static_cast<int>(story.size()));
    EXPECT_GE(cut.LineCount(), 1);
    // The last line shown ends with an ellipsis inside the rectangle; no line falls below it.
    const TextLayout cutLayout = TextLayout::Build(markup, {.overflow = TextOverflow::Ellipsis}, {300, 80});
    // The bytes are the UTF-8 form of the ellipsis character. Its glyph is shaped separately to
    // recognise it at the end of the layout, and its advance added to the pen gives its right
    // edge.
    const render::ShapedGlyph ellipsis = cutLayout.faces.front().font->Shape("\xE2\x80\xA6", 30).front();
    EXPECT_EQ(cutLayout.glyphs.back().glyph, ellipsis.glyph);
    EXPECT_LE(cutLayout.glyphs.back().pen.x + ellipsis.advance, 300.5f);
    EXPECT_LE(cutLayout.extent.y, 80);
    const TextLayout truncated = TextLayout::Build(markup, {.overflow = TextOverflow::Truncate}, {300, 80});
    // Truncating keeps the same lines as the ellipsis does and only leaves the mark out.
    EXPECT_EQ(truncated.lineCount, cutLayout.lineCount);
    EXPECT_NE(truncated.glyphs.back().glyph, ellipsis.glyph);
    Text& spilling = Make(story, {300, 80});
    EXPECT_GT(spilling.LineCount(), cut.LineCount());
    // The story is plain ASCII without tags, so its length in bytes is its number of characters.
    EXPECT_EQ(spilling.DisplayedCharacterCount(), static_cast<int>(story.size()));
}

TEST_F(TextTest, PreferredSizeIsTheNaturalWidthAndTheWrappedHeight) {
    Text& text = Make("<b>wide</b> words to measure here", {10, 10});
    // A negative width sets no limit, so the text stays on one line.
    const Vec2 wide = text.PreferredSize(-1);
    const Vec2 narrow = text.PreferredSize(120);
    EXPECT_GT(wide.x, 120);
    // The width answered is the natural one even when a limit is given; only the height follows
    // the wrapping.
    EXPECT_EQ(narrow.x, wide.x);
    EXPECT_GT(narrow.y, wide.y * 1.5f);
    // A rectangle of exactly the preferred size must hold the text without wrapping, so rounding
    // may not cost it the last word.
    text.GetTransform().SetSizeDelta({wide.x, wide.y});
    EXPECT_EQ(text.LineCount(), 1);
}

TEST_F(TextTest, LaysOutOnlyWhenSomethingChanges) {
    Text& text = Make("Hello <b>there</b>", {400, 100});
    EXPECT_EQ(text.PlainText(), "Hello there");
    // Asking for the line count brings the layout up to date, so that work still pending is not
    // counted against the changes below.
    text.LineCount();
    const auto laid = text.LayoutCount();
    text.SetVisibleCharacters(3);
    text.SetColor(BLACK);
    text.GetTransform().SetAnchoredPosition({40, 40});
    text.LineCount();
    EXPECT_EQ(text.LayoutCount(), laid);
    text.SetText("Hello again");
    text.LineCount();
    EXPECT_EQ(text.LayoutCount(), laid + 1);
    text.GetTransform().SetSizeDelta({300, 100});
    text.LineCount();
    // One more layout for the new text and one for the new size.
    EXPECT_EQ(text.LayoutCount(), laid + 2);
}

// Text draws through a renderer's glyph cache with the game's fonts; sprites it never uses.
class TextDrawTest : public render::OffscreenTest {
protected:
    engine::testing::StillHost host;
    World world{host};
    // Stays above fonts: members are initialised in the order they are declared, and loading the
    // fonts writes its error here.
    std::string fontsError;
    std::optional<render::FontLibrary> fonts = render::FontLibrary::Load(render::GameFonts(), fontsError);
    render::GlyphCache glyphs{Gpu()};
    alignas(std::max_align_t) std::byte noSprites[1]{};
};

TEST_F(TextDrawTest, DrawsAPrefixOfTheLayoutOnWholePixels) {
    // Has to come before the context, which dereferences the optional.
    ASSERT_TRUE(fonts) << fontsError;
    DrawContext context{Gpu(), glyphs, *fonts, *reinterpret_cast<SpriteLibrary*>(noSprites), 1, 1.5f};

    Object& object = Object::Create("Line");
    object.GetTransform().SetLocalScale(1.5f);  // the canvas's own scale, as a canvas sets it
    // Off the pixel grid on purpose: the rounding checked below would prove little from a whole
    // position.
    object.GetTransform().SetAnchoredPosition({100.3f, 100.3f});
    object.GetTransform().SetSizeDelta({400, 100});
    Text& text = object.AddComponent<Text>();
    text.SetText("A <color=red>red</color> word");
    render::DrawList list(render::YAxis::Up);
    text.Fill(list, context);
    // Each glyph is a quad of four vertices.
    const std::size_t all = list.Vertices().size() / 4;
    EXPECT_EQ(all, 8u);  // the spaces draw nothing
    const auto layouts = text.LayoutCount();
    for (const render::Vertex& vertex : list.Vertices()) {
        EXPECT_EQ(vertex.position.x, std::round(vertex.position.x));
        EXPECT_EQ(vertex.position.y, std::round(vertex.position.y));
    }
    // Vertex 4 opens the second quad, the "r" of "red", as "A" takes the first four.
    EXPECT_EQ(list.Vertices()[4].color, render::Pack(Color::Rgb(0xFF0000)));

    // Characters are counted with their spaces, quads without: two characters are "A " and give
    // one quad, five are "A red" and give four.
    for (const auto& [visible, quads] : std::vector<std::pair<int, std::size_t>>{{0, 0}, {1, 1}, {2, 1}, {5, 4}}) {
        text.SetVisibleCharacters(visible);
        list.Clear();
        text.Fill(list, context);
        EXPECT_EQ(list.Vertices().size() / 4, quads) << visible;
    }
    EXPECT_EQ(text.LayoutCount(), layouts);
}

// A frame passes over a text whose drawn bounds its mask hides: every glyph must fall inside them, the text
// overflowing its rectangle, aligned anywhere in it, or scaled, as much as a plain one.
TEST_F(TextDrawTest, EveryGlyphFallsInsideTheDrawnBounds) {
    ASSERT_TRUE(fonts) << fontsError;
    DrawContext context{Gpu(), glyphs, *fonts, *reinterpret_cast<SpriteLibrary*>(noSprites), 1, 1.5f};
    const struct {
        const char* text;
        Vec2 box;
        TextAlignment alignment;
        TextOverflow overflow;
        float scale;
    } cases[] = {
        {"Plain words", {400, 100}, {}, TextOverflow::Overflow, 1},
        {"A line far too long for the little box it is given, and more", {60, 20}, {}, TextOverflow::Overflow, 1},
        {"Wrapped and spilling over the bottom of a short box", {120, 10}, {}, TextOverflow::Overflow, 1.5f},
        {"Àçcénts ýÿ gjpq",
         {300, 80},
         {HorizontalAlignment::Right, VerticalAlignment::Bottom},
         TextOverflow::Overflow,
         2},
        {"<i>Italic</i> <b>bold</b>",
         {300, 80},
         {HorizontalAlignment::Center, VerticalAlignment::Middle},
         TextOverflow::Ellipsis,
         1},
    };
    for (const auto& item : cases) {
        Object& object = Object::Create("Line");
        object.GetTransform().SetLocalScale(item.scale);
        object.GetTransform().SetAnchoredPosition({200, 300});
        object.GetTransform().SetSizeDelta(item.box);
        Text& text = object.AddComponent<Text>();
        text.SetText(item.text);
        text.SetAlignment(item.alignment);
        text.SetOverflow(item.overflow);
        render::DrawList list(render::YAxis::Up);
        text.Fill(list, context);
        const std::optional<Rect> bounds = text.DrawnBounds();
        ASSERT_TRUE(bounds) << item.text;
        // With no vertices the loop below would pass without checking anything.
        ASSERT_FALSE(list.Vertices().empty()) << item.text;
        for (const render::Vertex& vertex : list.Vertices()) {
            EXPECT_TRUE(bounds->Contains(vertex.position)) << item.text;
        }
    }
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(TextTest, TemplatesSetEveryFieldByNameAndTheThemeStyles) {
    // The style supplies the font, the size and the alignment, none of which the tag below sets
    // itself.
    Theme::SetStyle("title", {{"font", "Quicksand", 0}, {"size", "44", 0}, {"alignment", "center", 0}});
    std::vector<std::string> errors;
    // The XML reader turns the escaped brackets into "<b>" and "</b>", which the Text then reads
    // as markup; this is why the plain text expected is "Hi there".
    auto parsed = Template::Parse(R"(<object name="Title" width="400" height="100">
  <Text style="title" text="Hi &lt;b&gt;there&lt;/b&gt;" bold="true" italic="false" wrap="false" overflow="Ellipsis"
        autoSize="true" minSize="24" lineSpacing="1.2" visibleCharacters="2" color="#2A1B3D"/>
</object>)",
                                  "title.xml", [](std::string_view) { return nullptr; }, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(parsed->Check().empty());
    Text& text = *parsed->Instantiate().GetComponent<Text>();
    const TextSettings& settings = text.Settings();
    EXPECT_EQ(settings.font, "Quicksand");
    EXPECT_EQ(settings.size, 44);
    // A lone "center" centres on both axes.
    EXPECT_EQ(settings.alignment, (TextAlignment{HorizontalAlignment::Center, VerticalAlignment::Middle}));
    EXPECT_EQ(settings.overflow, TextOverflow::Ellipsis);
    EXPECT_TRUE(settings.bold && settings.autoSize && !settings.wrap);
    EXPECT_EQ(settings.minSize, 24);
    EXPECT_EQ(text.VisibleCharacters(), 2);
    EXPECT_EQ(text.PlainText(), "Hi there");
    EXPECT_EQ(text.GetColor(), Color::Rgb(0x2A1B3D));
    // Styles outlive the objects that used them, and would otherwise reach later tests.
    Theme::Clear();

    auto wrong = Template::Parse(R"(<object><Text alignment="sideways" overflow="spill"/></object>)", "bad.xml",
                                 [](std::string_view) { return nullptr; }, errors);
    // Bad values are reported by Check, one error for each attribute, and the first does not hide
    // the second.
    EXPECT_EQ(wrong->Check().size(), 2u);
}

}  // namespace
}  // namespace engine::ui
