// The reward inbox: how cloud messages merge with the local ones, the order they are listed in, the enciphered file
// and what a file that cannot be read leaves, and a claim that pays once or, when it cannot, answers so.
#include <filesystem>

#include "base/Files.h"
#include "core/app/App.h"
#include "core/util/Util.h"
#include "tests/economy/inbox/InboxFixture.h"

namespace core::testing {
namespace {

// "late" arrives first but has stamp 300, so the expected order 100, 200, 300 can only come from
// creationTS, not from the order of arrival.
TEST_F(InboxTest, CloudMessagesMergeWithoutReplacingTheLocalCopyAndListOldestFirst) {
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("late", 300, GEMS_50), Message("early", 100, GEMS_50)})));
    EXPECT_TRUE(Logged("--- Add InboxData : late"));
    EXPECT_TRUE(Disk()["inbox"].Members().empty()) << "merging saves nothing; the caller does";

    // "late" is known by its uid, so its new text is ignored, and only "middle" joins the list,
    // between the other two.
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("late", 300, GEMS_50, "Changed on the server"),
                                        Message("middle", 200, R"([{"key": "lives", "quantity": 1}])")})));
    EXPECT_EQ(Uids(), (std::vector<std::string>{"early", "middle", "late"}));
    const auto items = Box().GetData();
    EXPECT_EQ(items.back().text.at("en"), "Thank you for playing!") << "the local copy of a known message wins";
    EXPECT_EQ(items.front().category, "gift");
    EXPECT_EQ(items.front().status, 1);
    EXPECT_EQ(items.front().rewards.at(0).quantity, 50);

    // Claimed here, a message that comes again is a new one.
    ASSERT_TRUE(Box().DoClaim("early"));
    // The inbox remembers no claimed uids: once claimed, "early" is simply absent, so the same
    // message is accepted again and could be claimed again. That is why a merged message has to
    // leave the server.
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("early", 100, GEMS_50)})));
    EXPECT_EQ(Uids(), (std::vector<std::string>{"early", "middle", "late"}));
}

TEST_F(InboxTest, ATextWithoutAReadableInboxChangesNothing) {
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("kept", 1, GEMS_50)})));
    // The last text holds a proper message beside a broken one. It is refused as a whole, so "new"
    // is not taken either, and the list still holds just "kept" at the end.
    const std::optional<std::string> refused[] = {std::nullopt,
                                                  "",
                                                  "not JSON",
                                                  "[]",
                                                  "{}",
                                                  R"({"inbox": null})",
                                                  R"({"inbox": [1, 2]})",
                                                  R"({"inbox": {"new": {"creationTS": 2}, "odd": "not a message"}})"};
    for (const auto& text : refused) {
        EXPECT_FALSE(Box().AddItems(text)) << text.value_or("(null)");
    }
    EXPECT_TRUE(Logged("--- Invalid New Inbox Data!\n{}"));
    EXPECT_TRUE(Logged("ERROR GETTING INBOX:the message odd is not an object"));
    EXPECT_EQ(Uids(), std::vector<std::string>{"kept"});
}

TEST_F(InboxTest, TheFileIsEncipheredAndReadBack) {
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("m1", 5, GEMS_50, "Hello")})));
    ASSERT_TRUE(Box().Save());
    const auto stored = base::ReadFile(File());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("Hello"), std::string::npos) << "not in the clear";
    EXPECT_EQ(Disk()["inbox"]["m1"]["text"].GetString("en"), "Hello");

    // Empties the inbox in memory, so the uid found after Load can only have come from the file.
    Box().Reset();
    EXPECT_TRUE(Box().GetData().empty());
    EXPECT_TRUE(Box().Load());
    EXPECT_EQ(Uids(), std::vector<std::string>{"m1"});
}

