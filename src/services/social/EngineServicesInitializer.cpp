/*
 * Runs the start of the gaming services as a coroutine guarded by two flags in the current World's
 * state. The first caller raises `initializing`, sends the request and waits for the callback's
 * answer; callers arriving meanwhile wait on the flags alone. Only success sets `isInitialised`,
 * so after a failure the next call tries again.
 */
#include "services/social/EngineServicesInitializer.h"

#include <memory>
#include <optional>
#include <string>

#include "base/Log.h"
#include "engine/scene/World.h"
#include "sdk/GamesServices.h"
#include "sdk/Services.h"

namespace core::EngineServicesInitializer {

namespace {

struct StartState {
    bool isInitialised = false;
    bool initializing = false;
};

StartState& State() {
    return engine::World::Current().State<StartState>();
}

// Clears `initializing` however the start ends, an unexpected exception included, so that nobody waits for ever.
struct StartInProgress {
    StartInProgress() { State().initializing = true; }
    ~StartInProgress() { State().initializing = false; }
    StartInProgress(const StartInProgress&) = delete;
    StartInProgress& operator=(const StartInProgress&) = delete;
};

}  // namespace

engine::Routine Initialize() {
    if (State().initializing) {
        // The second condition releases the waiters when the start fails. They return without
        // retrying, so a caller that needs the services has to check IsInitialised() afterwards.
        co_await engine::Until([] { return State().isInitialised || !State().initializing; });
        co_return;
    }
    if (State().isInitialised) {
        co_return;
    }
    // Lives in the coroutine frame, so each co_return below clears the flag, and so does
    // destroying the routine while it waits.
    const StartInProgress inProgress;
    sdk::GamesServices* service = sdk::GetServices().gamesServices.get();
    if (service == nullptr) {
        base::Log::Error("Engine services could not start: no service on this device");
        co_return;
    }
    // Shared with the callback, which can then still write its answer if the routine has been
    // destroyed in the meantime.
    auto answer = std::make_shared<std::optional<sdk::TaskResult>>();
    service->StartEngineServices(ENVIRONMENT, [answer](const sdk::TaskResult& result) { *answer = result; });
    // The frame keeps the answer alive; the condition only looks at it.
    const std::optional<sdk::TaskResult>* arrived = answer.get();
    co_await engine::Until([arrived] { return arrived->has_value(); });
    const sdk::TaskResult& result = **answer;
    if (result.Succeeded()) {
        State().isInitialised = true;
        co_return;
    }
    base::Log::Error(result.error);
    if (result.code) {
        base::Log::Error("Engine services request failed with error code " + std::to_string(*result.code));
    } else {
        base::Log::Error("Engine services failed to initialise");
    }
}

bool IsInitialised() {
    return State().isInitialised;
}

bool initializing() {
    return State().initializing;
}

}  // namespace core::EngineServicesInitializer
