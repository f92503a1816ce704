// The game's window: portrait and phone-shaped, resizable, sharp on high-density screens. It turns the system's
// events into engine input events, and is what the renderer draws into.
//
// Without a display there is no window: Open says so and how to run without one, and the program exits with an
// error. SDL_VIDEODRIVER=offscreen gives a window that is never shown, for the driver and the tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/host/Input.h"

struct SDL_Window;

namespace engine {

namespace render {
class Renderer;
}

struct WindowOptions {
    std::string title = "Sunvara";
    // In window units; on a high-density screen the drawable has more pixels.
    PixelSize size{540, 960};
};

// "540x960" as a size; nothing unless both are whole numbers from 1 to 16384.
std::optional<PixelSize> ParseWindowSize(std::string_view text);

class Window {
    // Windows come from Open only.
    struct Key {
        explicit Key() = default;
    };

public:
    // Null, with a message fit to show the player in error, when no window can be opened.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window(Key, SDL_Window* handle) : handle(handle) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in window units, and its drawable's in pixels; they differ on high-density screens.
    PixelSize Size() const;
    PixelSize DrawableSize() const;

    // The events since the last call. The vector is reused, so hold no reference across calls.
    const std::vector<InputEvent>& Poll();

    // Text events come only between these, so that typing letters does not also send them elsewhere.
    void StartTextInput();
    void StopTextInput();

private:
    friend class render::Renderer;

    SDL_Window* handle;
    std::vector<InputEvent> events;
    bool minimised = false;
};

}  // namespace engine
