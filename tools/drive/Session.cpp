/*
 * Runs a game inside this process and drives it by lines of text. Execute splits a line, finds its
 * command in the table of Commands and calls the member function, which answers in JSON with "ok"
 * and either results or an error. Most commands feed events to the engine and then call Step,
 * which lets pending requests settle before it moves the engine and the host's clock on together.
 * Once the game has ended, by "quit" or by its own request, further commands are refused.
 */
#include "tools/drive/Session.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include "base/Log.h"
#include "base/Text.h"
#include "engine/assets/PackageRequest.h"
#include "engine/host/DesktopHost.h"
#include "engine/net/Http.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "server/Backend.h"
#include "tools/drive/ScreenReader.h"

namespace drive {

namespace {

constexpr int REQUEST_WAIT_MILLISECONDS = 5;
// Each move gets a step of its own, so a drag takes ten steps with the press and the release.
constexpr int DRAG_STEPS = 8;

base::Json Done() {
    return base::Json::Object().Set("ok", true);
}

std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end must be reached for the whole
    // word to count: "12px" is refused. "nan", "inf" and an overflow such as "1e400" fail the
    // finite test.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The words of a command line; the last argument of tap, until and type is the rest of the line.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    // Reading words skips runs of blanks, so a line of blanks only gives no words and Execute
    // calls it empty.
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string RestAfterCommand(std::string_view line) {
    const std::string_view trimmed = base::Trim(line);
    const std::size_t blank = trimmed.find(' ');
    // Blanks inside the rest are kept as typed, which joining the split words again would lose. A
    // command alone gives an empty string.
    return blank == std::string_view::npos ? std::string() : std::string(base::Trim(trimmed.substr(blank + 1)));
}

}  // namespace

base::Json Failed(std::string error) {
    return base::Json::Object().Set("ok", false).Set("error", std::move(error));
}

Session::Session(Key, SessionOptions options, GameHooks hooks) : options(std::move(options)), hooks(std::move(hooks)) {}

std::unique_ptr<Session> Session::Start(SessionOptions options, GameHooks hooks, std::string& error) {
    // The object lives on the heap from the start, so the raw pointer that the log sink captures
    // below stays valid when the unique_ptr is handed to the caller.
    auto session = std::make_unique<Session>(Key{}, std::move(options), std::move(hooks));
    engine::DesktopHostOptions hostOptions;
    hostOptions.dataFolder = session->options.dataFolder;
    hostOptions.seed = session->options.seed;
    hostOptions.platform = session->options.platform;
    // The host's clock counts milliseconds.
    hostOptions.steppedClock = session->options.nowSeconds * 1000;
    hostOptions.launchLink = session->options.launchLink;
    hostOptions.developmentBuild = session->options.developmentBuild;
    session->host = std::make_unique<engine::DesktopHost>(hostOptions);
    // Added before the engine is created, so that errors logged during start-up are kept as well
    // and appear in the first answer to "screen".
    session->logSink = base::Log::AddSink([raw = session.get()](base::Log::Level level, std::string_view text) {
        if (level == base::Log::Level::Error) {
            raw->errors.emplace_back(text);
        }
    });
    engine::EngineOptions engineOptions = session->options.engine;
    // The window stays hidden whatever the caller's engine options say.
    engineOptions.visible = false;
    session->engine = engine::Engine::Create(*session->host, engineOptions, error);
    // Returning here destroys the half-built session; its destructor copes with a missing engine
    // and takes the log sink away again.
    if (!session->engine) {
        return nullptr;
    }
    if (session->options.services) {
        // Services are installed on the engine and before the start hook, so the game's start-up
        // code already finds them in place.
        session->services = app::DesktopServices::Install(*session->engine, *session->options.services, error);
        if (!session->services) {
            return nullptr;
        }
    }
    if (session->hooks.start) {
        session->hooks.start(*session->engine);
    }
    // One step is taken before the first command, so that the first look at the screen comes after
    // the game has run once.
    session->Step();
    return session;
}

Session::~Session() {
    // The engine goes first, while the host it was created on and the log sink are still there, so
    // errors logged during its shutdown still reach a live list. The sink must then be removed,
    // because it holds a pointer to this session.
    engine.reset();
    base::Log::RemoveSink(logSink);
}

void Session::Step() {
    engine::Http& http = engine->GetHttp();
    // The network moves only when polled: each wait is followed by a poll, which also hands the answers to the game
    // as the step itself would first. A request the backend still holds after the patience is stalled: the game's
    // own limits deal with it, and later steps wait only for the requests beyond it, so that a stall costs the
    // patience once rather than at every step.
    stalledRequests = std::min(stalledRequests, http.Pending());
    // With one stalled request and two pending, only the second is waited for. Package work has no
    // such allowance: while any is going on, each step waits for it up to the patience.
    const auto busy = [&] { return http.Pending() > stalledRequests || engine::PackageRequest::Working() > 0; };
    // One deadline covers both kinds of work, so a step never gets the patience twice.
    const auto patience =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.requestPatienceMilliseconds);
    while (busy() && std::chrono::steady_clock::now() < patience) {
        if (http.Pending() > stalledRequests) {
            http.Wait(REQUEST_WAIT_MILLISECONDS);
            http.Poll();
        } else {
            // Only package work is left at this point, and polling the network would not help it.
            std::this_thread::sleep_for(std::chrono::milliseconds(REQUEST_WAIT_MILLISECONDS));
        }
    }
    // With one request stalled and three pending at the deadline, the count becomes three. When
    // one of them is answered later, the minimum at the top of the next step brings it down to
    // two, so a new request is waited for again.
    stalledRequests = std::max(stalledRequests, http.Pending());
    engine->Step(STEP_SECONDS);
    // The clock moves by the step's length in whole milliseconds and only after the engine has
    // stepped, so the step itself still sees the earlier time.
    host->AdvanceClock(static_cast<std::int64_t>(std::lround(STEP_SECONDS * 1000)));
    if (engine->GetWorld().QuitRequested()) {
        ended = true;
    }
}

