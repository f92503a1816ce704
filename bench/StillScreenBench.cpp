// The still screen's budget: the game at home with nothing moving takes under 3 % of a core. The game program
// itself is started on a player's data folder that leads home (a driven launch makes it), in its own window's loop
// with its real frame pacing, its window offscreen and drawn by the software rasteriser as a machine without a GPU
// draws it; its processor time (every thread, the backend inside it included) is read from the system over real
// seconds once the home has settled. The same home, driven, tells how many frames it draws and lays out while
// still (one a second: the home's countdown ticks), how much of the window such a frame draws again, and what a step
// of it costs.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Log.h"
#include "bench/DrivenGame.h"
#include "core/popups/PopupManager.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "tools/drive/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view HOME = "2_MyLibrary";
// The launch, the home's build and its entrance are over by then.
constexpr double SETTLE_SECONDS = 12;
constexpr double MEASURED_SECONDS = 20;
constexpr int STILL_STEPS = 300;

// The processor time a process has had, every thread together, in seconds; nothing once it has gone.
std::optional<double> ProcessorSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The program's name, in brackets, may hold spaces: the fields are counted after its closing bracket.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0;
    long long system = 0;
    // utime and stime are the 14th and 15th fields; the state, the 3rd, comes first after the name.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoll(field);
        if (index == 15) system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A driven run on that data folder whose clock starts now, so that the program, on the real clock, finds the
// same day.
drive::SessionOptions OnTheRealClock(const fs::path& data) {
    drive::SessionOptions options;
    options.engine.content = app::BuiltContentFolder();
    options.dataFolder = data;
    options.nowSeconds = static_cast<std::int64_t>(std::time(nullptr));
    return options;
}

// A new player's data folder whose next launch leads home: the first launch reaches episode 1, the player names
// their heroine and the game saves and quits.
bool MakeHomePlayer(const fs::path& data, std::string& error) {
    auto session = bench::LaunchDrivenGame(OnTheRealClock(data), error);
    if (!session) {
        return false;
    }
    if (!session->Execute("until 6_Narrative").GetBool("ok")) {
        error = "the first launch never reached the story";
        return false;
    }
    if (!bench::NameTheHeroine(error)) {
        return false;
    }
    session->Execute("wait 2");
    session->Execute("quit");
    return true;
}

// The home, driven on that folder, once what the launch showed over it is closed: the frames drawn and the layout
// passes over STILL_STEPS steps once it is still.
struct StillFrames {
    int drawn = -1;
    int laidOut = -1;
    // The main thread's time of a step.
    double stepSeconds = 0;
    // The pixels the last of those frames drew again, and the window's.
    int redrawnPixels = 0;
    int windowPixels = 0;
};
StillFrames DrivenStillHome(const fs::path& data, std::string& error) {
    auto session = bench::LaunchDrivenGame(OnTheRealClock(data), error);
    if (!session) {
        return {};
    }
    if (!session->Execute(std::string("until ") + std::string(HOME)).GetBool("ok")) {
        error = "the second launch never reached home";
        return {};
    }
    core::ScreenLoader::FadeOut();
    session->Execute("wait " + std::to_string(SETTLE_SECONDS));
    // What the launch shows over the home (a gift, an offer) is closed, as a player does once, so that the next
    // launch opens on the home itself.
    for (int tap = 0; tap < 10; ++tap) {
        if (!bench::TapFrontPopupAway(*session)) {
            break;
        }
    }
    if (const auto popup = core::PopupManager::FrontPopupName()) {
        error = "the popup " + *popup + " stays over the home: " + session->Execute("screen").Dump();
        return {};
    }
    engine::ui::UiSystem& ui = session->GetEngine().GetInterface();
    // As a window on the screen draws: every changed frame.
    ui.SetAutoDraw(true);
    ui.DrawNow();
    const int drawn = ui.DrawnFrames();
    const int laidOut = ui.LayoutPasses();
    const engine::PixelSize window = ui.GetScreen().size;
    int redrawn = 0;
    double stepped = 0;
    for (int step = 0; step < STILL_STEPS; ++step) {
        const int before = ui.DrawnFrames();
        const double thread = bench::ThreadSeconds();
        session->Step();
        stepped += bench::ThreadSeconds() - thread;
        if (ui.DrawnFrames() != before) {
            const std::optional<engine::PixelRect> area = ui.LastRedrawn();
            redrawn = area ? area->width * area->height : window.width * window.height;
        }
    }
    StillFrames still{ui.DrawnFrames() - drawn, ui.LayoutPasses() - laidOut, stepped / STILL_STEPS, redrawn,
                      window.width * window.height};
    session->Execute("quit");
    return still;
}

void StillHomeProcessorShare(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path data = fs::temp_directory_path() / ("sunvara-bench-still-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error;
    const StillFrames still = MakeHomePlayer(data, error) ? DrivenStillHome(data, error) : StillFrames{};
    base::Log::SetConsole(true);
    if (still.drawn < 0) {
        fs::remove_all(data);
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string program = (app::BuiltContentFolder().parent_path() / "bin" / "sunvara").string();
    const std::string folder = data.string();
    double share = 0;
    for ([[maybe_unused]] auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* arguments[] = {program.c_str(), "--data", folder.c_str(), nullptr};
        pid_t pid = 0;
        const int failed =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            state.SkipWithError("the game could not be started");
            break;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_SECONDS));
        const auto before = ProcessorSeconds(pid);
        const double from = bench::WallSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(MEASURED_SECONDS));
        const auto after = ProcessorSeconds(pid);
        const double wall = bench::WallSeconds() - from;
        // Closing the window: the game quits and saves as it would.
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!before || !after) {
            state.SkipWithError("the game ended before it was measured");
            break;
        }
        share = (*after - *before) / wall;
        state.SetIterationTime(*after - *before);
    }
    state.counters["coreShare%"] = share * 100;
    state.counters["drawnWhileStill"] = still.drawn;
    state.counters["laidOutWhileStill"] = still.laidOut;
    state.counters["drivenStepMicroseconds"] = still.stepSeconds * 1e6;
    // What of the window a still frame draws again: the countdown's label, not the screen around it.
    state.counters["redrawnShareOfWindow%"] = 100.0 * still.redrawnPixels / std::max(1, still.windowPixels);
    fs::remove_all(data);
}
BENCHMARK(StillHomeProcessorShare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
