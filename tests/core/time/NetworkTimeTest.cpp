/*
 * Checks the clock helpers: countdown texts, conversions between milliseconds, seconds and dates,
 * and the next local midnight. The host's clock and UTC offset are set by hand, so every expected
 * value is exact.
 */
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "core/time/NetworkTime.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using NetworkTimeTest = CoreTest;

constexpr std::int64_t NOW = 1'700'000'000;

TEST_F(NetworkTimeTest, CountdownsShortenToDaysHoursOrMinutes) {
    auto& language = engine::Object::Create("CoreInstance").AddComponent<Language>();
    // The words for days come from the loaded table, so the language component has to be in place
    // before LoadLanguage.
    App::State()._language = &language;
    AddContent("Data/Languages/QORM2-InGame - EN.csv", "KEY,VALUE\ndaySingular,day\ndayPlural,days\n");
    ASSERT_TRUE(App::LoadLanguage());
    host.SetNow(NOW * 1000);
    // 90,000 s are 25 hours: "+1 day" when shortened to days, "25:00:00" with hours, and otherwise
    // "26 H.", the whole hours plus one. Below an hour it shows minutes and seconds.
    const struct {
        std::int64_t remaining;
        bool includeHours, shortToDay;
        std::string_view text;
    } cases[] = {
        {90'000, false, true, "+1 day"},   {3 * 86'400, false, true, "+3 days"}, {90'000, false, false, "26 H."},
        {3600, false, false, "2 H."},      {59 * 60 + 5, false, false, "59:05"}, {59 * 60 + 5, true, false, "00:59:05"},
        {90'000, true, false, "25:00:00"}, {3000, false, true, "50:00"},
    };
    for (const auto& test : cases) {
        // Filled beforehand, so a text left unwritten would fail the comparison.
        std::string text = "filled";
        EXPECT_EQ(NetworkTime::SecondsTo(NOW + test.remaining, &text, test.includeHours, test.shortToDay, false),
                  test.remaining);
        EXPECT_EQ(text, test.text) << test.remaining;
    }
    EXPECT_EQ(NetworkTime::SecondsTo(NOW + 5, nullptr, true, true, false), 5) << "no text asked for";
}

TEST_F(NetworkTimeTest, EpochSecondsDatesAndTheNextMidnight) {
    host.SetNow(NOW * 1000 + 999);
    EXPECT_EQ(NetworkTime::NowMS(), NOW * 1000 + 999);
    EXPECT_EQ(NetworkTime::NowTS(), NOW);
    EXPECT_EQ(NetworkTime::LocalTimeMS(NetworkTime::NowDateTime()), NOW * 1000);
    // The clock stands at NOW plus 0.999 s, so 9.001 s remain and 9 is returned.
    EXPECT_EQ(NetworkTime::SecondsTo(NOW + 10), 9) << "truncated toward zero";
    EXPECT_EQ(NetworkTime::SecondsElapsed(NOW - 10), 10);
    // 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(NetworkTime::TimestampToString(NOW, false), "2023/11/14 22:13:20");
    host.SetUtcOffset(2 * 3600);
    EXPECT_EQ(NetworkTime::TimestampToString(NOW, true), "2023/11/15 00:13:20");
    // Local midnight at the start of the 16th, in UTC the 15th at 22:00.
    EXPECT_EQ(NetworkTime::Tomorrow(), 1'700'085'600);
    host.SetUtcOffset(0);
    // At 22:13:20 UTC midnight is 6,400 s away.
    EXPECT_EQ(NetworkTime::Tomorrow(), 1'700'006'400);
}

}  // namespace
}  // namespace core::testing
