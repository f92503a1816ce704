// The story stage's budgets, on the game itself: launched from an empty data folder into the first episode of a
// book, its story scene played as a player taps through it (each line continued once typed, the first choice
// taken). With the player and two cast members on the stage of the layered book and a line being typed, one
// character a frame: under 2 ms for the world's update and the draw list, at most 40 draw calls, and 60 frames a
// second drawn at 540x960 by the software renderer (no GPU here: the offscreen video driver's OpenGL is the CPU's).
// And across a faded scene change (the cast walking off, the new picture coming in at speed 4) and a cast member's
// entrance, in the layered book and in a skeletal one, no frame drawn over 50 ms: the worst frame is the figure, not
// the mean.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Preferences.h"
#include "engine/host/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "tests/support/StoryTaps.h"
#include "tools/drive/Session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using core::NarrativeCanvas;
using core::NarrativeDialogGroup;

constexpr double FRAME = drive::Session::STEP_SECONDS;
constexpr double PLAY_LIMIT_SECONDS = 240;
// A player reads a shown choice before taking it.
constexpr int FRAMES_BEFORE_CHOOSING = 30;
constexpr std::string_view STORY_SCENE = core::Constants::SCENE_NARRATIVE;

// A book the stage is measured in, and whether a new player's first episode of it opens on its cut-scene and avatar
// creation, which the player goes through first.
struct Book {
    std::string_view key;
    bool opensOnCreation;
};
// Its figures are layered pictures, read ahead before a character comes on.
constexpr Book LAYERED_BOOK{"sunvara_6", true};
// Its cast and player are skeletons: the cast's pages are read ahead before each comes on, the player's load before
// the first line.
constexpr Book SKELETAL_BOOK{"sunvara_4", false};

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool Shown(const engine::Ref<engine::Object>& object) {
    return object && object->ActiveInHierarchy();
}

// The first episode of a book, reached by a launch from an empty data folder that has the book for its default
// (through the book's opening and avatar creation when it has them), and played on by taps.
class StoryRun {
public:
    StoryRun(const Book& book, std::string& error)
        : data(fs::temp_directory_path() / ("sunvara-bench-story-" + std::to_string(::getpid()))) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::remove_all(data);
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.sound = false;
        options.dataFolder = data;
        // A new player's first launch opens the default book's first episode, downloading the book if it must.
        const auto launch = [key = std::string(book.key)](engine::Engine& engine) {
            engine.GetPreferences().SetString(core::Constants::PREFS_DEFAULT_BOOK, key);
            engine.LoadScene(std::string(core::Constants::SCENE_LAUNCH));
        };
        session = drive::Session::Start(options, {launch, core::PopupManager::FrontPopupName}, error);
        if (!session) {
            return;
        }
        base::Log::SetConsole(false);
        if (!session->Execute("until " + std::string(STORY_SCENE)).GetBool("ok") ||
            (book.opensOnCreation && !journeys::testing::CompleteCreation(*session, options.engine.windowSize))) {
            error = "the launch did not reach the story of " + std::string(book.key) + ", but stays in " +
                    engine::World::Current().ActiveScene().Name();
            session.reset();
            return;
        }
        const auto playing = [] {
            NarrativeCanvas* canvas = NarrativeCanvas::GetInstance();
            return engine::World::Current().ActiveScene().Name() == STORY_SCENE && canvas != nullptr &&
                   canvas->currentGroup;
        };
        if (!PlayUntil(playing)) {
            error = "the launch did not reach the story's first line, but stays in " +
                    engine::World::Current().ActiveScene().Name();
            session.reset();
        }
    }
    ~StoryRun() {
        session.reset();
        base::Log::SetConsole(true);
        fs::remove_all(data);
    }
    StoryRun(const StoryRun&) = delete;
    StoryRun& operator=(const StoryRun&) = delete;

    bool Ready() const { return session != nullptr; }
    engine::Engine& Engine() const { return session->GetEngine(); }
    static NarrativeCanvas& Canvas() { return *NarrativeCanvas::GetInstance(); }

    // The world's frame, not drawn, as the game steps it.
    void Update() {
        Engine().Step(FRAME);
        session->Host().AdvanceClock(std::lround(FRAME * 1000));
    }
    // The frame drawn and finished: the software renderer has rasterised it when this returns.
    void Render() {
        Engine().GetInterface().DrawNow();
        Engine().GetRenderer().ReadPixels({0, 0, 1, 1});
    }
    // A whole frame as the player sees it, in milliseconds: the update, and the drawing.
    struct FrameTime {
        double update = 0;
        double render = 0;
        double Total() const { return update + render; }
    };
    FrameTime TimedFrame() {
        const Clock::time_point start = Clock::now();
        Update();
        const Clock::time_point updated = Clock::now();
        Render();
        return {Milliseconds(updated - start), Milliseconds(Clock::now() - updated)};
    }

    // The line being typed, and whether it is typed out.
    static const NarrativeDialogGroup* Speaking() {
        NarrativeCanvas* canvas = NarrativeCanvas::GetInstance();
        return canvas != nullptr && canvas->currentGroup && canvas->currentGroup->text ? canvas->currentGroup.Get()
                                                                                       : nullptr;
    }
    static bool Saying(std::string_view words) {
        const NarrativeDialogGroup* slot = Speaking();
        return slot != nullptr && base::Contains(slot->text->GetText(), words);
    }
    static bool TypedOut() {
        const NarrativeDialogGroup* slot = Speaking();
        return slot != nullptr &&
               slot->text->VisibleCharacters() > static_cast<int>(base::CodePointLength(slot->text->GetText())) &&
               Shown(slot->continueItem);
    }

    // What a player does this frame: continues a line once it is typed out, and takes the first of a choice once
    // it has been read.
    void Tap() {
        NarrativeCanvas* canvas = NarrativeCanvas::GetInstance();
        if (canvas == nullptr) {
            return;
        }
        if (!canvas->waitingForOptionSelection) {
            framesOnChoice = 0;
        }
        // The buttons take one tap: a chosen one only shows its exit until the story goes on.
        core::NarrativeOption* first = canvas->GetOption(0);
        if (canvas->waitingForOptionSelection && first != nullptr && first->GetObject().ActiveInHierarchy()) {
            if (++framesOnChoice == FRAMES_BEFORE_CHOOSING) {
                canvas->OnSelectionClick(0, "");
            }
            return;
        }
        if (canvas->waitingForLineContinue && TypedOut()) {
            canvas->OnClickContinue();
        }
    }

    // Plays on, frame by frame and drawn only when asked, until done says so; false past the limit. Each drawn
    // frame's time goes to measured.
    bool PlayUntil(const std::function<bool()>& done, const std::function<void(FrameTime)>& measured = {}) {
        for (int frame = 0; frame < static_cast<int>(PLAY_LIMIT_SECONDS / FRAME); ++frame) {
            if (done()) {
                return true;
            }
            // The wardrobe the story opens before the pool is left with the back key, as a player in a hurry
            // does; those few steps are not measured.
            if (journeys::testing::AnswerStoryPopup(*session, session->GetEngine().GetWindow().DrawableSize())) {
                continue;
            }
            if (measured) {
                measured(TimedFrame());
            } else {
                session->Step();
            }
            if (!done()) {
                Tap();
            }
        }
        return false;
    }

