/*
 * Fixes how CSV text turns into records of strings and back. ReadCsv keeps each line, the header
 * included, while ReadCsvTable takes the first record as column names and fits later rows to them.
 */
#include <gtest/gtest.h>

#include "base/Csv.h"

namespace {

using Records = std::vector<base::CsvRecord>;

TEST(CsvTest, ReadsQuotesLineBreaksAndBothLineEndings) {
    const std::string_view text =
        "\xEF\xBB\xBF"
        "id,text,note\r\n"
        "1,\"Hello, world\",\"say \"\"hi\"\"\"\r\n"
        "2,\"two\r\nlines\",\n"
        "\n"
        "3,,\"\"\n";
    // The byte order mark is gone from the first field, and the empty line is still a record,
    // holding one empty field.
    const Records expected{
        {"id", "text", "note"}, {"1", "Hello, world", "say \"hi\""}, {"2", "two\r\nlines", ""}, {""}, {"3", "", ""}};
    EXPECT_EQ(base::ReadCsv(text), expected);
    EXPECT_EQ(base::ReadCsv("a;b\nc;\"d;e\"", ';'), (Records{{"a", "b"}, {"c", "d;e"}}));
    EXPECT_EQ(base::ReadCsv(""), Records{});
    // A quote that is never closed takes the rest of the text, commas and line breaks included.
    EXPECT_EQ(base::ReadCsv("\"open,quote\nrest"), (Records{{"open,quote\nrest"}}));
    EXPECT_EQ(base::ReadCsv("a\rb,c"), (Records{{"a\rb", "c"}})) << "a lone CR is part of the field";
}

TEST(CsvTest, WritesWhatReadsBack) {
    const Records records{{"plain", "with,comma", "with \"quote\""}, {"line\nbreak", " padded", ""}, {"é"}};
    const std::string text = base::WriteCsv(records);
    EXPECT_EQ(text, "plain,\"with,comma\",\"with \"\"quote\"\"\"\r\n\"line\nbreak\",\" padded\",\r\né\r\n");
    EXPECT_EQ(base::ReadCsv(text), records);
}

TEST(CsvTest, TableRowsAreKeyedByColumn) {
    const auto table = base::ReadCsvTable("key,price,currency\nhat,10,coins\n\nwig,5\nbag,1,gems,extra\n");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"key", "price", "currency"}));
    // Four lines follow the header, but unlike ReadCsv the table skips the blank one. The short
    // row reads its missing currency as empty, and the fourth field of the last row has no column
    // and is not counted.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(*table.rows[0].Find("price"), "10");
    EXPECT_EQ(*table.rows[1].Find("currency"), "");
    EXPECT_EQ(table.rows[2].Size(), 3u);
    EXPECT_TRUE(base::ReadCsvTable("").rows.empty());
}

}  // namespace
