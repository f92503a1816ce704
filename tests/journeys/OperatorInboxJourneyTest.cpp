// A gift from the operators, from end to end: the operator's inbox command writes a message for the player on the
// backend, the home fetches it into the device's inbox and empties the server's, the phone's gift tab shows it,
// and its collect button pays it once through the reward overlay. On a narrow, a common and a wide phone; the
// pictures go to build/pictures/operator-inbox.
#include <string>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "economy/inbox/Inbox.h"
#include "economy/rewards/RewardClaim.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr int GIFT_GEMS = 40;
constexpr int GIFT_TICKETS = 3;
constexpr std::string_view GIFT_TEXT = "Thanks for playing through the storm week!";

base::Json Gift() {
    return base::Json::Parse(R"({"uid": "storm-week", "category": "apology", "creationTS": 1780000000, "status": 1,
        "text": {"en": "Thanks for playing through the storm week!", "it": "Grazie!"},
        "rewards": [{"key": "gems", "quantity": 40}, {"key": "lives", "quantity": 3}]})");
}

class OperatorInboxJourney : public PhoneJourney {
protected:
    OperatorInboxJourney() : PhoneJourney("operator-inbox") {}

    base::Json LocalInbox() { return At(DiskFile("phone", core::Inbox::FILE_NAME), {"inbox"}); }

    void OpenGiftsTab() {
        Run("tap InboxTab");
        Run("wait 1");
        Run("tap PhoneInboxTab");
        Run("wait 1");
    }
};

TEST_P(OperatorInboxJourney, AMessageWrittenByTheOperatorArrivesIsCollectedOnceAndLeavesTheServer) {
    LaunchHomeAfterTheFirstEpisode();
    OpenGiftsTab();
    Picture("gifts-empty");
    EXPECT_TRUE(Shows("No gifts right now"));
    Quit();

    const std::string key = WriteInboxMessage("phone", Gift());
    EXPECT_EQ(key, "storm-week");
    EXPECT_TRUE(At(ServerInbox("phone"), {"storm-week", "rewards"}).IsArray()) << ServerInbox("phone").Dump();
    const Counters before = DiskCounters("phone");

    // The next visit home reads it, keeps it on the device and only then removes it from the server.
    Launch();
    Arrive("2_MyLibrary");
    Run("wait 2");
    EXPECT_TRUE(At(LocalInbox(), {"storm-week"}).IsObject()) << LocalInbox().Dump();
    EXPECT_TRUE(ServerInbox("phone").IsNull()) << ServerInbox("phone").Dump();
    OpenGiftsTab();
    Picture("gifts-one-message");
    EXPECT_TRUE(Shows(GIFT_TEXT));

    Run("tap Collect");
    Run("wait 1");
    ASSERT_NE(core::RewardClaim::Find(), nullptr) << "the collect button opens the reward overlay";
    Picture("gift-reward");
    ASSERT_TRUE(CollectReward());
    Picture("gifts-claimed");
    core::Game& game = *core::App::GetGame();
    EXPECT_EQ(game.Gems(), before.gems + GIFT_GEMS);
    Quit();

    const Counters after = DiskCounters("phone");
    EXPECT_EQ(after.gems, before.gems + GIFT_GEMS);
    EXPECT_EQ(after.tickets, before.tickets + GIFT_TICKETS);
    EXPECT_FALSE(At(LocalInbox(), {"storm-week"}).IsObject()) << "the claimed message is gone from the device";

    // Nothing comes again: the server's copy went when it was read.
    Launch();
    Arrive("2_MyLibrary");
    Run("wait 2");
    OpenGiftsTab();
    EXPECT_TRUE(Shows("No gifts right now"));
    Quit();
    EXPECT_EQ(DiskCounters("phone"), after);
}

INSTANTIATE_TEST_SUITE_P(Phones, OperatorInboxJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
