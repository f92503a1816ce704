// The backend's analytics stream: events with typed parameters, user properties and the instance id; and the engine's
// own analytics service, held until the player's data choice lets it start.
#pragma once

namespace sdk {

class Analytics {
public:
    virtual ~Analytics() = default;
};

}  // namespace sdk
