// The wardrobe's budget for its option list, on the real option-list template over the built content and the
// layered book's wardrobe pictures: a section of 100 options opens in under 50 ms, from the call that shows it
// until its frame is laid out and drawn, both the first time (every button made) and when the section comes back
// (the buttons reused); and a tapped option is framed in the next frame drawn. The very first section of a process
// also reads the book's wardrobe pictures; it is measured with and without their being read ahead.
//
// The figures are the main thread's processor time for the whole of each; the frame is drawn offscreen, as a
// window on the screen would draw it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "avatars/closet/Closet.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bench/DrivenGame.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/host/Window.h"
#include "engine/net/Http.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"

namespace {

using core::ClosetSection;

constexpr double FRAME = 1.0 / 60;
constexpr const char* BOOK = "sunvara_6";
constexpr std::size_t OPTIONS = 100;
constexpr std::string_view LIST = "Prefabs/Closet/OptionList";

// The real option list on a phone-sized canvas, drawn off the screen.
class OptionStage {
public:
    OptionStage() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        base::Log::SetConsole(false);
        core::Device::Lend(&preferences, &http);
        assets.Mount(std::make_shared<engine::FolderSource>("built", BUILT_CONTENT));
        assets.Mount(
            std::make_shared<engine::FolderSource>(BOOK, std::filesystem::path(STAGED_PACKAGES) / "game" / BOOK));
        std::vector<std::string> errors;
        if (const auto theme = assets.ReadText("ui/Theme")) engine::Theme::Load(*theme, "ui/Theme", errors);
        std::string error;
        fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
        window = engine::Window::Open({"bench", {720, 1280}}, error);
        if (window) renderer = engine::render::Renderer::Create(*window, error, {.vsync = false});
        ui.SetScreen({{720, 1280}, {}});
        ui.SetRenderer(renderer.get(), fonts ? &*fonts : nullptr);
        ui.SetAutoDraw(false);
        sprites.SetRenderer(renderer.get());
        canvas.AddComponent<engine::ui::Canvas>();
        core::App::SetBook(BOOK);
        // What the wardrobe has read by the time its list shows: the book's information and its quest locks.
        catalogue.GetBookInfo(BOOK);
        core::Closet::LockedList();
        // The kit's atlas, which the home has on screen before any wardrobe opens.
        kit = sprites.Find("ui/tile_normal");
    }
    ~OptionStage() {
        engine::Destroy(canvas);
        engine::Destroy(root);
        world.Step(FRAME);
        ui.SetRenderer(nullptr);
        core::Device::Lend(nullptr, nullptr);
        base::Log::SetConsole(true);
    }
    OptionStage(const OptionStage&) = delete;
    OptionStage& operator=(const OptionStage&) = delete;

    bool Ready() const { return renderer != nullptr && core::ResourcesEx::LoadTemplate(LIST) != nullptr; }

    // A fresh list, as a screen holds it before its first section shows.
    core::ClosetOptionManager* Open() {
        engine::Object& list = core::ResourcesEx::LoadTemplate(LIST)->Instantiate(&canvas);
        world.Step(FRAME);
        return list.GetComponent<core::ClosetOptionManager>();
    }
    void Close(core::ClosetOptionManager* list) {
        engine::Destroy(list->GetObject());
        world.Step(FRAME);
    }
    // Frames for that long on the wall, as a screen's fade runs.
    void Wait(double seconds) {
        for (double waited = 0; waited < seconds; waited += FRAME) {
            world.Step(FRAME);
            std::this_thread::sleep_for(std::chrono::duration<double>(FRAME));
        }
    }
    // The next frame, laid out and drawn.
    void Frame() {
        world.Step(FRAME);
        ui.DrawNow();
    }

    // A hundred distinct options that each have a picture in the book: the wardrobe's pictures named by their
    // ids, as an outfit section lists items of other sections.
    std::vector<std::string> Options() const {
        std::vector<std::string> ids;
        const auto index = core::ResourcesEx::LoadText("Books/BooksData/" + std::string(BOOK) + "/Closet/atlas");
        if (index) {
            const base::Json parsed = base::Json::Parse(*index);
            const base::Json& sprites = parsed.Contains("sprites") ? parsed["sprites"] : parsed;
            for (const auto& [name, _] : sprites.Members()) {
                if (name.find('.') != std::string::npos) ids.push_back(name);
            }
        }
        for (std::size_t i = 0; ids.size() < OPTIONS && i < ids.size(); ++i) ids.push_back("." + ids[i]);
        ids.resize(std::min(ids.size(), OPTIONS));
        return ids;
    }
    static std::vector<int> Prices(std::size_t count) {
        std::vector<int> prices;
        for (std::size_t i = 0; i < count; ++i) prices.push_back(i % 3 == 0 ? 0 : static_cast<int>(10 + i));
        return prices;
    }

private:
    engine::FakeHost host;
    engine::Assets assets;
    engine::Preferences preferences{host.DataFolder() / "preferences.txt"};
    engine::Http http{[this] { return host.NetworkReachable(); }};
    engine::World world{host};
    std::optional<engine::render::FontLibrary> fonts;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::ui::SpritePtr kit;
    engine::Object& root = engine::Object::Create("CoreInstance");
    core::Game& game = root.AddComponent<core::Game>();
    core::LibraryData& catalogue = root.AddComponent<core::LibraryData>();
    engine::Object& canvas = engine::Object::Create("Canvas");
};

