// The trusted time: fetched from the backend's time function, held for twenty minutes (not advanced meanwhile),
// and the judge of whether the device clock can be trusted, i.e. has not been moved since the server time was
// seen. Timed rewards and ad rules that must resist clock changes use it. The first component created serves
// the whole game; its request goes to the deployment's functions address + "/mm".
#pragma once

#include <cstdint>
#include <optional>

#include "engine/net/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace core {

class ServerTime : public engine::Component {
public:
    static constexpr double TIMEOUT = 10;
    static constexpr std::int64_t TIME_VALID = 1200;
    static constexpr std::int64_t FETCH_RETURN_BG = 50;

    // The registered component, or null.
    static ServerTime* instance();
    // Raised after every finished request, successful or not.
    static engine::Event<>& OnFetch();

    // A server time is held and its request started less than 1200 s ago; an older one starts a refetch and
    // answers false.
    static bool IsValid();
    // The server time of the last successful fetch, or the device's when none is held.
    static std::int64_t NowMS();
    // The device clock has not been moved since the server time was first seen.
    static bool IsValidLocalTime();

    std::int64_t lastFetch = 0;
    bool fetching = false;
    std::int64_t serverTime = 0;
    std::int64_t serverTimeMS = 0;

protected:
    void Wake() override;
    void OnEnable() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    bool Registered() const;
    bool Expired() const;
    // Starts a fetch unless one is in flight or the network is off.
    void TryFetch();
    engine::Routine FetchServerTime();
    void Read(const engine::HttpResult& result);
    void InitializeLocalTime();

    engine::HttpCall request;
    std::optional<engine::HttpResult> answer;
};

}  // namespace core
