/*
 * Covers format functions, the bracketed select, plural and ordinal parts of a line, together with
 * the plural rules behind them. Most tests go through Expand, which runs the whole path: parse the
 * brackets into numbered markers, pick a case for each function, then put the replacements back.
 * One test stops after parsing to look at the intermediate form, and the last asks NumberPlurals
 * directly. The number culture is state shared between calls, so the test that changes it also
 * sets it back.
 */
#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "base/NumberCulture.h"
#include "dialogue/Dialogue.h"
#include "dialogue/NumberPlurals.h"

namespace dialogue {
namespace {

using testing::RaisesError;

std::string Expand(const std::string& text, const char* locale = "en") {
    return Dialogue::ExpandFormatFunctions(text, locale);
}

TEST(FormatFunctions, ChoosesPluralSelectAndOrdinalCases) {
    struct Case {
        std::string text;
        const char* locale;
        std::string expanded;
    };
    // The percent sign stands for the value, and a backslash keeps it literal; an escape that is
    // not known, such as the one before q, disappears with its letter. Locale codes must match
    // exactly, so "en-GB", "EN" and the empty code all end in the other case, even for 1. In the
    // "B B" row the text becomes "{0} {1}", the first replacement turns it into "{1} {1}", and the
    // second then fills both.
    const Case cases[] = {
        {"You have [plural \"3\" one=\"% apple\" other=\"% apples\"].", "en", "You have 3 apples."},
        {"You have [plural \"1\" one=\"% apple\" other=\"% apples\"].", "en", "You have 1 apple."},
        {"You have [plural \"1\" one=\"% apple\" other=\"% apples\"].", "en-GB", "You have 1 apples."},
        {"[plural \"1.5\" one=\"one\" other=\"other\"]", "en", "other"},  // visible fraction digits
        {"[plural \"2\" one=\"a\" few=\"b\" many=\"c\" other=\"d\"]", "ru", "b"},
        {"[plural \"5\" one=\"a\" few=\"b\" many=\"c\" other=\"d\"]", "ru", "c"},
        {"[plural \"0\" zero=\"z\" other=\"o\"]", "ar", "z"},
        {"[plural \"1\" one=\"a\" other=\"b\"]", "EN", "b"},
        {"[plural \"1\" one=\"a\" other=\"b\"]", "", "b"},
        {"[select \"b\" a=\"first\" b=\"second\"]", "en", "second"},
        {"[select \"c\" a=\"first\"]", "en", "<no replacement for c>"},
        {"[ordinal \"2\" one=\"%st\" two=\"%nd\" few=\"%rd\" other=\"%th\"]", "en", "2nd"},
        {"[ordinal \"23\" one=\"%st\" two=\"%nd\" few=\"%rd\" other=\"%th\"]", "en", "23rd"},
        {"[ordinal \"11\" one=\"%st\" two=\"%nd\" few=\"%rd\" other=\"%th\"]", "en", "11th"},
        {"[select \"x\" x=\"100\\% \\\"sure\\\" \\\\ \\q\"]", "en", "100% \"sure\" \\ "},
        {"[ select\n\"a\"  a = \"line\nbreak\" ]", "en", "line\nbreak"},
        {"no functions ] here", "en", "no functions ] here"},
        {"[select \"a\" a=\"{1}\"] [select \"b\" b=\"B\"]", "en", "B B"},  // a replacement meets a later marker
        // Letters, digits and blanks of any script.
        {"[select \"prénom\"\u3000prénom=\"Léa\"\u00a0_名前١=\"x\"]", "fr", "Léa"},
        {"[select \"_名前١\" prénom=\"Léa\" _名前١=\"ユイ\"\u2003]", "ja", "ユイ"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text, c.locale), c.expanded) << c.text << " in " << c.locale;
}

TEST(FormatFunctions, ReadsPluralValuesInTheRegionalFormat) {
    // An ASSERT, because without the German culture the next two checks would read the numbers by
    // other rules.
    ASSERT_TRUE(base::SetNumberCulture("de_DE"));
    // The comma is the decimal sign here, so the value is 1.5, which is not the one case in
    // English.
    EXPECT_EQ(Expand("[plural \"1,5\" one=\"a\" other=\"b\"]"), "b");
    // The dot groups thousands here, so this is 1000 and takes other; read as a decimal point it
    // would be 1 and give "a".
    EXPECT_EQ(Expand("[plural \"1.000\" one=\"a\" other=\"b\"]"), "b");
    // Needed before the checks below, and for later tests in the same process. The checks above
    // are EXPECTs, so a failure there still reaches this line.
    base::SetInvariantNumberCulture();
    // Blanks around the number are ignored and the sign does not count: -1 chooses the same case
    // as 1.
    EXPECT_EQ(Expand("[plural \" -1 \" one=\"a\" other=\"b\"]"), "a");
    EXPECT_EQ(Expand("[plural \"1e0\" one=\"a\" other=\"b\"]"), "a");
}

TEST(FormatFunctions, ParsesFunctionsIntoMarkers) {
    const auto [marked, functions] =
        Dialogue::ParseFormatFunctions(R"(A [select "x" x="%!" y="no"] and [plural "2" other="%"].)");
    EXPECT_EQ(marked, "A {0} and {1}.");
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[0].functionName, "select");
    EXPECT_EQ(functions[0].value, "x");
    // Parsing already swaps the percent sign for a placeholder, leaving the value itself to be
    // filled in during expansion.
    EXPECT_EQ(*functions[0].data.Find("x"), "<VALUE PLACEHOLDER>!");
    // The value "2" is kept apart from the cases, so just other is counted.
    EXPECT_EQ(functions[1].data.Size(), 1u);
}

TEST(FormatFunctions, ReportsMalformedFunctionsWithTheLine) {
    // Messages are compared whole, including their uneven quoting: the one about a missing string
    // puts no quotes around the line. The Arabic digit may appear inside an identifier, as the
    // cases further up show, but may not start one. The byte \xff is not valid UTF-8 and is
    // refused as an identifier too.
    const std::pair<std::string, std::string> cases[] = {
        {"She [laughs].", "Invalid formatting function laughs in line \"She [laughs].\""},
        {"[\"x\"]", "Expected an identifier inside a format function in line \"[\"x\"]\""},
        {"[select \"x\" ١a=\"b\"]",
         "Expected an identifier inside a format function in line \"[select \"x\" ١a=\"b\"]\""},
        {"[select \"x\" \xff=\"b\"]",
         "Expected an identifier inside a format function in line \"[select \"x\" \xff=\"b\"]\""},
        {"[select x]", "Expected a string inside a format function in line [select x]"},
        {"[select \"x\" a \"b\"]", "Expected a = inside a format function in line \"[select \"x\" a \"b\"]\""},
        {"[select \"x\" a=\"b\"", "Unexpected end of line inside a format function in line \"[select \"x\" a=\"b\""},
        {"[select \"x", "Unexpected end of line inside a format function in line \"[select \"x"},
        {"[select \"x\" a=\"1\" a=\"2\"]",
         "Duplicate value 'a' in format function inside line \"[select \"x\" a=\"1\" a=\"2\"]\""},
        {"[plural \"three\" other=\"x\"]",
         "Error while pluralising line '[plural \"three\" other=\"x\"]': 'three' is not a number"},
    };
    for (const auto& [text, message] : cases) {
        // The init-capture makes a plain reference, because a structured binding could not be
        // captured directly before C++20.
        EXPECT_TRUE(RaisesError([&text = text] { Expand(text); }, ErrorKind::Argument, message)) << text;
    }
}

// A code that is not matched falls back to Other, so "en-US" gives Other for 1 where "en" gives
// One. A region can have rules of its own: 0 is One for "pt" but Other for "pt_PT".
TEST(NumberPlurals, MatchesLanguageCodesExactly) {
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("en", 1), PluralCase::One);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("en-US", 1), PluralCase::Other);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("pt_PT", 0), PluralCase::Other);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("pt", 0), PluralCase::One);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("root", 1), PluralCase::Other);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("fr", 1.5), PluralCase::One);
    EXPECT_EQ(NumberPlurals::GetOrdinalPluralCase("en", 3), PluralCase::Few);
    EXPECT_EQ(NumberPlurals::GetCardinalPluralCase("en", -1), PluralCase::One);
}

}  // namespace
}  // namespace dialogue