// The stage's options, or none (the benchmark then skipped) when the stage cannot draw them.
std::vector<std::string> UsableOptions(const OptionStage& stage, benchmark::State& state) {
    std::vector<std::string> options = stage.Options();
    if (!stage.Ready() || options.size() < OPTIONS) {
        state.SkipWithError("no offscreen renderer, no option list or too few wardrobe pictures in the built content");
        return {};
    }
    return options;
}

void Report(benchmark::State& state, double worst, std::size_t options) {
    state.counters["worstSeconds"] = worst;
    state.counters["options"] = static_cast<double>(options);
}

void WardrobeSectionOf100OptionsFirstOpen(benchmark::State& state) {
    OptionStage stage;
    const std::vector<std::string> options = UsableOptions(stage, state);
    if (options.empty()) {
        return;
    }
    const std::vector<int> prices = OptionStage::Prices(options.size());
    double worst = 0;
    double first = -1;
    double firstShow = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        core::ClosetOptionManager* list = stage.Open();
        state.ResumeTiming();
        const double start = bench::ThreadSeconds();
        list->OptionsShow(ClosetSection::hair, options, options[1], prices);
        const double shown = bench::ThreadSeconds();
        stage.Frame();
        const double took = bench::ThreadSeconds() - start;
        if (first < 0) {
            first = took;
            firstShow = shown - start;
        } else {
            worst = std::max(worst, took);
        }
        state.PauseTiming();
        stage.Close(list);
        state.ResumeTiming();
    }
    Report(state, worst, options.size());
    // The first of all, which also reads the book's wardrobe pictures and draws the glyphs of the prices.
    state.counters["coldSeconds"] = first;
    state.counters["coldShowSeconds"] = firstShow;
}
BENCHMARK(WardrobeSectionOf100OptionsFirstOpen)->Unit(benchmark::kMillisecond);

// The first section of a process whose wardrobe read its pictures ahead while its fade ran: the main thread's
// time and the time on the wall.
void WardrobeFirstSectionAfterReadAhead(benchmark::State& state) {
    double worst = 0;
    double worstWall = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        {
            OptionStage stage;
            const std::vector<std::string> options = UsableOptions(stage, state);
            if (options.empty()) {
                return;
            }
            core::ClosetOptionManager::PrefetchPictures(BOOK);
            stage.Wait(0.3);
            core::ClosetOptionManager* list = stage.Open();
            state.ResumeTiming();
            const double start = bench::ThreadSeconds();
            const double startWall = bench::WallSeconds();
            list->OptionsShow(ClosetSection::hair, options, options[1], OptionStage::Prices(options.size()));
            stage.Frame();
            worst = std::max(worst, bench::ThreadSeconds() - start);
            worstWall = std::max(worstWall, bench::WallSeconds() - startWall);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["worstSeconds"] = worst;
    state.counters["worstWallSeconds"] = worstWall;
}
BENCHMARK(WardrobeFirstSectionAfterReadAhead)->Unit(benchmark::kMillisecond)->Iterations(3);

void WardrobeSectionOf100OptionsReopened(benchmark::State& state) {
    OptionStage stage;
    const std::vector<std::string> options = UsableOptions(stage, state);
    if (options.empty()) {
        return;
    }
    const std::vector<int> prices = OptionStage::Prices(options.size());
    core::ClosetOptionManager* list = stage.Open();
    list->OptionsShow(ClosetSection::hair, options, options[1], prices);
    stage.Frame();
    double worst = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        list->OptionsHideCurrent();
        list->OptionsShow(ClosetSection::shoes, {"1", "2"}, "1", {});
        stage.Frame();
        state.ResumeTiming();
        const double start = bench::ThreadSeconds();
        list->OptionsHideCurrent();
        list->OptionsShow(ClosetSection::hair, options, options[1], prices);
        stage.Frame();
        worst = std::max(worst, bench::ThreadSeconds() - start);
    }
    Report(state, worst, options.size());
}
BENCHMARK(WardrobeSectionOf100OptionsReopened)->Unit(benchmark::kMillisecond);

void WardrobeOptionTapToFramedFrame(benchmark::State& state) {
    OptionStage stage;
    const std::vector<std::string> options = UsableOptions(stage, state);
    if (options.empty()) {
        return;
    }
    core::ClosetOptionManager* list = stage.Open();
    list->OptionsShow(ClosetSection::hair, options, options[0], OptionStage::Prices(options.size()));
    stage.Frame();
    std::size_t next = 0;
    double worst = 0;
    for ([[maybe_unused]] auto _ : state) {
        core::ClosetOptionButton* button = list->OptionGet(ClosetSection::hair, options[next++ % 9]);
        const double start = bench::ThreadSeconds();
        button->Select();
        stage.Frame();
        worst = std::max(worst, bench::ThreadSeconds() - start);
    }
    Report(state, worst, options.size());
}
BENCHMARK(WardrobeOptionTapToFramedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
