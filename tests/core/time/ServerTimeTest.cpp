/*
 * Checks the time fetched from the backend and the judgement on whether the device's clock can be
 * relied on. A small HTTP server on the loopback address answers with a body set by the test,
 * while the component asks for the time when it is created, when the held time has expired and on
 * return from the background. Frames must be stepped for a reply to arrive, so tests wait for a
 * count of finished fetches and then look at the held value, the validity answers and the log. The
 * host's clock is moved by hand to make time expire or the device look wrong.
 */
#include <atomic>
#include <chrono>
#include <mutex>

#include <httplib.h>

#include "core/config/DeploymentAccessor.h"
#include "core/time/ServerTime.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/LoopbackServer.h"

namespace core::testing {
namespace {

// The backend's time function on the loopback address, answering whatever body the test sets.
class TimeServer {
public:
    TimeServer() {
        httplib::Server& server = loopback.Server();
        server.Get("/mm", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            // The handler runs on one of the server's own threads, so the answer and the query are
            // shared with the test under this lock.
            std::lock_guard lock(guard);
            query = request.get_param_value("r");
            response.status = status;
            response.set_content(body, "application/json");
        });
        // One request a connection, so that stopping the server waits for no idle client.
        server.set_keep_alive_max_count(1);
        loopback.Listen();
    }
    std::string Address() const { return loopback.Address(); }
    void Answer(std::string text, int code = 200) {
        std::lock_guard lock(guard);
        body = std::move(text);
        status = code;
    }
    std::string Query() {
        std::lock_guard lock(guard);
        return query;
    }

    // Atomic, since tests read it without taking the lock.
    std::atomic<int> requests = 0;

private:
    std::mutex guard;
    std::string body;
    std::string query;
    int status = 200;
    // Declared last so that it is destroyed first, while the mutex and strings used by the handler
    // still exist.
    testing_support::LoopbackServer loopback;
};

constexpr std::int64_t NOW = 1'700'000'000;

class ServerTimeTest : public CoreTest {
protected:
    ServerTimeTest() {
        host.SetNow(NOW * 1000);
        // In a development build the local clock counts as valid whatever it shows, which would
        // hide the checks made here.
        host.SetDevelopmentBuild(false);
        // Has to be set before a component is created, because creation already starts the first
        // fetch.
        DeploymentAccessor::Current().environment.Variables.items.push_back({"FUNCTIONS_URL", server.Address()});
        // Raised when a fetch ends, failed ones included, so the count also moves on bad answers.
        ServerTime::OnFetch().Subscribe([this] { ++fetches; });
    }
    ServerTime& Create() { return engine::Object::Create("ServerTime").AddComponent<ServerTime>(); }
    // Steps frames, letting the server answer, until the count of finished fetches reaches the target.
    bool AwaitFetches(int target) {
        // Measured on the real clock and not the host's, which the tests move by hand. It ends the
        // wait if no reply comes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (fetches < target) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.Wait(5);
            Frames(1);
        }
        return true;
    }

    TimeServer server;
    int fetches = 0;
};

