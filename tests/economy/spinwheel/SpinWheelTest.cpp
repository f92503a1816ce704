// The spin wheel's rules and its popup from the game's own template: the configuration's checks, the profile chosen
// by condition, the draw over the probabilities and the slot each prize lands on, the day's free and ad spins counted
// against the trusted time (a device clock set back gives none), the auto-popup on the device clock, and a free
// spin turned, shown and paid through the reward overlay.
#include <set>
#include <string>
#include <vector>

#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/spinwheel/PopupSpinWheel.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

// In seconds, like the other times here. The host's clock takes milliseconds, hence the factor of
// 1000 wherever it is set.
constexpr std::int64_t DAY = 86'400;
// 2026-03-10 12:00 UTC.
constexpr std::int64_t MARCH_10_NOON = 1'773'144'000;
// Midnight UTC, 43,200 seconds after the noon above, and so the first reset after it.
constexpr std::int64_t MARCH_11 = 1'773'187'200;

// Wraps the members in a document with a single profile, "daily". The members must not end in a
// comma.
std::string Profile(std::string_view members) {
    return std::string(R"({"profiles": [{"id": "daily", )") + std::string(members) + "}]}";
}
// A valid profile needs six chances that add up to 100, as these do: 10 + 20 + 30 + 20 + 10 + 10.
const std::string FREE_AND_ADS =
    Profile(R"("freespin": true, "spinswithads": 2, "probabilities": [10, 20, 30, 20, 10, 10])");

class SpinWheelTest : public ProfileTest {
protected:
    SpinWheelTest() {
        AddDefaultProfile();
        host.SetNow(MARCH_10_NOON * 1000);
        // Without a network, the tests set the trusted time themselves through TrustServerAt.
        host.SetNetworkReachable(false);
    }

    void Configure(std::string_view document) {
        // A configuration that has passed its checks is kept for the process, so without this a
        // second document would never be read.
        SpinWheel::CleanInstance();
        AddContent("Data/spinwheel.json", document);
    }
    // The call does more than answer: it reads the configuration if none has passed yet and picks
    // the profile. Some tests call it for that alone and ignore the result.
    static bool Available() {
        bool autoPopup = false;
        return SpinWheel::IsAvailable(autoPopup);
    }
    static bool AutoPopup() {
        bool autoPopup = false;
        SpinWheel::IsAvailable(autoPopup);
        return autoPopup;
    }
    // A trusted time held as if just fetched from the server.
    void TrustServerAt(std::int64_t seconds) {
        // The component is created on first use and then reused, so a later call moves the same
        // clock instead of adding a second one.
        if (clock == nullptr) {
            clock = &engine::Object::Create("ServerTime").AddComponent<ServerTime>();
        }
        clock->serverTime = seconds;
        clock->serverTimeMS = seconds * 1000;
        // Stamping the fetch with the present makes the time count as fresh. The stamp has to be
        // renewed with each new time, as the device clock may have been moved in between.
        clock->lastFetch = NetworkTime::NowTS();
    }

    // Initialised before the constructor's body runs, so the profile is started before the clock
    // is set to noon.
    Game& game = StartProfile();
    ServerTime* clock = nullptr;
};

