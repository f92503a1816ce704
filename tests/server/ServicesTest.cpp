/*
 * Exercises the backend's services over HTTP against the instance that the fixture runs in this
 * process. Tests put files into the remote and content folders, send requests with Call and
 * compare status and body. Where a request cannot bring about a condition, they act on the backend
 * object directly: its clock offset, its faults by path prefix, or stopping it. Stored events are
 * read back through PrintEvents, and one test needs no backend because it checks the shipped
 * remote values on disk.
 */
#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <sstream>

#include "server/Operator.h"
#include "tests/server/BackendFixture.h"

namespace server::testing {
namespace {

using ServicesTest = BackendTest;

// A value is named by its file name without the extension and holds the file's text less the final
// newline, so "B\n" is served as "B". The dot file and the subfolder must not appear.
TEST_F(ServicesTest, ServesEveryReadableRemoteFileByName) {
    Write(Remote() / "game_config.json", "{\"Lives\": {}}\n");
    Write(Remote() / "test_ab.txt", "B\n");
    Write(Remote() / ".draft.json", "{}");
    std::filesystem::create_directories(Remote() / "old");
    const Answer answer = Call("GET", "/remote");
    ASSERT_EQ(answer.status, 200);
    // The JSON file arrives as a string holding its text, not as a nested object.
    EXPECT_EQ(answer.json["values"], base::Json::Parse(R"({"game_config": "{\"Lives\": {}}", "test_ab": "B"})"));
}

TEST_F(ServicesTest, ThrottlesAClientThatFetchesTooOften) {
    int status = 200;
    // Stops at the first answer other than 200. The bound of 100 makes a missing limit fail the
    // test instead of looping forever.
    for (int fetch = 0; fetch < 100 && status == 200; ++fetch) status = Call("GET", "/remote").status;
    EXPECT_EQ(status, 429);
    // This request follows at once, so it is still refused and must say how long to wait.
    EXPECT_GT(Call("GET", "/remote").json.GetInt64("retryAfterMs"), 0);
}

// The remote values shipped with the game: one per parameter that the deployment names, none else, and the game
// configuration and the initial values never empty.
TEST(ShippedRemoteValues, MatchTheDeployment) {
    const std::filesystem::path source = SUNVARA_SOURCE_DIR;
    const auto deployment = base::Json::Parse(*base::ReadFile(source / "content/builtin/build/DeploymentConfig.json"));
    std::set<std::string> named;
    // Collects the values, not the variable names, of each KEY_ variable across all deployments.
    // The set merges a value that several deployments share.
    for (const auto& [id, entry] : deployment["Deployments"].Members()) {
        for (const auto& [variable, value] : entry["Environment"].Members()) {
            if (variable.starts_with("KEY_")) named.insert(value.AsString());
        }
    }
    std::set<std::string> shipped;
    for (const auto& file : std::filesystem::directory_iterator(source / "content/remote")) {
        const std::string name = file.path().stem().string();
        shipped.insert(name);
        // The file's stem is what has to match: game_config.json needs some KEY_ variable whose
        // value is game_config.
        EXPECT_TRUE(named.contains(name)) << name << " is named by no deployment";
        const std::string text = base::ReadFile(file.path()).value_or("");
        if (file.path().extension() == ".json") {
            EXPECT_TRUE(base::Json::TryParse(text)) << name;
        }
    }
    // Asserted rather than expected, because the reads below dereference their result without a
    // test.
    for (const char* required : {"game_config", "initial_values"}) {
        ASSERT_TRUE(shipped.contains(required)) << required;
    }
    const auto config = base::Json::Parse(*base::ReadFile(source / "content/remote/game_config.json"));
    EXPECT_GT(config["Lives"].GetInt("maxLives"), 0);
    const auto initial = base::Json::Parse(*base::ReadFile(source / "content/remote/initial_values.json"));
    EXPECT_TRUE(initial["gems"].IsNumber());
    EXPECT_TRUE(initial["tickets"].IsNumber());
}

TEST_F(ServicesTest, TellsTheServerTimeMovedByItsClockOffset) {
    using namespace std::chrono;
    // Returns 0 when the answer holds no string, so the comparison fails plainly instead of
    // std::stoll throwing. The checks inside are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const auto told = [this] {
        const Answer answer = Call("GET", "/functions/mm?r=12345");
        EXPECT_EQ(answer.status, 200);
        const base::Json& time = answer.json["time"];
        EXPECT_TRUE(time.IsString()) << answer.text;
        return time.IsString() ? static_cast<double>(std::stoll(time.AsString())) : 0.0;
    };
    const auto now = [] {
        return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    // The time is in milliseconds, so 5000 allows five seconds between the server's reading of the
    // clock and this one.
    EXPECT_NEAR(told(), now(), 5000.0);
    // 172,800,000 milliseconds, far beyond the tolerance, so an ignored offset cannot pass.
    constexpr std::int64_t TWO_DAYS = 2 * 86'400'000;
    backend->SetClockOffset(TWO_DAYS);
    EXPECT_NEAR(told(), now() + TWO_DAYS, 5000.0);
    // An offset replaces the one before it. Were they added up, this one would cancel the first
    // and the answer would be the present time.
    backend->SetClockOffset(-TWO_DAYS);
    EXPECT_NEAR(told(), now() - TWO_DAYS, 5000.0);
}

// The older version gets both store links although it asks for Android alone. The current version
// and a higher one get an empty object, a version that is not a number gets 400, and the POST
// shows that the body can carry the same parameters.
TEST_F(ServicesTest, OffersTheStoresToAnOlderGame) {
    const base::Json links = Call("GET", "/functions/checkGameVersion?v=0.9.1&p=Android&r=1").json;
    EXPECT_FALSE(links.GetString("Android").empty());
    EXPECT_FALSE(links.GetString("iOS").empty());
    EXPECT_EQ(Call("GET", std::string("/functions/checkGameVersion?v=") + SUNVARA_VERSION + "&p=iOS").text, "{}");
    EXPECT_EQ(Call("POST", "/functions/checkGameVersion", R"({"v": "999.0", "p": "iOS"})").text, "{}");
    EXPECT_EQ(Call("GET", "/functions/checkGameVersion?v=new&p=iOS").status, 400);
}

// Each masked letter becomes one asterisk. "Cassandra" must survive although it contains a masked
// word, while "Shithead" loses only its first four letters, so neither plain substring search nor
// whole-word matching alone gives these results.
TEST_F(ServicesTest, MasksRudeWordsInNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Maria", "Maria"},       {"Cassandra", "Cassandra"}, {"Ñandú Dickens", "Ñandú Dickens"},
        {"Shithead", "****head"}, {"big ass", "big ***"},     {"", ""},
    };
    for (const auto& [name, filtered] : cases) {
        const auto result = client->Get("/functions/nameFilter", httplib::Params{{"text", name}}, httplib::Headers{});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body, filtered) << name;
    }
}

TEST_F(ServicesTest, ServesContentThatStaysInsideItsFolder) {
    Write(Content() / "StandaloneLinux/game/library.zip", "package bytes");
    Write(folder.Path() / "secret.txt", "secret");
    // The link's own path lies inside the content folder, so only following it to its target shows
    // that it leads out.
    std::filesystem::create_symlink(folder.Path() / "secret.txt", Content() / "link.txt");
    EXPECT_EQ(Call("GET", "/content/StandaloneLinux/game/library.zip").text, "package bytes");
    // Covers climbing out plainly, percent-encoded and by way of a folder that does not exist,
    // then an absolute path, the link, a folder and a missing file. All get the same 404, so the
    // answer does not tell which case it was.
    for (const char* path :
         {"/content/../secret.txt", "/content/%2e%2e/secret.txt", "/content/a/../../secret.txt", "/content//etc/passwd",
          "/content/link.txt", "/content/StandaloneLinux", "/content/missing.zip"}) {
        const Answer answer = Call("GET", path);
        EXPECT_EQ(answer.status, 404) << path;
        // Catches the file's content in the body and also an answer that repeats a requested path
        // with "secret" in it.
        EXPECT_EQ(answer.text.find("secret"), std::string::npos) << path;
    }
}

TEST_F(ServicesTest, StoresEventsForADeveloperToRead) {
    ASSERT_EQ(Call("POST", "/events/analytics",
                   R"({"name":"session_start","params":{"version":"1.0"},"uid":"u1","device":"d1"})")
                  .status,
              200);
    ASSERT_EQ(Call("POST", "/events/attribution", R"({"name":"app_opened","uid":"u1","device":"d1"})").status, 200);
    // The three refused requests must leave nothing behind, which the count of two events below
    // confirms.
    EXPECT_EQ(Call("POST", "/events/analytics", R"({"params":{}})").status, 400);
    EXPECT_EQ(Call("POST", "/events/analytics", R"({"name":"x","params":[1]})").status, 400);
    EXPECT_EQ(Call("POST", "/events/other", R"({"name":"x"})").status, 404);

    std::ostringstream all;
    std::string error;
    ASSERT_TRUE(PrintEvents(Data(), "", all, error)) << error;
    // Events are printed as one JSON object to a line, in the order they were posted.
    std::istringstream lines(all.str());
    std::vector<base::Json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(base::Json::Parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetString("name"), "session_start");
    EXPECT_EQ(events[0]["params"].GetString("version"), "1.0");
    EXPECT_EQ(events[1].GetString("kind"), "attribution");
    EXPECT_EQ(events[1].GetString("device"), "d1");

    std::ostringstream attribution;
    ASSERT_TRUE(PrintEvents(Data(), "attribution", attribution, error));
    const std::string printed = attribution.str();
    // One newline means one event: the analytics event was filtered out.
    EXPECT_EQ(std::ranges::count(printed, '\n'), 1);
}

TEST_F(ServicesTest, FaultsAnswerByTheLongestPrefix) {
    Write(Content() / "StandaloneLinux/a.zip", "0123456789");
    Write(Remote() / "test_ab.txt", "A");
    // Both content prefixes match the first request below, and the longer one decides: it gets a
    // corrupt 200, while /content/other falls back to 503.
    backend->SetFault("/content/", Fault::Unavailable);
    backend->SetFault("/content/StandaloneLinux/", Fault::Corrupt);
    backend->SetFault("/remote", Fault::Throttle);
    const Answer corrupt = Call("GET", "/content/StandaloneLinux/a.zip");
    EXPECT_EQ(corrupt.status, 200);
    // Corruption keeps the length and the first half, so a check of size or of the opening bytes
    // would not notice it. Of ten bytes, the first five are intact and the rest differ.
    EXPECT_EQ(corrupt.text.size(), 10u);
    EXPECT_EQ(corrupt.text.substr(0, 5), "01234");
    EXPECT_NE(corrupt.text.substr(5), "56789");
    EXPECT_EQ(Call("GET", "/content/other").status, 503);
    EXPECT_EQ(Call("GET", "/remote").status, 429);
    // JSON answers come back broken.
    backend->SetFault("/functions/", Fault::Corrupt);
    EXPECT_FALSE(base::Json::TryParse(Call("GET", "/functions/mm").text));

    backend->ClearFaults();
    EXPECT_EQ(Call("GET", "/content/StandaloneLinux/a.zip").text, "0123456789");
    EXPECT_EQ(Call("GET", "/remote").status, 200);

    // A fault set before the start holds from the first request.
    Backend early(Options());
    early.SetFault("/remote", Fault::Unavailable);
    std::string error;
    ASSERT_TRUE(early.Start(error)) << error;
    httplib::Client first("127.0.0.1", early.Port());
    const auto refused = first.Get("/remote");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
}

TEST_F(ServicesTest, AStalledRequestWaitsUntilTheFaultIsCleared) {
    backend->SetFault("/functions/mm", Fault::Stall);
    // More held requests than a small pool of threads would serve: the other paths still answer.
    std::vector<std::future<int>> stalled;
    stalled.reserve(16);
    for (int request = 0; request < 16; ++request) {
        // The async policy gives each request a thread at once. Without it the call might be
        // deferred, and wait_for would then report deferred instead of timeout.
        stalled.push_back(std::async(std::launch::async, [this] {
            httplib::Client other("127.0.0.1", backend->Port());
            const auto result = other.Get("/functions/mm");
            // 0 stands for no answer at all, so a dropped connection cannot pass for the expected
            // 200.
            return result ? result->status : 0;
        }));
    }
    EXPECT_EQ(stalled.front().wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Sent while all sixteen are still out, so it passes only if held requests do not use up the
    // threads that serve.
    EXPECT_EQ(Call("GET", "/remote").status, 200);
    // Lifting the fault must wake requests already held, not just spare later ones; otherwise the
    // loop below would block.
    backend->SetFault("/functions/mm", Fault::None);
    for (auto& request : stalled) EXPECT_EQ(request.get(), 200);

    // Stopping lets a stalled request go too.
    backend->SetFault("/", Fault::Stall);
    auto held = std::async(std::launch::async, [this] {
        httplib::Client other("127.0.0.1", backend->Port());
        return static_cast<bool>(other.Get("/remote"));
    });
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    backend->Stop();
    // Only the return matters. The result is ignored, since the request may end with an answer or
    // with a cut connection.
    held.get();
}

}  // namespace
}  // namespace server::testing
