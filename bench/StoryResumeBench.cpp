// The resume's budget, on the game itself: an episode of 2,000 lines and 100 choices, killed after its last choice,
// is opened again and replayed from its autosave up to where the player takes over, in under 0.5 s of processor
// time, growing in proportion to the record. Measured at a quarter, half and the whole of that record: the story
// scene's set-up (script, stage, stored variables, the stage restore) and every frame of the replay (one choice is
// made again at the end of each), as the driver steps the game, on the main thread's clock.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Format.h"
#include "base/Log.h"
#include "bench/DrivenGame.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/Util.h"
#include "engine/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tools/drive/Session.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace {

using bench::ThreadSeconds;

namespace fs = std::filesystem;
using core::NarrativeCanvas;

constexpr std::string_view BOOK = "sunvara_6";
constexpr int SEASON = 6;
// An episode the book's package has no script for: the benchmark's own is played.
constexpr int EPISODE = 9;
constexpr std::string_view STORY_SCENE = "6_Narrative";
constexpr int LINES_PER_CHOICE = 20;
constexpr int STEP_LIMIT = 60 * 120;

std::string ScriptPath() {
    return base::Format("Books/BooksData/{0}/Narrative/Narrative_S{1:00}_E{2:000}", BOOK, SEASON, EPISODE);
}

// Twenty lines between choices, spoken by the narrator, the player and a cast member who comes on stage.
std::string Script(int choices) {
    std::string source = base::Format("=== S{0:00}_E{1:000}\n@ scene DAYWEAR terrace_day In\n", SEASON, EPISODE);
    for (int c = 0; c < choices; ++c) {
        source += "@ actor mireille_happy right\n";
        for (int i = 0; i < LINES_PER_CHOICE; ++i) {
            static constexpr std::string_view SPEAKERS[] = {"", "Me: ", "Mireille (happy): ", "Me (thinking): "};
            source += base::Format("{0}Stretch {1}, line {2} of the long day by the pool.\n",
                                   SPEAKERS[static_cast<std::size_t>(i) % std::size(SPEAKERS)], c, i);
        }
        source += base::Format(
            "choose\n  - Stay a while, {0}.\n      set $s06009_stay = {0}\n"
            "  - Walk on, {0}.\nend\n",
            c);
    }
    return source + "Me: Here is where the player takes over.\n";
}

// The record the episode's first visit writes after its last choice: every line and choice, in order.
core::RuntimeSave Record(const story::CompiledStory& compiled, int choices, std::string md5) {
    core::RuntimeSave record;
    record.bookKey = BOOK;
    record.bookID = SEASON;
    record.episodeID = EPISODE;
    record.fullPath = ScriptPath();
    record.md5 = std::move(md5);
    std::size_t next = 0;
    const auto step = [&](int option) {
        core::RuntimeSaveItem item;
        item.id = compiled.lines[next].first;
        item.tag = compiled.lines[next].second;
        item.option = option;
        item.setScene({"terrace_day", "In", "DAYWEAR", 1});
        item.groups = {"1|mireille|DAYWEAR"};
        record.VM.push_back(std::move(item));
    };
    for (int c = 0; c < choices; ++c) {
        for (int i = 0; i < LINES_PER_CHOICE; ++i, ++next) {
            step(core::RuntimeSaveItem::LINE);
        }
        // The two options' lines follow the twenty lines; the second is taken at odd choices.
        const int chosen = c % 2;
        next += static_cast<std::size_t>(chosen);
        step(chosen);
        next += static_cast<std::size_t>(2 - chosen);
    }
    return record;
}

// The story plays in view: set up, its overlay gone.
bool StoryInView() {
    const NarrativeCanvas* canvas = NarrativeCanvas::GetInstance();
    return canvas != nullptr && canvas->_finishedSceneLoading && core::ScreenLoader::IsOpen() == nullptr;
}