TEST_F(SpinWheelTest, AConfigurationThatFailsItsChecksLeavesTheWheelUnavailable) {
    // A profile passes with a free spin or at least one ad spin, exactly six chances, and a sum of
    // exactly 100: both 99 and 101 are refused. Failing profiles are removed one by one, so the
    // last document stays usable through "good". The wheel is unavailable only when none is left,
    // when it is disabled, or when the document cannot be read.
    const struct Case {
        std::string document;
        bool available;
        std::vector<std::string> logged;
    } cases[] = {
        {R"({"profiles": []})", false, {"--- Error parsing spinning wheel prizes from config or it's empty"}},
        {R"({"disabled": false})", false, {"--- Error parsing spinning wheel prizes from config or it's empty"}},
        {"null", false, {"--- Error parsing spinning wheel prizes from config or it's empty"}},
        {R"({"disabled": true, "profiles": [{"freespin": true, "probabilities": [100, 0, 0, 0, 0, 0]}]})",
         false,
         {"--- Spinning wheel disabled by config"}},
        {Profile(R"("freespin": true, "probabilities": [10, 20, 30, 20, 10, 9])"),
         false,
         {"--- Removed profile with invalid probabilities sum",
          "--- Parsing spinning wheel config OK but invalid profiles have been found"}},
        {Profile(R"("freespin": false, "spinswithads": 0, "probabilities": [100, 0, 0, 0, 0, 0])"),
         false,
         {"--- Removed profile with invalid freespins and spinswithads"}},
        {Profile(R"("freespin": true, "probabilities": [50, 50, 0, 0, 0])"),
         false,
         {"--- Removed profile with invalid probabilities"}},
        {Profile(R"("freespin": true)"), false, {"--- Removed profile with invalid probabilities"}},
        {R"({"profiles": [null]})", false, {"--- Removed null profile"}},
        {R"({"profiles": [{"freespin": true)", false, {"--- Error parsing spinning wheel config. Error: "}},
        {R"([{"freespin": true, "probabilities": [100, 0, 0, 0, 0, 0]}])",
         false,
         {"--- Error parsing spinning wheel config. Error: "}},
        {R"({"profiles": [{"id": "good", "freespin": true, "probabilities": [100, 0, 0, 0, 0, 0]},
                          {"id": "bad", "spinswithads": 3, "probabilities": [100, 1, 0, 0, 0, 0]}]})",
         true,
         {"--- Removed profile with invalid probabilities sum", "--- Spinning wheel selected profile: good"}},
    };
    for (const Case& test : cases) {
        Configure(test.document);
        // Cleared after Configure because the document is parsed only by the check that follows.
        // What remains are this case's own lines, not those of an earlier one.
        lines->clear();
        EXPECT_EQ(Available(), test.available) << test.document;
        for (const std::string& line : test.logged) {
            EXPECT_TRUE(Logged(line)) << test.document << "\nshould log: " << line;
        }
        // Read after the check, which is what selects a profile. Without a usable one there are no
        // probabilities at all, not an empty list.
        EXPECT_EQ(SpinWheel::GetProbabilities().has_value(), test.available) << test.document;
    }
}

TEST_F(SpinWheelTest, AFailedConfigurationIsReadAgainAndAPassedOneIsKept) {
    // Being disabled counts as failing, so nothing is kept and the next check reads the file
    // again.
    Configure(R"({"disabled": true, "profiles": []})");
    EXPECT_FALSE(Available());
    AddContent("Data/spinwheel.json", FREE_AND_ADS);
    EXPECT_TRUE(Available()) << "read again at the next check";
    AddContent("Data/spinwheel.json", R"({"disabled": true})");
    EXPECT_TRUE(Available()) << "a configuration that passed stays for the process";
    EXPECT_EQ(SpinWheel::GetSpinsWithAds(), 2);
}

TEST_F(SpinWheelTest, TheFirstProfileWhoseConditionHoldsIsChosenAndGivenUpWhenItStopsHolding) {
    Configure(R"({"profiles": [
        {"id": "rich", "condition": "{gems>=1000}", "spinswithads": 5, "probabilities": [100, 0, 0, 0, 0, 0]},
        {"condition": "", "freespin": true, "spinswithads": 1, "probabilities": [0, 0, 0, 0, 0, 100]}]})");
    // Both profiles would do with 2000 gems. The first in the list wins, which makes the order in
    // the document matter.
    game.SetGems(2000);
    Available();
    EXPECT_EQ(SpinWheel::GetSpinsWithAds(), 5);
    EXPECT_TRUE(Logged("--- Spinning wheel selected profile: rich"));

    // The chosen profile's condition is tested again at each check. With 20 gems "rich" no longer
    // holds, and the search moves on to the profile that sets none.
    game.SetGems(20);
    lines->clear();
    Available();
    EXPECT_TRUE(Logged("--- Spinning wheel profile rich doesn't meet the condition, search for a new profile"));
    EXPECT_TRUE(Logged("--- Spinning wheel selected profile: no id provided"));
    EXPECT_EQ(SpinWheel::GetProbabilities(), (std::vector<int>{0, 0, 0, 0, 0, 100}));

    // Enough for "rich" again, but the search runs only when the current profile fails. One
    // without a condition cannot fail, so it stays and the ad spins remain 1.
    game.SetGems(5000);
    Available();
    EXPECT_EQ(SpinWheel::GetSpinsWithAds(), 1) << "a profile without a condition is kept";

    SpinWheel::CleanInstance();
    // These getters do not load the configuration themselves; until the next check they answer as
    // if there were none.
    EXPECT_EQ(SpinWheel::GetProbabilities(), std::nullopt);
    EXPECT_EQ(SpinWheel::GetSpinsWithAds(), 0);
    EXPECT_FALSE(SpinWheel::IsThereFreeSpin());
}

