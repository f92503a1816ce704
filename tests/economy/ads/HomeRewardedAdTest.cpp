// The home rewarded ad's rules: the remote profile chosen by condition and by the ads that pay, what the rules answer
// without a profile, the day's cap counted by the device's local day of the year, and the payment of an ad.
#include <optional>
#include <string>
#include <vector>

#include "core/profile/Game.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/rewards/RewardClaim.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

// 24 * 3600 * 1000 milliseconds.
constexpr std::int64_t DAY_MS = 86'400'000;
// 2026-03-10 12:00 UTC: the 69th day of the year.
constexpr std::int64_t MARCH_10_NOON_MS = 1'773'144'000'000;
// Counted from 1: 31 days of January, 28 of February as 2026 is no leap year, and 10 of March.
constexpr int MARCH_10 = 69;

class HomeRewardedAdTest : public ProfileTest {
protected:
    HomeRewardedAdTest() {
        AddDefaultProfile();
        host.SetNow(MARCH_10_NOON_MS);
    }

    // The gems of every ad of the chosen chain; empty without a profile.
    static std::vector<int> Chain() {
        std::vector<int> gems;
        // Ads are numbered from 1, and the last number is the length of the chain.
        for (int ad = 1; ad <= HomeRewardedAd::AdsInTheRow(); ++ad) {
            gems.push_back(HomeRewardedAd::GetGems(ad));
        }
        return gems;
    }

    // The cap comes last in the profile so that its number can be appended before the closing
    // brackets. The chain has five ads, more than the caps used here, so the length of the chain
    // and the day's cap stay apart.
    static std::string Capped(int maxPerDay) {
        return R"({"profiles": [{"id": "capped", "cooldown": 60, "gems": [5, 10, 15, 20, 25], "maxPerDay": )" +
               std::to_string(maxPerDay) + "}]}";
    }

    // Member initialisers run before the constructor's body, so StartProfile has already returned
    // when the default profile is added and the clock is set.
    Game& game = StartProfile();
};

TEST_F(HomeRewardedAdTest, ChoosesTheFirstProfileWhoseConditionHoldsAndWhoseAdsPay) {
    // Ads that pay nothing drop out, so [5, 0, 10] becomes a chain of two. A profile is passed
    // over if its condition fails, if it has no gems or if none of its ads pays. Switched off, cut
    // short or with a list at the top, the document leaves an empty chain and the default
    // cooldown.
    const struct Case {
        const char* document;
        std::vector<int> chain;
        std::int64_t cooldown;
        const char* logged;
    } cases[] = {
        {R"({"profiles": [{"id": "a", "cooldown": 600, "gems": [5, 0, 10], "maxPerDay": 4}]})",
         {5, 10},
         600,
         "profile selected: a, cooldown: 600 gems defined: 2"},
        {R"({"profiles": [{"id": "none", "gems": [0, -3]}, {"id": "b", "cooldown": 90, "gems": [7]}]})",
         {7},
         90,
         "profile selected: b"},
        {R"({"profiles": [{"id": "rich", "condition": "{gems>=1000}", "gems": [50]},
                          {"id": "nogems", "cooldown": 5},
                          {"id": "everyone", "condition": "!{payer}", "cooldown": 300, "gems": [3, 6]}]})",
         {3, 6},
         300,
         "profile selected: everyone"},
        {R"({"enabled": false, "profiles": [{"id": "a", "gems": [5]}]})",
         {},
         HomeRewardedAd::DEFAULT_COOLDOWN,
         "--- Home rewarded ad doesn't seem correct or it's disabled"},
        {R"({"profiles": [{"id": "a", "gems": [5]})",
         {},
         HomeRewardedAd::DEFAULT_COOLDOWN,
         "--- Home rewarded ad doesn't seem correct or it's disabled"},
        {R"([{"id": "a", "gems": [5]}])",
         {},
         HomeRewardedAd::DEFAULT_COOLDOWN,
         "--- Home rewarded ad doesn't seem correct or it's disabled"},
        {R"({"profiles": []})", {}, HomeRewardedAd::DEFAULT_COOLDOWN, "--- Home rewarded ad doesn't seem correct"},
        {R"({"profiles": [{"id": "a", "condition": "{payer}", "gems": [5]}, {"id": "b", "gems": [0]}]})",
         {},
         HomeRewardedAd::DEFAULT_COOLDOWN,
         "--- Home rewarded ads aren't correct or no one meets the conditions"},
    };
    for (const Case& test : cases) {
        // A document that selects nothing leaves an earlier profile in place, so without this the
        // cases expecting an empty chain would see the one before.
        HomeRewardedAd::CleanInstance();
        // Drops what earlier cases logged, as several of them expect the same message.
        lines->clear();
        HomeRewardedAd::LoadRemote(test.document);
        EXPECT_EQ(Chain(), test.chain) << test.document;
        EXPECT_EQ(HomeRewardedAd::GetCooldown(), test.cooldown) << test.document;
        EXPECT_TRUE(Logged(test.logged)) << test.document;
    }
}

