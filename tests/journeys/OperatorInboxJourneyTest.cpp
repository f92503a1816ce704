// An operator's gift, collected: a message that the operator's inbox command writes reaches the phone's gift tab at
// the next visit home, gone from the server; its collect button pays its gems and tickets once through the reward
// overlay, the message leaves the device, and no later visit brings it back. On a narrow, a common and a wide phone;
// the pictures go to build/pictures/operator-inbox.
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

TEST_P(OperatorInboxJourney, AnOperatorsMessageIsCollectedOnceInThePhonesGiftTab) {
    LaunchHomeAfterTheFirstEpisode();
    OpenGiftsTab();
    Picture("gifts-empty");
    EXPECT_TRUE(Shows("No gifts right now"));
    Quit();

    EXPECT_EQ(WriteInboxMessage("phone", Gift()), "storm-week");
    const Counters before = DiskCounters("phone");

    // The next visit home brings it to the gift tab.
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