TEST_F(SpinWheelTest, TheDrawTakesThePrizeWhoseRunningSumFirstReachesTheNumber) {
    // The running sums are 10, 30, 60, 80, 90 and 100. A number equal to a sum still belongs to
    // that prize: 30 gives "2gems" and 31 is the first to give "5gems". The cases stand on both
    // sides of most of these edges.
    const std::vector<int> probabilities = {10, 20, 30, 20, 10, 10};
    const struct Case {
        int r;
        std::string_view prize;
    } cases[] = {{1, "1gem"},      {10, "1gem"},          {11, "2gems"},         {30, "2gems"},
                 {31, "5gems"},    {61, "1ticket"},       {80, "1ticket"},       {81, "5tickets"},
                 {90, "5tickets"}, {91, "5gems5tickets"}, {100, "5gems5tickets"}};
    for (const Case& test : cases) {
        EXPECT_EQ(SpinWheel::PrizeFor(probabilities, test.r), test.prize) << test.r;
    }
    // The sum stops at 50, short of 70, so the draw falls back to the first prize instead of
    // returning none.
    EXPECT_EQ(SpinWheel::PrizeFor({0, 0, 0, 0, 0, 50}, 70), "1gem") << "no running sum reaches it";
    EXPECT_EQ(SpinWheel::PrizeFor({0, 0, 100, 0, 0, 0}, 1), "5gems") << "an empty chance is passed over";
}

TEST_F(SpinWheelTest, EachPrizeLandsOnItsOwnSlotsAndGrantsItsItems) {
    using T = GameItemType;
    // The six prizes share the eight slots without overlap, and two of them have two slots each. A
    // name that is not a prize, or an empty one, lands on slot 1 and grants nothing. Ticket prizes
    // are granted as items of the type lives.
    const struct Case {
        std::string_view prize;
        std::set<int> slots;
        std::vector<std::pair<T, int>> items;
    } cases[] = {
        {"1gem", {2, 6}, {{T::gems, 1}}},
        {"2gems", {4}, {{T::gems, 2}}},
        {"5gems", {8}, {{T::gems, 5}}},
        {"1ticket", {1, 5}, {{T::lives, 1}}},
        {"5tickets", {3}, {{T::lives, 5}}},
        {"5gems5tickets", {7}, {{T::gems, 5}, {T::lives, 5}}},
        {"jackpot", {1}, {}},
        {"", {1}, {}},
    };
    for (const Case& test : cases) {
        std::set<int> slots;
        // The slot is drawn anew each time, so a prize with two slots needs many draws for both to
        // turn up. The set folds the repeats.
        for (int draw = 0; draw < 100; ++draw) {
            slots.insert(SpinWheel::LandingSlot(test.prize, host));
        }
        EXPECT_EQ(slots, test.slots) << test.prize;
        std::vector<std::pair<T, int>> items;
        for (const GameItem& item : SpinWheel::GetGameItems(test.prize)) {
            items.emplace_back(item.type(), item.quantity);
        }
        EXPECT_EQ(items, test.items) << test.prize;
    }
}

