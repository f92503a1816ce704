// The launch's budgets: how soon it shows its first frame (the whole driver program from its start to the answer of
// its first picture, within 0.5 s; and the same start inside this process), and how much it adds to the waits it
// prescribes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/launch/RunnerLaunch.h"
#include "core/popups/PopupManager.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "tools/drive/Session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("sunvara-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (const char letter : path.string()) {
        quoted += letter == '\'' ? std::string("'\\''") : std::string(1, letter);
    }
    return quoted + "'";
}

// The driver is started with its first command waiting; the time runs until that command's answer is read.
void BM_LaunchFirstFrameOfTheProgram(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path program = app::BuiltContentFolder().parent_path() / "bin" / "sunvara-drive";
    const fs::path data = BenchFolder("program");
    const std::string command = "printf 'shot " + (data / "first.png").string() + "\\nquit\\n' | " + Quoted(program) +
                                " --data " + Quoted(data) + " 2>/dev/null";
    for ([[maybe_unused]] auto _ : state) {
        const Clock::time_point started = Clock::now();
        FILE* driver = ::popen(command.c_str(), "r");
        if (driver == nullptr) {
            state.SkipWithError("the driver could not be started");
            return;
        }
        char answer[4096];
        const bool answered = std::fgets(answer, sizeof answer, driver) != nullptr;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        ::pclose(driver);
        if (!answered || std::string(answer).find("\"ok\":true") == std::string::npos) {
            state.SkipWithError("the driver did not show its first frame");
            return;
        }
    }
    fs::remove_all(data);
}
BENCHMARK(BM_LaunchFirstFrameOfTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine, the services with the backend inside the process, the launch scene and its first frame drawn.
// A driven launch of the game on that data folder, opened with that launch link.
std::unique_ptr<drive::Session> StartLaunch(const fs::path& data, std::string launchLink, std::string& error) {
    drive::SessionOptions options;
    options.engine.content = app::BuiltContentFolder();
    options.engine.sound = false;
    options.dataFolder = data;
    options.launchLink = std::move(launchLink);
    return drive::Session::Start(
        options, {[](engine::Engine& engine) { engine.LoadScene("1_Launch"); }, core::PopupManager::FrontPopupName},
        error);
}

void BM_LaunchFirstFrameInProcess(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path data = BenchFolder("process");
    for ([[maybe_unused]] auto _ : state) {
        std::string error;
        auto session = StartLaunch(data, {}, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(session->GetEngine().Shot());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    fs::remove_all(data);
}
BENCHMARK(BM_LaunchFirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

// A second launch (its packages cached by a first one in the same folder), with the outside services ready when
// the wait begins: the game time from the start to the scene change, less the waits the launch prescribes (one
// second after the services, 0.1 s and 0.25 s before leaving) and less the downloader's passes (whose own polls
// the downloader sets), is what the launch adds (the budget: under 0.3 s). The launch's own polls of each pass
// (every 0.1 s) count as added here.
void BM_LaunchAddsToItsWaits(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    constexpr double PRESCRIBED_SECONDS = 1.0 + 0.1 + 0.25;
    constexpr int STEP_LIMIT = 60 * 60;
    const fs::path data = BenchFolder("waits");
    // What is logged as a pass begins (the first one second after the skipped service wait, the second as it
    // stops the first) and as it ends.
    constexpr std::string_view WAIT_SKIPPED = "SKIP Plugins re-initialization...";
    constexpr double AFTER_WAIT_SECONDS = 1;
    constexpr std::string_view PASS_START = "STOP ALL DOWNLOAD INSTANCES";
    constexpr std::string_view PASS_END = "COMPLETE DOWNLOAD - 100%";
    double added = 0;
    double downloading = 0;
    double loading = 0;
    for (int run = 0; run < 2; ++run) {
        std::string error;
        // The development deployment logs the downloader's passes.
        auto session = StartLaunch(data, "sunvara://open?deployment=dev", error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (auto* runner = core::App::Runner<core::RunnerLaunch>()) {
            for (core::PluginTracker* tracker : runner->PluginsToLoad()) {
                tracker->IsInitialized = true;
            }
        }
        engine::World& world = session->GetEngine().GetWorld();
        base::Log::SetMinimumLevel(base::Log::Level::Info);
        double passStarted = 0;
        downloading = 0;
        base::Log::ScopedSink passes([&](base::Log::Level, std::string_view line) {
            if (line.find(WAIT_SKIPPED) != std::string_view::npos) {
                passStarted = world.GetTime().time + AFTER_WAIT_SECONDS;
            } else if (line.find(PASS_START) != std::string_view::npos) {
                passStarted = world.GetTime().time;
            } else if (line.find(PASS_END) != std::string_view::npos) {
                downloading += world.GetTime().time - passStarted;
            }
        });
        const double started = world.GetTime().time;
        loading = 0;
        // The launch ends where it opens the next scene: behind the transition overlay, or at once.
        const auto launching = [&world] {
            return world.ActiveScene().Name() == "1_Launch" && core::ScreenLoader::IsOpen() == nullptr;
        };
        for (int step = 0; step < STEP_LIMIT && launching(); ++step) {
            session->Step();
            loading += core::App::IsLoading() ? drive::Session::STEP_SECONDS : 0;
        }
        added = world.GetTime().time - started - PRESCRIBED_SECONDS - downloading;
    }
    for ([[maybe_unused]] auto _ : state) {
        state.SetIterationTime(added);
    }
    state.counters["added_seconds"] = added;
    state.counters["downloading_seconds"] = downloading;
    state.counters["overlay_seconds"] = loading;
    fs::remove_all(data);
}
BENCHMARK(BM_LaunchAddsToItsWaits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
