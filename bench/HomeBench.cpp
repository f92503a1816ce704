// The home's budgets, on the game itself, with a catalogue of 50 books of 40 episodes in five groups, each book
// with covers of its own: the home scene is built in under 300 ms of processor time from its load until its
// shelves and resume card are up, a 40-episode book's preview in under 100 ms from the tap on it until it has
// opened, and both the home page and the episode list scroll at 60 frames a second without a GPU (every frame of
// a drag, stepped and drawn by the software rasteriser, in under 16.7 ms).
//
// The budgets are the main thread's processor time. The frames that the shelves and the episode cards wait for
// count by their processor time, not by the game time they stand for; every changed frame is drawn, as a window
// on the screen would draw it. Beside the budget each reports the worst over its iterations of the processor time
// of all the game's threads (pictures are read and frames rasterised on others; the backend runs in the process
// too), the wall time, and for the scrolls the frame until the rasteriser has finished it.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bench/DrivenGame.h"
#include "core/app/App.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/Engine.h"
#include "engine/host/Input.h"
#include "engine/host/Window.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryGroupUI.h"
#include "tools/drive/Session.h"

namespace {

using bench::ProcessSeconds;
using bench::ThreadSeconds;
using bench::WallSeconds;

namespace fs = std::filesystem;
using core::LibraryData;
using core::RunnerLibrary;

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view STORY_SCENE = "6_Narrative";
// The catalogue's file name: the built-in catalogue's package would hide one of the same name.
constexpr std::string_view CATALOGUE = "bench_library";
constexpr int GROUPS = 5;
constexpr int BOOKS = 50;
constexpr int VOLUMES = 4;
constexpr int EPISODES = 40;
// Book keys are "shelf_<number>": the number is the book's id.
constexpr int FIRST_ID = 100;
// The real books whose pictures the catalogue's books wear, in turn.
constexpr std::string_view WORN[] = {"sunvara_4", "sunvara_5", "sunvara_6"};
constexpr int STEP_LIMIT = 60 * 60;
// The home opens its start-up popups after two delays of 0.75 s.
constexpr int START_UP_SECONDS = 2;
// Frames of a scroll: the finger's drag, then the glide it leaves.
constexpr int DRAG_FRAMES = 30;
constexpr int GLIDE_FRAMES = 30;
// A drag that took moves the list by at least this much (the finger travels 80 % of the list's height).
constexpr float MIN_TRAVEL_PIXELS = 100;

std::string BookKey(int index) {
    return base::Format("shelf_{0}", FIRST_ID + index);
}

void Write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

base::Json Strings(std::initializer_list<std::string> items) {
    base::Json list = base::Json::Array();
    for (const std::string& item : items) {
        list.Push(base::Json(item));
    }
    return list;
}

base::Json Book(int index) {
    base::Json volumes = base::Json::Array();
    for (int v = 0; v < VOLUMES; ++v) {
        base::Json episodes = base::Json::Array();
        for (int e = 0; e < EPISODES / VOLUMES; ++e) {
            const int number = v * (EPISODES / VOLUMES) + e + 1;
            episodes.Push(Strings({base::Format("Chapter {0}", number),
                                   base::Format("What happens in chapter {0}, when the tide turns again.", number)}));
        }
        base::Json volume = base::Json::Object();
        volume.Set("name", base::Json(base::Format("Volume {0}", v + 1)))
            .Set("resume", base::Json(std::string("Another stretch of the long summer.")))
            .Set("episodes", std::move(episodes));
        volumes.Push(std::move(volume));
    }
    base::Json book = base::Json::Object();
    book.Set("episodes", base::Json(EPISODES))
        .Set("episodesTotal", base::Json(EPISODES))
        .Set("order", base::Json(index))
        .Set("mature", base::Json(false))
        .Set("name", base::Json(base::Format("Shelf Story {0}", index + 1)))
        .Set("serie", base::Json(std::string("Shelf Stories")))
        .Set("resume", base::Json(std::string("Strangers, a house by the sea and a summer that will not behave.")))
        .Set("finished", base::Json(std::string("You have seen this one through.")))
        .Set("tags", Strings({"Romance", "Drama"}))
        .Set("assets", base::Json::Array())
        .Set("volumes", std::move(volumes))
        .Set("scene", base::Json(std::string()))
        .Set("closet", base::Json(std::string()))
        .Set("creation", base::Json(std::string()));
    return book;
}

std::string Catalogue() {
    base::Json groups = base::Json::Object();
    for (int g = 0; g < GROUPS; ++g) {
        base::Json books = base::Json::Object();
        for (int b = g; b < BOOKS; b += GROUPS) {
            books.Set(BookKey(b), Book(b));
        }
        base::Json name = base::Json::Object();
        name.Set("en", base::Json(base::Format("Shelf {0}", g + 1)));
        base::Json group = base::Json::Object();
        group.Set("order", base::Json(g + 1))
            .Set("tileSize", base::Json(2))
            .Set("name", std::move(name))
            .Set("books", std::move(books));
        groups.Set(base::Format("shelf{0}", g + 1), std::move(group));
    }
    base::Json info = base::Json::Object();
    info.Set("version", base::Json(std::string("1.0"))).Set("info", base::Json(std::string("A long catalogue")));
    base::Json document = base::Json::Object();
    document.Set("info", std::move(info)).Set("groups", std::move(groups));
    return document.Dump();
}

// A book's covers, as the content build writes them: a page for each picture, under the book's own folder so that
// each is read as the book's own. The pictures are a real book's, every episode and volume cover the catalogue
// names taking the real ones in turn; the pages are links to one copy of them.
void WriteCovers(const fs::path& content, const fs::path& pictures, int index) {
    const std::string worn(WORN[static_cast<std::size_t>(index) % std::size(WORN)]);
    const fs::path real = pictures / worn;
    if (!fs::exists(real)) {
        fs::create_directories(pictures);
        fs::copy(fs::path(STAGED_PACKAGES) / "game" / "library" / "Books" / "Covers" / worn, real);
    }
    std::ifstream in(real / "atlas.json", std::ios::binary);
    const base::Json atlas = base::Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    const base::Json& sprites = atlas["sprites"];
    std::vector<std::string> tiles, episodes, volumes;
    for (const auto& [name, sprite] : sprites.Members()) {
        (name.starts_with("tile") ? tiles : name.starts_with("ep_") ? episodes : volumes).push_back(name);
    }
    std::vector<std::pair<std::string, std::string>> wanted;  // the name written, the real picture it takes
    wanted.reserve(tiles.size() + EPISODES + 1 + VOLUMES + 1);
    for (const std::string& tile : tiles) {
        wanted.emplace_back(tile, tile);
    }
    for (int e = 0; e <= EPISODES; ++e) {
        wanted.emplace_back(base::Format("ep_{0:00}", e), episodes[static_cast<std::size_t>(e) % episodes.size()]);
    }
    for (int v = 0; v <= VOLUMES; ++v) {
        wanted.emplace_back(base::Format("vol_{0:00}", v), volumes[static_cast<std::size_t>(v) % volumes.size()]);
    }
    const fs::path to = content / "Books" / "Covers" / BookKey(index);
    fs::create_directories(to);
    base::Json pages = base::Json::Array();
    base::Json written = base::Json::Object();
    for (const auto& [name, picture] : wanted) {
        const std::string page = base::Format("atlas-{0}.png", pages.Items().size());
        const base::Json& sprite = sprites[picture];
        fs::create_hard_link(real / atlas["pages"][static_cast<std::size_t>(sprite["page"].AsInt64())].AsString(),
                             to / page);
        base::Json entry = sprite;
        entry.Set("page", base::Json(static_cast<std::int64_t>(pages.Items().size())));
        written.Set(name, std::move(entry));
        pages.Push(base::Json(page));
    }
    base::Json file = base::Json::Object();
    file.Set("pages", std::move(pages)).Set("sprites", std::move(written));
    Write(to / "atlas.json", file.Dump());
}

// The preview opens only a book whose information file is there: the book it opens wears a real one.
void WriteBookInfo(const fs::path& content, int index) {
    const std::string worn(WORN[static_cast<std::size_t>(index) % std::size(WORN)]);
    const fs::path from = fs::path(STAGED_PACKAGES) / "game" / worn / "Books" / "BooksData" / worn / (worn + ".json");
    std::ifstream in(from, std::ios::binary);
    Write(content / "Books" / "BooksData" / BookKey(index) / (BookKey(index) + ".json"),
          std::string(std::istreambuf_iterator<char>(in), {}));
}

void WriteContent(const fs::path& content, const fs::path& pictures) {
    Write(content / "Books" / (std::string(CATALOGUE) + ".json"), Catalogue());
    for (int b = 0; b < BOOKS; ++b) {
        WriteCovers(content, pictures, b);
        WriteBookInfo(content, b);
    }
}

// The game reads its catalogue from the file the deployment names.
void UseCatalogue(std::string_view name) {
    auto& items = core::DeploymentAccessor::Current().environment.Variables.items;
    const std::string_view key = core::DeploymentAccessor::Constants::LIBRARY_FILE_NAME;
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.Key == key; });
    if (found != items.end()) {
        found->Value = name;
    } else {
        items.push_back({std::string(key), std::string(name)});
    }
}

