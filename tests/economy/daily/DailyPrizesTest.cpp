// The daily prizes' calendar: when a prize comes by the UTC day boundary, what each claim grants and how the week
// wraps, the enciphered file and what replaces an unreadable one, the remote override's checks, the claims that pay
// nothing yet must still end, and the popup with its day tiles, which collects once however often it is pressed.
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "core/app/App.h"
#include "core/crypto/Encrypter.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/daily/DailyPrizeItem.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/daily/PopupDailyPrize.h"
#include "economy/itemshop/ItemTemplate.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

// Walks the daily prizes through days of a controlled clock and checks what is claimable, what a
// claim pays and what is kept on disk. The fixture sets the clock to noon on 10 March and creates
// the component on first use; the calendar then lives in an enciphered file, so destroying and
// recreating the component stands for a new run of the game. Claims are counted from midnight to
// midnight UTC, whatever hour they are made. Tests that need a calendar from 10 March must ask for
// it once before moving the clock. The popup tests run the same rules through tiles, buttons and
// the reward overlay.
constexpr std::int64_t DAY = DailyPrizes::DAY_SECONDS;
// 2026-03-10 00:00 UTC.
constexpr std::int64_t MARCH_10 = 1'773'100'800;
// Half a day from either midnight, so tests that are not about the boundary stay clear of it.
constexpr std::int64_t NOON = 12 * 3600;

// Seven days of the test's own: gems on even days, tickets on odd ones, and the gems of each day.
constexpr std::string_view WEEK = R"({"days": [
    [{"key": "gems", "quantity": 1}], [{"key": "lives", "quantity": 1}], [{"key": "gems", "quantity": 3}],
    [{"key": "lives", "quantity": 1}], [{"key": "gems", "quantity": 5}], [{"key": "lives", "quantity": 1}],
    [{"key": "gems", "quantity": 7}, {"key": "lives", "quantity": 2}]]})";
constexpr int WEEK_GEMS[] = {1, 0, 3, 0, 5, 0, 7};
// Parallel to the gems above by day index; both must be kept in step with WEEK, or the loop that
// adds them up compares against the wrong day.
constexpr int WEEK_TICKETS[] = {0, 1, 0, 1, 0, 1, 2};

class DailyPrizesTest : public ProfileTest {
protected:
    // An empty calendar adds no file of the test's own, which leaves the place free for the game's
    // built-in one. The profile is started by a member initialiser, before this body runs.
    explicit DailyPrizesTest(std::string_view calendar = WEEK) {
        AddDefaultProfile();
        if (!calendar.empty()) {
            AddContent("Data/dailyPrizes.json", calendar);
        }
        Clock(MARCH_10 + NOON);
    }

    // The clocks (with no server time fetched, the trusted time is the device's).
    void Clock(std::int64_t epochSeconds) { host.SetNow(epochSeconds * 1000); }

    // Call this anew instead of keeping the reference: Restart destroys the component, and a
    // reference held across it would dangle.
    DailyPrizes& Prizes() {
        if (DailyPrizes::Instance() == nullptr) {
            engine::Object::Create("DailyPrizes").AddComponent<DailyPrizes>();
        }
        return *DailyPrizes::Instance();
    }
    // A later run of the game: the calendar is read again from its file, the override forgotten.
    void Restart() {
        engine::Destroy(Prizes().GetObject());
        // The frame lets the destruction take effect. Prizes() creates a component only when there
        // is no instance, so without the frame it could hand back the old one with its state.
        Frames(1);
        Prizes();
    }

    // A claim whose overlay closes at once (without its template) and whose end is counted.
    bool Claim() {
        bool ended = false;
        // The callback writes to a local variable, so this helper suits claims that end before the
        // call returns; one that waited for an overlay would report false here.
        Prizes().Claim([&ended] { ended = true; });
        return ended;
    }