TEST_F(SpinWheelTest, TheFreeSpinEndsAtTheMidnightAfterTheServersTimeWhateverTheDeviceSays) {
    Configure(Profile(R"("freespin": true, "probabilities": [100, 0, 0, 0, 0, 0])"));
    ASSERT_TRUE(Available());
    // A stored time that is missing, zero or unreadable counts as passed, so damaged data costs
    // the player no spin.
    for (const std::string_view stored : {"", "0", "soon"}) {
        game.SetFreeSpinNext(stored);
        EXPECT_TRUE(SpinWheel::IsThereFreeSpin()) << "'" << stored << "'";
    }
    EXPECT_TRUE(Logged("the stored time 'soon' is not a number"));

    // The device's clock stands three days back; the server knows it is the 10th.
    TrustServerAt(MARCH_10_NOON);
    // Worked out from the device, which now says the 7th, the next spin would be due at the
    // midnight starting the 8th. The server is past that already, so the free spin would be back
    // at once.
    host.SetNow((MARCH_10_NOON - 3 * DAY) * 1000);
    // True books the free spin, false an ad spin; each has its own reset time in the profile.
    SpinWheel::SetNextSpin(true);
    EXPECT_EQ(game.FreeSpinNext(), std::to_string(MARCH_11));
    EXPECT_FALSE(SpinWheel::IsThereFreeSpin());
    EXPECT_FALSE(Available()) << "a clock set back gives no extra spin";

    TrustServerAt(MARCH_11 - 1);
    EXPECT_FALSE(SpinWheel::IsThereFreeSpin()) << "a second to go";
    // The reset second itself already counts as passed.
    TrustServerAt(MARCH_11);
    EXPECT_TRUE(SpinWheel::IsThereFreeSpin());
    host.SetNow((MARCH_10_NOON + 5 * DAY) * 1000);
    TrustServerAt(MARCH_11 - 60);
    EXPECT_FALSE(SpinWheel::IsThereFreeSpin()) << "a clock set forward gives none either";

    // The day ends at the device's own midnight: two hours ahead of UTC it is already the 11th, which ends two
    // hours before the 12th does in UTC.
    host.SetUtcOffset(2 * 3600);
    // The server stands at 23:59 UTC on the 10th, which is 01:59 on the 11th for the device. Its
    // next midnight begins the 12th, and that is 22:00 UTC on the 11th: MARCH_11 plus 86,400 minus
    // 7,200.
    SpinWheel::SetNextSpin(true);
    EXPECT_EQ(game.FreeSpinNext(), std::to_string(MARCH_11 + DAY - 2 * 3600));
}

TEST_F(SpinWheelTest, TheAdSpinCountStartsAgainOnceItsResetHasPassedOnTheServer) {
    Configure(FREE_AND_ADS);
    ASSERT_TRUE(Available());
    // IsThereAdSpin also asks for an ad that is ready. The rest of the test uses AdSpinsLeft,
    // which looks only at the count and its reset.
    EXPECT_FALSE(SpinWheel::IsThereAdSpin()) << "no rewarded ad is ready";
    // Opened before the reset below, because the test reads the saved count back from storage.
    OpenSaveGate();
    TrustServerAt(MARCH_10_NOON);

    // Sets the reset time only. The count of used spins is separate, so the test sets it by hand.
    SpinWheel::SetNextSpin(false);
    EXPECT_EQ(game.AdSpinNext(), std::to_string(MARCH_11));
    game.SetAdSpinCurrent(1);
    EXPECT_TRUE(SpinWheel::AdSpinsLeft());
    game.SetAdSpinCurrent(2);
    EXPECT_FALSE(SpinWheel::AdSpinsLeft()) << "the day's two are used";
    host.SetNow((MARCH_10_NOON - 2 * DAY) * 1000);
    EXPECT_FALSE(SpinWheel::AdSpinsLeft()) << "whatever the device's clock says";

    TrustServerAt(MARCH_11 + 10);
    // The question has an effect: finding the reset time passed, it puts the count back to 0 and
    // saves the profile before it answers.
    EXPECT_TRUE(SpinWheel::AdSpinsLeft());
    EXPECT_EQ(game.AdSpinCurrent(), 0);
    const std::optional<base::Json> stored = StoredProfile();
    ASSERT_TRUE(stored) << "the reset count is saved";
    EXPECT_EQ(base::JsonToInt64(*stored->Find("status")->Find("adspincurrent")), 0);

    game.SetAdSpinCurrent(2);
    // The count stands at its limit of two, so only a reset can make the answer true. An
    // unreadable time is treated as passed here too, as with the free spin.
    game.SetAdSpinNext("never");
    EXPECT_TRUE(SpinWheel::AdSpinsLeft()) << "an unreadable reset time resets the count";
    EXPECT_EQ(game.AdSpinCurrent(), 0);
}

