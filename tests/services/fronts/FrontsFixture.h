// A running game core started as the application starts it: the game's own root object and templates, the cloud
// front over fake accounts, database and remote values, and fake analytics, attribution, sign-ins, support,
// notifications and share sheet installed as the world's services before the start. Frames deliver the services'
// answers before each step, as a later frame would.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/config/DeploymentAccessor.h"
#include "core/crypto/Encrypter.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "sdk/Services.h"
#include "services/cloud/FirebaseManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {

class FrontsTest : public CoreTest {
protected:
    static constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";

    FrontsTest() {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        host.SetDevelopmentBuild(false);
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        sdk::Services& services = sdk::GetServices();
        analytics = Install<RecordingAnalytics>(services.analytics);
        attribution = Install<ScriptedAttribution>(services.attribution);
        social = Install<ScriptedSocialLogin>(services.socialLogin, pending);
        games = Install<ScriptedGamesServices>(services.gamesServices, pending);
        support = Install<ScriptedSupport>(services.support);
        notifications = Install<ScriptedNotifications>(services.notifications);
        share = Install<RecordingShare>(services.share);
        accounts = Install<FakeAccounts>(services.accounts, pending);
        Install<FakeDatabase>(services.database, pending);
        auto* remote = Install<FakeRemoteValues>(services.remoteValues, pending);
        // The backend's start reconciles only once the initial values have arrived.
        auto& variables = DeploymentAccessor::Current().environment.Variables.items;
        variables.push_back({"KEY_CONFIG", "KEY_CONFIG"});
        variables.push_back({"KEY_INITIAL_VALUES", "KEY_INITIAL_VALUES"});
        remote->server = {{"KEY_CONFIG", "{}"}, {"KEY_INITIAL_VALUES", R"({"gems": 30, "tickets": 3})"}};
        world.SetSceneFiller([](engine::Scene&) { return true; });
        world.LoadScene("1_Launch");
        Step(1);
        App::Startup();
        PopupManager::Initialize();
    }

    template <class Fake, class Interface, class... Args>
    static Fake* Install(std::unique_ptr<Interface>& slot, Args&... args) {
        slot = std::make_unique<Fake>(args...);
        return static_cast<Fake*>(slot.get());
    }

    // Frames of a sixtieth of a second; each first delivers the answers given so far.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            pending.Deliver();
            world.Step(FRAME);
        }
    }
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // The launch's consent steps with the terms accepted, then the backend's start until it has signed a player in.
    void StartBackend() {
        FirebaseManager::Instance()->OnTransparencyChecked();
        FirebaseManager::Instance()->OnTermsAccepted();
        Seconds(2);
    }
    Game& Profile() { return *Game::Instance(); }
    static void OpenSaveGate() { InitialValues::LoadJson("{}"); }
    // The stored profile deciphered, or nothing when there is no readable file.
    std::optional<base::Json> StoredProfile() const {
        const auto text = base::ReadFile(host.DataFolder() / "Data/savegame.dat");
        if (!text) return std::nullopt;
        const auto plain = Encrypter::DecryptRijndael(*text, PHRASE);
        return plain ? base::Json::TryParse(*plain) : std::nullopt;
    }
    int SocialConnects() const { return *socialConnects; }

    Pending pending;
    RecordingAnalytics* analytics = nullptr;
    ScriptedAttribution* attribution = nullptr;
    ScriptedSocialLogin* social = nullptr;
    ScriptedGamesServices* games = nullptr;
    ScriptedSupport* support = nullptr;
    ScriptedNotifications* notifications = nullptr;
    RecordingShare* share = nullptr;
    FakeAccounts* accounts = nullptr;
    std::shared_ptr<int> socialConnects = [] {
        auto count = std::make_shared<int>(0);
        CoreNetwork::OnSocialConnect().Subscribe([count] { ++*count; });
        return count;
    }();
};

}  // namespace core::testing
