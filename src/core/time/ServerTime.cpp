/*
 * Fetches the time from the backend over HTTP and uses it to judge the device clock. A fetch is
 * started on enabling, on return from the background, or by a query that finds the held time
 * expired; it stamps lastFetch, waits for the answer, parses it in Read and lets
 * InitializeLocalTime take the clock reference. The static queries do not wait: they answer from
 * what is held and at most start a fetch, so a caller that needs the fresh result listens to
 * OnFetch. The instance, the event and the clock reference are state of the current world.
 */
#include "core/time/ServerTime.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "base/Json.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/time/NetworkTime.h"
#include "engine/host/Host.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ServerTime>("ServerTime");

constexpr std::string_view FUNCTION_PATH = "/mm";
constexpr int LARGEST_QUERY_NUMBER = 2147483647;  // exclusive
// Seconds by which the device clock may differ from the server time when the reference is taken:
// 299 is accepted, 300 is not.
constexpr float TRUSTED_DEVIATION = 300;
// Seconds by which the device clock may later stray from the reference: 29 passes, 30 fails.
constexpr float LOCAL_DRIFT = 30;

// Kept in the world rather than in the component, so that the static queries can reach it when no
// component is registered.
struct Shared {
    engine::Ref<ServerTime> instance;
    engine::Event<> OnFetch;
    // Device time at the last local-clock check; 0 while the clock is not trusted.
    std::int64_t _localTime = 0;
    // Device time less the seconds since the start, when the clock was first trusted.
    std::int64_t _deviationReference = 0;
};

Shared& State() {
    return engine::World::Current().State<Shared>();
}

// Accepts only a text that is a number from its first to its last character. from_chars alone
// would stop at the "a" of "12a" and report success, hence the check of the end; an empty text and
// a value beyond 64 bits give nullopt too.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The yardstick the device clock is measured against; the fraction of a second is cut off.
std::int64_t SecondsSinceStart() {
    return static_cast<std::int64_t>(engine::World::Current().GetTime().realTime);
}

}  // namespace

ServerTime* ServerTime::instance() {
    return State().instance.Get();
}

engine::Event<>& ServerTime::OnFetch() {
    return State().OnFetch;
}

bool ServerTime::Registered() const {
    return State().instance.Get() == this;
}

// The difference is taken without its sign, so a clock set back by 1200 s or more expires the held
// time just as one that ran forward. A lastFetch of 0 lies so far back that it counts as expired.
bool ServerTime::Expired() const {
    return std::fabs(static_cast<float>(NetworkTime::NowTS() - lastFetch)) >= static_cast<float>(TIME_VALID);
}

void ServerTime::Wake() {
    if (State().instance) {
        return;  // the first one serves the game
    }
    State().instance = this;
}

void ServerTime::OnEnable() {
    // The first fetch, as soon as the component can run routines.
    if (Registered() && lastFetch == 0 && App::Internet()) {
        TryFetch();
    }
}

void ServerTime::OnPause(bool paused) {
    if (paused || !Registered() || fetching || !App::Internet()) {
        return;
    }
    // A return within 50 s of the last stamp asks for nothing; again the sign is dropped, so a
    // clock set far back leads to a new fetch.
    if (std::llabs(NetworkTime::NowTS() - lastFetch) >= FETCH_RETURN_BG) {
        TryFetch();
    }
}

void ServerTime::OnDestroy() {
    // Destroying a component that came second must not clear what the registered one still uses.
    if (!Registered()) {
        return;
    }
    Shared& shared = State();
    shared.instance.Reset();
    shared.OnFetch.Clear();
    // With 0 here, the first successful fetch of a later component takes a new reference.
    shared._localTime = 0;
    shared._deviationReference = 0;
}

void ServerTime::TryFetch() {
    // Besides the two conditions named in the header, the component must be active and enabled,
    // since the fetch runs as its routine.
    if (!fetching && App::Internet() && IsActiveAndEnabled()) {
        StartRoutine(FetchServerTime());
    }
}

engine::Routine ServerTime::FetchServerTime() {
    Constants::LogVerbose("--- Fetch server time");
    fetching = true;
    // Stamped before the request, so that a failed one counts as well: IsValid and NowMS then wait
    // 1200 s before they ask again.
    lastFetch = NetworkTime::NowTS();
    // An answer left over from the previous fetch would end the wait below at once.
    answer.reset();
    const auto address = DeploymentAccessor::Current().FUNCTIONS_URL();
    engine::Http* http = Device::Http();
    if (address && !address->empty() && http != nullptr) {
        engine::HttpRequest ask;
        // The random number varies the address, so a cache that goes by the address is unlikely to
        // answer with an old time.
        ask.url = *address + std::string(FUNCTION_PATH) +
                  "?r=" + std::to_string(Device::Host().RandomRange(0, LARGEST_QUERY_NUMBER));
        ask.timeoutSeconds = TIMEOUT;
        // The callback just stores the result; the routine wakes on it and does the parsing.
        request = http->Send(std::move(ask), [this](const engine::HttpResult& result) { answer = result; });
        co_await engine::Until([this] { return answer.has_value(); });
        Read(*answer);
    } else {
        // A build without the backend's functions (a page shown on its own) has no time to ask for.
        base::Log::Warning("No address for the server time");
    }
    // Reached after a success, a failure and a missing address alike. The flag is cleared before
    // the event, so listeners see the fetch as finished.
    fetching = false;
    State().OnFetch.Raise();
}

