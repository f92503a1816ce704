// The server inbox: read on the home scene's loads at most once in the configured minutes, merged into the local
// inbox, and removed from the server only once the local inbox is saved; and push messages, which are only logged.
#include <filesystem>
#include <string>

#include "engine/scene/World.h"
#include "sdk/Messaging.h"
#include "sdk/Services.h"
#include "sdk/desktop/DesktopMessaging.h"
#include "tests/economy/inbox/InboxFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
// OnServer writes to the same place through root["inbox"]["anon-1"], so the two spellings of this
// path must stay in step.
constexpr std::string_view SERVER_INBOX = "inbox/anon-1";

class CloudInboxTest : public InboxTest {
protected:
    CloudInboxTest() { StartUp(); }

    // The operators' messages in the player's server inbox.
    void OnServer(std::initializer_list<std::string> messages) {
        // A message is only a "uid": {...} member, not a JSON document by itself, so the texts are
        // wrapped and parsed before their members can be copied. Setting them one by one leaves
        // the player's other server messages in place.
        const base::Json wrapped = base::Json::Parse(Wrapped(messages));
        for (const auto& [uid, message] : wrapped["inbox"].Members()) {
            Database().root["inbox"]["anon-1"].Set(uid, message);
        }
    }
    // Loads the scene and then lets one second run, in which the read, the merge and the removals
    // it leads to can play out.
    void Visit(std::string_view scene) {
        world.LoadScene(std::string(scene));
        Seconds(1);
    }
    // Counts reads over the whole test, not since the last visit, so the expected numbers add up
    // from step to step.
    int Reads() { return Count(Database().calls, "read " + std::string(SERVER_INBOX)); }
    // The messages the server holds for the player (the real backend drops a node emptied of them).
    std::vector<std::string> OnServerNow() {
        std::vector<std::string> uids;
        if (const base::Json* inbox = Database().At(std::string(SERVER_INBOX))) {
            for (const auto& [uid, message] : inbox->Members()) uids.push_back(uid);
        }
        return uids;
    }
};

// The second home visit comes 59 minutes after the read and sends none; one minute more completes
// the 60, and the count goes to 2. The 120 minutes that follow pass in another scene, which reads
// nothing, so the next home visit reads at once although no time is added for it.
TEST_F(CloudInboxTest, TheHomeSceneReadsTheServerInboxAtMostOnceAnInterval) {
    struct Step {
        std::string_view scene;
        int minutesLater;
        int reads;
    };
    // The default interval is 60 minutes; the first visit of the process always reads.
    const Step steps[] = {
        {HOME, 0, 1}, {HOME, 59, 1}, {HOME, 1, 2}, {"6_Narrative", 120, 2}, {"1_Launch", 0, 2}, {HOME, 0, 3},
    };
    for (const Step& step : steps) {
        host.Advance(step.minutesLater * 60'000LL);
        Visit(step.scene);
        EXPECT_EQ(Reads(), step.reads) << step.scene << " " << step.minutesLater << " minutes later";
    }
}

TEST_F(CloudInboxTest, MessagesAreMergedSavedAndOnlyThenRemovedFromTheServer) {
    // Puts the known message into the saved local inbox first, so that the server's copy with the
    // same uid meets one already held.
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("known", 1, GEMS_50, "Local copy")})));
    ASSERT_TRUE(Box().Save());
    OnServer({Message("known", 1, GEMS_50, "Server copy"), Message("new", 2, GEMS_50)});

    // Visit would run the whole second at once. Here the load gets a single step, so the runner
    // can be added in time to hear the badge event.
    world.LoadScene(std::string(HOME));
    Step(1);
    auto& runner = engine::Object::Create("Runner").AddComponent<ListeningRunner>();
    Seconds(1);
    EXPECT_EQ(runner.heard, std::vector<std::string>{"updateBadges none"}) << "the home counts its badges again";
    EXPECT_EQ(Uids(), (std::vector<std::string>{"known", "new"}));
    // The list is sorted oldest first, so the front item is "known" with stamp 1; its text shows
    // which copy survived the merge.
    EXPECT_EQ(Box().GetData().front().text.at("en"), "Local copy");
    EXPECT_TRUE(Disk()["inbox"].Contains("new")) << "saved";
    EXPECT_TRUE(OnServerNow().empty()) << "gone from the server, with the known message too";
    // The slash at the end makes this count removals of single messages below the inbox, one for
    // "known" and one for "new".
    EXPECT_EQ(Count(Database().calls, "remove " + std::string(SERVER_INBOX) + "/"), 2);
    EXPECT_TRUE(Logged("--- OnInboxCheck Remove Cloud Inbox"));
}

