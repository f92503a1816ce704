// How soon the launch shows its first frame: the whole driver program from its start to the answer of its first
// picture (the budget: within 0.5 s), and the same start inside this process, without the program's loading.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "tools/drive/Session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("sunvara-bench-" + name + "-" + std::to_string(::getpid()));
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
    for (auto _ : state) {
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
void BM_LaunchFirstFrameInProcess(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path data = BenchFolder("process");
    for (auto _ : state) {
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.sound = false;
        options.dataFolder = data;
        std::string error;
        auto session = drive::Session::Start(
            options, {[](engine::Engine& engine) { engine.LoadScene("1_Launch"); }, core::PopupManager::FrontPopupName},
            error);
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

}  // namespace