    // Changes the file alone. A component that has already read its calendar goes on with the old
    // one until Restart.
    void WriteCalendar(std::string_view json) {
        WriteStored(DailyPrizes::FILE_NAME, Encrypter::EncryptRijndael(json, PHRASE));
    }
    // A missing file, a text that does not decipher and a text that is not JSON all come back as
    // an empty optional, which is why the tests assert the result before they read from it.
    std::optional<base::Json> StoredCalendar() const {
        const auto text = base::ReadFile(host.DataFolder() / "Data" / DailyPrizes::FILE_NAME);
        const auto plain = text ? Encrypter::DecryptRijndael(*text, PHRASE) : std::nullopt;
        return plain ? base::Json::TryParse(*plain) : std::nullopt;
    }

    Game& game = StartProfile();
};

TEST_F(DailyPrizesTest, APrizeComesOnceTheServersUtcDayHasTurned) {
    EXPECT_FALSE(Prizes().CanBeClaimed()) << "a new player's first prize comes tomorrow";
    const auto created = StoredCalendar();
    ASSERT_TRUE(created);
    // Stamped with the start of the day although the clock stands at noon. The last claim gets the
    // same stamp, as if today's prize had been taken, and so the first one comes tomorrow.
    EXPECT_EQ((*created)["creationTS"].AsInt64(), MARCH_10);
    EXPECT_EQ((*created)["lastClaimTS"].AsInt64(), MARCH_10);
    EXPECT_EQ((*created)["daysClaimed"].AsInt64(), 0);

    // The last claim stands at midnight of 10 March and more than a whole day must have passed:
    // 86,400 seconds later is still refused, 86,401 is accepted. Days missed do not matter, and a
    // clock before the last claim is refused.
    const struct Case {
        std::int64_t at;
        bool claimable;
    } cases[] = {
        {MARCH_10 + DAY - 1, false}, {MARCH_10 + DAY, false}, {MARCH_10 + DAY + 1, true},
        {MARCH_10 + 5 * DAY, true},  {MARCH_10 - DAY, false},
    };
    for (const Case& c : cases) {
        Clock(c.at);
        EXPECT_EQ(Prizes().CanBeClaimed(), c.claimable) << c.at - MARCH_10;
    }

    // Claimed a minute before midnight, the next comes a second after it.
    Clock(MARCH_10 + 2 * DAY - 60);
    // This is still 11 March, so the claim is stamped with that day's midnight and not with 23:59.
    // The next prize is therefore due one minute later, just past the following midnight, and not
    // after a further 24 hours.
    ASSERT_TRUE(Claim());
    Clock(MARCH_10 + 2 * DAY);
    EXPECT_FALSE(Prizes().CanBeClaimed());
    Clock(MARCH_10 + 2 * DAY + 1);
    EXPECT_TRUE(Prizes().CanBeClaimed());

    // A clock set back pays nothing, and its claim still ends.
    Clock(MARCH_10 + NOON);
    const int gems = game.Gems();
    EXPECT_FALSE(Prizes().CanBeClaimed());
    // The claim pays nothing and leaves the count of days as it was, but its callback must run, or
    // whoever waits for the end of the claim would hang.
    EXPECT_TRUE(Claim());
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_EQ(Prizes().DaysClaimed(), 1);
}

