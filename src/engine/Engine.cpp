#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/Files.h"
#include "base/Log.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/host/Window.h"
#include "engine/net/Http.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

Engine* current = nullptr;
constexpr const char* PREFERENCES_FILE = "preferences.txt";
constexpr const char* SCENES_FOLDER = "scenes/";
constexpr int PAUSED_FRAME_RATE = 10;
// How long a closing game waits for its last requests; a backend that holds them longer loses them.
constexpr std::chrono::milliseconds CLOSING_TRANSFERS_LIMIT{1500};
constexpr int CLOSING_TRANSFERS_WAIT_MILLISECONDS = 10;
constexpr const char* THEME = "ui/Theme";

// The theme comes before any template, since templates name its colours and styles; it is the content's, so an
// engine started again starts from its own.
void LoadTheme(const Assets& assets) {
    Theme::Clear();
    const auto found = assets.Find(THEME, {".xml"});
    const auto text = found ? assets.Read(*found) : std::nullopt;
    if (!text) {
        base::Log::Warning("The content has no theme (" + std::string(THEME) + ")");
        return;
    }
    std::vector<std::string> errors;
    Theme::Load(*text, found->source->Name() + "/" + found->relative, errors);
    for (const std::string& error : errors) {
        base::Log::Error(error);
    }
}

// The driver and the tests draw into a window nobody sees.
void AskForOffscreenVideo() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || *driver == '\0') {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
}

// Pictures are decoded into buffers of megabytes, on several threads, and freed again as scenes come and go. Left
// to itself the allocator raises its mapping threshold after the first such buffer is freed, so that later ones
// are carved from its heaps, where the small blocks allocated between them keep the freed space from going back to
// the system: after one episode the process held nearly six times the memory in use. Large blocks keep mappings
// of their own, returned when freed, and what a scene's end leaves free in the heaps is handed back as the next
// one loads.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
}

// Pixels of the window to one unit of the interface, as the canvases scale with the screen; the larger of the two
// directions, so that no picture is loaded with less detail than the window could show either way.
float ScreenPixelsPerUnit(PixelSize drawable) {
    const Vec2 reference = ui::Canvas::REFERENCE_SIZE;
    return std::max(static_cast<float>(drawable.width) / reference.x,
                    static_cast<float>(drawable.height) / reference.y);
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A save or a download killed before its rename leaves its temporary file beside its target. Nothing of this
// game writes yet, so every one there now is such a leftover.
void RemoveUnfinishedWrites(const Host& host) {
    int removed = 0;
    for (const std::filesystem::path& folder : {host.DataFolder(), host.CacheFolder()}) {
        removed += base::RemoveStrayTemporaries(folder);
    }
    if (removed > 0) {
        base::Log::Info("Removed the temporary files of " + std::to_string(removed) + " unfinished writes");
    }
}

}  // namespace

Engine::Engine(Key, Host& host, EngineOptions options) : host(host), options(std::move(options)) {}

