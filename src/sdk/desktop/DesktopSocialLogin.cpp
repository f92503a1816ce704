#include "sdk/desktop/DesktopSocialLogin.h"

#include "base/Text.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view SOCIAL_PROVIDER = "facebook";
constexpr std::string_view TOKEN_FILE = "social-session.json";
constexpr std::string_view GAMES_PROVIDER = "google";

// The picker's buttons: one per simulated account, then "Cancel", whose index is the accounts' count.
std::vector<std::string> PickerOutcomes(std::string_view verb) {
    std::vector<std::string> outcomes;
    outcomes.reserve(SIMULATED_ACCOUNTS.size());
    for (const std::string& account : SIMULATED_ACCOUNTS) {
        outcomes.push_back(std::string(verb) + " " + account);
    }
    outcomes.emplace_back("Cancel");
    return outcomes;
}

std::optional<std::string> PickedAccount(int outcome) {
    if (outcome < 0 || outcome >= static_cast<int>(SIMULATED_ACCOUNTS.size())) {
        return std::nullopt;
    }
    return base::ToLower(SIMULATED_ACCOUNTS[static_cast<std::size_t>(outcome)]);
}

base::Json SocialLoginBody(std::string_view provider, const std::string& account) {
    return base::Json::Object().Set("provider", provider).Set("account", account);
}

}  // namespace

DesktopSocialLogin::DesktopSocialLogin(BackendClientOptions options)
    : client(std::move(options)), kept(BackendSession::OpenFile(client.Options().dataFolder / TOKEN_FILE)) {
    if (kept->SignedIn()) {
        token = AccessToken{kept->Token(), kept->Uid()};
    }
}

void DesktopSocialLogin::LogOut() {
    token.reset();
    kept->Forget();
}

void DesktopSocialLogin::Start(std::function<void()> started, std::function<void(bool)> coveringGame) {
    covering = std::move(coveringGame);
    client.Later([this, started = std::move(started)] {
        isStarted = client.Faults().Get() == ClientFault::None;
        started();
    });
}

void DesktopSocialLogin::LogIn(std::vector<std::string> readPermissions, std::function<void(const LoginResult&)> done) {
    if (covering) covering(false);
    ShowSimulationSheet(
        {"Simulated sign-in",
         "A phone would show the social network's login here, asking for the player's " +
             base::Join(readPermissions, " and ") + ". Choose an account.",
         PickerOutcomes("Log in as")},
        [this, done = std::move(done)](int outcome) {
            if (covering) covering(true);
            const auto account = PickedAccount(outcome);
            if (!account) {
                client.Later([done] { done({true, {}, std::nullopt}); });
                return;
            }
            client.Send(
                engine::HttpMethod::Post, "/auth/social/login", SocialLoginBody(SOCIAL_PROVIDER, *account), false,
                [this, done](const BackendAnswer& answer) {
                    LoginResult result;
                    if (answer.ok && !answer.body.GetString("accessToken").empty()) {
                        token = AccessToken{answer.body.GetString("accessToken"), answer.body.GetString("userId")};
                        kept->Replace(token->userId, token->token);
                        result.accessToken = token;
                    } else {
                        result.error = answer.error.empty() ? "no access token" : answer.error;
                    }
                    done(result);
                });
        });
}

void DesktopGamesServices::Authenticate(std::function<void(SignInStatus)> done) {
    ShowSimulationSheet(
        {"Simulated sign-in", "A phone would sign the player in to its games services here. Choose an account.",
         PickerOutcomes("Sign in as")},
        [this, done = std::move(done)](int outcome) {
            account = PickedAccount(outcome);
            const SignInStatus status = !account                                     ? SignInStatus::Canceled
                                        : client.Faults().Get() != ClientFault::None ? SignInStatus::InternalError
                                                                                     : SignInStatus::Success;
            client.Later([done, status] { done(status); });
        });
}

void DesktopGamesServices::RequestServerSideAccess(bool /*forceRefreshToken*/,
                                                   std::function<void(std::string code)> done) {
    if (!account) {
        client.Later([done = std::move(done)] { done({}); });
        return;
    }
    // The simulated network's access token serves as the one-time server code the backend checks.
    client.Send(engine::HttpMethod::Post, "/auth/social/login", SocialLoginBody(GAMES_PROVIDER, *account), false,
                [done = std::move(done)](const BackendAnswer& answer) {
                    done(answer.ok ? answer.body.GetString("accessToken") : std::string());
                });
}

void DesktopGamesServices::StartEngineServices(std::string /*environment*/, TaskDone done) {
    const bool fails = client.Faults().Get() != ClientFault::None;
    if (client.Faults().Get() == ClientFault::Stall) {
        return;
    }
    client.Later([done = std::move(done), fails] {
        done(fails ? TaskResult::Failed("the engine's services are unreachable") : TaskResult::Done());
    });
}

std::unique_ptr<sdk::SocialLogin> MakeDesktopSocialLogin(BackendClientOptions options) {
    return std::make_unique<DesktopSocialLogin>(std::move(options));
}

std::unique_ptr<sdk::GamesServices> MakeDesktopGamesServices(BackendClientOptions options) {
    return std::make_unique<DesktopGamesServices>(std::move(options));
}

}  // namespace sdk::desktop