private:
    fs::path data;
    std::unique_ptr<drive::Session> session;
    int framesOnChoice = 0;
};

// The player and two cast members stand on the stage.
bool ThreeOnStage() {
    const NarrativeCanvas& canvas = StoryRun::Canvas();
    if (!canvas.groupPlayer || canvas.groupPlayer->Avatar() == nullptr || canvas.groupMarovans.size() < 2) {
        return false;
    }
    return std::ranges::all_of(canvas.groupMarovans, [](const auto& slot) { return slot && slot->Avatar(); });
}

// The stage of the budget: Dario has joined Mireille and the player, and types his longest line.
constexpr std::string_view TYPED_LINE = "I planned the welcome cake";

std::unique_ptr<StoryRun> ThreeCharactersTyping(benchmark::State& state) {
    std::string error;
    auto run = std::make_unique<StoryRun>(LAYERED_BOOK, error);
    if (!run->Ready()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (!run->PlayUntil([] { return StoryRun::Saying(TYPED_LINE) && ThreeOnStage(); })) {
        state.SkipWithError("the episode never had three characters on stage at the line");
        return nullptr;
    }
    state.SetLabel(run->Engine().GetRenderer().GpuName());
    return run;
}

// Types the same line again once it is typed out, so that every measured frame types a character.
class Typist {
public:
    Typist() : line(std::string("Dario: ") + StoryRun::Speaking()->text->GetText()) {}
    void KeepTyping() {
        const NarrativeDialogGroup* slot = StoryRun::Speaking();
        const int visible = slot->text->VisibleCharacters();
        typed += std::max(0, visible - lastVisible);
        lastVisible = visible;
        if (StoryRun::TypedOut()) {
            StoryRun::Canvas().OnLineUpdate(line, nullptr, -1);
            lastVisible = 1;
        }
        ++frames;
    }
    double PerFrame() const { return frames > 0 ? static_cast<double>(typed) / frames : 0; }

private:
    std::string line;
    int lastVisible = 1;
    int typed = 0;
    int frames = 0;
};

// The draw calls of a frame: one for each batch of the draw list that is not clipped away.
int DrawCalls(const engine::render::DrawList& list) {
    return static_cast<int>(std::ranges::count_if(list.Batches(), [](const auto& batch) {
        return !batch.clip || (batch.clip->width > 0 && batch.clip->height > 0);
    }));
}

// The budget: under 2 ms for the world's update and the draw list, and at most 40 draw calls.
void StoryStageUpdateAndDrawList(benchmark::State& state) {
    const auto run = ThreeCharactersTyping(state);
    if (!run) {
        return;
    }
    engine::ui::UiSystem& ui = run->Engine().GetInterface();
    Typist typist;
    double worst = 0;
    int calls = 0;
    for ([[maybe_unused]] auto _ : state) {
        const Clock::time_point start = Clock::now();
        run->Update();
        const engine::render::DrawList& list = ui.BuildDrawList();
        const double took = Milliseconds(Clock::now() - start);
        state.SetIterationTime(took / 1000);
        worst = std::max(worst, took);
        calls = std::max(calls, DrawCalls(list));
        typist.KeepTyping();
    }
    state.counters["drawCalls"] = calls;
    state.counters["vertices"] = static_cast<double>(ui.LastFrame().Vertices().size());
    state.counters["maxFrameMs"] = worst;
    state.counters["typedPerFrame"] = typist.PerFrame();
}
BENCHMARK(StoryStageUpdateAndDrawList)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3);