TEST_F(ServerTimeTest, AFetchedTimeIsHeldAsItCameAndTrustsTheClock) {
    server.Answer(R"({"time": "1700000012345"})");
    ServerTime& time = Create();
    EXPECT_TRUE(time.fetching);
    // Asked while the first fetch is under way; the request count below shows that it did not
    // start another.
    EXPECT_FALSE(ServerTime::IsValid()) << "no server time held yet";
    ASSERT_TRUE(AwaitFetches(1));
    EXPECT_EQ(server.requests, 1) << "asking while a fetch is in flight starts no second one";
    EXPECT_FALSE(server.Query().empty());
    // The time arrives as a string of milliseconds and is held unchanged. The seconds are the same
    // value divided by 1000, so the last 345 ms are cut.
    EXPECT_EQ(time.serverTimeMS, 1'700'000'012'345);
    EXPECT_EQ(time.serverTime, 1'700'000'012);
    EXPECT_TRUE(ServerTime::IsValid());
    // The server is about 12 s ahead of the device, which is still accepted; the 1000 s of a later
    // test are not.
    EXPECT_TRUE(ServerTime::IsValidLocalTime());
    host.Advance(60'000);
    EXPECT_EQ(ServerTime::NowMS(), 1'700'000'012'345) << "not advanced between fetches";
}

TEST_F(ServerTimeTest, MovingTheClockBackOrFarForwardIsNotTrusted) {
    server.Answer(R"({"time": "1700000000000"})");
    Create();
    ASSERT_TRUE(AwaitFetches(1));
    EXPECT_TRUE(ServerTime::IsValidLocalTime());
    host.Advance(-5'000);
    EXPECT_FALSE(ServerTime::IsValidLocalTime());
    // Takes back the 5 s and adds 40, so the clock ends 40 s ahead of where it was at the fetch.
    // Elapsed clock time is compared with the time the game really ran.
    host.Advance(5'000 + 40'000);
    EXPECT_FALSE(ServerTime::IsValidLocalTime()) << "40 s forward while the game ran less than a second";
    // Logged without verbose logging too.
    for (const char* line : {"--- Local time is valid, deviation from server time: 0",
                             "--- Local time is valid: false, local time has been delayed",
                             "--- Local time is valid: False, deviation from reference: 40"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    host.SetDevelopmentBuild(true);
    EXPECT_TRUE(ServerTime::IsValidLocalTime());
}

TEST_F(ServerTimeTest, AClockFarFromTheServerIsNeverTrusted) {
    // 1,700,001,000 s against the device's 1,700,000,000: the 1000 s that the log line reports.
    // The fetched time itself is still valid, only the local clock is not.
    server.Answer(R"({"time": "1700001000000"})");
    Create();
    ASSERT_TRUE(AwaitFetches(1));
    EXPECT_TRUE(ServerTime::IsValid());
    EXPECT_FALSE(ServerTime::IsValidLocalTime());
    EXPECT_TRUE(Logged("--- Local time is NOT valid, deviation from server time: 1000"));
}

TEST_F(ServerTimeTest, BadAnswersAreLoggedAndLeaveTheGameGoing) {
    // A short numeral such as "12" is rejected like one with a letter in it. An empty logged text
    // only means that no log line is looked for.
    const struct {
        std::string body;
        int status;
        std::string_view logged;
        std::int64_t heldMS;
    } cases[] = {
        {R"({"time": 1700000000000})", 200, "", 0},  // a number is ignored
        {R"({"time": "12"})", 200, "Error parsing server time", 0},
        {R"({"time": "17000x0000000"})", 200, "Error parsing server time", 0},
        {"{broken", 200, "line 1", 0},
        {"busy", 503, "Unable to get server time", 0},
    };
    ServerTime& time = Create();
    int expected = 0;
    for (const auto& test : cases) {
        server.Answer(test.body, test.status);
        // The first case is served by the fetch that creation started. Later ones need the held
        // result to expire, after which IsValid both answers false and starts the next fetch.
        if (expected > 0) {
            // TIME_VALID is in seconds, the host's clock in milliseconds.
            host.Advance(ServerTime::TIME_VALID * 1000);
            EXPECT_FALSE(ServerTime::IsValid()) << "expired: refetches";
        }
        ASSERT_TRUE(AwaitFetches(++expected)) << test.body;
        EXPECT_EQ(time.serverTimeMS, test.heldMS) << test.body;
        if (!test.logged.empty()) {
            EXPECT_TRUE(Logged(test.logged)) << test.body;
        }
        EXPECT_FALSE(time.fetching);
    }
    EXPECT_EQ(ServerTime::NowMS(), host.NowMilliseconds()) << "no server time: the device's";
}

TEST_F(ServerTimeTest, AnExpiredTimeAnswersFalseOnceAndTheEarlierTimeServesWhileItRefetches) {
    server.Answer(R"({"time": "1700000000000"})");
    ServerTime& time = Create();
    ASSERT_TRUE(AwaitFetches(1));
    server.Answer("busy", 503);
    host.Advance(ServerTime::TIME_VALID * 1000);
    // The call that notices the expiry answers false and starts the refetch. The next one, with
    // that fetch in flight, already answers true from the earlier time.
    EXPECT_FALSE(ServerTime::IsValid());
    EXPECT_TRUE(time.fetching);
    EXPECT_TRUE(ServerTime::IsValid()) << "in flight: the earlier time";
    ASSERT_TRUE(AwaitFetches(2));
    EXPECT_TRUE(ServerTime::IsValid()) << "a failed refetch keeps the earlier time for the next 1200 s";
    EXPECT_EQ(ServerTime::NowMS(), 1'700'000'000'000);
}

TEST_F(ServerTimeTest, OnlyTheFirstComponentServesAndAReturnFromTheBackgroundRefetches) {
    server.Answer(R"({"time": "1700000000000"})");
    ServerTime& first = Create();
    ServerTime& second = Create();
    EXPECT_EQ(ServerTime::instance(), &first);
    // The second component neither fetches nor replaces the first.
    EXPECT_FALSE(second.fetching);
    ASSERT_TRUE(AwaitFetches(1));
    world.SetPaused(true);
    // Leaving the pause is what counts as the return from the background.
    world.SetPaused(false);
    EXPECT_FALSE(first.fetching) << "fetched less than 50 s ago";
    host.Advance(ServerTime::FETCH_RETURN_BG * 1000);
    world.SetPaused(true);
    world.SetPaused(false);
    EXPECT_TRUE(first.fetching);
    ASSERT_TRUE(AwaitFetches(2));
    engine::Destroy(first.GetObject());
    // Destruction takes effect with the frame. The second component still exists but does not take
    // over, so there is no instance left.
    Frames(1);
    EXPECT_EQ(ServerTime::instance(), nullptr);
}

TEST_F(ServerTimeTest, OfflineNothingIsAskedAndTheDeviceClockAnswers) {
    // Set before Create, which would otherwise send a request at once.
    host.SetNetworkReachable(false);
    ServerTime& time = Create();
    EXPECT_FALSE(time.fetching);
    EXPECT_FALSE(ServerTime::IsValid());
    EXPECT_EQ(ServerTime::NowMS(), NOW * 1000);
    EXPECT_EQ(server.requests, 0);
}

}  // namespace
}  // namespace core::testing