TEST_F(SpinWheelTest, TheWheelOpensByItselfOncePerDeviceDay) {
    Configure(Profile(R"("autopopup": true, "freespin": true, "probabilities": [100, 0, 0, 0, 0, 0])"));
    EXPECT_TRUE(AutoPopup()) << "never opened by itself";
    // The next opening is kept in the device's preferences, not in the profile, and is due at the
    // midnight after the device's own time.
    SpinWheel::SetNextAutoPopup();
    EXPECT_EQ(preferences.GetString(SpinWheel::AUTO_POPUP_PREFERENCE), std::to_string(MARCH_11));
    EXPECT_FALSE(AutoPopup());
    // The server is now a full day past the stored time while the device still says noon on the
    // 10th, so the two clocks give opposite answers.
    TrustServerAt(MARCH_11 + DAY);
    EXPECT_FALSE(AutoPopup()) << "the device's clock rules it, not the server's";
    host.SetNow(MARCH_11 * 1000);
    EXPECT_TRUE(AutoPopup());

    Configure(Profile(R"("freespin": true, "probabilities": [100, 0, 0, 0, 0, 0])"));
    // With the stored time gone nothing holds the popup back, so the false answer can come only
    // from the profile's missing flag.
    preferences.DeleteKey(SpinWheel::AUTO_POPUP_PREFERENCE);
    EXPECT_FALSE(AutoPopup()) << "only a profile with the auto-popup opens by itself";
}

// The popup from the game's template, over the popup layer and the reward overlay.
class PopupSpinWheelTest : public SpinWheelTest {
protected:
    PopupSpinWheelTest() {
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        PopupManager::Initialize();
        OpenSaveGate();
        PopupSpinWheel::OnClose().Subscribe([this](bool canBeUsed) { closes.push_back(canBeUsed); });
    }
    // Tolerates a missing manager as well as an empty layer or a popup of another type; each gives
    // null.
    PopupSpinWheel* Front() {
        const PopupManager* manager = PopupManager::Instance();
        return manager != nullptr ? dynamic_cast<PopupSpinWheel*>(manager->FrontPopup()) : nullptr;
    }

    // One entry for each close: true when the wheel can still be used that day, false when its
    // spins are gone.
    std::vector<bool> closes;
};

