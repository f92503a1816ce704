#include "tools/monkey/Kills.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/Game.h"
#include "sdk/desktop/BackendClient.h"
#include "server/Backend.h"
#include "server/Folders.h"
#include "tools/drive/Session.h"
#include "tools/monkey/Monkey.h"

namespace monkey {

namespace {

using Clock = std::chrono::steady_clock;

// The game runs at least this long and at most this long before it is killed, counted from its launch: the launch
// itself, the first episode and the home are all in reach.
constexpr int SHORTEST_RUN_MILLISECONDS = 300;
constexpr int LONGEST_RUN_MILLISECONDS = 6000;
// A relaunch plays this long, untouched, before the monkey starts again: what it kept is what the kill left.
constexpr std::string_view SETTLE = "wait 4";
// The next launch's clock starts this long after the furthest time the last one saved.
constexpr std::int64_t BETWEEN_LAUNCHES_SECONDS = 600;
constexpr engine::Vec2 SCREEN{540, 960};
// A long run tells how far it has come this often.
constexpr int PROGRESS_EVERY = 25;

// The folders of the data folder whose files the game keeps, each whole after every save: its own settings and
// sign-ins at the top, the profile, story variables, autosaves and inbox, and the store's unfinished purchases.
constexpr std::string_view KEPT_FOLDERS[] = {"", core::Game::SAVE_FOLDER, "store"};

struct StoredFile {
    std::string bytes;
    std::filesystem::file_time_type written;
};
// Each kept file by its path below the data folder.
using Stored = std::map<std::string, StoredFile>;

Stored ReadStored(const std::filesystem::path& data) {
    Stored stored;
    for (const std::string_view folder : KEPT_FOLDERS) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data / folder, error)) {
            // A temporary of a write that the kill cut short is no save.
            if (!entry.is_regular_file() || base::IsTemporaryName(entry.path().filename().string())) {
                continue;
            }
            if (auto bytes = base::ReadFile(entry.path())) {
                stored[std::filesystem::relative(entry.path(), data).string()] = {std::move(*bytes),
                                                                                  entry.last_write_time(error)};
            }
        }
    }
    return stored;
}

// The temporaries of writes that a kill cut short, anywhere in the data folder.
std::vector<std::filesystem::path> Temporaries(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(data, error), end; !error && entry != end;
         entry.increment(error)) {
        if (base::IsTemporaryName(entry->path().filename().string())) {
            found.push_back(entry->path());
        }
    }
    return found;
}

// The profile's key among the kept files.
std::string ProfileKey() {
    return (std::filesystem::path(core::Game::SAVE_FOLDER) / core::Game::SAVE_FILE).string();
}

// A kept file as the game reads it: enciphered JSON, or plain JSON; none when it is neither.
std::optional<base::Json> Decode(const std::string& bytes, const std::string& passPhrase) {
    if (const auto text = core::Encrypter::Decipher(bytes, passPhrase)) {
        return base::Json::TryParse(*text);
    }
    return base::Json::TryParse(bytes);
}

