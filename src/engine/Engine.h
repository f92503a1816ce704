// The running engine: the window and renderer, the world with its systems, the content, sound, network and
// stored preferences. The game creates one, fills the world through its scenes and either runs the window's loop
// or, in the headless driver and the tests, steps it a fixed time at a time.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/host/Input.h"

namespace engine {

class Assets;
class AudioSystem;
class Host;
class Http;
class Preferences;
class Window;
class World;

namespace ui {
class SpriteLibrary;
class UiSystem;
}  // namespace ui

namespace render {
struct Image;
class Renderer;
class GlyphCache;
class FontLibrary;
}  // namespace render

struct EngineOptions {
    // The built-in content: the content builder's output.
    std::filesystem::path content;
    // More content above it, each later folder winning (development and tests).
    std::vector<std::filesystem::path> moreContent;
    // A window on the screen; without one (the driver, the tests) the engine draws offscreen, and only when asked.
    bool visible = true;
    PixelSize windowSize{540, 960};
    // Without sound the audio system answers every call and plays nothing.
    bool sound = true;
};

class Engine {
    struct Key {
        explicit Key() = default;
    };

public:
    // Null, with the reason in error (fit to show the player), when the window or the content cannot be opened.
    static std::unique_ptr<Engine> Create(Host& host, const EngineOptions& options, std::string& error);
    Engine(Key, Host& host, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    Host& GetHost() const { return host; }
    World& GetWorld() const { return *world; }
    Assets& GetAssets() const { return *assets; }
    AudioSystem& GetAudio() const { return *audio; }
    Http& GetHttp() const { return *http; }
    Preferences& GetPreferences() const { return *preferences; }
    render::Renderer& GetRenderer() const { return *renderer; }
    Window& GetWindow() const { return *window; }
    ui::UiSystem& GetInterface() const { return *interface; }

    // Loads a scene from the template "scenes/" + name.
    void LoadScene(const std::string& name);

    // The window's loop at the world's target frame rate, until the game quits or the window is closed.
    void Run();
    // One frame of a fixed length. A visible window is drawn whenever something changed; without one, nothing is
    // drawn until a Shot asks for the frame.
    void Step(double seconds);
    // Once the game has quit: lets the requests still in flight end, for a short while at most, so that what the
    // game sent on its way out (its last save's upload) reaches the backend instead of being dropped with the
    // network. Run does it itself; a driver that steps the engine calls it after the last step.
    void FinishTransfers();
    // Input from outside the window (the driver): handled exactly as the window's own events.
    void Feed(const InputEvent& event);
    // The frame as it stands, drawn anew.
    std::optional<render::Image> Shot();

private:
    void Handle(const InputEvent& event);
    void PollWindow();
    void FollowWindowSize();

    Host& host;
    EngineOptions options;
    std::unique_ptr<World> world;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Http> http;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<ui::SpriteLibrary> sprites;
    std::unique_ptr<ui::UiSystem> interface;
};

}  // namespace engine
