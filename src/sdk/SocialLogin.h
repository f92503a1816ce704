// The social network's login: its SDK's start, the player's login with read permissions, the current access token,
// log-out.
#pragma once

namespace sdk {

class SocialLogin {
public:
    virtual ~SocialLogin() = default;
};

}  // namespace sdk