std::string SceneName(engine::Engine& engine) {
    return engine.GetWorld().ActiveScene().Name();
}

// The shelves under the home page: the copies of the shelf model that show a group.
int ShelvesUp(const RunnerLibrary& runner) {
    int up = 0;
    for (const core::LibraryGroupUI* shelf :
         runner.verticalGroup->GetObject().GetComponentsInChildren<core::LibraryGroupUI>()) {
        up += shelf->GetObject().ActiveInHierarchy() && !shelf->Key().empty() ? 1 : 0;
    }
    return up;
}

struct Frames {
    double worstSeconds = 0;
    // The step on the main thread and the draw until the rasteriser is done.
    double worstWallSeconds = 0;
    double meanWallSeconds = 0;
    double meanSeconds = 0;
    float moved = 0;
    // Of the last frame drawn.
    int batches = 0;
    int vertices = 0;
    // The area its triangles cover, in screens: what the rasteriser fills.
    double overdraw = 0;
};

// The area a frame's triangles cover, clipped to their masks and the screen, in screens.
double Overdraw(const engine::render::DrawList& list, engine::PixelSize size) {
    const engine::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    double area = 0;
    for (const engine::render::DrawBatch& batch : list.Batches()) {
        const engine::Rect clip = batch.clip ? batch.clip->Intersect(screen) : screen;
        for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            // Each triangle by its bounds: the quads that make up nearly everything fill half of them twice.
            engine::Vec2 low = vertices[indices[i]].position;
            engine::Vec2 high = low;
            for (std::uint32_t k = i; k < i + 3; ++k) {
                const engine::Vec2 p = vertices[indices[k]].position;
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
            const engine::Rect bounds = engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y}.Intersect(clip);
            area += 0.5 * bounds.width * bounds.height;
        }
    }
    return area / (static_cast<double>(size.width) * size.height);
}

