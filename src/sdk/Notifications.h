// The device's local notifications: a channel, notifications scheduled with a fire time, cancelled by id or all at
// once.
#pragma once

namespace sdk {

class Notifications {
public:
    virtual ~Notifications() = default;
};

}  // namespace sdk
