#include "tools/monkey/Play.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/Options.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/Engine.h"
#include "engine/host/DesktopHost.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/support/GpuDriver.h"
#include "tools/drive/Session.h"
#include "tools/monkey/Monkey.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

namespace {

// Tries to leave a screen before it counts as one the player cannot leave.
constexpr int LEAVE_TRIES = 40;
// How the desktop services give the reason of a request they refused while the network was down.
constexpr std::string_view OFFLINE_REASON = "the network is off";
// Commands and log lines kept for a failure's report.
constexpr std::size_t REMEMBERED_LINES = 40;

// Where the run is, for the sanitizers to print when they end the process: a crash has no Failure to return. One
// run plays at a time in a process.
char whereTheRunIs[256] = "";

void NoteWhere(const PlayOptions& options, int action) {
    std::snprintf(whereTheRunIs, sizeof whereTheRunIs,
                  "sunvara-monkey: the game died at seed %llu, action %d; to play it again: sunvara-monkey play "
                  "--seed %llu --actions %d --trace\n",
                  static_cast<unsigned long long>(options.seed), action, static_cast<unsigned long long>(options.seed),
                  action + 1);
}

#if defined(__SANITIZE_ADDRESS__)
void SayWhereTheRunDied() {
    std::fputs(whereTheRunIs, stderr);
}
#endif

class Run {
public:
    explicit Run(const PlayOptions& options)
        : options(options), player(options.seed, ScreenSize(), TasteOf(options.seed)) {}

    std::optional<Failure> Go() {
        // Every launch opens a window of its own; the leak checker must not find the GPU driver's memory orphaned
        // when the last one closes.
        engine::testing::KeepGpuDriverLoaded();
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(SayWhereTheRunDied);
#endif
        std::error_code ignored;
        std::filesystem::remove_all(options.dataFolder, ignored);
        if (auto failure = Launch()) {
            return failure;
        }
        for (action = 0; action < options.actions; ++action) {
            NoteWhere(options, action);
            if (auto failure = Act()) {
                return failure;
            }
            if ((action + 1) % options.leaveEvery == 0) {
                if (auto failure = LeaveToAnActionableScreen()) {
                    return failure;
                }
            }
        }
        if (auto failure = LeaveToAnActionableScreen()) {
            return failure;
        }
        if (auto failure = CheckDisk()) {
            return failure;
        }
        Send("quit");
        session.reset();
        // What the game logged as it closed.
        if (auto failure = CheckErrors()) {
            return failure;
        }
        return CheckDisk();
    }

private:
    static engine::Vec2 ScreenSize() {
        const engine::PixelSize size = engine::EngineOptions{}.windowSize;
        return {static_cast<float>(size.width), static_cast<float>(size.height)};
    }

    Failure Fail(std::string what) {
        Failure failure{options.seed,
                        fmt::format("action {}", action),
                        std::move(what),
                        fmt::format("sunvara-monkey play --seed {} --actions {} --trace", options.seed, action + 1),
                        {recentCommands.begin(), recentCommands.end()},
                        {}};
        const std::lock_guard lock(errorsMutex);
        failure.lastLogLines.assign(recentLines.begin(), recentLines.end());
        return failure;
    }

    // Keeps the last few of a kind of line.
    static void Remember(std::deque<std::string>& lines, std::string line) {
        lines.push_back(std::move(line));
        if (lines.size() > REMEMBERED_LINES) {
            lines.pop_front();
        }
    }

    std::optional<Failure> Launch() {
        session.reset();
        // A launch is a new process, where the home's class-wide state starts afresh.
        core::RunnerLibrary::CleanInstance();
        drive::SessionOptions launch;
        launch.engine.content = app::BuiltContentFolder();
        launch.engine.sound = false;
        launch.dataFolder = options.dataFolder;
        launch.seed = options.seed;
        // Each launch starts the device's clock where the last one left it.
        if (deviceNowMilliseconds > 0) {
            launch.nowSeconds = deviceNowMilliseconds / 1000 + 60;
        }
        std::string error;
        session = drive::Session::Start(
            launch,
            {[](engine::Engine& engine) { engine.LoadScene(std::string(core::Constants::SCENE_LAUNCH)); },
             core::PopupManager::FrontPopupName},
            error);
        if (!session) {
            return Fail("the game did not start: " + error);
        }
        base::Log::SetConsole(options.trace);
        return std::nullopt;
    }

    base::Json Send(const std::string& line) {
        if (line != "screen") {
            if (options.trace) {
                std::printf("%d: %s\n", action, line.c_str());
            }
            Remember(recentCommands, fmt::format("{}: {}", action, line));
        }
        base::Json answer = session->Execute(line);
        deviceNowMilliseconds = session->Host().NowMilliseconds();
        return answer;
    }

    // The screen, failing on an error line logged since the last look.
    std::optional<Failure> Look(base::Json& screen) {
        screen = Send("screen");
        if (options.trace) {
            std::printf("   on %s, popup %s, buttons %s\n", screen.GetString("scene").c_str(),
                        screen["popup"].Dump().c_str(), screen["buttons"].Dump().c_str());
        }
        if (auto failure = CheckErrors()) {
            return failure;
        }
        player.Looked();
        return std::nullopt;
    }

