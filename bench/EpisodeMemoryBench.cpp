// The memory budgets: the game's resident set at the peak of an episode stays under 220 MB without a GPU, and does
// not grow over 20 episodes played in a row. A new player's first launch plays episode 1 through avatar creation,
// then the book's released episodes are replayed one after another from home, each tapped through to its end as a
// player would (the first option the gems cover at each choice), with the software rasteriser as the driver has
// it. The peak is the process's highest resident set from the story's
// start to its end; the growth compares the resident set and the allocator's heap at home after episode 1 and after
// episode 20.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Log.h"
#include "bench/DrivenGame.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "story/stage/NarrativeOption.h"
#include "tests/support/StoryTaps.h"
#include "tools/drive/Session.h"

namespace {

namespace fs = std::filesystem;
namespace taps = journeys::testing;

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view HOME = "2_MyLibrary";
constexpr int EPISODES = 20;
// An episode's moves at most: far more than the longest needs.
constexpr int MOVE_LIMIT = 9000;
// An interstitial shows as the simulated ad, which the player closes.
constexpr double MEGABYTE = 1024.0 * 1024.0;

// A figure of /proc/self/status ("VmRSS", "VmHWM") in bytes.
double StatusBytes(std::string_view name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::stod(line.substr(name.size() + 1)) * 1024.0;
        }
    }
    return 0;
}

// The highest resident set is counted afresh from here on.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What the allocator holds for the program, in bytes: the blocks in use in its arenas and its mapped blocks.
double HeapBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

bool HomeReached(drive::Session& session) {
    return session.GetEngine().GetWorld().ActiveScene().Name() == HOME && core::ScreenLoader::IsOpen() == nullptr;
}

// Taps through the story from where it stands to its end; false when it stood still or never asked for home.
bool PlayToTheEnd(drive::Session& session, engine::PixelSize window) {
    const auto choose = [&] {
        const std::vector<core::NarrativeOption*> options = taps::ShownOptions();
        core::Game* game = core::Game::Instance();
        const auto affordable = std::ranges::find_if(options, [&](const core::NarrativeOption* option) {
            return game != nullptr && option->Price <= game->Gems();
        });
        taps::TapOption(session, window, affordable != options.end() ? **affordable : *options.front());
        session.Execute("wait 1.5");
    };
    for (int move = 0; move < MOVE_LIMIT && !taps::HomeAskedFor(); ++move) {
        taps::CloseInterstitial(session);
        // The story's own popups are answered; what else comes over the story (a seasonal gift) is tapped away.
        if (taps::AnswerStoryPopup(session, window) || bench::TapFrontPopupAway(session)) {
            continue;
        }
        taps::AdvanceStory(session, choose);
    }
    if (!taps::HomeAskedFor()) {
        return false;
    }
    session.Execute("until " + std::string(HOME));
    for (int step = 0; step < 600 && !HomeReached(session); ++step) {
        session.Step();
    }
    // The home's entrance and its reading ahead are over.
    session.Execute("wait 3");
    return HomeReached(session);
}

struct Sample {
    double residentBytes = 0;
    double heapBytes = 0;
    double peakBytes = 0;
};

void EpisodePeakAndGrowth(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path data = fs::temp_directory_path() / ("sunvara-bench-memory-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<Sample> samples;
    std::string failure;
    for ([[maybe_unused]] auto _ : state) {
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.dataFolder = data / "phone";
        const engine::PixelSize window = options.engine.windowSize;
        auto session = bench::LaunchDrivenGame(options, failure);
        if (!session) {
            break;
        }
        if (!session->Execute("until 6_Narrative").GetBool("ok")) {
            failure = "the first launch never reached the story";
            break;
        }
        const core::LibraryData* library = core::App::Library();
        const auto book = library != nullptr ? library->GetBook(BOOK) : nullptr;
        const int released = book ? book->GetEpisodesReleased() : 0;
        if (released < 1) {
            failure = "the book has no released episode";
            break;
        }
        for (int played = 0; played < EPISODES; ++played) {
            if (played > 0) {
                taps::OpenEpisode(*session, BOOK, played % released + 1);
            }
            ResetPeak();
            if (!PlayToTheEnd(*session, window)) {
                failure = "episode " + std::to_string(played % released + 1) + " did not end at home";
                break;
            }
            samples.push_back({StatusBytes("VmRSS"), HeapBytes(), StatusBytes("VmHWM")});
            std::fprintf(stderr, "episode %2d (%d): peak %.1f MB, at home %.1f MB resident, %.1f MB heap\n", played + 1,
                         played % released + 1, samples.back().peakBytes / MEGABYTE,
                         samples.back().residentBytes / MEGABYTE, samples.back().heapBytes / MEGABYTE);
        }
        session->Execute("quit");
    }
    base::Log::SetConsole(true);
    fs::remove_all(data);
    if (samples.size() != EPISODES) {
        state.SkipWithError(failure.empty() ? "the game could not start" : failure.c_str());
        return;
    }
    const auto peak = std::ranges::max(samples, {}, &Sample::peakBytes);
    state.counters["peakMB"] = peak.peakBytes / MEGABYTE;
    state.counters["residentAfter1MB"] = samples.front().residentBytes / MEGABYTE;
    state.counters["residentAfter20MB"] = samples.back().residentBytes / MEGABYTE;
    state.counters["heapAfter1MB"] = samples.front().heapBytes / MEGABYTE;
    state.counters["heapAfter20MB"] = samples.back().heapBytes / MEGABYTE;
}
BENCHMARK(EpisodePeakAndGrowth)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
