// App's start-up, its registry of the active runner, the loading overlay and the application's life cycle.
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/LocalNotifications.h"
#include "core/app/Runner.h"
#include "core/config/Constants.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupManager.h"
#include "core/time/NetworkTime.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

// Builds the root object from its template; null, with the error logged, when the template is missing.
engine::Object* CreateRoot() {
    const auto root = App::LoadPrefab(App::ROOT_TEMPLATE);
    if (!root) {
        base::Log::Error("The root object's template " + std::string(App::ROOT_TEMPLATE) + " is missing");
        return nullptr;
    }
    engine::Object& instance = root->Instantiate();
    instance.SetName(std::string(App::ROOT_NAME));
    return &instance;
}

}  // namespace

void App::Startup() {
    AppState& state = State();
    if (!state._main) {
        state.isInitialized = false;
    }
    if (state.isInitialized) {
        return;
    }
    state._debugModeEnabled = false;
    engine::Object* root = CreateRoot();
    if (root == nullptr) {
        return;
    }
    state._main = engine::Ref<CoreMain>(root->GetComponent<CoreMain>());
    state._net = engine::Ref<CoreNetwork>(root->GetComponent<CoreNetwork>());
    state._language = engine::Ref<Language>(root->AddComponent<Language>());
    NetworkTime::Reset();
    if (state.notifications != nullptr) {
        state.notifications->Init();
    }
    LoadLanguage();
    state.isInitialized = true;
}

void App::SetRunner(core::Runner& runner) {
    Startup();
    State().activeRunner = engine::Ref<core::Runner>(runner);
}

core::Runner* App::GetRunner() {
    return State().activeRunner.Get();
}

engine::Component* App::RunnerComponent() {
    return GetRunner();
}

CoreMain* App::main() {
    return State()._main.Get();
}

CoreNetwork* App::net() {
    return State()._net.Get();
}

void App::ShowLoading(bool show) {
    CoreNetwork* network = net();
    if (network == nullptr) {
        return;
    }
    if (show) {
        network->ShowLoader();
    } else {
        network->HideLoader(1, CoreNetwork::CLOSE_SECONDS);
    }
}

void App::HideLoadingFast() {
    if (CoreNetwork* network = net()) {
        network->HideLoader(2, CoreNetwork::FAST_CLOSE_SECONDS);
    }
}

bool App::IsLoading() {
    const CoreNetwork* network = net();
    return network != nullptr && network->LoaderShowing();
}

void App::SetLocalNotifications(LocalNotifications* front) {
    State().notifications = front;
}

void App::UpdateLocalNotifications(bool paused) {
    if (Constants::VERBOSE()) {
        base::Log::Info("<b>Update Local Notifications</b>\nPause Status:" + std::string(paused ? "True" : "False"));
    }
    try {
        LocalNotifications* front = State().notifications;
        if (!paused && front != nullptr) {
            front->CancelAllNotifications();
        }
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("NOTIFY EXCEPTION:") + exception.what());
    }
}

void App::CheckQueryExit() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    const PopupManager* popups = PopupManager::Instance();
    if (ui != nullptr && ui->Events().BackHeld() && (popups == nullptr || !popups->IsShowingPopups())) {
        PopupExitGame::Show("");
    }
}

void App::ExitGame() {
    UpdateLocalNotifications(true);
    engine::World::Current().Quit();
}

void App::LoadAudio() {
    State().audioLoaded = true;
}

}  // namespace core