    // Fails on an error line the game logged since the last check, on any thread, its closes included.
    std::optional<Failure> CheckErrors() {
        std::vector<std::string> lines;
        {
            const std::lock_guard lock(errorsMutex);
            lines.swap(errors);
        }
        // A failure's reason is its own line, logged right after it.
        const auto becauseOffline = [&lines](std::size_t i) {
            return base::Contains(lines[i], OFFLINE_REASON) || ReportedLate(lines[i]) ||
                   (i + 1 < lines.size() && base::Contains(lines[i + 1], OFFLINE_REASON));
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!ExpectedError(lines[i], player.NetworkWasDown(becauseOffline(i)))) {
                return Fail("an unexpected error line: " + lines[i]);
            }
        }
        return std::nullopt;
    }

    std::optional<Failure> SendAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (session->Ended()) {
                break;
            }
            const base::Json answer = Send(line);
            if (!answer.GetBool("ok") && !session->Ended()) {
                return Fail(line + " failed: " + answer.GetString("error"));
            }
        }
        if (session->Ended()) {
            // The monkey chose to leave the game; the player opens it again.
            return Launch();
        }
        return std::nullopt;
    }

    std::optional<Failure> Act() {
        base::Json screen;
        if (auto failure = Look(screen)) {
            return failure;
        }
        if (auto failure = SendAll(player.Next(screen))) {
            return failure;
        }
        if (auto failure = CheckMemory()) {
            return failure;
        }
        if ((action + 1) % options.diskEvery == 0) {
            return CheckDisk();
        }
        return std::nullopt;
    }

    std::optional<Failure> CheckMemory() {
        const core::Game* game = core::App::GetGame();
        if (game == nullptr || !game->isDataReady) {
            return std::nullopt;
        }
        if (auto negative = NegativeBalance(game->Savegame, "the profile in memory")) {
            return Fail(*negative);
        }
        return std::nullopt;
    }

    std::optional<Failure> CheckDisk() {
        if (!passPhrase) {
            passPhrase = core::Constants::PASS_PHRASE();
        }
        const auto file = options.dataFolder / core::Game::SAVE_FOLDER / core::Game::SAVE_FILE;
        const std::optional<std::string> stored = base::ReadFile(file);
        if (!stored || !passPhrase) {
            return std::nullopt;
        }
        const std::optional<std::string> text = core::Encrypter::Decipher(*stored, *passPhrase);
        const std::optional<base::Json> profile = text ? base::Json::TryParse(*text) : std::nullopt;
        if (!profile) {
            return Fail("the profile on the disk does not read back");
        }
        if (auto negative = NegativeBalance(*profile, "the profile on the disk")) {
            return Fail(*negative);
        }
        return std::nullopt;
    }

    // With the network back, a few back keys, closing taps and waits must reach a screen the player can act on.
    std::optional<Failure> LeaveToAnActionableScreen() {
        if (auto failure = SendAll(player.Restore())) {
            return failure;
        }
        base::Json screen;
        for (int attempt = 0;; ++attempt) {
            if (auto failure = Look(screen)) {
                return failure;
            }
            if (Actionable(screen)) {
                return std::nullopt;
            }
            if (attempt == LEAVE_TRIES) {
                break;
            }
            if (auto failure = SendAll(player.Leave(screen, attempt))) {
                return failure;
            }
        }
        return Fail(fmt::format("a screen that cannot be left: scene {}, popup {}, texts {}, buttons {}{}",
                                screen.GetString("scene"), screen["popup"].Dump(), screen["texts"].Dump(),
                                screen["buttons"].Dump(), core::App::IsLoading() ? ", under the loading overlay" : ""));
    }

    const PlayOptions& options;
    Player player;
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    std::deque<std::string> recentCommands;
    std::deque<std::string> recentLines;
    base::Log::ScopedSink errorSink{[this](base::Log::Level level, std::string_view text) {
        const std::lock_guard lock(errorsMutex);
        Remember(recentLines, std::string(text));
        if (level == base::Log::Level::Error) {
            errors.emplace_back(text);
        }
    }};
    std::unique_ptr<drive::Session> session;
    std::optional<std::string> passPhrase;
    std::int64_t deviceNowMilliseconds = 0;
    int action = 0;
};

}  // namespace

std::optional<Failure> Play(const PlayOptions& options) {
    return Run(options).Go();
}

std::string Describe(const Failure& failure) {
    std::string text = fmt::format("seed {}, {}: {}\n  to play it again: {}", failure.seed, failure.where, failure.what,
                                   failure.replay);
    if (!failure.lastCommands.empty()) {
        text += "\n  the last commands:\n    " + fmt::format("{}", fmt::join(failure.lastCommands, "\n    "));
    }
    if (!failure.lastLogLines.empty()) {
        text += "\n  the last lines logged:\n    " + fmt::format("{}", fmt::join(failure.lastLogLines, "\n    "));
    }
    return text;
}

}  // namespace monkey
