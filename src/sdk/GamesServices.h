// The games services' sign-in: activation, authentication and the one-time server code with which the backend links the
// account.
#pragma once

namespace sdk {

class GamesServices {
public:
    virtual ~GamesServices() = default;
};

}  // namespace sdk
