/*
 * Installs the support service once and opens its screens for the current player. The first
 * component to wake stores itself in the World's state, survives scene changes and installs the
 * service; the static Show methods go through that instance and do nothing while there is none or
 * the device has no service.
 */
#include "services/support/HelpshiftManager.h"

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "engine/host/Host.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<HelpshiftManager>("HelpshiftManager");

struct SupportState {
    engine::Ref<HelpshiftManager> instance;
};

SupportState& State() {
    return engine::World::Current().State<SupportState>();
}

// Climbs to the topmost parent, since Wake() keeps the whole tree across scenes and not just this
// object.
engine::Object& RootOf(engine::Object& object) {
    engine::Object* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return *root;
}

// A support setting of the chosen deployment; empty, with a warning, when the deployment lacks it, since support
// then cannot find the game.
std::string SupportSetting(std::string_view name) {
    std::optional<std::string> value = Game::Deployment().Variables()[name];
    if (!value || value->empty()) {
        base::Log::Warning("HelpshiftManager: the deployment has no " + std::string(name) +
                           "; customer support is started without it");
        return {};
    }
    return std::move(*value);
}

}  // namespace

HelpshiftManager* HelpshiftManager::instance() {
    return State().instance.Get();
}

void HelpshiftManager::Wake() {
    // A second copy, for instance from a scene loaded again, stops here: it neither installs the
    // service again nor replaces the instance, and its `helpshiftX` stays null.
    if (instance() != nullptr) {
        return;
    }
    State().instance = engine::Ref<HelpshiftManager>(*this);
    GetWorld().KeepAcrossScenes(RootOf(GetObject()));
    helpshiftX = sdk::GetServices().support.get();
    if (helpshiftX != nullptr) {
        // Installed even when a setting is missing; that one is then passed as an empty string.
        helpshiftX->Install(SupportSetting(APP_ID_VARIABLE), SupportSetting(DOMAIN_VARIABLE), GetInstallConfig());
    }
}

// Switches are passed as the words "true" and "false". Logging follows the build, while in-app
// notifications are off in every build.
sdk::SupportConfig HelpshiftManager::GetInstallConfig() {
    return {{"enableLogging", Device::Host().IsDevelopmentBuild() ? "true" : "false"},
            {"enableInAppNotification", "false"}};
}

// Read anew for each screen, so a player who signs in after the install is still tagged. Without
// an id the screens open untagged.
std::optional<sdk::SupportConfig> HelpshiftManager::GetConversationConfig() {
    const std::string playerId = FirebaseManager::PlayerId();
    if (playerId.empty()) {
        return std::nullopt;
    }
    return sdk::SupportConfig{{"userId", playerId}};
}

void HelpshiftManager::ShowConversation() {
    if (HelpshiftManager* front = instance(); front != nullptr && front->helpshiftX != nullptr) {
        front->helpshiftX->ShowConversation(GetConversationConfig());
    }
}

void HelpshiftManager::ShowFAQs() {
    if (HelpshiftManager* front = instance(); front != nullptr && front->helpshiftX != nullptr) {
        front->helpshiftX->ShowFAQs(GetConversationConfig());
    }
}

}  // namespace core