TEST_F(CloudInboxTest, NothingLeavesTheServerUnlessTheLocalInboxWasSaved) {
    struct Case {
        std::string_view what;
        bool offline;
        bool blockFile;
    };
    const Case cases[] = {{"a failed read", true, false}, {"an inbox that cannot be saved", false, true}};
    for (const Case& c : cases) {
        OnServer({Message("gift", 1, GEMS_50)});
        // Set on every pass, so the second case reads successfully and fails only at the save.
        Database().offline = c.offline;
        if (c.blockFile) {
            std::filesystem::remove(File());
            // A folder with something in it now holds the file's name, so the inbox cannot be
            // written there.
            std::filesystem::create_directories(File() / "in-the-way");
        }
        // One minute more than the default interval, so each case's visit is due to read.
        host.Advance(61 * 60'000LL);
        Visit(HOME);
        EXPECT_EQ(Count(Database().calls, "remove inbox/"), 0) << c.what;
        EXPECT_EQ(OnServerNow(), std::vector<std::string>{"gift"}) << c.what;
    }
    EXPECT_TRUE(Logged("--- Unable to save Local Inbox"));

    // The next read, once the inbox saves again, delivers it.
    std::filesystem::remove_all(File());
    Database().offline = false;
    host.Advance(61 * 60'000LL);
    Visit(HOME);
    EXPECT_TRUE(OnServerNow().empty());
    EXPECT_TRUE(Disk()["inbox"].Contains("gift"));
}

// Removal has to go by the uids that were read. If it cleared the whole server inbox, "second"
// would be lost without ever reaching the player.
TEST_F(CloudInboxTest, AMessageWrittenWhileTheInboxIsReadStaysForTheNextRead) {
    OnServer({Message("first", 1, GEMS_50)});
    // Holds back the answer, so the read has been sent but nothing is merged until Release.
    Database().hold = true;
    Visit(HOME);
    ASSERT_EQ(Reads(), 1);
    Database().Release();
    Step(1);
    // The read has been answered; the operators write another message before the removal is sent.
    OnServer({Message("second", 2, GEMS_50)});
    Seconds(1);
    EXPECT_EQ(Uids(), std::vector<std::string>{"first"});
    EXPECT_EQ(OnServerNow(), std::vector<std::string>{"second"});
}

class PushMessagesTest : public InboxTest {
protected:
    // The messaging service is in place before StartUp, so the registration line is already logged
    // when the test body begins.
    PushMessagesTest() {
        sdk::GetServices().messaging = sdk::desktop::MakeDesktopMessaging(world);
        StartUp();
    }
    sdk::desktop::DesktopMessaging& Messaging() { return *sdk::desktop::DesktopMessagingService(); }
};

TEST_F(PushMessagesTest, TokensAndMessagesAreOnlyLogged) {
    EXPECT_TRUE(Logged("--- Received Registration Token."));
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find(Messaging().Token()), std::string::npos) << "the token stays out of the log: " << line;
    }

    Messaging().Push({"sender-1", std::nullopt, std::nullopt, {{"offer", "spring"}, {"gems", "20"}}});
    // Taken after the push but before the step, so only lines logged from the delivery on are
    // compared.
    const std::size_t before = Lines().size();
    Step(2);
    std::vector<std::string> dataOnly;
    for (std::size_t i = before; i < Lines().size(); ++i) {
        // Keeps the lines of the message itself. The data lines pass too, since their two spaces
        // after the dashes still match the prefix.
        if (Lines()[i].starts_with("--- ") && !Lines()[i].starts_with("--- ↑")) {
            dataOnly.push_back(Lines()[i]);
        }
    }
    // With no link and no notification, the log has no title, body or link line at all, rather
    // than empty ones.
    EXPECT_EQ(dataOnly, (std::vector<std::string>{"--- Received a new message.", "--- from: sender-1",
                                                  "--- data:", "---  offer: spring", "---  gems: 20"}));

    Messaging().Push({"", "sunvara://store", sdk::PushNotification{"Hello", "New episode!", "news"}, {}});
    Step(2);
    for (std::string_view line :
         {"--- title: Hello", "--- body: New episode!", "--- android channel_id: news", "--- link: sunvara://store"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

}  // namespace
}  // namespace core::testing
