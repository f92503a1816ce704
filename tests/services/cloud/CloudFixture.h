// A running game core with the cloud front on its root object, over fake accounts, database and remote values
// installed as the world's services. Frames deliver the services' answers before each step, as a later frame
// would; the deployment names each remote parameter after itself.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/RunnerLaunch.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "sdk/Services.h"
#include "services/cloud/CloudQueue.h"
#include "services/cloud/CloudReconciliation.h"
#include "services/cloud/FirebaseManager.h"
#include "services/cloud/RemoteConfig.h"
#include "services/consent/UserConsent.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/cloud/FakeCloud.h"

namespace core::testing {

class CloudTest : public CoreTest {
protected:
    static constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";
    static constexpr std::string_view GAME_CONFIG = R"({"ticketsMax": 5})";
    static constexpr std::string_view INITIAL_VALUES = R"({"gems": 30, "tickets": 3})";

    CloudTest() {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        sdk::Services& services = sdk::GetServices();
        services.accounts = std::make_unique<FakeAccounts>(pending);
        services.database = std::make_unique<FakeDatabase>(pending);
        services.remoteValues = std::make_unique<FakeRemoteValues>(pending);
        services.analytics = std::make_unique<CloudAnalytics>(pending);
        services.socialLogin = std::make_unique<CloudSocialLogin>(pending);
        services.gamesServices = std::make_unique<CloudGamesServices>(pending);
        auto& variables = DeploymentAccessor::Current().environment.Variables.items;
        for (const char* name : {"KEY_CONFIG", "KEY_SHOP", "KEY_SPINNER", "KEY_SPECIALOFFER", "KEY_SEASONALGIFT",
                                 "KEY_INITIAL_VALUES", "KEY_CLOSET", "KEY_DAILY_PRIZES", "KEY_HOME_REWARDED_AD",
                                 "KEY_SCENE_CHANGE_AD", "KEY_BANNERS", "KEY_AB_S5_UNLOCK_ALL_CLOSET",
                                 "KEY_AB_NARRATIVE", "KEY_END_EPISODE_AD", "KEY_TESTAB", "KEY_FEATURED_BOOKS"}) {
            variables.push_back({name, name});
        }
        Remote().server = {{"KEY_CONFIG", std::string(GAME_CONFIG)},
                           {"KEY_INITIAL_VALUES", std::string(INITIAL_VALUES)}};
        world.SetSceneFiller([](engine::Scene&) { return true; });
        world.LoadScene("1_Launch");
        Step(1);
        App::Startup();
        PopupManager::Initialize();
    }

    FakeAccounts& Accounts() { return static_cast<FakeAccounts&>(*sdk::GetServices().accounts); }
    FakeDatabase& Database() { return static_cast<FakeDatabase&>(*sdk::GetServices().database); }
    FakeRemoteValues& Remote() { return static_cast<FakeRemoteValues&>(*sdk::GetServices().remoteValues); }
    CloudSocialLogin& Social() { return static_cast<CloudSocialLogin&>(*sdk::GetServices().socialLogin); }
    CloudAnalytics& Analytics() { return static_cast<CloudAnalytics&>(*sdk::GetServices().analytics); }
    CloudGamesServices& Games() { return static_cast<CloudGamesServices&>(*sdk::GetServices().gamesServices); }
    FirebaseManager& Front() { return *FirebaseManager::Instance(); }
    Game& Profile() { return *Game::Instance(); }

    // Frames of a sixtieth of a second; each first delivers the answers given so far.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            pending.Deliver();
            world.Step(FRAME);
        }
    }
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // The launch's consent steps, with the terms accepted, then start-up until it settles.
    void StartUp(double seconds = 2) {
        RunnerLaunch::OnTransparencyChecked().Raise();
        UserConsent::TryAcceptLegalTerms();
        Seconds(seconds);
    }
    // A profile that was played on this device: its last save's time stamp and its games played.
    void PlayedLocally(std::int64_t stamp, int gamesPlayed) {
        Profile().SetGamesPlayed(gamesPlayed);
        Profile().SetTimestamp(std::to_string(stamp));
    }
    // A user this device remembers, and their cloud node.
    void RememberUser(std::string uid, base::Json node = {}) {
        Accounts().current = sdk::User{uid, "", {}};
        if (!node.IsNull()) Database().root.Set(uid, std::move(node));
    }
    static base::Json CloudProfile(std::string_view stamp, std::string_view version = "1", int gems = 99) {
        return base::Json::Parse(fmt::format(R"({{"progress":{{"version":"{}","timestamp":"{}"}},)"
                                             R"("status":{{"gems":"{}","gamesplayed":"4"}},"library":{{}}}})",
                                             version, stamp, gems));
    }
    int Count(const std::vector<std::string>& calls, std::string_view prefix) const {
        int count = 0;
        for (const auto& call : calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    Pending pending;
};

}  // namespace core::testing
