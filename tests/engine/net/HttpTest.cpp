/*
 * Runs the HTTP client against a real server on the loopback address and checks outcomes,
 * timeouts, downloads, progress and cancelling. The server answers on threads of its own, while
 * the tests drive the client by calling Poll, which is where results reach their callbacks. A call
 * lasts only as long as its HttpCall handle, so each test keeps the handle until it has its result
 * or drops it on purpose. Some handlers hold back their answer until the server is released, which
 * gives a test time to act on a request in flight.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Files.h"
#include "engine/host/FakeHost.h"
#include "engine/net/Http.h"
#include "tests/support/LoopbackServer.h"

namespace {

using engine::Http;
using engine::HttpCall;
using engine::HttpMethod;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResult;

constexpr std::size_t BIG_SIZE = 256 * 1024;
// The big body goes out in 256 / 16 = 16 pieces.
constexpr std::size_t CHUNK = 16 * 1024;

// Fills the body with a repeating alphabet. A chunk is not a multiple of 26 long (16384 leaves 4),
// so neighbouring chunks start on different letters, and a lost, repeated or swapped one shows up
// in a comparison.
std::string BigBody() {
    std::string body(BIG_SIZE, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// A server on the loopback address only, on a port of its own, in a thread of its own.
class LocalServer {
public:
    // Registers every handler before Listen, so that no request can arrive ahead of its route.
    LocalServer() {
        httplib::Server& server = loopback.Server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        // Puts the method, the body and the X-Kind header into the answer, so that one comparison
        // shows all three arrived, as in "POST {"a":1} json".
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.method + " " + request.body + " " + request.get_header_value("X-Kind"),
                                 "text/plain");
        };
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Patch("/echo", echo);
        server.Delete("/echo", echo);
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            WaitForRelease();
            response.set_content("late", "text/plain");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(BIG_SIZE, "application/octet-stream",
                                          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              // The pause spreads the 16 pieces over at least 32
                                              // milliseconds, so that the client sees the download
                                              // in several steps.
                                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                              // Writes at most one chunk; the library asks again
                                              // with a higher offset until the whole length has
                                              // been sent.
                                              const std::size_t size = std::min(length, CHUNK);
                                              return sink.write(big.data() + offset, size);
                                          });
        });
        // Sends its first piece, then nothing until released.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(BIG_SIZE, "application/octet-stream",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The first piece has offset 0 and goes out at once,
                                              // so a client can see progress before the transfer
                                              // stalls.
                                              if (offset > 0) WaitForRelease();
                                              // Returning false once released breaks off the
                                              // response, so the rest of the body isn't sent while
                                              // the server shuts down.
                                              return !released && sink.write(big.data() + offset, CHUNK);
                                          });
        });
        server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
        loopback.Listen();
    }
    // Runs before the members are destroyed, so a waiting handler gives up within about 10
    // milliseconds instead of holding up the shutdown.
    ~LocalServer() { released = true; }

    std::string Url(std::string_view path) const { return loopback.Address() + std::string(path); }

    std::atomic<int> requests = 0;
    // Atomic because the test's thread sets it while handlers read it on the server's threads.
    std::atomic<bool> released = false;
    const std::string big = BigBody();

private:
    // Gives up after 500 * 10 milliseconds, 5 seconds, so that a handler can't hang a test run for
    // good.
    void WaitForRelease() const {
        for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Declared last so that it is destroyed first: handlers use the flags and the big body, which
    // must outlive the server.
    testing_support::LoopbackServer loopback;
};

// A loopback port that is bound but not listening, so that connecting to it is refused.
class RefusingPort {
public:
    RefusingPort() : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays zero, which lets the system pick a free one; getsockname then reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            // A fatal assertion can't be used in a constructor, so the failure is recorded and
            // port stays 0.
            ADD_FAILURE() << "cannot bind a loopback port";
            return;
        }
        port = ntohs(address.sin_port);
    }
    // Holding the socket until here keeps the port reserved, so no other program can start to
    // listen on it during the test.
    ~RefusingPort() { ::close(socket); }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int socket;
    int port = 0;
};

class HttpTest : public testing::Test {
protected:
    // Polls as a frame loop would until the condition holds; false after ten seconds.
    template <typename Condition>
    bool PollUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.Wait(10);
            http.Poll();
        }
        return true;
    }

    // Sends a request and polls until its result is in. The handle is a named local because
    // dropping it would cancel the call, and it is declared after result so that it goes first and
    // no callback can write to a dead variable. After ten seconds without an answer the test fails
    // and an empty result is returned.
    HttpResult Fetch(HttpRequest request) {
        std::optional<HttpResult> result;
        const HttpCall call = http.Send(std::move(request), [&result](const HttpResult& done) { result = done; });
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResult{});
    }

    std::size_t FilesIn(const std::filesystem::path& folder) const {
        // With an error code the iterator doesn't throw: a missing folder gives an end iterator
        // and so a count of 0.
        std::error_code ignored;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder, ignored), {}));
    }

    engine::FakeHost host;
    LocalServer server;
    // Declared after the host and the server, so the client goes first and its reachability check
    // never reads a destroyed host.
    Http http{[this] { return host.NetworkReachable(); }};
};

TEST_F(HttpTest, TellsSuccessFromAProtocolError) {
    struct Case {
        HttpMethod method;
        std::string path;
        HttpOutcome outcome;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {HttpMethod::Get, "/hello", HttpOutcome::Success, 200, "hello"},
        {HttpMethod::Get, "/missing", HttpOutcome::ProtocolError, 404, "not here"},
        {HttpMethod::Get, "/nowhere", HttpOutcome::ProtocolError, 404, ""},
        {HttpMethod::Post, "/echo", HttpOutcome::Success, 200, "POST {\"a\":1} json"},
        {HttpMethod::Put, "/echo", HttpOutcome::Success, 200, "PUT {\"a\":1} json"},
        {HttpMethod::Patch, "/echo", HttpOutcome::Success, 200, "PATCH {\"a\":1} json"},
        {HttpMethod::Delete, "/echo", HttpOutcome::Success, 200, "DELETE {\"a\":1} json"},
    };
    for (const Case& test : cases) {
        // Every case sends the same body and headers, whatever its method; only the echo route
        // makes them visible. "/nowhere" has no handler, so the library itself answers 404 with an
        // empty body.
        const HttpResult result = Fetch({.url = server.Url(test.path),
                                         .method = test.method,
                                         .body = R"({"a":1})",
                                         .headers = {{"X-Kind", "json"}, {"Content-Type", "application/json"}}});
        EXPECT_EQ(result.outcome, test.outcome) << test.path << " " << result.error;
        EXPECT_EQ(result.status, test.status) << test.path;
        EXPECT_EQ(result.body, test.body) << test.path;
    }
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(HttpTest, NoAnswerIsAConnectionError) {
    const RefusingPort refusing;
    const HttpResult refused = Fetch({.url = "http://127.0.0.1:" + std::to_string(refusing.port) + "/"});
    EXPECT_EQ(refused.outcome, HttpOutcome::ConnectionError);
    // Status 0 means that no HTTP answer came at all, unlike the 404 of a protocol error.
    EXPECT_EQ(refused.status, 0);

    const auto started = std::chrono::steady_clock::now();
    // The route would hold its answer for up to 5 seconds, so ending in under 3 shows that the
    // timeout of 0.2 cut the call short.
    const HttpResult late = Fetch({.url = server.Url("/slow"), .timeoutSeconds = 0.2});
    EXPECT_EQ(late.outcome, HttpOutcome::ConnectionError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));

    // Only the web's protocols are spoken.
    const auto file = host.DataFolder() / "secret.txt";
    // The file must really exist, or the request below would fail for the wrong reason.
    ASSERT_TRUE(base::WriteFileAtomic(file, "secret"));
    const HttpResult local = Fetch({.url = "file://" + file.string()});
    EXPECT_EQ(local.outcome, HttpOutcome::ConnectionError);
    EXPECT_TRUE(local.body.empty());
}

TEST_F(HttpTest, WithTheNetworkOffRequestsFailOnTheNextPoll) {
    std::optional<HttpResult> inFlight;
    const HttpCall slow = http.Send({.url = server.Url("/slow")}, [&](const HttpResult& result) { inFlight = result; });
    // Gets the slow request under way before the network goes, so that the next poll has to fail
    // one running call and one new one.
    http.Poll();
    host.SetNetworkReachable(false);
    std::optional<HttpResult> offline;
    const HttpCall call = http.Send({.url = server.Url("/hello")}, [&](const HttpResult& result) { offline = result; });
    // A callback run inside Send would reach the caller before it had its handle.
    EXPECT_FALSE(offline.has_value()) << "delivered inside the call that asked";
    http.Poll();
    ASSERT_TRUE(offline.has_value());
    EXPECT_EQ(offline->outcome, HttpOutcome::ConnectionError);
    ASSERT_TRUE(inFlight.has_value());
    EXPECT_EQ(inFlight->outcome, HttpOutcome::ConnectionError);

    host.SetNetworkReachable(true);
    // The same client works again once the network is back.
    EXPECT_EQ(Fetch({.url = server.Url("/hello")}).body, "hello");
}

TEST_F(HttpTest, DownloadsIntoAFileWithProgress) {
    const auto folder = host.CacheFolder() / "packages";
    std::vector<engine::HttpProgress> steps;
    std::optional<HttpResult> result;
    const HttpCall call = http.Send(
        {.url = server.Url("/big"), .downloadTo = folder / "book.zip"}, [&](const HttpResult& done) { result = done; },
        [&](const engine::HttpProgress& progress) { steps.push_back(progress); });
    ASSERT_TRUE(PollUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, HttpOutcome::Success) << result->error;
    // The body went to the file, so it isn't also kept in memory.
    EXPECT_TRUE(result->body.empty());
    EXPECT_EQ(base::ReadFile(folder / "book.zip"), server.big);
    // Only the finished file remains; no partial one is left beside it.
    EXPECT_EQ(FilesIn(folder), 1u);
    ASSERT_GE(steps.size(), 2u);
    // Progress is reported only when more bytes have arrived, so no step repeats or goes back.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].received, steps[i - 1].received);
    EXPECT_EQ(steps.back().received, static_cast<std::int64_t>(BIG_SIZE));
    EXPECT_EQ(steps.back().expected, static_cast<std::int64_t>(BIG_SIZE));

    // An error page is never saved as the file.
    const HttpResult missing = Fetch({.url = server.Url("/missing"), .downloadTo = folder / "gone.zip"});
    EXPECT_EQ(missing.outcome, HttpOutcome::ProtocolError);
    // The error text comes back in the body even though a file was asked for, so the caller can
    // still read it.
    EXPECT_EQ(missing.body, "not here");
    EXPECT_EQ(FilesIn(folder), 1u);

    // A file standing where the folder should be: nowhere to write.
    ASSERT_TRUE(base::WriteFileAtomic(folder / "blocked", "x"));
    // The server would answer this normally; the outcome differs from a connection error because
    // the fault lies in storing the data.
    const HttpResult unwritable = Fetch({.url = server.Url("/big"), .downloadTo = folder / "blocked" / "book.zip"});
    EXPECT_EQ(unwritable.outcome, HttpOutcome::DataError);
}

TEST_F(HttpTest, AnAbortedOrOwnerlessCallNeverCallsBack) {
    const auto folder = host.CacheFolder();
    bool calledBack = false;
    HttpCall download = http.Send({.url = server.Url("/stall"), .downloadTo = folder / "book.zip"},
                                  [&](const HttpResult&) { calledBack = true; });
    // Waits for the first piece, so that the abort hits a download that already has a partial file
    // on disk.
    ASSERT_TRUE(PollUntil([&] { return download.Progress().received > 0; }));
    EXPECT_EQ(FilesIn(folder), 1u);  // the partial file
    download.Abort();
    EXPECT_FALSE(download.Active());
    // Checked without another poll: Abort itself removes the partial file.
    EXPECT_EQ(FilesIn(folder), 0u);

    {
        // The owner of this call goes away before the answer comes.
        const HttpCall dropped =
            http.Send({.url = server.Url("/hello")}, [&](const HttpResult&) { calledBack = true; });
    }
    // A callback may drop its own call and one whose result is due in the same poll.
    host.SetNetworkReachable(false);
    // Optionals let the first callback destroy both handles, including the one whose result is
    // being delivered.
    std::optional<HttpCall> second;
    std::optional<HttpCall> first = http.Send({.url = server.Url("/hello")}, [&](const HttpResult&) {
        first.reset();
        second.reset();
    });
    second = http.Send({.url = server.Url("/hello")}, [&](const HttpResult&) { calledBack = true; });
    // With the network off both calls are due to fail here. The first callback drops the second
    // call, whose own callback must then stay silent.
    http.Poll();
    EXPECT_FALSE(first.has_value());
    host.SetNetworkReachable(true);
    // Leaves time for late answers to the cancelled calls to arrive; one that was still delivered
    // would set calledBack.
    for (int i = 0; i < 20; ++i) {
        http.Wait(5);
        http.Poll();
    }
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(http.Pending(), 0u);
}

// Destroying the client ends its calls without calling back, and a handle left over can still be
// asked for its state or aborted without effect.
TEST(Http, ACallMayOutliveItsClient) {
    HttpCall call;
    {
        Http http;
        // Nothing polls this client, so it doesn't matter whether anything listens at that
        // address.
        call = http.Send({.url = "http://127.0.0.1:9/"}, [](const HttpResult&) { FAIL() << "called back"; });
        EXPECT_TRUE(call.Active());
    }
    EXPECT_FALSE(call.Active());
    call.Abort();
}

}  // namespace