TEST_F(HomeRewardedAdTest, AChainOfTwoPaysItsAdsInTurnAndNothingOutsideIt) {
    HomeRewardedAd::LoadRemote(R"({"itemInShop": true, "profiles": [{"id": "a", "gems": [5, 0, 10]}]})");
    EXPECT_TRUE(HomeRewardedAd::ItemInShop());
    EXPECT_EQ(HomeRewardedAd::AdsInTheRow(), 2);
    EXPECT_TRUE(HomeRewardedAd::MoreAds(1));
    // The question is whether another ad follows the given one, and the second is the last.
    EXPECT_FALSE(HomeRewardedAd::MoreAds(2));
    for (const int outside : {0, 3, -1}) {
        // Numbers below and above the chain pay one gem, not zero.
        EXPECT_EQ(HomeRewardedAd::GetGems(outside), 1) << outside;
    }
}

TEST_F(HomeRewardedAdTest, ALaterDocumentReplacesTheProfileOnlyByChoosingAnother) {
    HomeRewardedAd::LoadRemote(R"({"profiles": [{"id": "first", "cooldown": 60, "gems": [5]}]})");
    // Switched off, without a paying ad, or not JSON at all: none of the three selects a profile,
    // so the first stays in force.
    HomeRewardedAd::LoadRemote(R"({"enabled": false})");
    HomeRewardedAd::LoadRemote(R"({"profiles": [{"id": "poor", "gems": [0]}]})");
    HomeRewardedAd::LoadRemote("not json");
    EXPECT_EQ(Chain(), std::vector<int>{5});
    // The new profile takes over as a whole, with its cooldown as well as its gems.
    HomeRewardedAd::LoadRemote(R"({"profiles": [{"id": "second", "cooldown": 120, "gems": [8, 9]}]})");
    EXPECT_EQ(Chain(), (std::vector<int>{8, 9}));
    EXPECT_EQ(HomeRewardedAd::GetCooldown(), 120);
}

TEST_F(HomeRewardedAdTest, WithoutAProfileTheFeatureIsOffAndEveryAdPaysOneGemAfterHalfAnHour) {
    EXPECT_FALSE(HomeRewardedAd::AdEnabled());
    EXPECT_FALSE(HomeRewardedAd::ItemInShop());
    EXPECT_EQ(HomeRewardedAd::AdsInTheRow(), 0);
    // In seconds: 30 * 60.
    EXPECT_EQ(HomeRewardedAd::GetCooldown(), 1800);
    EXPECT_FALSE(HomeRewardedAd::MoreAds(0));
    for (const int ad : {1, 2, 5}) {
        EXPECT_EQ(HomeRewardedAd::GetGems(ad), 1) << ad;
    }
}

