// A driven run of the game: the real engine and the real services, without a window on screen, stepped a
// sixtieth of a second at a time and steered by one-line commands (USAGE). The headless driver reads the commands
// from standard input; the journey tests call Execute directly. Every answer is one JSON object with "ok", and
// "error" when that is false.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DesktopServices.h"
#include "base/Json.h"
#include "engine/Engine.h"
#include "engine/host/Host.h"

namespace engine {
class DesktopHost;
}

namespace server {
class Backend;
}

namespace drive {

inline constexpr const char* USAGE = R"(Commands, one a line:
  wait SECONDS            steps that long
  until TEXT              steps until a scene or visible object has that name or a visible text contains it
                          (fails after 60 s of game time)
  tap TEXT | tap X Y      presses and releases on that object or text, or at that pixel, through the hit test
  drag X1 Y1 X2 Y2        a pointer drag
  type TEXT               text input into the focused field
  key NAME                presses and releases a key of the keyboard: enter, backspace, delete, left, right, home,
                          end or tab
  back                    the back key
  pause | resume          the application minimised and restored
  clock SECONDS           moves the device's wall clock
  serverclock SECONDS     moves the trusted clock, the time the backend in this process tells; the game reads it
                          at its next fetch of the time (at launch, on resume, or once the one it holds is old)
  network on|off          reachability
  screen                  the scene, the front popup, the visible texts, the buttons, the errors since the last
  shot FILE               the frame as PNG
  quit                    ends the run as closing the window would)";

struct SessionOptions {
    engine::EngineOptions engine;
    std::optional<std::filesystem::path> dataFolder;
    std::uint64_t seed = 1;
    std::int64_t nowSeconds = 1'767'225'600;  // 2026-01-01
    engine::Platform platform = engine::Platform::Android;
    std::string launchLink;
    bool developmentBuild = false;
    // How long a step waits for the requests in flight before it counts them as stalled.
    int requestPatienceMilliseconds = 10'000;
    // The desktop services, as the game installs them; none when unset (a test that brings its own).
    std::optional<app::ServiceOptions> services = app::ServiceOptions{};
    // A backend of the caller's own in this process, which the services name by its address: serverclock moves
    // its clock when the session runs none itself.
    server::Backend* backend = nullptr;
};

// What the driver asks of the game beyond the engine: its start, and the name of its front popup.
struct GameHooks {
    std::function<void(engine::Engine&)> start;
    std::function<std::optional<std::string>()> frontPopup;
};

class Session {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr double STEP_SECONDS = 1.0 / 60;
    static constexpr double UNTIL_LIMIT_SECONDS = 60;

    // Null, with the reason in error, when the engine cannot start.
    static std::unique_ptr<Session> Start(SessionOptions options, GameHooks hooks, std::string& error);
    Session(Key, SessionOptions options, GameHooks hooks);
    ~Session();

    base::Json Execute(std::string_view line);
    bool Ended() const { return ended; }
    engine::Engine& GetEngine() const { return *engine; }
    // The desktop services installed, with their fault switches; null when the session brought none.
    app::DesktopServices* Services() const { return services.get(); }
    engine::DesktopHost& Host() const { return *host; }
    // The backend in this process that the game talks to: the session's own, or the one its options name; null
    // when the game talks to one elsewhere.
    server::Backend* Backend() const;

    // One step of the game, letting requests to the backend finish first so that runs repeat.
    void Step();

private:
    using Arguments = std::vector<std::string>;
    struct Command {
        std::string_view name;
        int minimumArguments;
        base::Json (Session::*run)(const Arguments&);
    };
    static const std::vector<Command>& Commands();

    base::Json Wait(const Arguments& arguments);
    base::Json Until(const Arguments& arguments);
    base::Json Tap(const Arguments& arguments);
    base::Json Drag(const Arguments& arguments);
    base::Json Type(const Arguments& arguments);
    base::Json PressKey(const Arguments& arguments);
    base::Json Back(const Arguments& arguments);
    base::Json Pause(const Arguments& arguments);
    base::Json Resume(const Arguments& arguments);
    base::Json Clock(const Arguments& arguments);
    base::Json ServerClock(const Arguments& arguments);
    base::Json Network(const Arguments& arguments);
    base::Json Screen(const Arguments& arguments);
    base::Json Shot(const Arguments& arguments);
    base::Json Quit(const Arguments& arguments);

    void Press(engine::Vec2 pixel);
    void Press(engine::Key key);
    void Release(engine::Vec2 pixel);
    void MoveTo(engine::Vec2 pixel);

    SessionOptions options;
    GameHooks hooks;
    std::unique_ptr<engine::DesktopHost> host;
    // Before the engine, so that the backend outlives it.
    std::unique_ptr<app::DesktopServices> services;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> errors;
    int logSink = 0;
    std::size_t stalledRequests = 0;
    bool ended = false;
};

// Failure answers.
base::Json Failed(std::string error);

}  // namespace drive