// The budget: 60 frames a second, each frame updated, drawn at 540x960 and rasterised by the software renderer.
void StoryStageFrameDrawn(benchmark::State& state) {
    const auto run = ThreeCharactersTyping(state);
    if (!run) {
        return;
    }
    Typist typist;
    double worst = 0;
    double total = 0;
    for ([[maybe_unused]] auto _ : state) {
        const double took = run->TimedFrame().Total();
        state.SetIterationTime(took / 1000);
        worst = std::max(worst, took);
        total += took;
        typist.KeepTyping();
    }
    const engine::PixelSize size = run->Engine().GetRenderer().OutputSize();
    state.counters["framesPerSecond"] =
        state.iterations() > 0 ? 1000 * static_cast<double>(state.iterations()) / total : 0;
    state.counters["maxFrameMs"] = worst;
    state.counters["drawCalls"] = DrawCalls(run->Engine().GetInterface().LastFrame());
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
    state.counters["typedPerFrame"] = typist.PerFrame();
}
BENCHMARK(StoryStageFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// A stretch of a book's first episode: from the tap that continues one line until the other line is typed out.
struct Stretch {
    std::string_view name;
    Book book;
    std::string_view from;
    std::string_view until;
};
constexpr Stretch STRETCHES[] = {
    // Dario walks in beside Mireille.
    {"entrance beside another", LAYERED_BOOK, "I have not done my hair", "A handsome stranger"},
    // The portraits go up, the wardrobe opens and is left, the fade covers the stage, the cast walks off, the pool
    // comes in at speed 4.
    {"scene change", LAYERED_BOOK, "Schedules are for trains", "The pool is the colour"},
    // Lucan walks onto the new, empty stage.
    {"entrance", LAYERED_BOOK, "The pool is the colour", "I'm about to test the diving board"},
    // Aurelio, the first of the cast, walks on beside the player and speaks, walks off, the road gives way to the
    // terrace, and Nadia walks onto it.
    {"skeletal entrances and scene change", SKELETAL_BOOK, "The gates are iron", "You're the one who found us"},
};

// The budget: no frame of the stretch over 50 ms. Every frame is drawn and rasterised; the worst is the figure.
void StoryStageWorstFrame(benchmark::State& state) {
    const Stretch& stretch = STRETCHES[state.range(0)];
    std::string error;
    StoryRun run(stretch.book, error);
    if (!run.Ready()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!run.PlayUntil([&] { return StoryRun::Saying(stretch.from) && StoryRun::TypedOut(); })) {
        state.SkipWithError("the episode never reached the stretch's first line");
        return;
    }
    state.SetLabel(std::string(stretch.name));
    StoryRun::FrameTime worst;
    double total = 0;
    int frames = 0;
    bool reached = false;
    for ([[maybe_unused]] auto _ : state) {
        run.Tap();
        reached = run.PlayUntil([&] { return StoryRun::Saying(stretch.until) && StoryRun::TypedOut(); },
                                [&](StoryRun::FrameTime took) {
                                    worst = took.Total() > worst.Total() ? took : worst;
                                    total += took.Total();
                                    ++frames;
                                });
        state.SetIterationTime(worst.Total() / 1000);
    }
    if (!reached) {
        state.SkipWithError("the stretch's last line never came");
        return;
    }
    state.counters["maxFrameMs"] = worst.Total();
    state.counters["maxFrameUpdateMs"] = worst.update;
    state.counters["maxFrameDrawMs"] = worst.render;
    state.counters["meanFrameMs"] = frames > 0 ? total / frames : 0;
    state.counters["frames"] = frames;
}
BENCHMARK(StoryStageWorstFrame)
    ->DenseRange(0, static_cast<int>(std::size(STRETCHES)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
