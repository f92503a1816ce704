/*
 * Checks how Config answers from two layers, a remote document handed over as text and the
 * built-in Data/Config.json, with a default in code behind both. UpdateConfigRemote swaps the
 * remote layer, which the static getters then consult first. That layer lasts between calls, so
 * the order of updates within a test matters. The fixture provides the built-in content, the
 * stored preferences and the mounted folders.
 */
#include <limits>

#include "base/Json.h"
#include "core/config/Config.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using ConfigTest = CoreTest;

TEST_F(ConfigTest, TheRemoteLayerWinsByNodeAndItsKindIsCheckedAfterTheChoice) {
    // The built-in value 4 differs from the coded default 2 and from the remote numbers, so each
    // result below tells which layer gave it.
    AddContent("Data/Config.json", R"({"Lives": {"maxLives": 4, "minutesToRecover": 30}, "Ads": {"enabled": false}})");
    EXPECT_EQ(Config::TicketsMaxAmount(), 4);
    EXPECT_FALSE(Config::HasRemoteConfig());
    EXPECT_EQ(Config::configRemote(), nullptr);

    const struct {
        // The layer is chosen first and the value judged afterwards: a remote 0 or "5" is still
        // the remote's choice, so the answer is the default 2 and not the built-in 4. Only a
        // missing or null node lets the built-in layer answer.
        std::string_view remote;
        int maxTickets;
    } cases[] = {
        {R"({"Lives": {"maxLives": 0}})", 2},     // zero or less gives the default
        {R"({"Lives": {"maxLives": "5"}})", 2},   // a text where a number belongs: the default, not 4
        {R"({"Lives": {"maxLives": 6}})", 6},     //
        {R"({"Lives": {"maxLives": null}})", 4},  // a null node falls through
        {R"({"lives": {"maxLives": 6}})", 4},     // names are case-sensitive
        {"{}", 4},                                // an empty remote object
        {"not json", 4},                          // unreadable: an empty object
    };
    // Each readable document replaces the one before it as a whole; the null case gives 4 although
    // the case before it had set 6.
    for (const auto& test : cases) {
        Config::UpdateConfigRemote(test.remote);
        EXPECT_EQ(Config::TicketsMaxAmount(), test.maxTickets) << test.remote;
        EXPECT_TRUE(Config::HasRemoteConfig());
    }
    Config::UpdateConfigRemote(R"({"Lives": {"maxLives": 9}})");
    Config::UpdateConfigRemote("");
    EXPECT_EQ(Config::TicketsMaxAmount(), 9) << "an empty text keeps the earlier document";
    EXPECT_EQ(Config::configRemote()->Dump(), R"({"Lives":{"maxLives":9}})");
    EXPECT_FALSE(Config::AdsEnabled());
    // An empty path finds no node and gives the caller's fallback.
    EXPECT_EQ(Config::SafeGetInt("", 3), 3);
    // A number is not turned into text, so the fallback comes back, while a whole number does
    // serve as a float.
    EXPECT_EQ(Config::SafeGetString("Lives/maxLives", "x"), "x");
    EXPECT_FLOAT_EQ(Config::SafeGetFloat("Lives/maxLives", 0), 9);
}

TEST_F(ConfigTest, RemoteNumbersBeyondTheIntRangeStopAtItsBounds) {
    constexpr int MOST = std::numeric_limits<int>::max();
    constexpr int LEAST = std::numeric_limits<int>::min();
    const struct {
        std::string_view remote;
        int value;
    } cases[] = {
        {R"({"Lives": {"maxLives": 4294967302}})", MOST},    // would wrap to 6
        {R"({"Lives": {"maxLives": -4294967302}})", LEAST},  // would wrap to -6
        {R"({"Lives": {"maxLives": 1e300}})", MOST},
        {R"({"Lives": {"maxLives": -1e300}})", LEAST},
        {R"({"Lives": {"maxLives": 3.9}})", 3},
    };
    for (const auto& test : cases) {
        Config::UpdateConfigRemote(test.remote);
        EXPECT_EQ(Config::SafeGetInt("Lives/maxLives", 2), test.value) << test.remote;
    }
}

TEST_F(ConfigTest, ATicketRecoveryOfNoMinutesGivesTheDefault) {
    // Zero and negative minutes both count as unset and give 120; a positive value such as 45 is
    // taken as it is.
    for (std::string_view remote :
         {R"({"Lives": {"minutesToRecover": 0}})", R"({"Lives": {"minutesToRecover": -5}})"}) {
        Config::UpdateConfigRemote(remote);
        EXPECT_EQ(Config::TicketsMinutesToRecover(), 120) << remote;
    }
    Config::UpdateConfigRemote(R"({"Lives": {"minutesToRecover": 45}})");
    EXPECT_EQ(Config::TicketsMinutesToRecover(), 45);
}

