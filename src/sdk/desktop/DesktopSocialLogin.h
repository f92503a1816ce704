// The social network's login and the games services' sign-in on the desktop: the account picker is a simulation
// sheet, and the chosen account's credential comes from the local backend's simulated network
// (POST /auth/social/login), which issues and later checks it. Credentials stay in memory and never reach the log.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/GamesServices.h"
#include "sdk/SocialLogin.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

// The simulated accounts offered by the pickers, top to bottom.
inline const std::vector<std::string> SIMULATED_ACCOUNTS = {"Alex", "Sam"};

class DesktopSocialLogin final : public sdk::SocialLogin {
public:
    explicit DesktopSocialLogin(BackendClientOptions options) : client(std::move(options)) {}

    void Start(std::function<void()> started, std::function<void(bool)> covering) override;
    bool IsStarted() const override { return isStarted; }
    void ActivateApp() override {}
    void SetAdvertiserIdCollection(bool enabled) override { advertiserIdCollection = enabled; }
    void LogIn(std::vector<std::string> readPermissions, std::function<void(const LoginResult&)> done) override;
    const AccessToken* CurrentAccessToken() const override { return token ? &*token : nullptr; }
    void LogOut() override { token.reset(); }

    bool AdvertiserIdCollection() const { return advertiserIdCollection; }
    FaultSwitch& Faults() { return client.Faults(); }

private:
    BackendClient client;
    bool isStarted = false;
    bool advertiserIdCollection = false;
    std::function<void(bool)> covering;
    std::optional<AccessToken> token;
};

class DesktopGamesServices final : public sdk::GamesServices {
public:
    explicit DesktopGamesServices(BackendClientOptions options) : client(std::move(options)) {}

    void Activate(bool /*debugLog*/) override {}
    void Authenticate(std::function<void(SignInStatus)> done) override;
    void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string code)> done) override;
    void StartEngineServices(std::string environment, TaskDone done) override;

    FaultSwitch& Faults() { return client.Faults(); }

private:
    BackendClient client;
    // The account chosen at the last authentication.
    std::optional<std::string> account;
};

std::unique_ptr<sdk::SocialLogin> MakeDesktopSocialLogin(BackendClientOptions options);
std::unique_ptr<sdk::GamesServices> MakeDesktopGamesServices(BackendClientOptions options);

}  // namespace sdk::desktop