// The number is the fewest words that must follow the name; a command that reads fixed positions
// ignores extra ones. A tap needs only one, as it takes either a text or two numbers.
const std::vector<Session::Command>& Session::Commands() {
    static const std::vector<Command> commands{
        {"wait", 1, &Session::Wait},
        {"until", 1, &Session::Until},
        {"tap", 1, &Session::Tap},
        {"drag", 4, &Session::Drag},
        {"type", 1, &Session::Type},
        {"key", 1, &Session::PressKey},
        {"back", 0, &Session::Back},
        {"pause", 0, &Session::Pause},
        {"resume", 0, &Session::Resume},
        {"clock", 1, &Session::Clock},
        {"serverclock", 1, &Session::ServerClock},
        {"network", 1, &Session::Network},
        {"screen", 0, &Session::Screen},
        {"shot", 1, &Session::Shot},
        {"quit", 0, &Session::Quit},
    };
    return commands;
}

base::Json Session::Execute(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return Failed("an empty command");
    }
    if (ended) {
        return Failed("the game has ended");
    }
    for (const Command& command : Commands()) {
        if (command.name != words.front()) {
            continue;
        }
        Arguments arguments(words.begin() + 1, words.end());
        // Run functions index their arguments without checking, so this test is what guarantees
        // that those positions exist.
        if (static_cast<int>(arguments.size()) < command.minimumArguments) {
            return Failed(std::string(command.name) + " needs " + std::to_string(command.minimumArguments) +
                          " argument" + (command.minimumArguments == 1 ? "" : "s"));
        }
        // Texts may hold blanks: they are the rest of the line. A tap takes a pixel only as two numbers.
        const bool pixel = arguments.size() == 2 && Number(arguments[0]) && Number(arguments[1]);
        if (command.name == "until" || command.name == "type" || (command.name == "tap" && !pixel)) {
            // "tap Play now" arrives as the single argument "Play now", while "tap 120 300" keeps
            // its two. This follows the count check, so a bare "until" has already been refused.
            arguments = {RestAfterCommand(line)};
        }
        try {
            // An exception from the command or from the game's step becomes a failed answer, and
            // the session stays open for the next line.
            return (this->*command.run)(arguments);
        } catch (const std::exception& exception) {
            return Failed(std::string(command.name) + " failed: " + exception.what());
        }
    }
    return Failed("no command is called " + words.front());
}

base::Json Session::Wait(const Arguments& arguments) {
    const auto seconds = Number(arguments[0]);
    if (!seconds || *seconds < 0) {
        return Failed("wait takes a number of seconds, not " + arguments[0]);
    }
    // Rounds up to whole steps. The small subtraction keeps rounding noise from adding one: a
    // quotient of 30.0000000000004 gives 30 steps, while 30.2 gives 31.
    const auto steps = static_cast<long>(std::ceil(*seconds / STEP_SECONDS - 1e-9));
    // A game that ends during the wait cuts it short, and the answer is still ok.
    for (long i = 0; i < steps && !ended; ++i) {
        Step();
    }
    return Done();
}