// Each case must end the same way: Load answers false, memory is empty and a readable empty inbox
// is on disk. What differs is the copy kept aside, which is made only when there was a file to
// keep.
TEST_F(InboxTest, AFileThatDoesNotReadStartsAnEmptyInboxAndIsKeptAside) {
    struct Case {
        std::string_view what;
        std::optional<std::string> plain;  // enciphered; nothing writes the raw text below
        std::string raw;
        bool keptAside;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "", false},
        {"not enciphered", std::nullopt, "garbage that is not Base64", true},
        {"enciphered, not JSON", "{\"inbox\": ", "", true},
        {"enciphered, no data", "null", "", true},
    };
    for (const Case& c : cases) {
        // Clears the whole folder, or a copy set aside by an earlier case would still be there and
        // satisfy the check of a later one.
        std::filesystem::remove_all(host.DataFolder() / "Data");
        std::filesystem::create_directories(host.DataFolder() / "Data");
        if (c.plain) {
            WriteEnciphered(*c.plain);
        } else if (!c.raw.empty()) {
            ASSERT_TRUE(base::WriteFileAtomic(File(), c.raw));
        }
        // Puts a message in memory before loading, so the empty list afterwards shows that a
        // failed Load drops what was held instead of leaving it mixed in.
        ASSERT_TRUE(Box().AddItems(Wrapped({Message("old", 1, GEMS_50)})));
        EXPECT_FALSE(Box().Load()) << c.what;
        EXPECT_TRUE(Box().GetData().empty()) << c.what;
        EXPECT_EQ(Disk(), base::Json::Parse(R"({"inbox": {}})")) << c.what << ": an empty inbox is written";
        // The "null" text deciphers and parses, yet holds no inbox, so it counts as unreadable and
        // is kept aside like the garbage.
        EXPECT_EQ(std::filesystem::exists(host.DataFolder() / "Data" / Inbox::UNREADABLE_FILE), c.keptAside) << c.what;
    }
    EXPECT_TRUE(Logged("Invalid INBOX file....\nReset values"));
}

TEST_F(InboxTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    StartUp();
    const auto folder = host.DataFolder() / "Data";
    // Takes up every name a copy could be set aside under: the plain name for copy 1, then the
    // name with ".2", ".3" and so on up to the limit. With none left, Load cannot move the bad
    // file.
    for (int copy = 1; copy <= base::MOST_SET_ASIDE_COPIES; ++copy) {
        const std::string name =
            std::string(Inbox::UNREADABLE_FILE) + (copy == 1 ? std::string() : "." + std::to_string(copy));
        ASSERT_TRUE(base::WriteFileAtomic(folder / name, "an earlier copy"));
    }
    ASSERT_TRUE(base::WriteFileAtomic(File(), "garbage that is not Base64"));

    EXPECT_FALSE(Box().Load());
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("gift", 1, GEMS_50)})));
    // The message is held in memory, but saving would overwrite the only copy of the unreadable
    // file, so Save refuses. DoClaim depends on that save and therefore refuses as well.
    EXPECT_FALSE(Box().Save());
    EXPECT_FALSE(Box().DoClaim("gift")) << "a claim that cannot be kept pays nothing";
    EXPECT_EQ(base::ReadFile(File()), "garbage that is not Base64");
}