TEST_F(DailyPrizesTest, EachDayGrantsItsPrizesAndTheWeekStartsAgainAfterTheSeventh) {
    // This first question also creates the calendar, on 10 March. If the clock were moved before
    // it, the calendar would start on the later day and the first claim in the loop would pay
    // nothing.
    ASSERT_FALSE(Prizes().CanBeClaimed());
    // Nine claims go two days past the end of the week: day 7 pays day 0's single gem again and
    // day 8 pays day 1's ticket. The count of days runs from 1 to 6, returns to 0 at the seventh
    // claim and ends at 2.
    for (int day = 0; day < 9; ++day) {
        Clock(MARCH_10 + (day + 1) * DAY + NOON);
        const int gems = game.Gems();
        const int tickets = game.Tickets();
        ASSERT_TRUE(Claim()) << day;
        EXPECT_EQ(game.Gems(), gems + WEEK_GEMS[day % 7]) << day;
        EXPECT_EQ(game.Tickets(), tickets + WEEK_TICKETS[day % 7]) << day;
        EXPECT_EQ(Prizes().DaysClaimed(), (day + 1) % 7) << day;
        EXPECT_FALSE(Prizes().CanBeClaimed()) << "one claim a day";
        if (day == 3) {
            // The calendar on disk is the one a later run goes on with.
            Restart();
            EXPECT_FALSE(Prizes().CanBeClaimed());
            EXPECT_EQ(Prizes().DaysClaimed(), 4);
        }
    }
    const auto stored = StoredCalendar();
    ASSERT_TRUE(stored);
    // The ninth claim was made at noon, and its stamp is that day's midnight. The creation stamp
    // is untouched by claims and by the restart.
    EXPECT_EQ((*stored)["lastClaimTS"].AsInt64(), MARCH_10 + 9 * DAY);
    EXPECT_EQ((*stored)["creationTS"].AsInt64(), MARCH_10);
}

class ShortCalendarTest : public DailyPrizesTest {
protected:
    // The third day mixes an unknown key and a quantity of zero with one good prize of 4 gems, so
    // that the day must survive with that prize alone.
    ShortCalendarTest()
        : DailyPrizesTest(R"({"days": [[{"key": "gems", "quantity": 2}], [{"key": "gems", "quantity": 2}],
                                       [{"key": "sparkles", "quantity": 9}, {"key": "gems", "quantity": 0},
                                        {"key": "gems", "quantity": 4}],
                                       [{"key": "gems", "quantity": 2}], [{"key": "gems", "quantity": 2}]]})") {}
};

TEST_F(ShortCalendarTest, AFiveDayCalendarWrapsAfterItsFifthDayAndDropsItsInvalidPrizes) {
    ASSERT_FALSE(Prizes().CanBeClaimed());
    const int start = game.Gems();
    for (int day = 0; day < 5; ++day) {
        Clock(MARCH_10 + (day + 1) * DAY + NOON);
        ASSERT_TRUE(Claim());
    }
    // The wrap follows the length of the calendar, five days here, and not a fixed week of seven.
    EXPECT_EQ(Prizes().DaysClaimed(), 0);
    // Twelve gems in all; the 9 of the unknown key and the zero add nothing.
    EXPECT_EQ(game.Gems(), start + 2 + 2 + 4 + 2 + 2);
    EXPECT_TRUE(Logged("Invalid item Key:sparkles"));
    EXPECT_EQ(Prizes().Prizes()[2].size(), 1U) << "the dropped prizes stay dropped";
}

TEST_F(DailyPrizesTest, AnUnreadableCalendarIsReplacedByANewOneFromTheBuiltInDays) {
    // Enciphered with the right phrase and valid as JSON, but an array where an object is needed.
    // The other text in the loop fails a step earlier, at the deciphering.
    const std::string notACalendar = Encrypter::EncryptRijndael("[1, 2]", PHRASE);
    for (const std::string& stored : {std::string("not a cipher text"), notACalendar}) {
        WriteStored(DailyPrizes::FILE_NAME, stored);
        Restart();
        // The clock moves after Restart has made the component, and the new calendar still starts
        // on the moved day: the file is read when the first question is asked, not when the
        // component is created.
        Clock(MARCH_10 + 4 * DAY + NOON);
        EXPECT_FALSE(Prizes().CanBeClaimed()) << "a new calendar starts from today";
        EXPECT_EQ(Prizes().Prizes().size(), 7U);
        EXPECT_EQ(Prizes().Calendar()->lastClaimTS, MARCH_10 + 4 * DAY);
        EXPECT_TRUE(Logged("Daily prizes unreadable"));
        // Back to 10 March, so that the next pass has to arrive at the later day by itself too.
        Clock(MARCH_10 + NOON);
    }
}