base::Json Session::Until(const Arguments& arguments) {
    const std::string& wanted = arguments[0];
    const auto limit = static_cast<long>(UNTIL_LIMIT_SECONDS / STEP_SECONDS);
    for (long i = 0; i <= limit; ++i) {
        // Looks before stepping, so something already on screen costs no game time. It also comes
        // before the test for the end, so what the game showed in its last step still counts.
        if (Showing(*engine, wanted)) {
            return Done();
        }
        if (ended) {
            break;
        }
        Step();
    }
    return Failed("\"" + wanted + "\" did not show within " + std::to_string(static_cast<int>(UNTIL_LIMIT_SECONDS)) +
                  " s");
}

base::Json Session::Tap(const Arguments& arguments) {
    engine::Vec2 pixel;
    // Execute passes two arguments only when both are numbers; all else arrives as one text.
    if (arguments.size() == 2 && Number(arguments[0]) && Number(arguments[1])) {
        pixel = {static_cast<float>(*Number(arguments[0])), static_cast<float>(*Number(arguments[1]))};
    } else {
        const std::string& wanted = arguments[0];
        const std::vector<Tappable> tappables = Tappables(*engine);
        const auto byName = std::find_if(tappables.begin(), tappables.end(),
                                         [&](const Tappable& tappable) { return tappable.name == wanted; });
        const auto byText = std::find_if(tappables.begin(), tappables.end(), [&](const Tappable& tappable) {
            return base::Contains(tappable.text, wanted);
        });
        // An exact name goes before a text that merely contains the words: a button called "Play"
        // is chosen even if one listed earlier says "Play again". Among equals the first listed
        // wins.
        const auto found = byName != tappables.end() ? byName : byText;
        if (found == tappables.end()) {
            return Failed("nothing to tap is called or says \"" + wanted + "\"");
        }
        pixel = found->pixel;
    }
    Press(pixel);
    // Press and Release only queue their events, so the step between them lets the game see the
    // pointer down before it goes up.
    Step();
    Release(pixel);
    Step();
    return Done();
}

base::Json Session::Drag(const Arguments& arguments) {
    float values[4];
    for (int i = 0; i < 4; ++i) {
        // All four numbers are read before the pointer goes down, so a bad one cannot leave it
        // held.
        const auto number = Number(arguments[static_cast<std::size_t>(i)]);
        if (!number) {
            return Failed("drag takes four numbers, not " + arguments[static_cast<std::size_t>(i)]);
        }
        values[i] = static_cast<float>(*number);
    }
    const engine::Vec2 from{values[0], values[1]};
    const engine::Vec2 to{values[2], values[3]};
    Press(from);
    Step();
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        // Counting from 1 to DRAG_STEPS leaves out the start, where the press already is, and ends
        // on the target: from x 0 to 80 the moves go to 10, 20 and so on up to 80. The release
        // thus happens where the last move arrived.
        MoveTo(engine::Lerp(from, to, static_cast<float>(i) / DRAG_STEPS));
        Step();
    }
    Release(to);
    Step();
    return Done();
}

base::Json Session::Type(const Arguments& arguments) {
    // The whole text goes in as one event, blanks included, and not as single key presses.
    engine->Feed(engine::TextEvent{arguments[0]});
    Step();
    return Done();
}

base::Json Session::PressKey(const Arguments& arguments) {
    static constexpr std::pair<std::string_view, engine::Key> KEYS[] = {
        {"enter", engine::Key::Enter},   {"backspace", engine::Key::Backspace},
        {"delete", engine::Key::Delete}, {"left", engine::Key::Left},
        {"right", engine::Key::Right},   {"home", engine::Key::Home},
        {"end", engine::Key::End},       {"tab", engine::Key::Tab},
    };
    const auto found =
        std::find_if(std::begin(KEYS), std::end(KEYS), [&](const auto& named) { return named.first == arguments[0]; });
    if (found == std::end(KEYS)) {
        return Failed("no key is called " + arguments[0]);
    }
    // This overload of Press takes its own steps, unlike the one for a pixel.
    Press(found->second);
    return Done();
}

base::Json Session::Back(const Arguments&) {
    // Escape is reached only through this command, as the key table does not list it.
    Press(engine::Key::Escape);
    return Done();
}

// The key goes down and up in separate steps, so the game can tell the two apart; each press costs
// two steps of game time.
void Session::Press(engine::Key key) {
    engine->Feed(engine::KeyEvent{true, key});
    Step();
    engine->Feed(engine::KeyEvent{false, key});
    Step();
}

base::Json Session::Pause(const Arguments&) {
    // Only tells the game that it was minimised; later commands still step the engine as before.
    engine->Feed(engine::LifecycleEvent{engine::Lifecycle::Minimised});
    Step();
    return Done();
}

base::Json Session::Resume(const Arguments&) {
    engine->Feed(engine::LifecycleEvent{engine::Lifecycle::Restored});
    Step();
    return Done();
}

