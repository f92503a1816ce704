// The analytics pipeline: validation, the common parameters, the conversion to typed parameters and the one call to
// the backend's analytics; and the start, which waits for the backend's signed-in player.
#include "services/analytics/Analytics.h"

#include <cmath>
#include <deque>
#include <stdexcept>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Analytics.h"
#include "sdk/Services.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

constexpr std::string_view FTUE_EVENT = "ftue_landmark";
constexpr std::string_view NO_PLAYER = "none";

// One per world. Init sets starting, AnalyticsStart clears it when the start ends, and Initialized
// sets isInitialized in between.
struct AnalyticsState {
    bool isInitialized = false;
    bool starting = false;
    // Made by the first ProcessEvent and dropped by CleanInstance.
    std::optional<std::deque<Analytics::EventData>> queue;
    bool sending = false;
    // The step last logged as skipped, so that Send_FTUE does not log the same one over and over.
    int lastFTUELog = 0;
    std::string clientDeviceID;
    std::string clientAdvertisingID;
    int clientPlaytimeSecondsAtLaunch = 0;
    // The stored total is read once, before the first event rewrites it with this process's count.
    bool playtimeRead = false;
};

AnalyticsState& State() {
    return engine::World::Current().State<AnalyticsState>();
}

// May be null when no analytics service is set, so callers check before use.
sdk::Analytics* Service() {
    return sdk::GetServices().analytics.get();
}

void ReadStoredPlaytime(AnalyticsState& state) {
    if (state.playtimeRead) {
        return;
    }
    // Set even when there are no preferences to read; the count then starts from zero and is not
    // looked up again.
    state.playtimeRead = true;
    if (const engine::Preferences* preferences = Device::Preferences()) {
        state.clientPlaytimeSecondsAtLaunch = preferences->GetInt(Analytics::PREFS_PLAYTIME, 0);
    }
}

int PlaytimeSeconds(AnalyticsState& state) {
    ReadStoredPlaytime(state);
    const double sinceStart = std::floor(engine::World::Current().GetTime().realTime);
    return static_cast<int>(std::min<double>(static_cast<double>(state.clientPlaytimeSecondsAtLaunch) + sinceStart,
                                             static_cast<double>(INT32_MAX)));
}

std::string WithoutPlayerFallback(std::string id) {
    return id.empty() ? std::string(NO_PLAYER) : id;
}

// The parameter as the stream takes it; nothing for a null value or a type it does not take.
std::optional<sdk::AnalyticsParameter> Typed(const std::string& name, const EventParams::Value& value) {
    struct Visitor {
        const std::string& name;
        std::optional<sdk::AnalyticsParameter> operator()(std::monostate) const { return std::nullopt; }
        std::optional<sdk::AnalyticsParameter> operator()(const std::string& text) const { return {{name, text}}; }
        std::optional<sdk::AnalyticsParameter> operator()(int number) const {
            return {{name, static_cast<std::int64_t>(number)}};
        }
        std::optional<sdk::AnalyticsParameter> operator()(std::int64_t number) const { return {{name, number}}; }
        std::optional<sdk::AnalyticsParameter> operator()(float number) const {
            return {{name, static_cast<double>(number)}};
        }
        std::optional<sdk::AnalyticsParameter> operator()(double number) const { return {{name, number}}; }
        std::optional<sdk::AnalyticsParameter> operator()(bool flag) const {
            base::Log::Warning("Analytics: Not valid type for parameter {0} {1} {2}", name, flag ? "true" : "false",
                               "bool");
            return std::nullopt;
        }
    };
    // Integers are widened to 64 bits and floats to double; a bool is left out with a warning, so
    // a flag has to be passed as a number or a text.
    return std::visit(Visitor{name}, value);
}

// Used for the development log only. It keeps nulls and bools that Typed leaves out, so the logged
// line can hold more than the service was given.
base::Json AsJson(const EventParams& parameters) {
    base::Json json = base::Json::Object();
    for (const auto& [name, value] : parameters.Items()) {
        json.Set(name, std::visit(
                           [](const auto& held) -> base::Json {
                               if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                                   return nullptr;
                               } else {
                                   return base::Json(held);
                               }
                           },
                           value));
    }
    return json;
}

// The landmark an "ftue_landmark" event carries; nothing, with the error logged, when it does not read.
std::optional<int> LandmarkOf(const EventParams& parameters) {
    const EventParams::Value* number = parameters.Find("step_number");
    const std::string* text = number != nullptr ? std::get_if<std::string>(number) : nullptr;
    try {
        if (text == nullptr) {
            throw std::invalid_argument("step_number is not a text");
        }
        // std::stoi stops at the first character that is not part of the number, so "12a" gives 12
        // with two characters used out of three and is refused, while "12" passes. Text without
        // digits or beyond int's range throws by itself and ends in the same catch.
        std::size_t used = 0;
        const int step = std::stoi(*text, &used);
        if (used != text->size()) {
            throw std::invalid_argument("step_number is not a whole number: " + *text);
        }
        return step;
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        return std::nullopt;
    }
}