TEST_F(DailyPrizesTest, TheRemoteOverrideReplacesTheDaysItHasAndCanSwitchClaimingOff) {
    ASSERT_FALSE(Prizes().CanBeClaimed());
    const std::vector<GameItem> own = Prizes().Prizes()[0];
    const struct Case {
        // The rows load one after another into the same component, and each document replaces the
        // one before: an empty list of days allows claiming again after the row that switched it
        // off. In the second row the first day loses both its prizes and disappears, so the 50
        // gems of the second move up to day 0, while days 1 and 2 show the calendar's own ticket
        // and 3 gems.
        const char* document;
        std::vector<int> firstDaysGems;  // the gems of the prizes of days 0 to 2 shown
        bool claimable;
        const char* logged;
    } cases[] = {
        {R"({"days": [[{"key": "gems", "quantity": 40}], [{"key": "gems", "quantity": 41}],
                      [{"key": "gems", "quantity": 42}], [], [], [], [], [{"key": "gems", "quantity": 9}]]})",
         {40, 41, 42},
         true,
         "enabled: True, prizes defined: 4"},
        // Invalid prizes go, and a day left with nothing goes too: the days after it move up.
        {R"({"days": [[{"key": "sparkles", "quantity": 5}, {"key": "gems", "quantity": 0}],
                      [{"key": "gems", "quantity": 50}, {"key": "sparkles", "quantity": 1}]]})",
         {50, 0, 3},
         true,
         "prizes defined: 1"},
        {R"({"enabled": false})", {1, 0, 3}, false, "enabled: False, prizes defined: 0"},
        {R"({"days": []})", {1, 0, 3}, true, "enabled: True, prizes defined: 0"},
        {R"({"days": [[{"key": "sparkles", "quantity": 5}]]})", {1, 0, 3}, true, "prizes defined: 0"},
    };
    // A day after the calendar began, so the date allows a claim in all rows and the answer
    // depends on the enabled flag alone.
    Clock(MARCH_10 + DAY + NOON);
    for (const Case& c : cases) {
        Prizes().LoadRemote(c.document);
        std::vector<int> gems;
        for (std::size_t day = 0; day < 3; ++day) {
            const std::vector<GameItem> prizes = Prizes().Prizes()[day];
            // A day whose first prize is not gems is noted as 0; this is where the zeros for the
            // ticket days in the table come from.
            gems.push_back(prizes.front().type() == GameItemType::gems ? prizes.front().quantity : 0);
        }
        EXPECT_EQ(gems, c.firstDaysGems) << c.document;
        EXPECT_EQ(Prizes().Prizes().size(), 7U) << "remote days past the calendar are ignored";
        EXPECT_EQ(Prizes().CanBeClaimed(), c.claimable) << c.document;
        EXPECT_TRUE(Logged(c.logged)) << c.document;
    }
    // The last document had no valid day, so the calendar's own prizes show again: the overrides
    // never wrote over them.
    EXPECT_EQ(Prizes().Prizes()[0].front().quantity, own.front().quantity);

    // A text that does not read keeps the override in force; a claim pays the override's day.
    Prizes().LoadRemote(R"({"days": [[{"key": "gems", "quantity": 30}]]})");
    // Broken off in the middle, and the next one is an array. Either would bring back day 0's
    // single gem if it cleared the override of 30.
    Prizes().LoadRemote(R"({"days": [[{"key": "gems", )");
    Prizes().LoadRemote("[1]");
    EXPECT_EQ(Prizes().Prizes()[0].front().quantity, 30);
    const int gems = game.Gems();
    ASSERT_TRUE(Claim());
    EXPECT_EQ(game.Gems(), gems + 30);
}