// A claim has to drop the message from the saved inbox and pay the profile together. If it paid
// without saving the inbox, the message would return at the next start and pay a second time.
TEST_F(InboxTest, AClaimPaysOnceSavesBothFilesAndAnswersFalseWhenItCannot) {
    StartUp();
    const int gems = Profile().Gems();
    const int tickets = Profile().Tickets();
    ASSERT_TRUE(Box().AddItems(
        Wrapped({Message("gift", 7, R"([{"key": "gems", "quantity": 50}, {"key": "lives", "quantity": 1}])")})));
    ASSERT_TRUE(Box().Save());

    EXPECT_TRUE(Box().DoClaim("gift"));
    EXPECT_TRUE(Logged("INBOX MANAGER Claim Inbox Reward:gift"));
    EXPECT_EQ(Profile().Gems(), gems + 50);
    // A reward with the key "lives" is paid into the profile's tickets, so a quantity of 1 raises
    // them by 1.
    EXPECT_EQ(Profile().Tickets(), tickets + 1);
    EXPECT_TRUE(Box().GetData().empty());
    EXPECT_TRUE(Disk()["inbox"].Members().empty()) << "the claim is saved";

    // A second claim, or one of an id never held, grants nothing and says so.
    for (std::string_view id : {"gift", "nope"}) {
        EXPECT_FALSE(Box().DoClaim(id)) << id;
        // The log line carries the id asked for, so the repeated claim and the unknown id are each
        // found by their own line.
        EXPECT_TRUE(Logged("! Error claiming item:" + std::string(id) + ":")) << id;
    }
    EXPECT_EQ(Profile().Gems(), gems + 50);

    // An inbox that cannot be saved keeps the message and pays nothing: it would come back at the next start.
    ASSERT_TRUE(Box().AddItems(Wrapped({Message("blocked", 8, GEMS_50)})));
    // The file must go first, because a folder cannot be created under a name that a file holds.
    // Saving then fails while the message is still in memory.
    std::filesystem::remove(File());
    std::filesystem::create_directories(File() / "in-the-way");
    EXPECT_FALSE(Box().DoClaim("blocked"));
    EXPECT_EQ(Uids(), std::vector<std::string>{"blocked"});
    EXPECT_EQ(Profile().Gems(), gems + 50);
}

// "gold" and "sparkles" are no known keys and the second has no quantity either. Neither makes the
// message unclaimable: DoClaim still answers true and pays the one good reward, so the gems rise
// by exactly 10.
TEST_F(InboxTest, ARewardWithABadKeyIsReportedOnArrivalAndRefusedOnClaim) {
    StartUp();
    const int gems = Profile().Gems();
    ASSERT_TRUE(Box().AddItems(Wrapped({Message(
        "odd", 1, R"([{"key": "gold", "quantity": 5}, {"key": "sparkles"}, {"key": "gems", "quantity": 10}])")})));
    // An unknown key is turned into "none" on arrival, which is also the name the claim later
    // reports as an unknown item.
    EXPECT_TRUE(Logged("Invalid Inbox Reward Key:\ngold=none"));
    EXPECT_FALSE(Logged("Invalid Inbox Reward Key:\nsparkles")) << "only the first of a message";
    EXPECT_TRUE(Logged("Invalid item Key:gold"));
    EXPECT_TRUE(Logged("Invalid item Key:sparkles"));
    ASSERT_EQ(Box().GetData().at(0).rewards.size(), 3u) << "the validator removes nothing";

    EXPECT_TRUE(Box().DoClaim("odd"));
    EXPECT_TRUE(Logged("ItemAdd: Unknown Item!  < none >"));
    EXPECT_EQ(Profile().Gems(), gems + 10);
}

// The inbox can leave up to three files behind: the current one, one under the legacy name and an
// unreadable one kept aside. All three are created first, so the wipe has something to remove
// under each name.
TEST_F(InboxTest, TheLocalDataWipeRemovesTheInboxFiles) {
    ASSERT_TRUE(Box().Save());
    ASSERT_TRUE(base::WriteFileAtomic(host.DataFolder() / "Data" / Inbox::LEGACY_FILE_NAME, "{}"));
    ASSERT_TRUE(base::WriteFileAtomic(host.DataFolder() / "Data" / Inbox::UNREADABLE_FILE, "x"));
    Util::DeleteLocalData();
    for (std::string_view name : {Inbox::FILE_NAME, Inbox::LEGACY_FILE_NAME, Inbox::UNREADABLE_FILE}) {
        EXPECT_FALSE(std::filesystem::exists(host.DataFolder() / "Data" / name)) << name;
    }
}

}  // namespace
}  // namespace core::testing
