// The operators give a player rewards with the backend's inbox command; the next visit home brings the messages into
// the device's inbox and takes them off the server, so that no later visit brings them twice.
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "economy/inbox/Inbox.h"
#include "sdk/desktop/BackendClient.h"
#include "server/Operator.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view WELCOME = R"({"uid": "welcome", "category": "gift", "creationTS": 1767000000,
    "text": {"en": "Welcome to the villa!"}, "rewards": [{"key": "gems", "quantity": 100}], "status": 0})";
constexpr std::string_view SORRY = R"({"category": "apology", "creationTS": 1767000100,
    "rewards": [{"key": "lives", "quantity": 2}], "status": 0})";

class InboxJourney : public Journey {
protected:
    // What the operators' command does: the message goes into the player's server inbox.
    std::string Write(std::string_view uid, std::string_view message) {
        std::string error;
        const auto key = server::PutInboxMessage(root / "backend", std::string(uid), std::string(message), error);
        EXPECT_TRUE(key) << error;
        return key.value_or(std::string());
    }
    // The player's server inbox, read as the device reads it, with its own session.
    base::Json ServerInbox(std::string_view device) {
        const auto kept = sdk::desktop::BackendSession::Open(DataFolder(device));
        httplib::Client client(backend.Address());
        const auto answer = client.Get("/db/inbox/" + kept->Uid() + ".json",
                                       httplib::Headers{{"Authorization", "Bearer " + kept->Token()}});
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? base::Json::TryParse(answer->body).value_or(base::Json(nullptr)) : base::Json(nullptr);
    }
    base::Json DeviceInbox(std::string_view device) { return DiskFile(device, core::Inbox::FILE_NAME)["inbox"]; }
};

TEST_F(InboxJourney, AnOperatorsMessageArrivesAtHomeOnceAndLeavesTheServer) {
    LaunchHomeAfterTheFirstEpisode();
    Run("wait 2");
    Quit();
    EXPECT_TRUE(DeviceInbox("phone").Members().empty());

    const std::string uid = Uid("phone");
    ASSERT_EQ(Write(uid, WELCOME), "welcome") << "kept under the message's own id";
    const std::string sorry = Write(uid, SORRY);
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
    Quit();

    // The next launch finds nothing new and keeps what the device holds.
    Launch();
    Arrive("2_MyLibrary");
    Run("wait 3");
    Quit();
    EXPECT_EQ(DeviceInbox("phone").Members().size(), 2u);
}

}  // namespace
}  // namespace journeys::testing
