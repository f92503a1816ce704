/*
 * Kills a backend process in the middle of a stream of writes, then opens the same data folder
 * again and looks for every write that had been answered. The backend runs in a forked child,
 * because SIGKILL has to end a whole process without any cleanup. A second thread does the killing
 * while the test thread keeps writing.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/server/BackendFixture.h"

namespace server::testing {
namespace {

// Runs a backend in a child process and hands back its pid and port.
std::pair<pid_t, int> ForkBackend(const BackendOptions& options) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {-1, 0};
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Made after the fork, since a fork carries over only the calling thread and the backend's
        // own threads have to live in the child.
        Backend backend(options);
        std::string error;
        // Port 0 tells the parent that the start failed.
        int port = backend.Start(error) ? backend.Port() : 0;
        if (::write(pipe[1], &port, sizeof port) != sizeof port) _exit(1);
        // Keeps the backend alive until the kill; pause returns after a handled signal, hence the
        // loop.
        for (;;) pause();
    }
    ::close(pipe[1]);
    // The parent's copy of the write end is closed by now, so a child that dies early ends the
    // read instead of blocking it.
    int port = 0;
    if (::read(pipe[0], &port, sizeof port) != sizeof port) port = 0;
    ::close(pipe[0]);
    return {child, port};
}

TEST(Durability, AnAnsweredWriteOutlivesAKill) {
    base::testing::TemporaryFolder folder;
    const BackendOptions options{folder.Path() / "data", folder.Path(), folder.Path(), 0};
    const auto [child, port] = ForkBackend(options);
    ASSERT_GT(child, 0);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const auto session = client.Post("/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(session);
    const base::Json user = base::Json::Parse(session->body);
    const std::string node = "/db/" + user.GetString("uid") + ".json";
    const httplib::Headers bearer = {{"Authorization", "Bearer " + user.GetString("token")}};

    // The kill falls while writes keep coming, once a good number has been answered.
    constexpr int BEFORE_KILL = 20;
    std::atomic<int> answered = 0;
    std::thread killer([&answered, child = child] {
        // The limit lets the thread finish even if the writes never reach the wanted number.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (answered < BEFORE_KILL && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        kill(child, SIGKILL);
    });
    for (int write = 0;; ++write) {
        // Every write touches two places at once, so that a half-applied update would show.
        const std::string body = base::Json::Object()
                                     .Set("/a/" + std::to_string(write), write)
                                     .Set("/b/" + std::to_string(write), write)
                                     .Dump();
        const auto result = client.Patch(node, bearer, body, "application/json");
        // The first write without a good answer ends the loop; normally that is the kill.
        if (!result || result->status != 200) break;
        answered = write + 1;
    }
    killer.join();
    // The child must be gone before another backend opens the same folder.
    waitpid(child, nullptr, 0);
    ASSERT_GE(answered, BEFORE_KILL);

    Backend reopened(options);
    std::string error;
    ASSERT_TRUE(reopened.Start(error)) << error;
    httplib::Client again("127.0.0.1", reopened.Port());
    const auto stored = again.Get(node, bearer);
    ASSERT_TRUE(stored);
    const auto document = base::Json::TryParse(stored->body);
    ASSERT_TRUE(document) << stored->body;
    for (int write = 0; write < answered; ++write) {
        // The fallback of -1 tells a missing entry from write 0.
        EXPECT_EQ((*document)["a"].GetInt(std::to_string(write), -1), write);
    }
    // The last write may be stored although its answer was lost, so the size can be one above
    // answered. Both halves must still agree.
    EXPECT_EQ((*document)["a"].Size(), (*document)["b"].Size());
}

}  // namespace
}  // namespace server::testing