base::Json Session::Clock(const Arguments& arguments) {
    const auto seconds = Number(arguments[0]);
    if (!seconds) {
        return Failed("clock takes a number of seconds, not " + arguments[0]);
    }
    // Jumps the clock without a step, so the game meets the new time at the next command that
    // steps. "clock 3600" adds 3600000 milliseconds, and a negative number is accepted too.
    host->AdvanceClock(static_cast<std::int64_t>(std::llround(*seconds * 1000)));
    return Done();
}

// A local backend run by the installed services goes before the one given in the options. Null
// means that there is none in this process to adjust.
server::Backend* Session::Backend() const {
    if (services && services->LocalBackend() != nullptr) {
        return services->LocalBackend();
    }
    return options.backend;
}

base::Json Session::ServerClock(const Arguments& arguments) {
    const auto seconds = Number(arguments[0]);
    if (!seconds) {
        return Failed("serverclock takes a number of seconds, not " + arguments[0]);
    }
    server::Backend* backend = Backend();
    if (backend == nullptr) {
        return Failed("serverclock moves only a backend in this process; the game talks to " +
                      (services ? services->Address() : std::string("no backend")));
    }
    // Adds to the present offset: starting from zero, "serverclock 60" sent twice gives 120
    // seconds, and the answer reports that total rather than the last change.
    backend->SetClockOffset(backend->ClockOffset() + std::llround(*seconds * 1000));
    return Done().Set("offsetSeconds", static_cast<double>(backend->ClockOffset()) / 1000);
}

base::Json Session::Network(const Arguments& arguments) {
    if (arguments[0] != "on" && arguments[0] != "off") {
        return Failed("network takes on or off, not " + arguments[0]);
    }
    // Sets the host's flag without a step, so the game can react only when a later command steps
    // it.
    host->SetNetworkReachable(arguments[0] == "on");
    return Done();
}

base::Json Session::Screen(const Arguments&) {
    base::Json answer = Done();
    answer.Set("scene", engine->GetWorld().ActiveScene().Name());
    // Without a hook the popup is null, which reads the same as no popup being open.
    const std::optional<std::string> popup = hooks.frontPopup ? hooks.frontPopup() : std::nullopt;
    answer.Set("popup", popup ? base::Json(*popup) : base::Json(nullptr));
    base::Json texts = base::Json::Array();
    for (const std::string& text : VisibleTexts(*engine)) {
        texts.Push(text);
    }
    answer.Set("texts", std::move(texts));
    base::Json buttons = base::Json::Array();
    for (const Tappable& tappable : Tappables(*engine)) {
        // The positions are rounded to whole pixels and can be passed straight back to "tap" as
        // two numbers.
        buttons.Push(base::Json::Object()
                         .Set("name", tappable.name)
                         .Set("text", tappable.text)
                         .Set("x", std::lround(tappable.pixel.x))
                         .Set("y", std::lround(tappable.pixel.y)));
    }
    answer.Set("buttons", std::move(buttons));
    base::Json lines = base::Json::Array();
    // The errors are moved into the answer and the list is emptied, so each one is reported only
    // by the first "screen" after it was logged.
    for (std::string& error : errors) {
        lines.Push(std::move(error));
    }
    errors.clear();
    answer.Set("errors", std::move(lines));
    return answer;
}

base::Json Session::Shot(const Arguments& arguments) {
    // Takes no step, so a shot does not advance the game. The path is a single word, since this
    // command does not take the rest of the line.
    const std::optional<engine::render::Image> frame = engine->Shot();
    if (!frame) {
        return Failed("the frame could not be read");
    }
    if (!engine::render::SavePng(*frame, arguments[0])) {
        return Failed("cannot write " + arguments[0]);
    }
    return Done();
}

base::Json Session::Quit(const Arguments&) {
    engine->Feed(engine::LifecycleEvent{engine::Lifecycle::CloseRequested});
    Step();
    // Comes after the step that handles the close request, so transfers which that step starts are
    // covered as well. The session counts as ended from here on, whether or not the game asked to
    // quit.
    engine->FinishTransfers();
    ended = true;
    return Done();
}

// Only feeds the event; the caller must step for the game to act on it. Press, MoveTo and Release
// use the same pointer, so that together they form one gesture.
void Session::Press(engine::Vec2 pixel) {
    engine->Feed(engine::PointerEvent{engine::PointerPhase::Down, engine::MOUSE_POINTER, pixel});
}

void Session::Release(engine::Vec2 pixel) {
    engine->Feed(engine::PointerEvent{engine::PointerPhase::Up, engine::MOUSE_POINTER, pixel});
}

void Session::MoveTo(engine::Vec2 pixel) {
    engine->Feed(engine::PointerEvent{engine::PointerPhase::Move, engine::MOUSE_POINTER, pixel});
}

}  // namespace drive
