/*
 * Pins down the text helpers on UTF-8 strings: case mapping and folding, trimming, splitting,
 * joining, replacing and validation. The tests are tables of inputs and results, chosen mostly for
 * the edges, such as letters that change length with case, empty separators and malformed bytes.
 */
#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

using base::Case;

TEST(TextTest, CaseMappingFollowsUnicodeBeyondAscii) {
    struct Row {
        std::string_view text, upper, lower;
    };
    // The mappings do not undo each other: ß becomes SS, which lowers to ss, and dotless ı becomes
    // a plain I. Lowering İ gives an i followed by a combining dot, so the text grows.
    for (const Row& row :
         {Row{"Hello", "HELLO", "hello"}, Row{"straße", "STRASSE", "straße"}, Row{"Élodie", "ÉLODIE", "élodie"},
          Row{"İstanbul", "İSTANBUL", "i\u0307stanbul"}, Row{"ıi", "II", "ıi"}, Row{"Ωμέγα", "ΩΜΈΓΑ", "ωμέγα"}}) {
        EXPECT_EQ(base::ToUpper(row.text), row.upper) << row.text;
        EXPECT_EQ(base::ToLower(row.text), row.lower) << row.text;
    }
    EXPECT_EQ(base::LowerAscii("ÉLODIE.PNG"), "Élodie.png") << "only A to Z change, so the bytes stay in place";
    // The first letter is a whole code point, here two bytes, not the first byte.
    EXPECT_EQ(base::UpperFirst("élan vital"), "Élan vital");
    EXPECT_EQ(base::UpperFirst(""), "");
}

TEST(TextTest, IgnoringCaseComparesFoldedText) {
    EXPECT_TRUE(base::EqualsIgnoreCase("Hair_Long", "hair_long"));
    EXPECT_TRUE(base::EqualsIgnoreCase("STRASSE", "straße"));
    EXPECT_TRUE(base::EqualsIgnoreCase("ÉCOLE", "école"));
    EXPECT_FALSE(base::EqualsIgnoreCase("abc", "abd"));
    EXPECT_FALSE(base::EqualsIgnoreCase("abc", "ab"));
    // By bytes the capital B would sort before a; folding puts apple first.
    EXPECT_LT(base::CompareIgnoreCase("apple", "Banana"), 0);
    EXPECT_GT(base::CompareIgnoreCase("Zebra", "apple"), 0);
    EXPECT_TRUE(base::LessIgnoreCase("ab", "ABC"));
    EXPECT_TRUE(base::StartsWith("Chapter 1", "chap", Case::Ignore));
    EXPECT_FALSE(base::StartsWith("Chapter 1", "chap"));
    EXPECT_TRUE(base::EndsWith("photo.PNG", ".png", Case::Ignore));
    EXPECT_TRUE(base::Contains("Über Alles", "ÜBER", Case::Ignore));
    EXPECT_FALSE(base::Contains("abc", "x"));
}

TEST(TextTest, TrimSplitJoinAndReplace) {
    // The no-break space, two bytes in UTF-8, counts as white space.
    EXPECT_EQ(base::Trim(" \t\u00A0 word \r\n"), "word");
    EXPECT_EQ(base::TrimStart("  a b "), "a b ");
    EXPECT_EQ(base::TrimEnd("  a b "), "  a b");
    EXPECT_EQ(base::Trim("   "), "");

    using Pieces = std::vector<std::string>;
    // Four separators always make five pieces, so empty ones at either end are kept unless
    // skipped.
    EXPECT_EQ(base::Split(",a,,b,", ','), (Pieces{"", "a", "", "b", ""}));
    EXPECT_EQ(base::Split(",a,,b,", ',', base::Pieces::SkipEmpty), (Pieces{"a", "b"}));
    EXPECT_EQ(base::Split("", ','), (Pieces{""}));
    // Matching goes from left to right, so of three colons the first two separate and the third
    // stays with c.
    EXPECT_EQ(base::Split("a::b:::c", "::"), (Pieces{"a", "b", ":c"}));
    EXPECT_EQ(base::Split("abc", ""), (Pieces{"abc"}));
    EXPECT_EQ(base::Join(Pieces{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(base::Join(Pieces{}, ","), "");

    EXPECT_EQ(base::ReplaceAll("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(base::ReplaceAll("{name} and {name}", "{name}", "Ana"), "Ana and Ana");
    EXPECT_EQ(base::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(base::ReplaceAll("abc", "b", ""), "ac");
}

TEST(TextTest, CodePointsAndValidity) {
    EXPECT_EQ(base::CodePointLength("añ€😀"), 4u);
    EXPECT_TRUE(base::IsValidUtf8("añ€😀"));
    // In turn: a lead byte with nothing after it, a byte UTF-8 never uses, a continuation byte
    // with no lead, an encoded surrogate, and a slash in an overlong form.
    for (std::string_view bad : {"\xC3", "\xFF", "a\x80", "\xED\xA0\x80", "\xC0\xAF"}) {
        EXPECT_FALSE(base::IsValidUtf8(bad)) << bad;
    }
}

}  // namespace