TEST_F(DailyPrizesTest, AClaimThatCanPayNothingGrantsNothingAndStillEnds) {
    // A last claim at 0 makes the date allow a claim in each row, so what fails is the day itself.
    // The single-day calendars are asked for index 7, for index -1, and for a day whose one prize
    // has an unknown key.
    const struct Case {
        const char* calendar;
        const char* logged;
    } cases[] = {
        {R"({"lastClaimTS": 0, "daysClaimed": 7, "days": [[{"key": "gems", "quantity": 5}]]})",
         "is outside the calendar"},
        {R"({"lastClaimTS": 0, "daysClaimed": -1, "days": [[{"key": "gems", "quantity": 5}]]})",
         "is outside the calendar"},
        {R"({"lastClaimTS": 0, "daysClaimed": 0, "days": [[{"key": "sparkles", "quantity": 5}]]})",
         "has no valid prize"},
    };
    for (const Case& c : cases) {
        WriteCalendar(c.calendar);
        Restart();
        const int gems = game.Gems();
        EXPECT_TRUE(Prizes().CanBeClaimed()) << c.calendar;
        EXPECT_TRUE(Claim()) << c.calendar;
        EXPECT_EQ(game.Gems(), gems) << c.calendar;
        EXPECT_TRUE(Logged(c.logged)) << c.calendar;
        // With nothing to show, no reward overlay may be left on the screen.
        EXPECT_EQ(RewardClaim::Find(), nullptr);
    }
}

TEST_F(DailyPrizesTest, DebugResetMakesTheNextPrizeClaimableAtOnce) {
    Prizes().DebugReset();
    EXPECT_TRUE(Logged("Daily Prizes reset"));
    // The clock still stands on the first day, when a new calendar refuses, so this answer comes
    // from the reset.
    EXPECT_TRUE(Prizes().CanBeClaimed());
    Restart();
    EXPECT_TRUE(Prizes().CanBeClaimed()) << "the reset is saved";
}

// The popup over the game's own templates, calendar and texts.
class PopupDailyPrizeTest : public DailyPrizesTest {
protected:
    // The empty argument keeps the test's week out, so that the mounted content supplies the
    // calendar along with templates and texts. The content is mounted before the language is
    // loaded and the popups are set up.
    PopupDailyPrizeTest() : DailyPrizesTest({}) {
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        App::State()._language = &game.GetObject().AddComponent<Language>();
        App::LoadLanguage();
        PopupManager::Initialize();
    }

    PopupDailyPrize& Show() {
        PopupDailyPrize::Show([this] { ++hidden; });
        auto* popup = dynamic_cast<PopupDailyPrize*>(PopupManager::Instance()->FrontPopup());
        EXPECT_NE(popup, nullptr);
        // Lets the popup finish appearing before a test looks at its tiles or presses its buttons.
        Seconds(1);
        return *popup;
    }
    // One entry for each day slot, null where a slot has no tile or an inactive one, so the
    // position in the list stays the day's index.
    static std::vector<DailyPrizeItem*> Tiles(const PopupDailyPrize& popup) {
        std::vector<DailyPrizeItem*> tiles;
        for (const auto& slot : popup.days) {
            auto* tile = slot->GetComponentInChildren<DailyPrizeItem>();
            tiles.push_back(tile != nullptr && tile->GetObject().ActiveSelf() ? tile : nullptr);
        }
        return tiles;
    }

    // How often the popup's end was reported; one is right however many ways of closing were
    // tried.
    int hidden = 0;
};