void Deliver(const Analytics::EventData& event) {
    Analytics::SendEvent(event.name, event.parameters);
}

// Checks once a frame whether the backend has signed a player in, then completes the start and goes.
class AnalyticsStart : public engine::Component {
protected:
    void Update() override {
        try {
            // Returning here keeps the component, so the check runs again next frame. Anything
            // past this point, an exception included, ends the waiting.
            if (!FirebaseManager::IsRunningandConnected()) {
                return;
            }
            Analytics::Initialized();
        } catch (const std::exception& exception) {
            base::Log::Error(std::string("Analytics start failed: ") + exception.what());
        }
        // Reached after success and failure alike. With starting cleared, a later Init is held
        // back only by isInitialized, so a start that failed before that was set can be tried
        // again.
        State().starting = false;
        Destroy(*this);
    }
};

const bool startRegistered = engine::RegisterComponent<AnalyticsStart>("AnalyticsStart");

}  // namespace

// Goes through Add, so a name given twice in the list throws.
EventParams::EventParams(std::initializer_list<std::pair<std::string, Value>> initial) {
    for (const auto& [name, value] : initial) {
        Add(name, value);
    }
}

// Refuses a name already held, where Set replaces its value. AddCommonParams relies on this to
// leave an event's own parameters untouched.
EventParams& EventParams::Add(std::string name, Value value) {
    if (Find(name) != nullptr) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    }
    items.emplace_back(std::move(name), std::move(value));
    return *this;
}

void EventParams::Set(std::string_view name, Value value) {
    for (auto& [held, current] : items) {
        if (held == name) {
            // Replaced in place, so the parameter keeps its position in the order of sending.
            current = std::move(value);
            return;
        }
    }
    items.emplace_back(std::string(name), std::move(value));
}

// Hands back the address of the held value, not a copy, so read it before changing the parameters.
const EventParams::Value* EventParams::Find(std::string_view name) const {
    for (const auto& [held, value] : items) {
        if (held == name) {
            return &value;
        }
    }
    return nullptr;
}

// Only places the waiting component on the root object; the start completes in a later Update.
// Calls made while it waits or after it has finished do nothing. Without a root, starting stays
// false and Init can be called again.
void Analytics::Init() {
    AnalyticsState& state = State();
    if (state.isInitialized || state.starting) {
        return;
    }
    CoreMain* root = App::main();
    if (root == nullptr) {
        Warn("no root object to run the start on");
        return;
    }
    state.starting = true;
    root->GetObject().AddComponent<AnalyticsStart>();
}

void Analytics::Initialized() {
    AnalyticsState& state = State();
    state.isInitialized = true;
    sdk::Analytics* service = Service();
    if (service != nullptr) {
        if (Device::Host().IsDevelopmentBuild()) {
            // This request only feeds the development log; the one below it is what fills the
            // state.
            const bool asked = service->RequestAdvertisingId([](const sdk::AdvertisingId& answer) {
                base::Log::Info("AdvertisingId DEBUG: {0} Tracking: {1} Error {2}", answer.id,
                                answer.trackingEnabled ? "True" : "False", answer.error);
            });
            if (!asked) {
                base::Log::Info("AdvertisingId DEBUG: null Tracking: false Error nofound");
            }
        }
        // Events processed before the answer arrives carry an empty "adid". The callback looks the
        // state up afresh instead of holding a reference to it.
        service->RequestAdvertisingId(
            [](const sdk::AdvertisingId& answer) { State().clientAdvertisingID = answer.id; });
        state.clientDeviceID = service->DeviceId();
    }
    ReadStoredPlaytime(state);
    Log("Initialized");
}

bool Analytics::IsInitialized() {
    return State().isInitialized;
}

// The playtime base and its read flag stay as they are. Reading the total again in the same world
// would add this world's seconds a second time.
void Analytics::CleanInstance() {
    AnalyticsState& state = State();
    state.isInitialized = false;
    state.queue.reset();
    state.lastFTUELog = 0;
}

void Analytics::Log(std::string_view text) {
    base::Log::Info("<b>ANALYTICS</b> " + std::string(text));
}

void Analytics::Warn(std::string_view text) {
    base::Log::Warning("<b>ANALYTICS Warning</b> " + std::string(text));
}

