/*
 * Opens an SDL window and translates SDL's event queue into engine events. Open checks for a
 * usable display, starts SDL video and creates the window; the destructor undoes the last two in
 * reverse. Each Poll builds a short-lived Translation that writes into the Window's own event
 * vector and minimised flag, measures the window, then feeds it the queue. The flag outlives the
 * call so that a minimise in one Poll can be matched with a restore in a later one.
 */
#include "engine/host/Window.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "base/WholeNumber.h"

namespace engine {

namespace {

constexpr int MAX_WINDOW_SIDE = 16384;

// Several SDL keys may stand for one engine key; a key not listed here gives no event. These are
// key codes, so letters follow the keyboard layout, not the position of the key.
constexpr std::pair<SDL_Keycode, Key> KEYS[] = {
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_AC_BACK, Key::Escape},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_TAB, Key::Tab},
    {SDLK_a, Key::A},
    {SDLK_c, Key::C},
    {SDLK_v, Key::V},
    {SDLK_x, Key::X},
};

std::optional<Key> KeyOf(SDL_Keycode code) {
    for (const auto& [sdl, key] : KEYS) {
        if (sdl == code) return key;
    }
    return std::nullopt;
}

// Each KMOD mask covers the left and the right key, so either one sets the flag.
Modifiers ModifiersOf(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

bool HasDisplayVariable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string NoWindowMessage(std::string_view reason) {
    constexpr std::string_view HOW = "To run without one, set SDL_VIDEODRIVER=offscreen, or run under xvfb-run.";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // With no display and no driver named, the reason is left out, since the missing display
    // explains the failure.
    if (!HasDisplayVariable() && (driver == nullptr || *driver == '\0')) {
        return fmt::format("There is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set). {}",
                           HOW);
    }
    return fmt::format("Cannot open the window: {}. {}", reason, HOW);
}

// SDL falls back on drivers that show nothing when it finds no display; those serve only when asked for.
bool DriverShowsWindows() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string_view driver = current != nullptr ? current : "";
    const bool invisible = driver == "offscreen" || driver == "dummy";
    // SDL settling on "dummy" by itself gives false; "offscreen" with SDL_VIDEODRIVER=offscreen
    // gives true.
    return !invisible || (asked != nullptr && driver == asked);
}

std::optional<int> ParseSide(std::string_view text) {
    const std::optional<int> value = base::ParseWholeNumber<int>(text);
    if (!value || *value < 1 || *value > MAX_WINDOW_SIDE) {
        return std::nullopt;
    }
    return value;
}

// Turns SDL's events into the engine's, appending them to events.
struct Translation {
    // Poll fills the first three members by position, so their order matters. The references reach
    // the Window's own vector and flag.
    SDL_Window* window;
    std::vector<InputEvent>& events;
    bool& minimised;
    PixelSize windowSize;
    PixelSize drawableSize;
    // From window units, in which the mouse is reported, to drawable pixels.
    Vec2 scale{1, 1};

    void Measure() {
        SDL_GetWindowSize(window, &windowSize.width, &windowSize.height);
        SDL_GL_GetDrawableSize(window, &drawableSize.width, &drawableSize.height);
        // A window without area keeps the earlier scale, which avoids a division by zero. A
        // 540x960 window with a 1080x1920 drawable gives a scale of 2, so the mouse at (100, 50)
        // becomes (200, 100).
        if (windowSize.width > 0 && windowSize.height > 0) {
            scale = {static_cast<float>(drawableSize.width) / static_cast<float>(windowSize.width),
                     static_cast<float>(drawableSize.height) / static_cast<float>(windowSize.height)};
        }
    }

    Vec2 MouseAt(int x, int y) const { return Vec2{static_cast<float>(x), static_cast<float>(y)} * scale; }
    Vec2 FingerAt(const SDL_TouchFingerEvent& finger) const {
        // SDL gives touches as fractions of the window, so they are multiplied by the drawable
        // size and need no scale: 0.5 across 1080 pixels is 540.
        return {finger.x * static_cast<float>(drawableSize.width), finger.y * static_cast<float>(drawableSize.height)};
    }

    // Minimised and Restored pass only when they change the flag, so a window shown for the first
    // time reports no restore, and a window event and an application event for the same change are
    // heard once.
    void Report(Lifecycle what) {
        switch (what) {
            case Lifecycle::Minimised:
                if (minimised) return;
                minimised = true;
                break;
            case Lifecycle::Restored:
                if (!minimised) return;
                minimised = false;
                break;
            case Lifecycle::CloseRequested: {
                // Closing the only window also sends a quit; the game hears it once.
                const auto* last = events.empty() ? nullptr : std::get_if<LifecycleEvent>(&events.back());
                if (last != nullptr && last->what == Lifecycle::CloseRequested) return;
                break;
            }
        }
        events.emplace_back(LifecycleEvent{what});
    }