TEST_F(ConfigTest, AMissingBuiltInDocumentIsTriedAgainLater) {
    // The first call finds no document and answers with the default 1. That failure must not be
    // remembered, or the content added next would go unseen.
    EXPECT_EQ(Config::RestartEpisodeCost(), 1);
    AddContent("Data/Config.json", R"({"Misc": {"restartEpisodeCost": 3}})");
    EXPECT_EQ(Config::RestartEpisodeCost(), 3);
}

TEST_F(ConfigTest, PremiumPricesGoByTheFirstTierLetter) {
    const struct {
        std::vector<std::string> tiers;
        int price;
    } cases[] = {{{}, 10}, {{"A", "E"}, 25}, {{"B"}, 20}, {{"C"}, 29}, {{"D"}, 17}, {{"E"}, 10}, {{"Z"}, 17}};
    for (const auto& test : cases) {
        EXPECT_EQ(Config::PremiumOptionPrice(test.tiers), test.price) << test.tiers.size();
    }
    // Without a tier the plain key answers, and tier "A" reads the key that ends in its letter, so
    // the two prices can be set apart.
    Config::UpdateConfigRemote(R"({"Narrative": {"gemsPremiumChoice": 12, "gemsPremiumChoiceA": 40}})");
    EXPECT_EQ(Config::PremiumOptionPrice({}), 12);
    EXPECT_EQ(Config::PremiumOptionPrice(std::vector<std::string>{"A"}), 40);
}

TEST_F(ConfigTest, TheDefaultBookIsStoredOnceAndThenAlwaysAnswers) {
    EXPECT_EQ(Config::DefaultBook(), "sunvara_6");
    EXPECT_EQ(preferences.GetString("QORM2_Default_Book"), "sunvara_6");
    // The stored name is changed by hand so that three sources differ: sunvara_6 from the first
    // answer, sunvara_7 from the remote layer and sunvara_5 in the preferences. The last one wins,
    // so a later remote change does not move a player who already has a default book.
    preferences.SetString("QORM2_Default_Book", "sunvara_5");
    Config::UpdateConfigRemote(R"({"Misc": {"defaultBook": "sunvara_7"}})");
    EXPECT_EQ(Config::DefaultBook(), "sunvara_5");
}

TEST_F(ConfigTest, TheBuiltInDocumentHoldsEveryValueTheGameReads) {
    // Mounts the real content folder, so this test fails when a value is dropped from or changed
    // in the shipped document.
    assets.Mount(std::make_shared<engine::FolderSource>("game", SUNVARA_SOURCE_DIR "/content/builtin"));
    EXPECT_EQ(Config::TicketsMaxAmount(), 2);
    EXPECT_EQ(Config::GetRemainderNotificationMins(), 1440);
    EXPECT_EQ(Config::GetShareAppLink().rfind("https://", 0), 0u);
    EXPECT_TRUE(Config::AdsEnabled());
    EXPECT_EQ(Config::SafeGetString("Misc/defaultBook", ""), "sunvara_6");
}

}  // namespace
TEST_F(ConfigTest, TheShareRewardIsAListOfItemsOrSeventyFiveGems) {
    const struct {
        std::string_view remote;
        std::vector<std::pair<GameItemType, int>> items;
    } cases[] = {
        {"{}", {{GameItemType::gems, 75}}},
        {R"({"Misc": {"shareAppRewardJSON": "[{'key':'lives','quantity':2},{'key':'gems','quantity':5}]"}})",
         {{GameItemType::lives, 2}, {GameItemType::gems, 5}}},
        {R"({"Misc": {"shareAppRewardJSON": "[{'key':'9','quantity':30}]"}})", {{GameItemType::lives_infinite, 30}}},
        {R"({"Misc": {"shareAppRewardJSON": "[{'key':'Gems','quantity':5}]"}})", {{GameItemType::none, 5}}},
        {R"({"Misc": {"shareAppRewardJSON": "[]"}})", {}},
        {R"({"Misc": {"shareAppRewardJSON": "not a list"}})", {{GameItemType::gems, 75}}},
        {R"({"Misc": {"shareAppRewardJSON": "{'key':'gems'}"}})", {{GameItemType::gems, 75}}},
    };
    for (const auto& test : cases) {
        Config::UpdateConfigRemote(test.remote);
        // Type and quantity are copied into pairs, which can be compared as a whole list, order
        // included.
        std::vector<std::pair<GameItemType, int>> items;
        for (const GameItem& item : Config::GetShareAppReward()) {
            items.emplace_back(item.type(), item.quantity);
        }
        EXPECT_EQ(items, test.items) << test.remote;
    }
    Config::UpdateConfigRemote(R"({"Misc": {"gameUpdateRewardGems": 40}})");
    const std::vector<GameItem> update = Config::GetGameUpdateGemsAsReward();
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0].type(), GameItemType::gems);
    EXPECT_EQ(update[0].quantity, 40);
}

}  // namespace core::testing