// The early returns leave the held time as it was; a time text that does not parse sets it to 0.
void ServerTime::Read(const engine::HttpResult& result) {
    if (!result.Succeeded()) {
        base::Log::Error("Unable to get server time");
        return;
    }
    if (result.body.empty()) {
        return;
    }
    base::JsonError error;
    const auto json = base::Json::TryParse(result.body, &error);
    if (!json) {
        base::Log::Error(error.ToString());
        return;
    }
    const base::Json* time = json->Find("time");
    if (time == nullptr || !time->IsString() || time->AsString().empty()) {
        return;
    }
    const std::string& text = time->AsString();
    const auto milliseconds = ParseInt64(text);
    // Cutting the last three digits turns milliseconds into whole seconds: "1700000123456" gives
    // 1700000123. A text of three characters or fewer leaves no seconds and is refused.
    const auto seconds = text.size() > 3 ? ParseInt64(std::string_view(text).substr(0, text.size() - 3)) : std::nullopt;
    if (milliseconds && seconds) {
        serverTimeMS = *milliseconds;
        serverTime = *seconds;
        // After a success the 1200 s run from the arrival of the answer.
        lastFetch = NetworkTime::NowTS();
        InitializeLocalTime();
    } else {
        serverTime = 0;
        serverTimeMS = 0;
        base::Log::Error("Error parsing server time");
    }
    if (Constants::VERBOSE()) {
        base::Log::Info("--- Server time: {0} parsed {1} seconds", text, serverTime);
    }
}

void ServerTime::InitializeLocalTime() {
    Shared& shared = State();
    if (shared._localTime != 0) {
        return;  // the reference is taken once
    }
    shared._localTime = NetworkTime::NowTS();
    // With a server time of 1700000123 and a device clock of 1700000100 the deviation is 23, so
    // the clock is trusted; 40 s after the start the reference becomes 1700000060.
    const float deviation = std::floor(std::fabs(static_cast<float>(serverTime - shared._localTime)));
    if (deviation < TRUSTED_DEVIATION) {
        shared._deviationReference = shared._localTime - SecondsSinceStart();
        base::Log::Info(base::Format("--- Local time is valid, deviation from server time: {0}", deviation));
    } else {
        // Back to 0, so the next successful fetch tries again and IsValidLocalTime answers false
        // until one is accepted.
        shared._localTime = 0;
        base::Log::Info(base::Format("--- Local time is NOT valid, deviation from server time: {0}", deviation));
    }
}

bool ServerTime::IsValid() {
    ServerTime* self = instance();
    if (self == nullptr) {
        return false;
    }
    bool valid = false;
    if (self->Expired()) {
        self->TryFetch();
    } else {
        // A recent stamp is not enough: after a failed first fetch serverTime is still 0.
        valid = self->serverTime != 0;
    }
    if (Constants::VERBOSE()) {
        base::Log::Info("--- ServerTime IsValid: {0}", valid);
    }
    return valid;
}

std::int64_t ServerTime::NowMS() {
    ServerTime* self = instance();
    if (self == nullptr) {
        return NetworkTime::NowMS();
    }
    if (self->Expired()) {
        self->TryFetch();
    }
    // An expired server time is still returned while its refetch runs.
    return self->serverTimeMS != 0 ? self->serverTimeMS : NetworkTime::NowMS();
}

bool ServerTime::IsValidLocalTime() {
    if (Device::Host().IsDevelopmentBuild()) {
        return true;
    }
    Shared& shared = State();
    if (shared._localTime == 0) {
        return false;
    }
    const std::int64_t now = NetworkTime::NowTS();
    // A clock earlier than at the last check was set back. _localTime keeps the later value, so
    // the answer stays false until the clock has caught up with it.
    if (now < shared._localTime) {
        base::Log::Info("--- Local time is valid: false, local time has been delayed");
        return false;
    }
    shared._localTime = now;
    // On an untouched clock, the present less the seconds since the start gives the reference
    // again. With a reference of 1700000060 and 100 s since the start, 1700000160 deviates by 0; a
    // clock put an hour ahead deviates by 3600 and fails.
    const float deviation =
        std::floor(std::fabs(static_cast<float>(shared._localTime - SecondsSinceStart() - shared._deviationReference)));
    const bool valid = deviation < LOCAL_DRIFT;
    base::Log::Info(base::Format("--- Local time is valid: {0}, deviation from reference: {1}", valid, deviation));
    return valid;
}

}  // namespace core
