// The backend's cloud messaging: the device's push token and the messages pushed to it.
#pragma once

namespace sdk {

class Messaging {
public:
    virtual ~Messaging() = default;
};

}  // namespace sdk