// The game as a child process, steered through its standard input.
class Child {
public:
    Child(const KillOptions& options, std::uint64_t seed, std::int64_t nowSeconds, const std::string& passPhrase) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            return;
        }
        const std::string log = (options.dataFolder.parent_path() / "driver.log").string();
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (logFile >= 0) {
                ::dup2(logFile, STDERR_FILENO);
            }
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv(std::string(core::Constants::PASS_PHRASE_VARIABLE).c_str(), passPhrase.c_str(), 1);
            // Under the sanitizers a game that quits by itself would report the GPU driver's memory, orphaned when
            // its window closes, as leaked; leaks are the in-process monkey's to find, which keeps the driver loaded.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            const std::string quiet = std::string(sanitizer == nullptr ? "" : sanitizer) + ":detect_leaks=0";
            ::setenv("ASAN_OPTIONS", quiet.c_str(), 1);
            const std::string driver = options.driver.string();
            const std::string data = options.dataFolder.string();
            const std::string seedText = std::to_string(seed);
            const std::string now = std::to_string(nowSeconds);
            ::execl(driver.c_str(), driver.c_str(), "--data", data.c_str(), "--seed", seedText.c_str(), "--now",
                    now.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = out[0];
    }
    ~Child() {
        Stop();
        if (input >= 0) {
            ::close(input);
        }
        if (output >= 0) {
            ::close(output);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0; }

    // The answer to the command, or none when the deadline came first (the game is killed then) or the game died.
    std::optional<base::Json> Send(const std::string& line, Clock::time_point deadline) {
        const std::string sent = line + "\n";
        if (::write(input, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
            return std::nullopt;
        }
        for (;;) {
            if (const std::size_t end = buffer.find('\n'); end != std::string::npos) {
                std::optional<base::Json> answer = base::Json::TryParse(buffer.substr(0, end));
                buffer.erase(0, end + 1);
                if (answer && answer->IsObject() && answer->Contains("ok")) {
                    return answer;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left)) <= 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t read = ::read(output, chunk, sizeof chunk);
            if (read <= 0) {
                died = true;
                return std::nullopt;
            }
            buffer.append(chunk, static_cast<std::size_t>(read));
        }
    }

    // The kill: no quit, no last save.
    void Stop() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    // Whether the game ended on its own before the kill, and how.
    bool Died() const { return died; }
    int Status() const { return status; }

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string buffer;
    bool died = false;
    int status = 0;
};

class Kills {
public:
    explicit Kills(const KillOptions& options) : options(options), random(options.seed) {
        const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int i = 0; i < 32; ++i) {
            passPhrase += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        }
    }

    std::optional<Failure> Go() {
        std::error_code ignored;
        std::filesystem::remove_all(options.dataFolder, ignored);
        std::filesystem::create_directories(options.dataFolder);
        // A round the monkey ends itself, through the exit popup, is a launch more and no kill.
        for (kill = 0; kill < options.kills;) {
            bool killed = false;
            if (auto failure = Round(killed)) {
                return failure;
            }
            kill += killed ? 1 : 0;
            ++round;
            if (killed && kill % PROGRESS_EVERY == 0) {
                std::printf("%d kills in %d launches, nothing saved lost so far\n", kill, round);
                std::fflush(stdout);
            }
        }
        return std::nullopt;
    }

private:
    Failure Fail(std::string what) const {
        return {options.seed, fmt::format("kill {}", kill), std::move(what),
                fmt::format("sunvara-monkey kills --seed {} --kills {} --trace", options.seed, kill + 1)};
    }

    std::optional<Failure> Round(bool& killed) {
        const Stored left = ReadStored(options.dataFolder);
        const std::vector<std::filesystem::path> strays = Temporaries(options.dataFolder);
        Child child(options, options.seed * 1000 + static_cast<std::uint64_t>(round), NextLaunchSeconds(left),
                    passPhrase);
        if (!child.Started()) {
            return Fail("the game could not be launched");
        }
        const auto launched = Clock::now();
        const auto far = launched + std::chrono::minutes(5);
        // A first launch has nothing to keep yet; a later one is let settle, untouched, and must keep what the last
        // kill left.
        if (!left.empty()) {
            if (!child.Send(std::string(SETTLE), far) || !child.Send("screen", far)) {
                return Fail(Ended(child, "settling after a relaunch"));
            }
            if (auto lost = Compare(left, ReadStored(options.dataFolder), true)) {
                return Fail("the relaunch lost what was saved: " + *lost);
            }
            for (const std::filesystem::path& stray : strays) {
                if (std::filesystem::exists(stray)) {
                    return Fail("the relaunch left the temporary file of a write the kill cut short: " +
                                std::filesystem::relative(stray, options.dataFolder).string());
                }
            }
        }
        const auto played = Clock::now();
        // Every other round reads: a kill then comes in an episode as often as anywhere else.
        Player player(options.seed * 7919 + static_cast<std::uint64_t>(round), SCREEN,
                      TasteOf(static_cast<std::uint64_t>(round)));
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(
                                                 SHORTEST_RUN_MILLISECONDS, LONGEST_RUN_MILLISECONDS)(random));
        Stored saved = ReadStored(options.dataFolder);
        while (Clock::now() < deadline) {
            const std::optional<base::Json> screen = child.Send("screen", deadline);
            if (!screen) {
                break;
            }
            // This player never confirms leaving the game: its rounds end by the kill.
            const bool asksToLeave = base::Contains((*screen)["popup"].AsString(), "ExitGame") ||
                                     base::Contains((*screen)["popup"].AsString(), "QuitGame");
            const std::vector<std::string> lines =
                asksToLeave ? std::vector<std::string>{"back"} : player.Next(*screen);
            for (const std::string& line : lines) {
                if (options.trace) {
                    std::printf("kill %d: %s\n", kill, line.c_str());
                }
                // What is on the disk while the game waits for its next command has been saved.
                saved = ReadStored(options.dataFolder);
                if (!child.Send(line, deadline)) {
                    break;
                }
            }
            if (child.Died()) {
                break;
            }
        }
        killed = !child.Died();
        if (options.trace) {
            std::printf("round %d: settled in %.1f s, played %.1f s\n", round,
                        std::chrono::duration<double>(played - launched).count(),
                        std::chrono::duration<double>(Clock::now() - played).count());
        }
        child.Stop();
        if (!killed && !(WIFEXITED(child.Status()) && WEXITSTATUS(child.Status()) == 0)) {
            return Fail(Ended(child, "playing"));
        }
        if (auto lost = Compare(saved, ReadStored(options.dataFolder), false)) {
            return Fail("the kill lost what was saved: " + *lost);
        }
        return CheckBackend();
    }

    std::string Ended(Child& child, std::string_view when) {
        child.Stop();
        if (WIFEXITED(child.Status()) && WEXITSTATUS(child.Status()) == 0) {
            return fmt::format("the game quit while {}", when);
        }
        return fmt::format("the game ended by itself while {} (status {}); its log is {}", when, child.Status(),
                           (options.dataFolder.parent_path() / "driver.log").string());
    }

    // The next launch starts its clock after every time the game has saved, as the player's would.
    std::int64_t NextLaunchSeconds(const Stored& stored) {
        const auto profile = stored.find(ProfileKey());
        if (profile != stored.end()) {
            if (const auto json = Decode(profile->second.bytes, passPhrase)) {
                launchSeconds = std::max(launchSeconds, StoredWhole((*json)["progress"]["timestamp"]));
            }
        }
        launchSeconds += BETWEEN_LAUNCHES_SECONDS;
        return launchSeconds;
    }

    // Every file saved before reads back whole after; a file that changed was written since. After a relaunch the
    // profile also keeps what the earlier one held.
    std::optional<std::string> Compare(const Stored& before, const Stored& after, bool relaunched) {
        if (const auto profile = after.find(ProfileKey());
            profile != after.end() && !Decode(profile->second.bytes, passPhrase)) {
            return profile->first + " does not read back";
        }
        for (const auto& [name, file] : before) {
            const auto kept = after.find(name);
            if (kept == after.end()) {
                // The game deletes an episode's autosave when the episode ends; the profile is never deleted.
                if (name == ProfileKey()) {
                    return name + " is gone";
                }
                continue;
            }
            if (Decode(file.bytes, passPhrase) && !Decode(kept->second.bytes, passPhrase)) {
                return name + " does not read back";
            }
            if (kept->second.bytes != file.bytes && kept->second.written < file.written) {
                return name + " holds an older save";
            }
            if (name == ProfileKey()) {
                const auto earlier = Decode(file.bytes, passPhrase);
                const auto later = Decode(kept->second.bytes, passPhrase);
                if (earlier && later) {
                    if (auto lost = relaunched ? LostFromProfile(*earlier, *later) : std::nullopt) {
                        return lost;
                    }
                }
            }
        }
        return std::nullopt;
    }

    // The backend's copy, which outlives the game in its folder, opens again, reads back and is never ahead of the
    // device.
    std::optional<Failure> CheckBackend() {
        const auto session = sdk::desktop::BackendSession::Open(options.dataFolder);
        if (!session || session->Uid().empty()) {
            return std::nullopt;
        }
        server::Backend backend(server::DefaultBackendOptions(options.dataFolder / "backend"));
        std::string error;
        if (!backend.Start(error)) {
            return Fail("the backend's copy does not open after a kill: " + error);
        }
        httplib::Client client(backend.Address());
        const auto answer = client.Get("/db/" + session->Uid() + ".json",
                                       httplib::Headers{{"Authorization", "Bearer " + session->Token()}});
        backend.Stop();
        if (!answer || answer->status != 200) {
            return std::nullopt;
        }
        const std::optional<base::Json> cloud = base::Json::TryParse(answer->body);
        if (!cloud) {
            return Fail("the backend's copy does not read back: " + answer->body.substr(0, 200));
        }
        const Stored stored = ReadStored(options.dataFolder);
        const auto profile = stored.find(ProfileKey());
        if (profile == stored.end() || cloud->IsNull()) {
            return std::nullopt;
        }
        const auto local = Decode(profile->second.bytes, passPhrase);
        if (auto ahead = local ? CloudAheadOfDevice(*cloud, *local) : std::nullopt) {
            return Fail(*ahead);
        }
        return std::nullopt;
    }

    const KillOptions& options;
    std::mt19937_64 random;
    std::string passPhrase;
    std::int64_t launchSeconds = drive::SessionOptions{}.nowSeconds;
    int kill = 0;
    int round = 0;
};

}  // namespace

std::optional<Failure> Kill(const KillOptions& options) {
    return Kills(options).Go();
}

}  // namespace monkey
