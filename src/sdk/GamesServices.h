// The games services' sign-in: activation, authentication and the one-time server code with which the backend links
// the account; and the start of the engine vendor's gaming services, which purchasing awaits.
#pragma once

#include <functional>
#include <string>

#include "sdk/Task.h"

namespace sdk {

enum class SignInStatus { Success, Canceled, InternalError };

inline const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::InternalError: return "InternalError";
    }
    return "InternalError";
}

class GamesServices {
public:
    virtual ~GamesServices() = default;

    virtual void Activate(bool debugLog) = 0;
    virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
    // The one-time server code (secret: never logged); empty when none could be had.
    virtual void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string code)> done) = 0;

    // The engine vendor's gaming services, started once under an environment name.
    virtual void StartEngineServices(std::string environment, TaskDone done) = 0;
};

}  // namespace sdk