TEST_F(HomeRewardedAdTest, TheDaysCapCountsTheAdsOfTheLocalDayAndStartsAgainOnAnotherDay) {
    HomeRewardedAd::LoadRemote(Capped(3));
    for (int watched = 0; watched < 3; ++watched) {
        // Holds with 0, 1 and 2 ads watched and fails at 3, so a cap of 3 allows exactly three.
        EXPECT_TRUE(HomeRewardedAd::UnderDailyCap()) << watched;
        HomeRewardedAd::SetAdsCounter(HomeRewardedAd::AdsCounter() + 1);
    }
    EXPECT_FALSE(HomeRewardedAd::UnderDailyCap()) << "the third ad of the day was the last";
    // Setting the counter writes the count to the profile together with the day it belongs to.
    EXPECT_EQ(game.Pref_AdCounter(), 3);
    EXPECT_EQ(game.Pref_AdDayOfYear(), MARCH_10);

    // Eleven hours later it is still the 10th in UTC, but past midnight on a clock two hours ahead.
    host.SetUtcOffset(2 * 3600);
    host.Advance(11 * 3'600'000);
    EXPECT_TRUE(HomeRewardedAd::UnderDailyCap());
    EXPECT_EQ(HomeRewardedAd::AdsCounter(), 0);
    EXPECT_EQ(game.Pref_AdCounter(), 0);
    EXPECT_EQ(game.Pref_AdDayOfYear(), MARCH_10 + 1);

    // A clock moved back to an earlier day starts the count again too.
    HomeRewardedAd::SetAdsCounter(3);
    // Still two hours ahead, this is 14:00 on the 5th, day 64. A stored day that merely differs is
    // enough, whether it is earlier or later.
    host.SetNow(MARCH_10_NOON_MS - 5 * DAY_MS);
    EXPECT_TRUE(HomeRewardedAd::UnderDailyCap());
    EXPECT_EQ(game.Pref_AdDayOfYear(), MARCH_10 - 5);
    EXPECT_EQ(game.Pref_AdCounter(), 0);
}

TEST_F(HomeRewardedAdTest, TheCapReadsTheStoredDayAndCountOnceAndNoCapNeverStops) {
    game.SetPref_AdDayOfYear(MARCH_10);
    game.SetPref_AdCounter(2);
    HomeRewardedAd::LoadRemote(Capped(2));
    EXPECT_FALSE(HomeRewardedAd::UnderDailyCap()) << "the ads watched earlier today count";
    // Changes only the stored number. The rules keep the count they read at the first question, so
    // the answer stays the same.
    game.SetPref_AdCounter(0);
    EXPECT_FALSE(HomeRewardedAd::UnderDailyCap()) << "read once, then kept";

    // Zero and below mean no limit, so even 50 ads on one day leave room for another.
    for (const int uncapped : {0, -1}) {
        HomeRewardedAd::LoadRemote(Capped(uncapped));
        HomeRewardedAd::SetAdsCounter(50);
        EXPECT_TRUE(HomeRewardedAd::UnderDailyCap()) << uncapped;
    }
}

TEST_F(HomeRewardedAdTest, AnAdPaysItsGemsWhenTheRewardCloses) {
    OpenSaveGate();
    HomeRewardedAd::LoadRemote(R"({"profiles": [{"id": "a", "gems": [5, 10]}]})");
    game.SetGems(20);
    int closed = 0;
    // The second ad pays the second amount, so 20 + 10 = 30.
    HomeRewardedAd::ClaimReward(2, [&closed] { ++closed; });
    // The gems and the callback are checked after two frames, not straight after the claim.
    Frames(2);
    EXPECT_EQ(game.Gems(), 30);
    EXPECT_EQ(closed, 1);
    const std::optional<base::Json> stored = StoredProfile();
    // Asserted because the lines below read through the stored profile; the check on gems guards
    // its pointer in the same way.
    ASSERT_TRUE(stored) << "the grant is saved";
    const base::Json* status = stored->Find("status");
    const base::Json* gems = status != nullptr ? status->Find("gems") : nullptr;
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(base::JsonToInt64(*gems), 30);
}

}  // namespace
}  // namespace core::testing
