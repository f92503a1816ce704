// What a frame of the interface costs: a busy screen while it moves, the same screen standing still, and a step of
// the headless driver.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/Options.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Window.h"
#include "engine/motion/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "tools/drive/Session.h"

namespace {

// Root, rows and tiles all count towards this number: a full row takes 26 objects, so 1000 come
// out as the root, 39 rows and 960 tiles, the last row holding only 10.
constexpr int OBJECTS = 1000;
constexpr int TWEENS = 50;
constexpr int LABELS = 20;
constexpr int COLUMNS = 25;
constexpr double FRAME = 1.0 / 60;

// A screen of a thousand objects: rows of tiles, some moving, some labelled, under one canvas.
class BusyScreen {
public:
    // The parameter hides the member of the same name: it sets how many tweens AddTile may start,
    // 50 or none, while the member counts those started.
    explicit BusyScreen(bool moving) : tweens(moving ? TWEENS : 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = engine::Window::Open({"bench", {540, 960}}, error);
        renderer = engine::render::Renderer::Create(*window, error, {.vsync = false});
        sprites = std::make_unique<engine::ui::SpriteLibrary>(assets, renderer.get());
        ui = std::make_unique<engine::ui::UiSystem>(world, *sprites);
        ui->SetRenderer(renderer.get(), engine::ui::TextFonts());
        // A step must not draw by itself, or the moving benchmark would time a drawn frame on top
        // of the draw list it builds itself.
        ui->SetAutoDraw(false);
        ui->SetScreen({{540, 960}, {}});
        engine::Object& root = engine::Object::Create("Screen");
        root.AddComponent<engine::ui::Canvas>();
        int made = 1;
        for (int row = 0; made < OBJECTS; ++row) {
            engine::Object& line = engine::Object::Create("Row", &root);
            line.GetTransform().SetAnchoredPosition({0, 600.0f - static_cast<float>(row) * 30});
            line.GetTransform().SetSizeDelta({720, 28});
            ++made;
            for (int column = 0; column < COLUMNS && made < OBJECTS; ++column, ++made) {
                AddTile(line, column);
            }
        }
        // One step before anything is timed keeps the new objects' first update out of the
        // measurements.
        world.Step(FRAME);
    }

    void AddTile(engine::Object& line, int column) {
        engine::Object& tile = engine::Object::Create("Tile", &line);
        tile.GetTransform().SetAnchoredPosition({static_cast<float>(column) * 28 - 340, 0});
        tile.GetTransform().SetSizeDelta({24, 24});
        const int count = tiles++;
        // A label goes on each 48th tile (1000 / 20 - 2) from tile 0, so the twentieth lands on
        // tile 912 of 960. The spacing comes from the number of objects, not of tiles, so check
        // that the last still fits when changing either constant.
        if (labels < LABELS && count % (OBJECTS / LABELS - 2) == 0) {
            ++labels;
            auto& label = tile.AddComponent<engine::ui::Text>();
            label.SetText("Label " + std::to_string(labels));
            label.SetSize(22);
            tile.GetTransform().SetSizeDelta({140, 28});
        } else {
            tile.AddComponent<engine::ui::Image>().SetColor(engine::Color::Rgb(0xFF4F7B));
        }
        // Each 19th tile from tile 1 moves (1000 / 50 - 1), the fiftieth being tile 932; tile 96
        // is both labelled and moving. On a still screen tweens is 0 and none starts.
        if (moving < tweens && count % (OBJECTS / TWEENS - 1) == 1) {
            ++moving;
            // Endless loops keep the tweens active however many iterations run.
            engine::motion::Tween::AnchoredY(tile, 12, 0.8f).SetLoops(-1, engine::motion::LoopType::Yoyo);
        }
    }

    // The order matters: the world is built on the host, and the interface on the world and the
    // sprites, so destruction in reverse takes the interface first and the host last.
    engine::FakeHost host;
    engine::World world{host};
    engine::Assets assets;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::ui::SpriteLibrary> sprites;
    std::unique_ptr<engine::ui::UiSystem> ui;
    int tweens;
    int moving = 0;
    int tiles = 0;
    int labels = 0;
};

// The budget: under 1 ms for the update and the draw list of a thousand objects, 50 tweens and 20 labels.
void MovingScreenUpdateAndDrawList(benchmark::State& state) {
    BusyScreen screen(true);
    std::size_t vertices = 0;
    for ([[maybe_unused]] auto _ : state) {
        screen.world.Step(FRAME);
        vertices = screen.ui->BuildDrawList().Vertices().size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["tweens"] = static_cast<double>(engine::motion::TweenSystem::Of(screen.world).ActiveCount());
    state.counters["labels"] = screen.labels;
}
BENCHMARK(MovingScreenUpdateAndDrawList)->Unit(benchmark::kMicrosecond);

// A still screen lays nothing out and draws nothing: the counters show the passes over the whole run.
void StillScreenFrame(benchmark::State& state) {
    BusyScreen screen(false);
    screen.ui->SetAutoDraw(true);
    // With drawing back on, one step goes by before the counters are read, so that a first draw
    // does not count against the still frames.
    screen.world.Step(FRAME);
    const int layouts = screen.ui->LayoutPasses();
    const int drawn = screen.ui->DrawnFrames();
    for ([[maybe_unused]] auto _ : state) {
        screen.world.Step(FRAME);
    }
    // A total for the run, not per iteration: 0 means that no timed step laid anything out.
    state.counters["layouts"] = screen.ui->LayoutPasses() - layouts;
    state.counters["draws"] = screen.ui->DrawnFrames() - drawn;
}
BENCHMARK(StillScreenFrame)->Unit(benchmark::kMicrosecond);

// The budget: under 0.2 ms for a step of the driver that is not drawn, on the moving gallery.
void DriverStepNotDrawn(benchmark::State& state) {
    drive::SessionOptions options;
    options.engine.content = app::BuiltContentFolder();
    options.engine.moreContent = {GALLERY_CONTENT};
    options.engine.sound = false;
    options.dataFolder = std::filesystem::temp_directory_path() / "sunvara-bench-driver";
    std::string error;
    // Started directly, not through LaunchDrivenGame: the scene is the gallery, no front popup
    // function is given, and the sound is turned off above.
    auto session =
        drive::Session::Start(options, {[](engine::Engine& engine) { engine.LoadScene("gallery"); }, {}}, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The scene runs for a second first, so that its opening is not timed.
    session->Execute("wait 1");
    for ([[maybe_unused]] auto _ : state) {
        session->Step();
    }
}
BENCHMARK(DriverStepNotDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