std::unique_ptr<Engine> Engine::Create(Host& host, const EngineOptions& options, std::string& error) {
    if (!std::filesystem::is_directory(options.content)) {
        error = "The game's content is missing: " + options.content.string() + " is not a folder";
        return nullptr;
    }
    if (!options.visible) {
        AskForOffscreenVideo();
    }
    KeepLargeBlocksApart();
    auto engine = std::make_unique<Engine>(Key{}, host, options);
    engine->window = Window::Open({"Sunvara", options.windowSize}, error);
    if (!engine->window) {
        return nullptr;
    }
    engine->renderer = render::Renderer::Create(*engine->window, error, {.vsync = options.visible});
    if (!engine->renderer) {
        return nullptr;
    }
    engine->assets = std::make_unique<Assets>();
    engine->assets->Mount(std::make_shared<FolderSource>("builtin", options.content));
    for (const std::filesystem::path& folder : options.moreContent) {
        engine->assets->Mount(std::make_shared<FolderSource>(folder.string(), folder));
    }
    LoadTheme(*engine->assets);
    engine->world = std::make_unique<World>(host);
    engine->world->SceneLoaded.Subscribe([](Scene&) { ReturnFreedMemory(); });
    RemoveUnfinishedWrites(host);
    engine->preferences = std::make_unique<Preferences>(host.DataFolder() / PREFERENCES_FILE);
    engine->http = std::make_unique<Http>([&host] { return host.NetworkReachable(); });
    Assets* content = engine->assets.get();
    engine->audio = std::make_unique<AudioSystem>(
        [content](std::string_view path) -> std::optional<std::string> {
            const auto found = content->FindFile(path);
            return found ? content->Read(*found) : std::nullopt;
        },
        options.sound);
    engine->sprites = std::make_unique<ui::SpriteLibrary>(*engine->assets, engine->renderer.get());
    engine->interface = std::make_unique<ui::UiSystem>(*engine->world, *engine->sprites);
    // Without a visible window nothing is drawn step by step: a shot draws the frame when it is asked for.
    engine->interface->SetRenderer(engine->renderer.get(), ui::TextFonts());
    engine->interface->SetAutoDraw(options.visible);
    Window* window = engine->window.get();
    engine->interface->Events().TextInputWanted.Subscribe([window](bool wanted) {
        if (wanted) {
            window->StartTextInput();
        } else {
            window->StopTextInput();
        }
    });
    engine->FollowWindowSize();
    engine->world->SetSceneFiller([content](Scene& scene) {
        const auto scenery = content->LoadTemplate(SCENES_FOLDER + scene.Name());
        if (!scenery) {
            base::Log::Error("There is no scene template " + std::string(SCENES_FOLDER) + scene.Name());
            return false;
        }
        scenery->Fill(scene);
        return true;
    });
    current = engine.get();
    return engine;
}

Engine::~Engine() {
    // The world goes first: its components may still use sound, network and preferences as they end.
    interface.reset();
    world.reset();
    sprites.reset();
    audio.reset();
    http.reset();
    preferences.reset();
    assets.reset();
    renderer.reset();
    window.reset();
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    if (current == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *current;
}

Engine* Engine::CurrentOrNull() {
    return current;
}

void Engine::LoadScene(const std::string& name) {
    world->LoadScene(name);
}

void Engine::Handle(const InputEvent& event) {
    if (const auto* lifecycle = std::get_if<LifecycleEvent>(&event)) {
        switch (lifecycle->what) {
            case Lifecycle::Minimised: world->SetPaused(true); return;
            case Lifecycle::Restored: world->SetPaused(false); return;
            case Lifecycle::CloseRequested: world->Quit(); return;
        }
    }
}

void Engine::Feed(const InputEvent& event) {
    Handle(event);
    interface->HandleInput(event);
}

void Engine::FollowWindowSize() {
    ui::Screen screen = interface->GetScreen();
    screen.size = window->DrawableSize();
    interface->SetScreen(screen);
    sprites->SetScreenPixelsPerUnit(ScreenPixelsPerUnit(screen.size));
}

void Engine::PollWindow() {
    for (const InputEvent& event : window->Poll()) {
        Feed(event);
    }
    FollowWindowSize();
}

void Engine::Step(double seconds) {
    http->Poll();
    world->Step(seconds);
    audio->Update(static_cast<float>(seconds));
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!world->QuitRequested()) {
        PollWindow();
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        Step(elapsed);
        const int rate = world->Paused() ? PAUSED_FRAME_RATE : std::max(1, world->GetTime().targetFrameRate);
        const auto next = now + std::chrono::duration<double>(1.0 / rate);
        std::this_thread::sleep_until(next);
    }
    FinishTransfers();
}

void Engine::FinishTransfers() {
    const auto deadline = std::chrono::steady_clock::now() + CLOSING_TRANSFERS_LIMIT;
    while (http->Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        http->Wait(CLOSING_TRANSFERS_WAIT_MILLISECONDS);
        http->Poll();
    }
}

std::optional<render::Image> Engine::Shot() {
    return interface->DrawNow(true);
}

}  // namespace engine