class Home {
public:
    explicit Home(std::string& error)
        : data(fs::temp_directory_path() / ("sunvara-bench-home-" + std::to_string(::getpid()))) {
        fs::remove_all(data);
        WriteContent(data / "content", data / "pictures");
        session = bench::LaunchDrivenGame(data / "content", data / "phone", error);
        if (!session) {
            return;
        }
        // A new player's launch leads into the first episode: the content is in by then.
        if (!StepUntil([&] { return SceneName(Engine()) == STORY_SCENE && core::ScreenLoader::IsOpen() == nullptr; })) {
            error = "the launch never reached the story";
            session.reset();
            return;
        }
        UseCatalogue(CATALOGUE);
        LibraryData* library = core::App::Library();
        if (library == nullptr || !library->Init() || library->GetAllBooks().size() != BOOKS) {
            error = "the long catalogue did not load";
            session.reset();
            return;
        }
        core::Game::Instance()->SetBookLast(BookKey(0));
    }
    ~Home() {
        session.reset();
        base::Log::SetConsole(true);
        fs::remove_all(data);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    bool Ready() const { return session != nullptr; }
    std::string failure;

    // The steps of one measure: the main thread's processor time, the game's threads' together (the pictures are
    // read on others), and the wall time.
    struct Measure {
        double seconds = 0;
        double allThreadsSeconds = 0;
        double wallSeconds = 0;
        double worstStepSeconds = 0;
        // Of the main thread's time, what drawing the frames took.
        double drawSeconds = 0;
        int frames = 0;

        template <class Work>
        void Count(Work work, bool frame = true) {
            const double thread = ThreadSeconds();
            const double process = ProcessSeconds();
            const double wall = WallSeconds();
            work();
            const double took = ThreadSeconds() - thread;
            seconds += took;
            allThreadsSeconds += ProcessSeconds() - process;
            wallSeconds += WallSeconds() - wall;
            worstStepSeconds = std::max(worstStepSeconds, took);
            frames += frame ? 1 : 0;
        }
    };

    // Loads the home scene: from the load until the shelves and the resume card are up.
    std::optional<Measure> BuildHome() {
        Measure measure;
        const double drawnBefore = drawSeconds;
        const engine::Ref<RunnerLibrary> before(Runner());
        measure.Count([&] { LoadHome(); }, false);
        for (int step = 0; step < STEP_LIMIT; ++step) {
            measure.Count([&] {
                session->Step();
                Draw();
            });
            RunnerLibrary* runner = before ? nullptr : Runner();
            if (runner != nullptr && ShelvesUp(*runner) == GROUPS && !runner->resumeTitle->GetText().empty()) {
                measure.drawSeconds = drawSeconds - drawnBefore;
                return measure;
            }
        }
        failure = "the shelves were never built";
        return std::nullopt;
    }

    // Opens a 40-episode book's preview as a tap on its cover does: until it has opened.
    std::optional<Measure> OpenPreview(int index) {
        core::BookPreviewCanvasUI* preview = Preview();
        if (preview == nullptr) {
            failure = "the home has no preview";
            return std::nullopt;
        }
        Measure measure;
        const double drawnBefore = drawSeconds;
        measure.Count(
            [&] {
                preview->Open(BookKey(index));
                preview->AnimateAndUpdateUI();
            },
            false);
        if (!preview->Opening) {
            failure = "the preview did not open";
            return std::nullopt;
        }
        for (int step = 0; step < STEP_LIMIT && preview->Opening; ++step) {
            measure.Count([&] {
                session->Step();
                Draw();
            });
        }
        if (preview->Opening) {
            failure = "the preview never finished opening";
            return std::nullopt;
        }
        measure.drawSeconds = drawSeconds - drawnBefore;
        return measure;
    }

    // A finger drags the scroll up (or down) from a tenth of its height above its bottom edge to a tenth below
    // its top, inside its own rectangle on the screen, and lets go; every frame is stepped and drawn. What moved
    // is the content's travel, to show the drag took.
    Frames Scroll(const engine::ui::ScrollRect& scroll, bool up) {
        const engine::PixelSize size = Engine().GetWindow().DrawableSize();
        const engine::ui::Screen& screen = Engine().GetInterface().GetScreen();
        const engine::Rect bounds = scroll.GetTransform().WorldBounds();
        const engine::Vec2 corner = engine::ui::WorldToScreen(screen, {bounds.x, bounds.y});
        const engine::Vec2 opposite = engine::ui::WorldToScreen(screen, {bounds.XMax(), bounds.YMax()});
        const float x = (corner.x + opposite.x) / 2;
        const float top = std::min(corner.y, opposite.y);
        const float height = std::abs(opposite.y - corner.y);
        const float low = top + height * 0.9f;
        const float high = top + height * 0.1f;
        const engine::Vec2 from{x, up ? low : high};
        const engine::Vec2 to{x, up ? high : low};
        const float startY = scroll.Content()->GetTransform().AnchoredPosition().y;
        Frames frames;
        int count = 0;
        const auto frame = [&](std::optional<engine::PointerEvent> pointer) {
            const double start = ThreadSeconds();
            if (pointer) {
                Engine().Feed(*pointer);
            }
            session->Step();
            const double stepped = ThreadSeconds() - start;
            // The draw's wall time holds the rasteriser's threads too: reading the frame back waits for them, as
            // showing it would. The step's wall time would hold the driver's waits for the backend's answers.
            const double wall = WallSeconds();
            Draw(true);
            const double drawWall = WallSeconds() - wall;
            const double took = ThreadSeconds() - start;
            frames.worstSeconds = std::max(frames.worstSeconds, took);
            frames.worstWallSeconds = std::max(frames.worstWallSeconds, stepped + drawWall);
            frames.meanWallSeconds += stepped + drawWall;
            frames.meanSeconds += took;
            ++count;
        };
        frame(engine::PointerEvent{engine::PointerPhase::Down, engine::MOUSE_POINTER, from});
        for (int i = 1; i <= DRAG_FRAMES; ++i) {
            const engine::Vec2 at = engine::Lerp(from, to, static_cast<float>(i) / DRAG_FRAMES);
            frame(engine::PointerEvent{engine::PointerPhase::Move, engine::MOUSE_POINTER, at});
        }
        frame(engine::PointerEvent{engine::PointerPhase::Up, engine::MOUSE_POINTER, to});
        for (int i = 0; i < GLIDE_FRAMES; ++i) {
            frame(std::nullopt);
        }
        frames.meanSeconds /= count;
        frames.meanWallSeconds /= count;
        frames.batches = static_cast<int>(Engine().GetInterface().LastFrame().Batches().size());
        frames.overdraw = Overdraw(Engine().GetInterface().LastFrame(), size);
        frames.vertices = static_cast<int>(Engine().GetInterface().LastFrame().Vertices().size());
        frames.moved = std::abs(scroll.Content()->GetTransform().AnchoredPosition().y - startY);
        return frames;
    }

    const engine::ui::ScrollRect* HomeScroll() const {
        RunnerLibrary* runner = Runner();
        return runner != nullptr ? runner->verticalGroup->GetObject().GetComponentInParent<engine::ui::ScrollRect>()
                                 : nullptr;
    }
    const engine::ui::ScrollRect* EpisodeScroll() const {
        core::BookPreviewCanvasUI* preview = Preview();
        return preview != nullptr && preview->episodesRoot
                   ? preview->episodesRoot->GetObject().GetComponentInParent<engine::ui::ScrollRect>()
                   : nullptr;
    }

    // A popup the home shows by itself after a while (a seasonal gift) is tapped away once it has come in, and a
    // glide left by the last drag ends, so that the next drag lands on the list and starts from rest.
    void ClearTheWay(const engine::ui::ScrollRect& scroll) {
        TapPopupsAway();
        for (int step = 0; step < STEP_LIMIT && scroll.Velocity() != engine::Vec2{}; ++step) {
            session->Step();
        }
    }

    // Lets the scene settle: its tweens and fades end.
    void Settle() {
        for (int i = 0; i < 60; ++i) {
            session->Step();
        }
    }

    // Lets the home's start-up go by, as a player does before tapping a book: the popups it opens after its
    // delays, and the buttons it floats, come in and the popups are tapped away.
    void Rest() {
        session->Execute("wait " + std::to_string(START_UP_SECONDS));
        TapPopupsAway();
        Settle();
    }

    engine::Engine& Engine() const { return session->GetEngine(); }

private:
    static RunnerLibrary* Runner() { return RunnerLibrary::GetInstance(); }
    static core::BookPreviewCanvasUI* Preview() {
        RunnerLibrary* runner = Runner();
        return runner != nullptr ? runner->bookPreviewCanvas.Get() : nullptr;
    }

    // Draws the frame as a window on the screen would: only when something changed. A finished frame is read back,
    // which waits until the rasteriser has drawn it.
    void Draw(bool finished = false) {
        if (Engine().GetWorld().ChangeCount() != drawnAt) {
            const double start = ThreadSeconds();
            Engine().GetInterface().DrawNow(finished);
            drawSeconds += ThreadSeconds() - start;
            drawnAt = Engine().GetWorld().ChangeCount();
        }
    }

    void LoadHome() { Engine().LoadScene(std::string(HOME)); }

    void TapPopupsAway() {
        for (int popup = 0; popup < 5 && core::PopupManager::FrontPopupName(); ++popup) {
            session->Execute("wait 2");
            bench::TapFrontPopupAway(*session);
        }
    }

    template <class Done>
    bool StepUntil(Done done) {
        return bench::StepUntil(*session, STEP_LIMIT, done);
    }

    fs::path data;
    std::unique_ptr<drive::Session> session;
    std::uint64_t drawnAt = 0;
    double drawSeconds = 0;
};

std::unique_ptr<Home> StartHome(benchmark::State& state) {
    // Without a GPU: the software rasteriser draws every frame.
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string error;
    auto home = std::make_unique<Home>(error);
    if (!home->Ready()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return home;
}

// The worst of each figure over the iterations.
struct Worst {
    void Take(const Home::Measure& measure) {
        seconds = std::max(seconds, measure.seconds);
        allThreadsSeconds = std::max(allThreadsSeconds, measure.allThreadsSeconds);
        wallSeconds = std::max(wallSeconds, measure.wallSeconds);
        stepSeconds = std::max(stepSeconds, measure.worstStepSeconds);
        drawSeconds = std::max(drawSeconds, measure.drawSeconds);
        frames = std::max(frames, measure.frames);
    }
    void Report(benchmark::State& state) const {
        state.counters["worstSeconds"] = seconds;
        state.counters["worstAllThreadsSeconds"] = allThreadsSeconds;
        state.counters["worstWallSeconds"] = wallSeconds;
        state.counters["worstStepSeconds"] = stepSeconds;
        state.counters["worstDrawSeconds"] = drawSeconds;
        state.counters["frames"] = frames;
    }
    double seconds = 0;
    double allThreadsSeconds = 0;
    double wallSeconds = 0;
    double stepSeconds = 0;
    double drawSeconds = 0;
    int frames = 0;
};

// The budget: under 300 ms of processor time from the home scene's load until its shelves are up.
void HomeSceneBuilt(benchmark::State& state) {
    const auto home = StartHome(state);
    if (!home) {
        return;
    }
    Worst worst;
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<Home::Measure> build = home->BuildHome();
        if (!build) {
            state.SkipWithError(home->failure.c_str());
            return;
        }
        state.SetIterationTime(build->seconds);
        worst.Take(*build);
    }
    worst.Report(state);
    state.counters["books"] = BOOKS;
    state.counters["groups"] = GROUPS;
}
BENCHMARK(HomeSceneBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The budget: under 100 ms of processor time from the tap on a 40-episode book until its preview has opened. Each
// visit opens a book the preview has no cards for yet, on a home whose start-up popups have come in and been tapped
// away, as a player must before tapping a book.
void BookPreviewOpened(benchmark::State& state) {
    const auto home = StartHome(state);
    if (!home) {
        return;
    }
    Worst worst;
    int book = 1;
    for ([[maybe_unused]] auto _ : state) {
        if (!home->BuildHome()) {
            state.SkipWithError(home->failure.c_str());
            return;
        }
        home->Rest();
        const std::optional<Home::Measure> open = home->OpenPreview(book++);
        if (!open) {
            state.SkipWithError(home->failure.c_str());
            return;
        }
        state.SetIterationTime(open->seconds);
        worst.Take(*open);
    }
    worst.Report(state);
    state.counters["episodes"] = EPISODES;
}
BENCHMARK(BookPreviewOpened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void Report(benchmark::State& state, const Frames& worst) {
    state.counters["worstFrameMilliseconds"] = 1e3 * worst.worstSeconds;
    state.counters["worstFrameWithRasterMilliseconds"] = 1e3 * worst.worstWallSeconds;
    state.counters["meanFrameWithRasterMilliseconds"] = 1e3 * worst.meanWallSeconds;
    state.counters["meanFrameMilliseconds"] = 1e3 * worst.meanSeconds;
    state.counters["travelPixels"] = worst.moved;
    state.counters["batches"] = worst.batches;
    state.counters["vertices"] = worst.vertices;
    state.counters["overdrawScreens"] = worst.overdraw;
}

Frames Worse(Frames a, const Frames& b) {
    a.worstSeconds = std::max(a.worstSeconds, b.worstSeconds);
    a.worstWallSeconds = std::max(a.worstWallSeconds, b.worstWallSeconds);
    a.meanSeconds = std::max(a.meanSeconds, b.meanSeconds);
    a.meanWallSeconds = std::max(a.meanWallSeconds, b.meanWallSeconds);
    a.moved = a.moved == 0 ? b.moved : std::min(a.moved, b.moved);
    a.batches = std::max(a.batches, b.batches);
    a.vertices = std::max(a.vertices, b.vertices);
    a.overdraw = std::max(a.overdraw, b.overdraw);
    return a;
}

// Drags the scroll that pick() finds, down and back, after the set-up reaches it: the worst frame of each drag.
template <class Reach, class Pick>
void MeasureScroll(benchmark::State& state, Reach reach, Pick pick, const char* missing) {
    const auto home = StartHome(state);
    if (!home || !reach(*home)) {
        if (home) {
            state.SkipWithError(home->failure.c_str());
        }
        return;
    }
    home->Settle();
    const engine::ui::ScrollRect* scroll = pick(*home);
    if (scroll == nullptr) {
        state.SkipWithError(missing);
        return;
    }
    Frames worst;
    bool up = true;
    for ([[maybe_unused]] auto _ : state) {
        home->ClearTheWay(*scroll);
        const Frames frames = home->Scroll(*scroll, up);
        up = !up;
        if (frames.moved < MIN_TRAVEL_PIXELS) {
            state.SkipWithError("a drag did not scroll the list");
            return;
        }
        state.SetIterationTime(frames.worstSeconds);
        worst = Worse(worst, frames);
    }
    Report(state, worst);
}

// The budget: every frame of a drag down the home page and back, stepped and drawn, in under 16.7 ms.
void HomePageScroll(benchmark::State& state) {
    MeasureScroll(
        state, [](auto& home) { return home.BuildHome(); }, [](auto& home) { return home.HomeScroll(); },
        "the home page has no scroll");
}
BENCHMARK(HomePageScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The budget: every frame of a drag along a 40-episode book's list of episodes, stepped and drawn, in under
// 16.7 ms.
void EpisodeListScroll(benchmark::State& state) {
    MeasureScroll(
        state, [](auto& home) { return home.BuildHome() && home.OpenPreview(0); },
        [](auto& home) { return home.EpisodeScroll(); }, "the preview has no list to scroll");
}
BENCHMARK(EpisodeListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
