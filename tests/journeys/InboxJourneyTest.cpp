// The operators give a player rewards with the backend's inbox command; the next visit home brings the messages into
// the device's inbox and takes them off the server, so that no later visit brings them twice, and the phone's gifts
// page pays each message once.
#include <string>

#include <gtest/gtest.h>

#include "economy/inbox/Inbox.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

const base::Json WELCOME = base::Json::Parse(R"({"uid": "welcome", "category": "gift", "creationTS": 1767000000,
    "text": {"en": "Welcome to the villa!"}, "rewards": [{"key": "gems", "quantity": 100}], "status": 0})");
const base::Json SORRY = base::Json::Parse(R"({"category": "apology", "creationTS": 1767000100,
    "rewards": [{"key": "lives", "quantity": 2}], "status": 0})");

class InboxJourney : public Journey {
protected:
    base::Json DeviceInbox(std::string_view device) { return DiskFile(device, core::Inbox::FILE_NAME)["inbox"]; }
};

TEST_F(InboxJourney, AnOperatorsMessageArrivesAtHomeOnceIsClaimedOnceAndLeavesTheServer) {
    LaunchHomeAfterTheFirstEpisode();
    Run("wait 2");
    Quit();
    EXPECT_TRUE(DeviceInbox("phone").Members().empty());

    ASSERT_EQ(WriteInboxMessage("phone", WELCOME), "welcome") << "kept under the message's own id";
    const std::string sorry = WriteInboxMessage("phone", SORRY);
    ASSERT_FALSE(sorry.empty());
    ASSERT_EQ(ServerInbox("phone").Members().size(), 2u);

    Launch();
    Arrive("2_MyLibrary");
    Run("wait 3");
    Shot("home-with-inbox");
    const base::Json inbox = DeviceInbox("phone");
    ASSERT_EQ(inbox.Members().size(), 2u);
    EXPECT_EQ(inbox["welcome"]["text"].GetString("en"), "Welcome to the villa!");
    EXPECT_EQ(inbox[sorry]["rewards"][0].GetString("key"), "lives");
    EXPECT_TRUE(ServerInbox("phone").IsNull()) << "the server node is gone once the device has saved it";

    // The phone's gifts page lists both, the oldest first; collecting it pays the welcome once.
    const int gems = DiskCounters("phone").gems;
    Run("tap Inbox");
    Run("wait 1");
    Run("tap Gifts");
    Run("wait 1");
    EXPECT_TRUE(Shows("Welcome to the villa!"));
    EXPECT_TRUE(Shows("A gift from the villa, just for you!")) << "a message without English text";
    Shot("phone-gifts");
    Run("tap Collect");
    Run("wait 0.5");
    Shot("phone-gift-collected");
    ASSERT_TRUE(CollectReward());
    Run("wait 1");
    EXPECT_EQ(DiskCounters("phone").gems, gems + 100);
    EXPECT_EQ(DeviceInbox("phone").Members().size(), 1u);
    EXPECT_TRUE(DeviceInbox("phone").Contains(sorry));
    Quit();

    // The next launch finds nothing new, keeps the message left and pays the claimed one no more.
    Launch();
    Arrive("2_MyLibrary");
    Run("wait 3");
    Quit();
    EXPECT_EQ(DeviceInbox("phone").Members().size(), 1u);
    EXPECT_EQ(DiskCounters("phone").gems, gems + 100);
    EXPECT_EQ(EarnedFrom("INBOX"), 1) << "the backend heard of the one claim";
}

}  // namespace
}  // namespace journeys::testing
