/*
 * Checks the player's balances: gems, tickets with their timed recovery, infinite-ticket time, and
 * the item grants that feed them. The fixture starts a profile with 20 gems and 2 tickets, and the
 * tests change them through the Game methods while a controlled clock supplies the time. Listeners
 * record the balance changes. Much of the file pushes amounts and times to the limits of their
 * types, where sums have to stay in 64 bits and be clamped.
 */
#include <limits>

#include "core/config/Config.h"
#include "engine/host/Preferences.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

class BalancesTest : public ProfileTest {
protected:
    BalancesTest() { AddDefaultProfile(); }
    std::int64_t Now() const { return host.NowSeconds(); }
    // StartProfile runs while this member is initialised, which is before the constructor body
    // adds the default profile.
    Game& game = StartProfile();
};

TEST_F(BalancesTest, GemsNeverLeaveZeroToTheLargestBalanceAndAGemSpendIsRemembered) {
    std::vector<int> heard;
    Game::OnGemsChange().Subscribe([&](int gems) { heard.push_back(gems); });
    game.GemsAdd(-30, "choice");
    EXPECT_EQ(game.Gems(), 0);
    // The time of the spend is kept in the preferences as text.
    EXPECT_EQ(preferences.GetString("QORM2_Last_Gem_Spent"), std::to_string(Now()));
    game.GemsAdd(0, "nothing");
    const std::int64_t huge = std::numeric_limits<int>::max();
    game.GemsAdd(huge, "server");
    game.GemsAdd(huge, "server");
    EXPECT_EQ(game.Gems(), 2147483647) << "summed in 64 bits and clamped";
    // Three times the largest int no longer fits in an int, so the amount has to be passed in 64
    // bits.
    game.GemsAdd(-3 * huge, "");
    EXPECT_EQ(game.Gems(), 0);
    // Five calls and four entries: adding 0 raises nothing, while the second huge grant raises
    // although the balance was already at its limit.
    EXPECT_EQ(heard, (std::vector<int>{0, 2147483647, 2147483647, 0}));
}

TEST_F(BalancesTest, APaymentSpendsWhenTheBalanceCoversItAndOtherwiseRetriesWhenTheStoreCloses) {
    OpenSaveGate();
    int succeeded = 0;
    int failed = 0;
    auto success = [&] { ++succeeded; };
    auto fail = [&] { ++failed; };
    game.TryConsumeGems(15, "choice", success, fail);
    // The 20 gems at the start cover the 15, so the success callback runs at once and 5 are left.
    EXPECT_EQ(game.Gems(), 5);
    EXPECT_TRUE(StoredProfile()) << "the spend is saved";

    game.TryConsumeGems(10, "choice", success, fail);
    EXPECT_EQ(failed, 1) << "without a store the payment fails at once";

    std::function<void()> closeStore;
    // The outlet keeps the callback and does not run it, so the payment hangs until the test plays
    // the part of the store closing.
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) { closeStore = std::move(onClose); };
    game.TryConsumeGems(10, "choice", success, fail);
    ASSERT_TRUE(closeStore);
    game.GemsAdd(100, "IAP_gems");
    // The balance is looked at again here: 5 + 100 covers the 10, which leaves 95. The later 500
    // is still not covered when the store closes, so that payment fails.
    closeStore();
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(game.Gems(), 95);
    game.TryConsumeGems(500, "choice", success, fail);
    closeStore();
    EXPECT_EQ(failed, 2);
}

TEST_F(BalancesTest, TicketsFallBackToTheLegacyPreferenceThenTheMaximumAndStoreWhatTheyFound) {
    preferences.SetInt("QORM2_Lives", 1);
    EXPECT_EQ(game.Tickets(), 1);
    // Reading has a side effect: the legacy value is written into the status as text, so it must
    // be erased before the next fallback can be seen.
    EXPECT_EQ(game.status()["tickets"].AsString(), "1");
    game.status().Erase("tickets");
    preferences.DeleteKey("QORM2_Lives");
    EXPECT_EQ(game.Tickets(), Config::TicketsMaxAmount());
    preferences.SetInt("QORM2_Lives", 1);
    game.status().Set("tickets", "-4");
    // "-4" can be read as a number, so the legacy value is not consulted, and the maximum of 2 is
    // given although the preference holds 1.
    EXPECT_EQ(game.Tickets(), 2) << "a stored negative balance gives the maximum, not the legacy value";
    game.status().Set("tickets", "x");
    EXPECT_EQ(game.Tickets(), 1) << "an unreadable one falls back to the legacy value";
}