void Analytics::ProcessEvent(std::string_view eventName, std::optional<EventParams> eventParams) {
    AnalyticsState& state = State();
    if (!state.queue) {
        state.queue.emplace();
    }
    if (eventName.empty() || !eventParams) {
        Warn("event not valid, null or empty or params null");
        return;
    }
    // Added when the event is raised, not when it is sent, so an event that waits in the queue
    // still reports the balances and playtime of its own moment.
    AddCommonParams(*eventParams);
    state.queue->push_back({std::string(eventName), std::move(*eventParams)});
    // An event raised while another is being sent (a save that reports a failure, say) waits its turn.
    if (state.sending) {
        return;
    }
    state.sending = true;
    // If sending A raises B, the inner call only queues B and returns, and this loop sends it once
    // A is done. Events thus leave in the order they were raised, without nesting.
    while (!state.queue->empty()) {
        const EventData next = std::move(state.queue->front());
        state.queue->pop_front();
        Deliver(next);
    }
    state.sending = false;
}

void Analytics::AddCommonParams(EventParams& eventParams) {
    Game* game = App::GetGame();
    // Without a game the event still goes out, just without the common parameters.
    if (game == nullptr) {
        return;
    }
    AnalyticsState& state = State();
    try {
        const std::string book = game->BookLast();
        const int playtime = PlaytimeSeconds(state);
        // Add throws on the first name the event already holds, which ends the chain: an event
        // with its own "season" gets the player and the balances but nothing after them, and the
        // playtime is not stored. Infinite tickets are reported as -1.
        eventParams.Add("fb_pid", WithoutPlayerFallback(FirebaseManager::PlayerId()))
            .Add("balance_tickets", game->InfiniteTickets() ? -1 : game->Tickets())
            .Add("balance_gems", game->Gems())
            .Add("season", book)
            .Add("episode_number", game->PlayingEpisodeGet(book))
            .Add("episode_name", App::GetEpisodeName())
            .Add("dvid", state.clientDeviceID)
            .Add("adid", state.clientAdvertisingID)
            .Add("playtime_seconds", playtime);
        if (engine::Preferences* preferences = Device::Preferences()) {
            // Stored with each event that gets this far, so the next launch counts on from the
            // last one.
            preferences->SetInt(PREFS_PLAYTIME, playtime);
            preferences->Save();
        }
    } catch (const std::exception&) {
        // A parameter the event already holds keeps the event as it is; what was added stays.
    }
}

void Analytics::SendEvent(const std::string& eventName, const EventParams& eventParams) {
    std::optional<int> landmark;
    Game* game = App::GetGame();
    if (eventName == FTUE_EVENT) {
        landmark = LandmarkOf(eventParams);
        // Checked again although Send_FTUE has compared already, because the landmark is stored
        // only after sending. If step 5 is queued twice behind another event, the first stores 5
        // and the second stops here, as 5 is not above 5.
        if (!landmark || (game != nullptr && *landmark <= game->FTUE_Landmark())) {
            return;
        }
    }
    try {
        std::vector<sdk::AnalyticsParameter> typed;
        for (const auto& [name, value] : eventParams.Items()) {
            if (auto parameter = Typed(name, value)) {
                typed.push_back(std::move(*parameter));
            }
        }
        if (sdk::Analytics* service = Service()) {
            service->LogEvent(eventName, std::move(typed));
        }
        if (Device::Host().IsDevelopmentBuild()) {
            base::Log::Info("➜ " + eventName + " " + AsJson(eventParams).Dump());
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        // Leaves before the landmark is stored, so a step whose sending threw can be sent again.
        return;
    }
    // Stored after the event has been handed over. An event raised by this save joins the queue,
    // since ProcessEvent is still sending.
    if (landmark && game != nullptr) {
        try {
            game->SetFTUE_Landmark(*landmark);
            game->Save(false, true);
        } catch (const std::exception& exception) {
            base::Log::Error(exception.what());
        }
    }
}

void Analytics::Send_FTUE(FTUE_Steps step) {
    std::string_view name = FTUE_StepName(step);
    constexpr std::size_t PREFIX = 9;
    // Drops the first nine characters of the step's name; a name of nine or fewer is sent whole.
    if (name.size() > PREFIX) {
        name.remove_prefix(PREFIX);
    }
    const int number = static_cast<int>(step);
    Game* game = App::GetGame();
    // With no game the stored landmark counts as 0, so any step numbered above 0 is sent.
    const int stored = game != nullptr ? game->FTUE_Landmark() : 0;
    if (stored < number) {
        // The number travels as text because LandmarkOf accepts nothing else; an int here would be
        // logged as an error and the event dropped.
        ProcessEvent(FTUE_EVENT,
                     EventParams{{"step_number", std::to_string(number)}, {"step_name", std::string(name)}});
        return;
    }
    AnalyticsState& state = State();
    // Only a repeat of the last skipped step stays silent: skipping 5, 5, 6 logs 5 and 6 once
    // each, while 5, 6, 5 logs three times.
    if (number != state.lastFTUELog) {
        base::Log::Info("➜ <color=red>! Skipped</color> FTUE Step #<b>" + std::string(name) +
                        "</b> <i>(last step saved: " + std::to_string(stored) + "</i>");
        state.lastFTUELog = number;
    }
}

}  // namespace core
