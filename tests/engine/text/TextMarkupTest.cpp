/*
 * Checks the markup parser against a table of source text, expected plain text and expected runs,
 * the runs being written out by Describe in a short bracketed form. What the parser does not take
 * for a tag stays in the plain text as written. Tag colours are then checked on their own through
 * ParseTagColor.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextMarkup.h"

namespace engine::ui {
namespace {

// Writes the runs as the plain text with the style of each run around it, for compact expectations.
std::string Describe(const Markup& markup) {
    std::string out;
    for (const MarkupRun& run : markup.runs) {
        std::string style;
        if (run.bold) style += "b";
        if (run.italic) style += "i";
        if (run.sizeScale != 1 || run.sizeOffset != 0) {
            // Sizes are worked out against a base of 30: "+4" gives 34 and "50%" gives 15. Nested,
            // the offset comes before the scale: (30 + 10) * 50% = 20.
            style += "s" + std::to_string(static_cast<int>(run.Size(30)));
        }
        // Only red is written, so green and blue both read c0, and #11223344 reads c17 from its
        // 0x11.
        if (run.color) style += "c" + std::to_string(static_cast<int>(run.color->r * 255));
        const std::string piece = markup.plain.substr(run.begin, run.end - run.begin);
        out += style.empty() ? piece : "[" + style + ":" + piece + "]";
    }
    return out;
}

TEST(TextMarkupTest, ReadsTagsAndKeepsWhatIsNoTag) {
    struct Case {
        const char* markup;
        const char* plain;
        const char* runs;
    };
    // A closing tag ends its own kind, not the innermost one: in "<b>over<i>lap</b>ping</i>" the
    // italic outlives the bold. In "<<b>>" the first "<" is text, and the bold left open runs to
    // the end over the last ">".
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"a <b>bold</b> word", "a bold word", "a [b:bold] word"},
        {"<B>upper</b><I>case</I>", "uppercase", "[b:upper][i:case]"},
        {"<b>nest <i>both</i></b>", "nest both", "[b:nest ][bi:both]"},
        {"<b>over<i>lap</b>ping</i>", "overlapping", "[b:over][bi:lap][i:ping]"},
        {"one<br>two<BR/>three\nfour", "one\ntwo\nthree\nfour", "one\ntwo\nthree\nfour"},
        {"<size=40>abs</size><size=+4>rel</size><size=-6>less</size><size=50%>half</size>", "absrellesshalf",
         "[s40:abs][s34:rel][s24:less][s15:half]"},
        {"<size=+10><size=50%>nested</size></size>", "nested", "[s20:nested]"},
        {"<color=red>r</color><Color=#0F0>g</color><color=\"#0000FF\">b</color><COLOR=LightRed>l</COLOR>", "rgbl",
         "[c255:r][c0:g][c0:b][c255:l]"},
        {"<color=#11223344>alpha</color>", "alpha", "[c17:alpha]"},
        {"<colour=white>w</colour>", "w", "[c255:w]"},
        // Not tags: shown as written.
        {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"</b>stray", "</b>stray", "</b>stray"},
        {"<b unclosed", "<b unclosed", "<b unclosed"},
        {"<<b>>", "<>", "<[b:>]"},
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>", "<color=nocolour>x</color>"},
        {"<color=#12345>x", "<color=#12345>x", "<color=#12345>x"},
        {"<size=big>x</size>", "<size=big>x</size>", "<size=big>x</size>"},
        {"<size=0>x", "<size=0>x", "<size=0>x"},
        {"<b=1>x</b=2>", "<b=1>x</b=2>", "<b=1>x</b=2>"},
        {"<br=3>", "<br=3>", "<br=3>"},
        {"<>", "<>", "<>"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const Markup markup = ParseMarkup(c.markup);
        EXPECT_EQ(markup.plain, c.plain) << c.markup;
        EXPECT_EQ(Describe(markup), c.runs) << c.markup;
    }
}

TEST(TextMarkupTest, TagColoursTakeNamesAndHexInEveryLength) {
    EXPECT_EQ(ParseTagColor("#fff"), WHITE);
    EXPECT_EQ(ParseTagColor("Cyan"), Color::Rgb(0x00FFFF));
    EXPECT_EQ(ParseTagColor("#FF8800"), Color::Rgb(0xFF8800));
    // The last two digits are the alpha: 0x80 is 128 of 255.
    EXPECT_EQ(ParseTagColor("#FF880080"), Color::Rgb(0xFF8800, 128 / 255.0f));
    EXPECT_FALSE(ParseTagColor("#GG0000"));
    // Three, six and eight digits are read; four are not.
    EXPECT_FALSE(ParseTagColor("#1234"));
    EXPECT_FALSE(ParseTagColor("@nothing"));
}

}  // namespace
}  // namespace engine::ui