TEST_F(BalancesTest, SpendingAFullBalanceStartsRecoveryAndInfiniteTicketsCannotBeSpent) {
    std::vector<int> heard;
    Game::OnTicketsChange().Subscribe([&](int tickets) { heard.push_back(tickets); });
    ASSERT_EQ(game.Tickets(), 2);
    game.TicketsAdd(-1, "episode");
    EXPECT_EQ(game.Tickets(), 1);
    EXPECT_EQ(game.TicketsOriginTS(), Now());
    // Moves the clock by 1000 seconds, given in milliseconds.
    host.Advance(1000'000);
    game.TicketsAdd(-1, "episode");
    EXPECT_EQ(game.TicketsOriginTS(), Now() - 1000) << "the origin moves only when leaving full";
    // Two tickets are missing at 7200 seconds apiece, and 1000 seconds have already passed: 13400
    // remain.
    EXPECT_EQ(game.SecondsToFullTickets(), 7200 + 7200 - 1000);
    game.TicketsAdd(-5, "episode");
    EXPECT_EQ(game.Tickets(), 0);

    game.ItemAdd(GameItem(GameItemType::lives_infinite, 10), "reward");
    EXPECT_EQ(game.Tickets(), 2) << "infinite time fills the balance";
    EXPECT_TRUE(game.InfiniteTickets());
    game.TicketsAdd(-1, "episode");
    EXPECT_EQ(game.Tickets(), 2);
    EXPECT_EQ(game.SecondsToFullTickets(), 0);
    game.ItemAdd(GameItem(GameItemType::lives_infinite, 60), "reward");
    // The second grant is added to the end of the first and does not start from now: 10 + 60
    // minutes.
    EXPECT_EQ(game.InfiniteTicketsTS(), Now() + 70 * 60);
    EXPECT_TRUE(Logged("> Infinity Lives 3600 secs. TS: "));
    // Taking 5 from an empty balance raises nothing: the list goes from 0 straight to 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 0, 2, 2}));
}

TEST_F(BalancesTest, HugeGrantsAreComputedInSixtyFourBits) {
    game.ItemAdd(GameItem(GameItemType::lives_infinite, std::numeric_limits<int>::max()), "server");
    // Minutes become seconds here: 2147483647 * 60 is 128849018820, far beyond 32 bits.
    EXPECT_EQ(game.InfiniteTicketsTS(), Now() + std::int64_t{2147483647} * 60);
    game.ItemAdd(GameItem(GameItemType::lives, std::numeric_limits<int>::max()), "server");
    game.ItemAdd(GameItem(GameItemType::lives, std::numeric_limits<int>::max()), "server");
    EXPECT_EQ(game.Tickets(), 2147483647);
}

TEST_F(BalancesTest, StoredTimesFarOutOfRangeAreClampedBeforeTheSums) {
    constexpr std::int64_t FURTHEST = std::numeric_limits<std::int64_t>::max();
    game.TicketsAdd(-1, "episode");
    game.SetTicketsOriginTS(FURTHEST);
    // Out-of-range times are pulled to the nearer end, LATEST_TIME or 0, so that adding a recovery
    // time to them cannot overflow.
    EXPECT_EQ(game.TicketsOriginTS(), Game::LATEST_TIME);
    EXPECT_GT(game.SecondsToFullTickets(), 0) << "no wrap to a time long past";
    game.SetTicketsOriginTS(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(game.TicketsOriginTS(), 0);

    game.SetInfiniteTicketsTS(FURTHEST);
    game.ItemAdd(GameItem(GameItemType::lives_infinite, std::numeric_limits<int>::max()), "server");
    EXPECT_TRUE(game.InfiniteTickets());
    // The longest grant on top of the latest time leaves the end where it was.
    EXPECT_EQ(game.InfiniteTicketsTS(), Game::LATEST_TIME);
}

TEST_F(BalancesTest, GrantsByItemType) {
    game.ItemAdd(GameItem(GameItemType::gems, 30), "reward");
    EXPECT_EQ(game.Gems(), 50);
    std::vector<GameItemType> wardrobe;
    // Clothing is not a balance: the item is handed to this outlet, and the list shows that it
    // arrived once with its type intact.
    Game::GetOutlets().unlockClosetItem = [&](const GameItem& item) {
        wardrobe.push_back(item.type());
        return true;
    };
    GameItem eveningwear(GameItemType::eveningwear, 1);
    eveningwear.seasons = {"sunvara_6"};
    game.ItemAdd(eveningwear, "reward");
    EXPECT_EQ(wardrobe, std::vector<GameItemType>{GameItemType::eveningwear});
    game.ItemAdd(GameItem(GameItemType::jackpot, 1), "reward");
    // A type that ItemAdd does not handle is logged by name and does not stop the caller.
    EXPECT_TRUE(Logged("ItemAdd: Unknown Item!  < jackpot >"));
}

TEST_F(BalancesTest, ThePayerMarkIsSetWhateverTheValueGiven) {
    EXPECT_FALSE(game.Payer());
    game.SetPayer(false);
    EXPECT_TRUE(game.Payer());
    // Setting the mark also queues it for upload, as the text "1" under its status path.
    EXPECT_EQ(game.dictToUpload.at("/status/payer"), "1");
}

}  // namespace
}  // namespace core::testing
