/*
 * Checks that log lines are filtered by level, formatted and stripped of tags before a sink gets
 * them, and that a sink may remove itself while it runs. The fixture holds one capturing sink for
 * the length of a test, and the tests compare what it collected. The tag conversions are checked
 * directly afterwards.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/RichText.h"

namespace {

using base::Log::Level;

class LogTest : public testing::Test {
protected:
    void SetUp() override { base::Log::SetConsole(false); }
    // Console and level belong to the logger, not to the fixture, so they are put back here or the
    // next test would start with them changed.
    void TearDown() override {
        base::Log::SetConsole(true);
        base::Log::SetMinimumLevel(Level::Info);
    }

    std::vector<std::pair<Level, std::string>> lines;
    // Declared after lines, so the vector exists before the sink can write to it and outlives it.
    base::Log::ScopedSink capture{[this](Level level, std::string_view text) { lines.emplace_back(level, text); }};
};

TEST_F(LogTest, SinksReceiveFilteredLinesWithoutTags) {
    base::Log::Info("<b>Loaded</b> {0} books", 3);
    base::Log::SetMinimumLevel(Level::Warning);
    base::Log::Info("dropped {0}", 1);
    base::Log::Info("dropped too");
    base::Log::Warning("<color=orange>Slow</color> frame");
    base::Log::Error("Failed: {0:n0} bytes", 1234567);
    base::Log::Error("a { brace stays");
    const std::vector<std::pair<Level, std::string>> expected{{Level::Info, "Loaded 3 books"},
                                                              {Level::Warning, "Slow frame"},
                                                              {Level::Error, "Failed: 1,234,567 bytes"},
                                                              {Level::Error, "a { brace stays"}};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(base::Log::IsEnabled(Level::Info));
}

TEST_F(LogTest, SinkMayRemoveItselfAndLogWhileCalled) {
    int calls = 0;
    int id = 0;
    // The lambda takes id by reference because AddSink returns it after the lambda is made. It
    // removes itself before logging "nested", so that line does not come back to it and calls
    // stays at 1.
    id = base::Log::AddSink([&](Level, std::string_view text) {
        ++calls;
        base::Log::RemoveSink(id);
        if (text == "first") base::Log::Info("nested");
    });
    base::Log::Info("first");
    base::Log::Info("second");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lines.size(), 3u);
}

TEST(RichTextTest, TagsAreStrippedOrTurnedIntoEscapes) {
    EXPECT_EQ(base::StripRichText("<b>Bold</b> <color=#00AA00>green</color> <size=30>big</size> <i>it</i>"),
              "Bold green big it");
    // What only looks like a tag stays.
    EXPECT_EQ(base::StripRichText("a < b > c <3 <bold> <color> </b=1>"), "a < b > c <3 <bold> <color> </b=1>");
    EXPECT_EQ(base::RichTextToAnsi("<b>x</b>"), "\x1b[1mx\x1b[22m\x1b[0m");
    // Closing the inner colour brings cyan back; closing the outer one returns to the default with
    // 39, and a reset ends the text.
    EXPECT_EQ(base::RichTextToAnsi("<color=cyan>a<color=#F00>b</color>c</color>"),
              "\x1b[38;2;0;255;255ma\x1b[38;2;255;0;0mb\x1b[38;2;0;255;255mc\x1b[39m\x1b[0m");
    EXPECT_EQ(base::RichTextToAnsi("plain <size=3>text</size>"), "plain text");
    EXPECT_EQ(base::RichTextToAnsi("</color>stray"), "stray");
}

}  // namespace