TEST_F(PopupDailyPrizeTest, TheDayTilesMarkTheDayToCollectAndTheDaysCollected) {
    // Three days claimed means that indices 0 to 2 are marked as collected and index 3, "Day 4",
    // is the one to collect. The last day has two prizes to show the layout for more than one.
    WriteCalendar(R"({"lastClaimTS": 0, "daysClaimed": 3, "days": [[{"key": "gems", "quantity": 5}],
        [{"key": "lives", "quantity": 1}], [{"key": "gems", "quantity": 5}], [{"key": "gems", "quantity": 5}],
        [{"key": "gems", "quantity": 5}], [{"key": "gems", "quantity": 5}],
        [{"key": "gems", "quantity": 60}, {"key": "lives", "quantity": 3}]]})");
    ASSERT_TRUE(Prizes().CanBeClaimed());
    PopupDailyPrize& popup = Show();
    ASSERT_FALSE(popup.dayTemplate->GetObject().ActiveSelf());
    const std::vector<DailyPrizeItem*> tiles = Tiles(popup);
    ASSERT_EQ(tiles.size(), 7U);
    for (int day = 0; day < 7; ++day) {
        const DailyPrizeItem* tile = tiles[day];
        ASSERT_NE(tile, nullptr) << day;
        EXPECT_EQ(tile->dayTx->GetText(), "Day " + std::to_string(day + 1));
        EXPECT_EQ(tile->selected->ActiveSelf(), day == 3) << day;
        EXPECT_EQ(tile->claimed->ActiveSelf(), day < 3) << day;
        const std::size_t prizes = day == 6 ? 2 : 1;
        // One more than the prizes, since the hidden template that the shown items are made from
        // stays at the front of the list. The first real prize is therefore items[1].
        ASSERT_EQ(tile->items.size(), prizes + 1) << day;
        EXPECT_FALSE(tile->items.front()->GetObject().ActiveSelf());
        // The row of prizes shrinks from 0.75 to 0.65 when a day has more than one.
        EXPECT_EQ(tile->itemListRoot->GetTransform().LocalScale().x, prizes == 1 ? 0.75f : 0.65f);
    }
    EXPECT_EQ(tiles[6]->items[1]->quantityTx->GetText(), "60");
    EXPECT_TRUE(tiles[1]->items[1]->GetObject().Find("Pictures/lives")->ActiveSelf());
}

TEST_F(PopupDailyPrizeTest, PressedAgainAndAgainUnderTheOverlayItCollectsOnceAndClosesOnce) {
    // Creates the calendar on 10 March, so that the next day's clock makes the first prize due.
    ASSERT_FALSE(Prizes().CanBeClaimed());
    Clock(MARCH_10 + DAY + NOON);
    ASSERT_TRUE(Prizes().CanBeClaimed());
    const int gems = game.Gems();
    PopupDailyPrize& popup = Show();
    popup.OnPopupPanelButtonClick("claim", nullptr);
    // A second press before any time has passed; the gems further down must rise by 10 and not by
    // 20.
    popup.OnPopupPanelButtonClick("claim", nullptr);
    Seconds(0.3);
    ASSERT_NE(RewardClaim::Find(), nullptr);
    // The back key and the close button are both tried while the overlay is up. Neither may start
    // a second claim or report the end again.
    EXPECT_TRUE(PopupManager::CloseFront()) << "the back key reaches the popup under the overlay";
    popup.OnPopupPanelButtonClick("close", nullptr);
    Seconds(4);
    EXPECT_EQ(game.Gems(), gems + 10) << "the built-in first day, once";
    EXPECT_EQ(Prizes().DaysClaimed(), 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr);
}

TEST_F(PopupDailyPrizeTest, ADayOutsideTheCalendarClosesThePopupWithNothingGranted) {
    // Index 12 of a one-day calendar. The date allows a claim, but there is no day to pay, so
    // closing the popup must report its end without an overlay.
    WriteCalendar(R"({"lastClaimTS": 0, "daysClaimed": 12, "days": [[{"key": "gems", "quantity": 5}]]})");
    const int gems = game.Gems();
    PopupDailyPrize& popup = Show();
    PopupManager::CloseFront();
    Seconds(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr);
    static_cast<void>(popup);
}

}  // namespace
}  // namespace core::testing
