/*
 * Checks the JSON database that the backend serves under /db, where each user has a node of their
 * own and an inbox. Paths name places inside one document, so a test writes at one depth and reads
 * back at another. The tests cover what is stored, who may reach it, which requests are refused,
 * and writes that arrive together. Inbox messages come in through the operator's function, which
 * works on the data folder and not over HTTP.
 */
#include <thread>

#include "server/Operator.h"
#include "tests/server/BackendFixture.h"

namespace server::testing {
namespace {

// An array nested that many levels around the inner text.
std::string Nested(std::size_t levels, std::string_view inner) {
    // Two levels around "1" give [[1]].
    std::string text(levels, '[');
    text.append(inner);
    text.append(levels, ']');
    return text;
}

class DatabaseTest : public BackendTest {
protected:
    // The base constructor has started the backend by now, so both users can be made here.
    DatabaseTest() : me(Anonymous()), other(Anonymous()) {}

    // The suffix comes after the whole path: Node("/status") gives /db/<uid>/status.json, and
    // Node() the user's whole node.
    std::string Node(const std::string& below = {}) const { return "/db/" + me.uid + below + ".json"; }
    Answer Get(const std::string& path) { return Call("GET", path, {}, me.token); }

    Session me;
    Session other;
};

TEST_F(DatabaseTest, KeepsMemberOrderAndKeysAsWritten) {
    // Keys such as "06" and "010" would change if they were taken for numbers, and z stands before
    // a to show that members are not sorted. The answers are compared as text because parsed
    // values might hide either change.
    const std::string profile =
        R"({"vars":{"06":{"010":{"z":1,"a":2}},"01":{}},"progress":{"timestamp":"17"},"a":[3,1]})";
    ASSERT_EQ(Call("PUT", Node(), profile, me.token).status, 200);
    // The empty season is not kept; all else comes back as it went.
    EXPECT_EQ(Get(Node()).text, R"({"vars":{"06":{"010":{"z":1,"a":2}}},"progress":{"timestamp":"17"},"a":[3,1]})");
    EXPECT_EQ(Get(Node("/vars/06/010")).text, R"({"z":1,"a":2})");
    // A path that holds nothing reads as null and not as an error.
    EXPECT_EQ(Get(Node("/nothing/here")).text, "null");
}

TEST_F(DatabaseTest, UpdatesManyPathsAtOnceAndRemovesWithNull) {
    ASSERT_EQ(Call("PUT", Node(), R"({"status":{"gems":5,"tickets":2},"prefs":{"x":1}})", me.token).status, 200);
    // Each member name is a path below the node, with or without a leading slash. Only those
    // places change, so tickets stays 2. Removing x empties prefs, and prefs disappears with it.
    const Answer updated =
        Call("PATCH", Node(), R"({"/status/gems":9,"progress/timestamp":"20","/prefs/x":null})", me.token);
    ASSERT_EQ(updated.status, 200) << updated.text;
    EXPECT_EQ(Get(Node()).text, R"({"status":{"gems":9,"tickets":2},"progress":{"timestamp":"20"}})");

    ASSERT_EQ(Call("DELETE", Node("/status"), {}, me.token).status, 200);
    ASSERT_EQ(Call("PUT", Node("/progress/timestamp"), "null", me.token).status, 200);
    // Both branches have lost their last value, so the node itself is gone as well.
    EXPECT_EQ(Get(Node()).text, "null");
}

TEST_F(DatabaseTest, AUserReachesOnlyTheirNodeAndInbox) {
    std::string error;
    ASSERT_TRUE(PutInboxMessage(Data(), me.uid, R"({"uid":"gift","rewards":[]})", error)) << error;
    const std::string mine = "/db/" + me.uid;
    const std::string inbox = "/db/inbox/" + me.uid;
    const std::string theirs = "/db/" + other.uid;
    struct Case {
        std::string method;
        std::string path;
        int status;
    };
    // A user may read and delete their inbox but not write to it, and may not touch the levels
    // above their own node. The deletion stands last because the check after the loop expects the
    // inbox to be empty.
    const std::vector<Case> cases = {
        {"PUT", mine + "/a.json", 200},     {"GET", mine + ".json", 200},
        {"GET", inbox + ".json", 200},      {"GET", inbox + "/gift.json", 200},
        {"PUT", inbox + "/gift.json", 403}, {"PATCH", inbox + ".json", 403},
        {"GET", theirs + ".json", 403},     {"PUT", theirs + ".json", 403},
        {"DELETE", theirs + ".json", 403},  {"GET", "/db/inbox/" + other.uid + ".json", 403},
        {"GET", "/db/inbox.json", 403},     {"GET", "/db/.json", 403},
        {"DELETE", "/db.json", 403},        {"DELETE", inbox + ".json", 200},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(Call(check.method, check.path, "1", me.token).status, check.status)
            << check.method << " " << check.path;
    }
    EXPECT_EQ(Get(inbox + ".json").text, "null");
}

TEST_F(DatabaseTest, RefusedRequestsChangeNothing) {
    const std::string stored = R"({"status":{"gems":5}})";
    ASSERT_EQ(Call("PUT", Node(), stored, me.token).status, 200);
    struct Case {
        std::string method;
        std::string path;
        std::string body;
        int status;
    };
    // Two of the updates pair a valid path with a bad one, so gems would turn to 1 if an update
    // were applied piece by piece. The long string makes a body of 1,048,578 bytes with its
    // quotes, and the nested one is a single level too deep.
    const std::vector<Case> cases = {
        {"PUT", Node(), R"({"status": )", 400},
        {"PATCH", Node(), R"({"/status/gems": 1, "/status/../gems": 2})", 400},
        {"PATCH", Node(), R"({"/status/gems": 1, "": 2})", 400},
        {"PATCH", Node(), R"([1, 2])", 400},
        {"PUT", Node(), Nested(65, ""), 400},
        {"PUT", Node(), '"' + std::string(1024 * 1024, 'a') + '"', 413},
        {"PUT", "/db/" + me.uid + "/../" + other.uid + ".json", "1", 400},
        {"PUT", Node("/a.b"), "1", 400},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(Call(check.method, check.path, check.body, me.token).status, check.status)
            << check.method << " " << check.path << " " << check.body.substr(0, 60);
    }
    EXPECT_EQ(Get(Node()).text, stored);
    // Read with the other user's own token, to show that the path with ".." did not reach their
    // node.
    EXPECT_EQ(Call("GET", "/db/" + other.uid + ".json", {}, other.token).text, "null");
    // Sixty-four levels are still taken.
    EXPECT_EQ(Call("PUT", Node("/deep"), Nested(64, "1"), me.token).status, 200);
}

TEST_F(DatabaseTest, WritesFromManyClientsAtOnceAreAllKept) {
    constexpr int CLIENTS = 6;
    constexpr int WRITES = 15;
    std::vector<std::thread> clients;
    clients.reserve(CLIENTS);
    for (int number = 0; number < CLIENTS; ++number) {
        // The number is captured by value, since the loop moves on while the thread runs.
        clients.emplace_back([this, number] {
            // A client for each thread, so that the requests do not queue up behind one
            // connection.
            httplib::Client own("127.0.0.1", backend->Port());
            const httplib::Headers bearer = {{"Authorization", "Bearer " + me.token}};
            for (int write = 0; write < WRITES; ++write) {
                // The separator keeps keys apart: 1 and 11 give "1_11", 11 and 1 give "11_1".
                const std::string key = std::to_string(number) + "_" + std::to_string(write);
                own.Patch(Node(), bearer, base::Json::Object().Set("/keys/" + key, write).Dump(), "application/json");
            }
        });
    }
    for (std::thread& each : clients) each.join();
    // All patches go to the same node, 6 * 15 = 90 keys in all. An update that overwrote another's
    // result would leave fewer.
    EXPECT_EQ(Get(Node("/keys")).json.Size(), static_cast<std::size_t>(CLIENTS * WRITES));
}

TEST_F(DatabaseTest, AnOperatorWritesIntoAnInbox) {
    std::string error;
    // A message with a uid is stored under it; one without gets a generated key. Either way the
    // key is returned.
    const auto keyed = PutInboxMessage(Data(), me.uid, R"({"uid":"w1","text":{"en":"Welcome"}})", error);
    ASSERT_TRUE(keyed) << error;
    EXPECT_EQ(*keyed, "w1");
    const auto generated = PutInboxMessage(Data(), me.uid, R"({"text":{"en":"Again"}})", error);
    ASSERT_TRUE(generated) << error;
    const base::Json inbox = Get("/db/inbox/" + me.uid + ".json").json;
    ASSERT_EQ(inbox.Size(), 2u);
    EXPECT_EQ(inbox["w1"]["text"].GetString("en"), "Welcome");
    EXPECT_EQ(inbox[*generated]["text"].GetString("en"), "Again");

    // User ids that would lead out of their place in the tree, then messages that are not a JSON
    // object.
    for (const auto& [uid, message] : std::vector<std::pair<std::string, std::string>>{
             {"../" + me.uid, "{}"}, {"a/b", "{}"}, {me.uid, "[1]"}, {me.uid, "{"}}) {
        EXPECT_FALSE(PutInboxMessage(Data(), uid, message, error)) << uid << " " << message;
    }
}

}  // namespace
}  // namespace server::testing