TEST_F(PopupSpinWheelTest, AFreeSpinLandsOnItsPrizePaysItWhenTheOverlayClosesAndThenCloses) {
    // The whole chance lies on the fifth prize, "5tickets", so the random draw has one possible
    // result and the landing slot is known.
    Configure(Profile(R"("freespin": true, "probabilities": [0, 0, 0, 0, 100, 0])"));
    ASSERT_TRUE(Available());
    PopupSpinWheel::Show();
    // Time for the popup to finish opening: the spin button has then grown to its full scale and
    // the wheel rests in "Idle".
    Seconds(1.7);
    PopupSpinWheel* wheel = Front();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->FreeSpin());
    EXPECT_FALSE(wheel->_spinAdIcon->ActiveSelf()) << "the free spin shows no ad mark";
    EXPECT_NEAR(wheel->spin->GetTransform().LocalScale().x, PopupSpinWheel::SPIN_BUTTON_SCALE, 1e-3);
    EXPECT_EQ(wheel->spinner->CurrentState().name, "Idle");
    const int tickets = game.Tickets();

    // This press, written with spaces and capitals, starts the spin. The second press and the
    // close must both be ignored, and the final balance of five tickets more, not ten, confirms a
    // single spin.
    wheel->OnPopupPanelButtonClick(" SPIN ", nullptr);
    wheel->OnPopupPanelButtonClick("spin", nullptr);
    wheel->OnPopupPanelButtonClick("close", nullptr);
    // True for a free spin as well: the flag marks the wheel as busy, whether or not an ad is
    // involved.
    EXPECT_TRUE(wheel->CallingAd());
    EXPECT_FALSE(wheel->_spinBt->IsInteractable());
    EXPECT_EQ(wheel->_spinTx->GetColor(), PopupSpinWheel::DISABLED_TEXT);
    // Stored before the prize is even shown, so leaving the wheel halfway does not bring the free
    // spin back.
    EXPECT_EQ(game.FreeSpinNext(), std::to_string(MARCH_11)) << "the spin is used up as the wheel turns";
    Seconds(0.5);
    EXPECT_EQ(wheel->spinner->CurrentState().name, "shot3") << "five tickets have one slot";
    // The index counts from zero and the clip names from one, so slot 3 plays "shot3" with index
    // 2.
    EXPECT_EQ(wheel->AnimIndex(), 2);
    EXPECT_EQ(Front(), wheel) << "the close was ignored while the wheel turns";

    // The prize shows at three quarters of the landing clip and is paid only when the overlay closes.
    Seconds(0.75 * wheel->spinner->CurrentState().length - 0.5 + 0.1);
    // Since the press, three quarters of the clip and another 0.1 s have passed. For a clip of 4 s
    // that would be 3.1 s, with the 0.5 s waited earlier taken off the second wait.
    RewardClaim* claim = RewardClaim::Find();
    ASSERT_NE(claim, nullptr);
    Seconds(2);
    // The items have landed, yet the balance is unchanged: the prize is paid by the callback that
    // the overlay runs after the tap.
    EXPECT_EQ(game.Tickets(), tickets);
    claim->OnClick();
    Seconds(1);
    EXPECT_EQ(game.Tickets(), tickets + 5);
    EXPECT_TRUE(Logged("(randomNumber: "));
    EXPECT_EQ(closes, std::vector<bool>{false}) << "no ad spin is left: the wheel closes for the day";
    Seconds(1);
    EXPECT_EQ(Front(), nullptr);
    // A subscriber must therefore subscribe again before the next time the wheel is shown.
    EXPECT_TRUE(PopupSpinWheel::OnClose().Empty()) << "its close event goes with it";
}

TEST_F(PopupSpinWheelTest, AnAdSpinWithoutAnAdReadySaysSoAndTheWheelStaysUsable) {
    Configure(Profile(R"("spinswithads": 2, "probabilities": [100, 0, 0, 0, 0, 0])"));
    PopupSpinWheel::Show();
    // Show does not choose a profile itself. It needs one picked by an earlier IsAvailable, and
    // here none has been made since Configure.
    EXPECT_TRUE(Logged("Spinner not openning due to bad formed probabilities")) << "no profile chosen yet";
    EXPECT_FALSE(Available()) << "the profile is chosen, but no ad is ready";
    // Opens although the check said no: a chosen profile is enough to show the wheel, while the
    // missing ad matters only when the player spins.
    PopupSpinWheel::Show();
    Seconds(1.7);
    PopupSpinWheel* wheel = Front();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->_spinAdIcon->ActiveSelf());
    wheel->OnPopupPanelButtonClick("spin", nullptr);
    // The busy flag is down again, so the wheel takes further presses once the message is gone.
    EXPECT_FALSE(wheel->CallingAd());
    Seconds(1);
    const PopupManager* manager = PopupManager::Instance();
    ASSERT_NE(manager->FrontPopup(), nullptr);
    EXPECT_EQ(manager->FrontPopup()->GetObject().Name(), "PopupInfo") << "no connection";
    // Neither the count nor the reset time is touched, so a failed attempt leaves the player both
    // ad spins and starts no waiting period.
    EXPECT_EQ(game.AdSpinCurrent(), 0) << "nothing was used up";
    EXPECT_TRUE(game.AdSpinNext().empty());

    // The message lies over the wheel and has to close first; Front() would give null while it is
    // there.
    manager->FrontPopup()->OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);
    ASSERT_EQ(Front(), wheel);
    wheel->OnPopupPanelButtonClick("close", nullptr);
    EXPECT_EQ(closes, std::vector<bool>{true}) << "closed by the player: the wheel may still be used";
}

}  // namespace
}  // namespace core::testing
