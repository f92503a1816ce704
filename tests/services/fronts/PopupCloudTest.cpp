#include "engine/ui/Text.h"
#include "home/popups/PopupCloud.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

class PopupCloudTest : public FrontsTest {
protected:
    // The local time is fixed at 1767000000, so the default cloud time lies 100000 seconds after
    // it.
    PopupCloud& Open(std::string_view progress, std::int64_t cloudTimestamp = 1767100000) {
        PopupCloud* popup = PopupCloud::Show(
            1767000000, cloudTimestamp, [] {}, [] {}, base::Json::Parse(progress));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    static std::string Label(const engine::Ref<engine::ui::Text>& text) { return text ? text->GetText() : "<none>"; }
};

TEST_F(PopupCloudTest, ABookIsNamedByItsSeasonNumberAndEpisodesCountInTheRightNumber) {
    // The digits stop at the first other character, so "book12x3" gives 12 and not 123. A key
    // without digits, even an empty one, comes back unchanged.
    const std::pair<std::string_view, std::string> names[] = {
        {"sunvara_4", "Season 4"}, {"book12x3", "Season 12"}, {"nodigits", "nodigits"}, {"", ""}};
    for (const auto& [key, name] : names) EXPECT_EQ(PopupCloud::BookFriendlyName(key), name) << key;
    EXPECT_EQ(PopupCloud::GetPlayingString("Season 4", "3"),
              "<color=yellow>Playing</color><br><b>Season 4</b><br><b>3</b> episodes played");
    EXPECT_EQ(PopupCloud::GetPlayingString("Season 4", "1"),
              "<color=yellow>Playing</color><br><b>Season 4</b><br><b>1</b> episode played");
    // A count that is no number is taken as 0, and 0 uses the singular form like 1.
    EXPECT_EQ(PopupCloud::GetPlayingString("S", "x"),
              "<color=yellow>Playing</color><br><b>S</b><br><b>0</b> episode played");
}

TEST_F(PopupCloudTest, AReadableSummaryFillsTheCloudSide) {
    PopupCloud& popup = Open(R"({"summary":"120;2;5;sunvara_4;3"})");
    EXPECT_EQ(Label(popup.cloudGems), "120");
    EXPECT_EQ(Label(popup.cloudTickets), "2");
    EXPECT_EQ(Label(popup.cloudGames), "5");
    EXPECT_EQ(Label(popup.cloudProgress), PopupCloud::GetPlayingString("Season 4", 3));
    EXPECT_FALSE(App::IsLoading()) << "the question hides the loading overlay";
}

TEST_F(PopupCloudTest, AnUnreadableSummaryBlanksTheCloudSideAndLeavesTheLocalOne) {
    Profile().SetGems(1500);
    struct Case {
        std::string_view progress;
        std::string_view logged;
    };
    // In turn: four fields where five are needed, a null node, a node without a summary, and five
    // fields whose gems are not a number. The last logs no expected message, so only its gems
    // label is checked for blankness.
    for (const Case& c : {Case{R"({"summary":"120;2;5;sunvara_4"})", "cloudSummary is null or format has changed"},
                          Case{"null", "--- _progress is not valid"}, Case{"{}", "--- _progress is not valid"},
                          Case{R"({"summary":"x;2;5;sunvara_4;3"})", ""}}) {
        // Without this, the message logged for "null" would also satisfy the check for "{}".
        lines->clear();
        PopupCloud& popup = Open(c.progress);
        if (!c.logged.empty()) {
            EXPECT_TRUE(Logged(c.logged)) << c.progress;
            EXPECT_EQ(Label(popup.cloudTickets), "") << c.progress;
            EXPECT_EQ(Label(popup.cloudProgress), "") << c.progress;
        }
        EXPECT_EQ(Label(popup.cloudGems), "") << c.progress << ": not a number shows blank";
        EXPECT_EQ(Label(popup.localGems), "1,500") << c.progress;
        EXPECT_FALSE(Label(popup.localTS).empty());
    }
}

TEST_F(PopupCloudTest, ACloudTimeOutsideTheCalendarShowsAsUnknown) {
    const std::string summary = R"({"summary":"120;2;5;sunvara_4;3"})";
    // 253402300800 is 10000/01/01 00:00:00 UTC, the first second past the four-digit years.
    for (const std::int64_t stamp : {std::int64_t{-1}, std::int64_t{253402300800}, INT64_MAX, INT64_MIN}) {
        PopupCloud& popup = Open(summary, stamp);
        EXPECT_EQ(Label(popup.cloudTS), PopupCloud::UNKNOWN_TIME) << stamp;
        EXPECT_NE(Label(popup.localTS), PopupCloud::UNKNOWN_TIME) << stamp;
    }
    // The last second of 9999 in UTC is still shown; with an offset of 3600 seconds the same stamp
    // falls on 10000/01/01 00:59:59 and is unknown.
    host.SetUtcOffset(0);
    EXPECT_EQ(Label(Open(summary, 253402300799).cloudTS), "9999/12/31 23:59:59");
    host.SetUtcOffset(3600);
    EXPECT_EQ(Label(Open(summary, 253402300799).cloudTS), PopupCloud::UNKNOWN_TIME) << "a year past 9999 locally";
}

}  // namespace
}  // namespace core::testing
