/*
 * Checks the server executable from outside, as a child process rather than as linked code. Spawn
 * starts it with its output on a pipe, ReadLine takes the address it prints, and the test then
 * talks to it over HTTP. Meanwhile further short-lived processes, run by RunToEnd, work on the
 * same data folder. The server must stay up until all of those have finished, and its exit status
 * is collected last.
 */
#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/Folders.h"
#include "tests/server/BackendFixture.h"

namespace server::testing {
namespace {

struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Starts sunvara-server, from beside this program, with its standard output on a pipe.
Child Spawn(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {(ProgramFolder() / "sunvara-server").string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must not change between here and the
    // spawn.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    Child child;
    // A failed spawn may leave the pid unspecified, so it is put back to -1 for callers to test.
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    child.output = pipe[0];
    return child;
}

// Reads byte by byte so that nothing after the newline is consumed. End of file also ends the
// line, which needs Spawn to have closed the parent's copy of the write end.
std::string ReadLine(int descriptor) {
    std::string line;
    char c = 0;
    while (::read(descriptor, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Gives -1 for a child ended by a signal, so expecting 0 after SIGTERM proves that the server shut
// itself down in order.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a subcommand to its end: its exit status and first line.
std::pair<int, std::string> RunToEnd(const std::vector<std::string>& arguments) {
    const Child child = Spawn(arguments);
    std::string line = ReadLine(child.output);
    ::close(child.output);
    return {Wait(child.pid), line};
}

TEST(Program, ServesUntilTerminatedAndWorksOnItsData) {
    base::testing::TemporaryFolder folder;
    const std::string data = (folder.Path() / "data").string();
    const Child server =
        Spawn({"--data", data, "--content", folder.Path().string(), "--remote", folder.Path().string()});
    // Has to stop the test here: with a pid of -1, the kill below would signal every process this
    // user may signal.
    ASSERT_GT(server.pid, 0);
    // Blocks until the server prints its line, so no sleep is needed before the first request.
    const std::string address = ReadLine(server.output);
    ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;

    httplib::Client client(address);
    const auto user = client.Post("/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(user);
    const std::string uid = base::Json::Parse(user->body).GetString("uid");
    ASSERT_TRUE(client.Post("/events/analytics", R"({"name":"session_start"})", "application/json"));

    // The developer's commands work beside the running server.
    const auto [put, key] = RunToEnd({"inbox", "--data", data, "--user", uid, "--message", R"({"uid":"hello"})"});
    EXPECT_EQ(put, 0);
    EXPECT_EQ(key, "hello");
    const auto [printed, event] = RunToEnd({"events", "--data", data});
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(base::Json::Parse(event).GetString("name"), "session_start");
    EXPECT_EQ(RunToEnd({"inbox", "--data", data, "--user", "a/b", "--message", "{}"}).first, 1);

    // A second server cannot take the same port.
    const std::string port = address.substr(address.rfind(':') + 1);
    // The separate data folder leaves the port as the only thing the two servers compete for.
    EXPECT_EQ(RunToEnd({"--port", port, "--data", (folder.Path() / "other").string()}).first, 1);

    kill(server.pid, SIGTERM);
    EXPECT_EQ(Wait(server.pid), 0);
    ::close(server.output);
}

}  // namespace
}  // namespace server::testing