    void AddWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_MINIMIZED: Report(Lifecycle::Minimised); break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can come back maximised, so that ends the pause as well.
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: Report(Lifecycle::Restored); break;
            case SDL_WINDOWEVENT_CLOSE: Report(Lifecycle::CloseRequested); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Measured before the event is added, so that it carries the new sizes and later
                // events in the same batch use the new scale.
                Measure();
                events.emplace_back(ResizeEvent{windowSize, drawableSize});
                break;
            default: break;
        }
    }

    void AddMouseButton(const SDL_MouseButtonEvent& button) {
        // Touches arrive as finger events too; their copies as mouse events are dropped.
        if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
        const PointerPhase phase = button.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
        events.emplace_back(PointerEvent{phase, MOUSE_POINTER, MouseAt(button.x, button.y)});
    }

    void AddMouseMotion(const SDL_MouseMotionEvent& motion) {
        // state holds the buttons pressed during the motion; without the left one the mouse is
        // only hovering.
        if ((motion.state & SDL_BUTTON_LMASK) == 0 || motion.which == SDL_TOUCH_MOUSEID) return;
        events.emplace_back(PointerEvent{PointerPhase::Move, MOUSE_POINTER, MouseAt(motion.x, motion.y)});
    }

    void AddFinger(const SDL_TouchFingerEvent& finger) {
        // A mouse press copied as a touch would be a second pointer.
        if (finger.touchId == SDL_MOUSE_TOUCHID) return;
        const PointerPhase phase = finger.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : finger.type == SDL_FINGERUP ? PointerPhase::Up
                                                                 : PointerPhase::Move;
        events.emplace_back(PointerEvent{phase, finger.fingerId, FingerAt(finger)});
    }

    void AddWheel(const SDL_MouseWheelEvent& wheel) {
        // Under reversed scrolling SDL hands over negated values; flipping them back keeps
        // positive y as up.
        const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events.emplace_back(
            WheelEvent{{wheel.preciseX * flip, wheel.preciseY * flip}, MouseAt(wheel.mouseX, wheel.mouseY)});
    }

    void AddKey(const SDL_KeyboardEvent& key) {
        if (const std::optional<Key> known = KeyOf(key.keysym.sym)) {
            events.emplace_back(
                KeyEvent{key.type == SDL_KEYDOWN, *known, key.repeat != 0, ModifiersOf(key.keysym.mod)});
        }
    }

    void Add(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: AddMouseButton(event.button); break;
            case SDL_MOUSEMOTION: AddMouseMotion(event.motion); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: AddFinger(event.tfinger); break;
            case SDL_MOUSEWHEEL: AddWheel(event.wheel); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: AddKey(event.key); break;
            // The text is copied into a string, as the next SDL_PollEvent overwrites event.
            case SDL_TEXTINPUT: events.emplace_back(TextEvent{event.text.text}); break;
            case SDL_WINDOWEVENT: AddWindowEvent(event.window); break;
            case SDL_APP_WILLENTERBACKGROUND: Report(Lifecycle::Minimised); break;
            case SDL_APP_DIDENTERFOREGROUND: Report(Lifecycle::Restored); break;
            case SDL_QUIT: Report(Lifecycle::CloseRequested); break;
            default: break;
        }
    }
};

}  // namespace

std::optional<PixelSize> ParseWindowSize(std::string_view text) {
    // "540x960" splits at index 3 into "540" and "960"; a capital X serves too.
    const std::size_t separator = text.find_first_of("xX");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<int> width = ParseSide(text.substr(0, separator));
    const std::optional<int> height = ParseSide(text.substr(separator + 1));
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Without a display SDL would probe every driver, print its own complaints, and settle for an invisible one.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!HasDisplayVariable() && (driver == nullptr || *driver == '\0')) {
        error = NoWindowMessage("no display");
        return nullptr;
    }
    // Once this succeeds, each failing path must call SDL_QuitSubSystem itself, as there is no
    // Window yet whose destructor would.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = NoWindowMessage(SDL_GetError());
        return nullptr;
    }
    if (!DriverShowsWindows()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = NoWindowMessage("no display");
        return nullptr;
    }
    constexpr Uint32 FLAGS = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* handle = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.size.width, options.size.height, FLAGS);
    if (handle == nullptr) {
        // The message is taken first, since shutting the subsystem down may replace SDL's error
        // text.
        error = NoWindowMessage(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL starts with text input on; typing should reach the game only while a text field asks for it.
    SDL_StopTextInput();
    // Inside Window, Key is the private struct, not the engine's key enum. make_unique needs a
    // public constructor, and the Key argument keeps outside code from calling it.
    return std::make_unique<Window>(Key{}, handle);
}

Window::~Window() {
    // The window must go while the video subsystem still runs.
    SDL_DestroyWindow(handle);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::Size() const {
    PixelSize size;
    SDL_GetWindowSize(handle, &size.width, &size.height);
    return size;
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(handle, &size.width, &size.height);
    return size;
}

void Window::StartTextInput() {
    SDL_StartTextInput();
}

void Window::StopTextInput() {
    SDL_StopTextInput();
}

const std::vector<InputEvent>& Window::Poll() {
    events.clear();
    Translation translation{handle, events, minimised};
    // The sizes are not kept between calls, so they are measured before any event needs the scale.
    translation.Measure();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) translation.Add(event);
    return events;
}

}  // namespace engine