class Resume {
public:
    Resume(int choices, std::string& error)
        : data(fs::temp_directory_path() / ("sunvara-bench-resume-" + std::to_string(::getpid()))),
          compiled(story::CompileStory(Script(choices), "resume.story")) {
        fs::remove_all(data);
        const fs::path folder = data / "content" / "Books" / "BooksData" / std::string(BOOK) / "Narrative";
        fs::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S{0:00}_E{1:000}.bytes", SEASON, EPISODE), std::ios::binary)
            << story::MakeScriptAsset(compiled, "en").Serialize();
        session = bench::LaunchDrivenGame(data / "content", data / "phone", error);
        if (!session) {
            return;
        }
        // A new player's launch leads into the book's first episode: the story scene and its content are up.
        if (!StepUntil(StoryInView)) {
            error = "the launch never reached the story";
            session.reset();
            return;
        }
        const core::RuntimeSave record = Record(compiled, choices, core::Util::calcFileMD5(ScriptPath()));
        recordSteps = static_cast<int>(record.VM.size());
        core::App::SaveText(core::RuntimeProgress::GetAutoSaveName(BOOK), {"Data"}, record.GetJSON());
    }
    ~Resume() {
        session.reset();
        base::Log::SetConsole(true);
        fs::remove_all(data);
    }
    Resume(const Resume&) = delete;
    Resume& operator=(const Resume&) = delete;

    bool Ready() const { return session != nullptr; }
    int RecordSteps() const { return recordSteps; }

    // Opens the episode and replays it: the processor time of the steps from the story player's set-up to the end
    // of the replay, and how many frames that took; nothing when the replay never ended.
    struct Measure {
        double seconds = 0;
        // Of the first step, which sets the episode up and restores the stage.
        double setUpSeconds = 0;
        int frames = 0;
    };
    std::optional<Measure> OpenAndReplay() {
        // The overlay of the last visit has gone: a scene opens only from a still screen.
        if (!StepUntil(StoryInView)) {
            failure = "the story never came into view";
            return std::nullopt;
        }
        // The story player of this visit: the last one gone (a new one may take its very address).
        const engine::Ref<NarrativeCanvas> before(NarrativeCanvas::GetInstance());
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
        core::ScreenLoader::Open(STORY_SCENE, true);
        // The overlay comes in and the scene loads; counted from the step that sets the new story player up.
        Measure measure;
        for (int step = 0; step < STEP_LIMIT; ++step) {
            const double start = ThreadSeconds();
            session->Step();
            const double took = ThreadSeconds() - start;
            const NarrativeCanvas* canvas = NarrativeCanvas::GetInstance();
            if (canvas == nullptr || before || !canvas->runtimeProgress.runtimeSave) {
                continue;
            }
            if (measure.frames++ == 0) {
                measure.setUpSeconds = took;
            }
            measure.seconds += took;
            if (!canvas->InReplay()) {
                const int replayed = static_cast<int>(canvas->runtimeProgress.runtimeSave->VM.size());
                if (replayed < recordSteps) {
                    failure = base::Format("the replay stopped after {0} of {1} steps", replayed, recordSteps);
                    return std::nullopt;
                }
                return measure;
            }
        }
        failure = "the replay never ended";
        return std::nullopt;
    }
    std::string failure;

private:
    template <class Done>
    bool StepUntil(Done done) {
        return bench::StepUntil(*session, STEP_LIMIT, done);
    }

    fs::path data;
    story::CompiledStory compiled;
    std::unique_ptr<drive::Session> session;
    int recordSteps = 0;
};

// The budget: under 0.5 s of processor time for 2,000 lines and 100 choices; the smaller records show the growth.
void StoryResume(benchmark::State& state) {
    const int choices = static_cast<int>(state.range(0));
    std::string error;
    Resume resume(choices, error);
    if (!resume.Ready()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double worst = 0;
    double setUp = 0;
    double replayFrames = 0;
    int frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<Resume::Measure> measure = resume.OpenAndReplay();
        if (!measure) {
            state.SkipWithError(resume.failure.c_str());
            return;
        }
        state.SetIterationTime(measure->seconds);
        worst = std::max(worst, measure->seconds);
        setUp = std::max(setUp, measure->setUpSeconds);
        replayFrames = std::max(replayFrames, measure->seconds - measure->setUpSeconds);
        frames = measure->frames;
    }
    state.counters["recordSteps"] = resume.RecordSteps();
    state.counters["lines"] = choices * LINES_PER_CHOICE;
    state.counters["choices"] = choices;
    state.counters["frames"] = frames;
    state.counters["worstSeconds"] = worst;
    state.counters["worstSetUpSeconds"] = setUp;
    state.counters["worstReplayFramesSeconds"] = replayFrames;
    // The set-up is the same for any record; what grows with it is the replay's frames.
    state.counters["perStepMicroseconds"] = 1e6 * replayFrames / resume.RecordSteps();
}
BENCHMARK(StoryResume)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
