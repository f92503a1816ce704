/*
 * Pins down the text that composite patterns, standard numeric formats and custom digit patterns
 * produce, for the invariant culture and for named ones. Most tests are tables of a pattern, a
 * value and the expected text, so a new rule is usually one more row. The number culture is shared
 * state that outlives a test, and the fixture puts it back after each one.
 */
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/NumberCulture.h"

namespace {

enum class Mood { Happy, Sad };
constexpr auto EnumNames(Mood) {
    return std::to_array<base::EnumEntry<Mood>>({{Mood::Happy, "Happy"}, {Mood::Sad, "Sad"}});
}

class FormatTest : public testing::Test {
protected:
    // Runs even when a failed ASSERT leaves a test early, so a German or Indian culture cannot
    // leak into the next test.
    void TearDown() override { base::SetInvariantNumberCulture(); }
};

TEST_F(FormatTest, ItemsAlignmentAndArgumentKinds) {
    EXPECT_EQ(base::Format("S{0:00}_E{1:000}", 3, 7), "S03_E007");
    EXPECT_EQ(base::Format("{0} has {1} coins, {2}, {3}", "Ana", 12, true, 2.5), "Ana has 12 coins, True, 2.5");
    EXPECT_EQ(base::Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    // A positive width pads on the left and a negative one on the right; a text that already fills
    // its width gets no padding.
    EXPECT_EQ(base::Format("[{0,5}|{0,-5}|{0,2}]", "ab"), "[   ab|ab   |ab]");
    // The format is applied first and the padding after it: "3.1" has three characters, so three
    // spaces are added.
    EXPECT_EQ(base::Format("[{0,6:F1}]", 3.14159), "[   3.1]");
    EXPECT_EQ(base::Format("[{0,3}]", "é"), "[  é]") << "width counts code points";
    EXPECT_EQ(base::Format("{0} {1}", Mood::Sad, static_cast<Mood>(7)), "Sad 7");
    EXPECT_EQ(base::Format("{0}", static_cast<const char*>(nullptr)), "");
}

TEST_F(FormatTest, MalformedItemsStayAsWritten) {
    struct Row {
        std::string_view pattern, expected;
    };
    // A doubled brace stands for one brace, and whatever is not a complete item is copied
    // unchanged, including an index with no argument. "{{{0}}}" reads as an escaped brace, the
    // item {0} and another escaped brace, giving "{x}". Numbers too large to hold make an item
    // malformed and do not wrap round, while spaces around the index are allowed.
    for (const Row& row : {
             Row{"{{0}}", "{0}"},
             Row{"{{{0}}}", "{x}"},
             Row{"a { b", "a { b"},
             Row{"a } b", "a } b"},
             Row{"{", "{"},
             Row{"}", "}"},
             Row{"{0", "{0"},
             Row{"{0:", "{0:"},
             Row{"{0,}", "{0,}"},
             Row{"{0,-}", "{0,-}"},
             Row{"{1}", "{1}"},
             Row{"{-1}", "{-1}"},
             Row{"{x}", "{x}"},
             Row{"{}", "{}"},
             Row{"{0:{1}}", "{0:{1}}"},
             Row{"{99999999999999999999}", "{99999999999999999999}"},
             Row{"{0,99999999999}", "{0,99999999999}"},
             Row{"{ 0 }", "x"},
         }) {
        EXPECT_EQ(base::Format(row.pattern, "x"), row.expected) << row.pattern;
    }
    EXPECT_EQ(base::Format("no arguments {0}"), "no arguments {0}");
}

TEST_F(FormatTest, StandardNumericFormats) {
    struct Row {
        std::string_view pattern;
        base::FormatArg value;
        std::string_view expected;
    };
    // Halves round away from zero, so 2.5 gives 3 and -1234.5 gives -1,235. 1.005 stays at 1.00
    // because the nearest double lies just below it. A negative number that rounds to zero loses
    // its sign. Hex digits follow the width of the argument's type: -1 is FFFFFFFF as an int and
    // FFFF as an int16_t. An unknown letter, or D on a fraction, falls back to the plain form.
    const Row rows[] = {
        {"{0:n0}", 1234567, "1,234,567"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:n0}", -1234.5, "-1,235"},
        {"{0:n0}", 999.5, "1,000"},
        {"{0:n}", 0.125, "0.13"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F2}", 1.005, "1.00"},
        {"{0:F1}", -0.04, "0.0"},
        {"{0:F3}", 7, "7.000"},
        {"{0:D4}", 42, "0042"},
        {"{0:D3}", -5, "-005"},
        {"{0:d}", std::int64_t{-9223372036854775807 - 1}, "-9223372036854775808"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X2}", 10, "0A"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", std::int16_t{-1}, "FFFF"},
        {"{0:X}", std::uint64_t{18446744073709551615u}, "FFFFFFFFFFFFFFFF"},
        {"{0:P1}", 0.256, "25.6 %"},
        {"{0:E2}", 12345.678, "1.23E+004"},
        {"{0:e}", 0.0, "0.000000e+000"},
        {"{0:G3}", 1234.5, "1.23E+03"},
        {"{0:G4}", 0.5, "0.5"},
        {"{0:Q}", 12, "12"},
        {"{0:D2}", 1.5, "1.5"},
        {"{0}", 0.1, "0.1"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", -0.0001, "-0.0001"},
        {"{0}", 1.0 / 0.0, "Infinity"},
        {"{0:N2}", 0.0 / 0.0, "NaN"},
        {"{0}", std::uint64_t{18446744073709551615u}, "18446744073709551615"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(base::FormatArgs(row.pattern, std::span(&row.value, 1)), row.expected) << row.pattern;
    }
}

TEST_F(FormatTest, CustomNumericFormats) {
    struct Row {
        std::string_view format;
        double value;
        std::string_view expected;
    };
    // Sections between semicolons serve positive, negative and zero values. 0.2 rounds to 0 under
    // "+0", so it takes the zero section, and an empty negative section falls back to the first
    // one with a minus sign. A comma after the last digit place divides by a thousand: 1234567
    // becomes 1234.567 and is written as 1,235K. Digits fill the places from the right around any
    // literals, so 905 in "00:00" gives 09:05.
    const Row rows[] = {
        {"00", 3, "03"},
        {"00", 123, "123"},
        {"000", -7, "-007"},
        {"0.00", 3.14159, "3.14"},
        {"0.00", 0.005, "0.01"},
        {"0.00", -0.001, "0.00"},
        {"#,##0", 1234567.8, "1,234,568"},
        {"#,##0", 12, "12"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.#", 1.0, "1"},
        {"0.#", 1.25, "1.3"},
        {"0.0#", 2.5, "2.5"},
        {"#.##", 0.5, ".5"},
        {"#", 0, ""},
        {".00", 12.5, "12.50"},
        {"0%", 0.256, "26%"},
        {"#,##0,K", 1234567, "1,235K"},
        {"+0;-0;zero", -3, "-3"},
        {"+0;(0);zero", -3, "(3)"},
        {"+0;(0);zero", 0.2, "zero"},
        {"0;;zero", -4, "-4"},
        {"'#'0 \\# \"x;y\"", 5, "#5 # x;y"},
        {"(###) ###-####", 5551234567, "(555) 123-4567"},
        {"00:00", 905, "09:05"},
        {"abc", 5, "abc"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(base::FormatValue(row.value, row.format), row.expected) << row.format << " " << row.value;
    }
    EXPECT_EQ(base::FormatValue(42, "0000"), "0042");
    // This value is 2^53 + 1, which a double cannot hold; the last digit is right only if integers
    // are not converted on the way.
    EXPECT_EQ(base::FormatValue(std::int64_t{9007199254740993}, "#,##0"), "9,007,199,254,740,993");
}

TEST_F(FormatTest, CultureChangesSeparatorsAndGrouping) {
    // Names are accepted with an underscore, as here, or with a hyphen, as in "hi-IN" below.
    ASSERT_TRUE(base::SetNumberCulture("de_DE"));
    EXPECT_EQ(base::Format("{0:n2}", 1234.5), "1.234,50");
    EXPECT_EQ(base::Format("{0:n0} {1}", 1234567, 2.5), "1.234.567 2,5");
    EXPECT_EQ(base::Format("{0:#,##0.0}", 1234.56), "1.234,6");
    EXPECT_EQ(base::FormatNumber(-1234.5, 1), "-1.234,5");

    ASSERT_TRUE(base::SetNumberCulture("hi-IN"));
    // Indian grouping takes the last three digits first and then goes on in pairs.
    EXPECT_EQ(base::Format("{0:n0}", 12345678), "1,23,45,678");

    EXPECT_FALSE(base::SetNumberCulture("xx_QQ"));
    EXPECT_EQ(base::Format("{0:n1}", 1234.5), "1,234.5");
    // German is set first so that the reset has something to undo.
    base::SetNumberCulture("de_DE");
    base::SetInvariantNumberCulture();
    EXPECT_EQ(base::FormatNumber(1234.5, 2), "1,234.50");
}

}  // namespace
