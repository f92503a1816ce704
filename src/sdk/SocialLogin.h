// The social network's login: its SDK's start, the player's login with read permissions, the current access token,
// log-out, and the SDK's covering of the game while its own screens show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct AccessToken {
    // Secret: never logged.
    std::string token;
    std::string userId;
};

struct LoginResult {
    bool cancelled = false;
    std::string error;
    // Set when the player is logged in.
    std::optional<AccessToken> accessToken;
};

class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    // Starts the SDK; `started` is called once it has tried, `covering` whenever its screens hide or show the game
    // (true when the game shows again).
    virtual void Start(std::function<void()> started, std::function<void(bool gameShown)> covering) = 0;
    virtual bool IsStarted() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserIdCollection(bool enabled) = 0;
    virtual void LogIn(std::vector<std::string> readPermissions, std::function<void(const LoginResult&)> done) = 0;
    // The current access token; null when nobody is logged in.
    virtual const AccessToken* CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;
};

}  // namespace sdk
