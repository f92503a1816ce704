// App's start-up, its registry of the active runner, the loading overlay and the application's life cycle.
#include "avatars/cast/Marovans.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/LocalNotifications.h"
#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/AdsManager.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/inbox/Inbox.h"
#include "economy/quests/Quest.h"
#include "economy/store/IAP.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopConfig.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"
#include "services/consent/DataPrivacyOptInFlow.h"
#include "services/consent/UserConsent.h"
#include "services/notifications/LocalNotification.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"
#include "services/social/SignInAppleManager.h"
#include "story/vars/NarrativeVars.h"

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

// Paused with notifications on: the full-tickets notice when they refill in more than 10 s, and the reminder.
void ScheduleNotifications(LocalNotifications& front, Game& game) {
    constexpr std::int64_t SOONEST_LIVES_NOTICE = 10;
    const std::int64_t toFull = game.SecondsToFullTickets();
    if (toFull > SOONEST_LIVES_NOTICE) {
        front.Send(toFull, App::T("notify_lives"), App::T("notify_livesBody"));
    }
    front.Send(static_cast<std::int64_t>(Config::GetRemainderNotificationMins()) * 60, App::T("notify_remainder"),
               App::T("notify_remainderBody"));
}

// The fronts to the outside services that the root object's children carry, each started as it is found.
void StartFronts(engine::Object& root, AppState& state) {
    root.AddComponent<AdsManager>().Initialize();
    state._facebook = engine::Ref<FacebookManager>(root.GetComponentInChildren<FacebookManager>(true));
    if (FacebookManager* facebook = state._facebook.Get()) {
        facebook->Init();
    }
    if (auto* cloud = root.GetComponentInChildren<FirebaseManager>(true)) {
        cloud->Init();
    }
    // Purchasing starts on its own once the cloud backend and its remote values are up.
    root.AddComponent<IAP>().Init();
    Analytics::Init();
    state._gpgs = engine::Ref<GPGSManager>(root.GetComponentInChildren<GPGSManager>(true));
    if (GPGSManager* gpgs = state._gpgs.Get()) {
        gpgs->Init();
    }
    state._signinApple = engine::Ref<SignInAppleManager>(root.GetComponentInChildren<SignInAppleManager>(true));
}

}  // namespace

FacebookManager* App::Facebook() {
    return State()._facebook.Get();
}

GPGSManager* App::GPGS() {
    return State()._gpgs.Get();
}

SignInAppleManager* App::SignInApple() {
    return State()._signinApple.Get();
}

void App::Startup() {
    AppState& state = State();
    if (!state._main) {
        state.isInitialized = false;
    }
    if (state.isInitialized) {
        return;
    }
    state._debugModeEnabled = false;
    // Before anything asks: the stored acceptance of the terms is read, and the engine's own analytics is held
    // back until the launch lets it resume with the player's data choice.
    UserConsent::Init();
    DataPrivacyOptInFlow::InitStepOne();
    engine::Object* root = CreateRoot();
    if (root == nullptr) {
        return;
    }
    state._main = engine::Ref<CoreMain>(root->GetComponent<CoreMain>());
    state._net = engine::Ref<CoreNetwork>(root->GetComponent<CoreNetwork>());
    // The profile loads its save file as it is added; a short payment opens the store.
    root->AddComponent<Game>();
    Game::GetOutlets().showStore = PopupStore::Show;
    // The story variables load their file as they are added, before the catalogue.
    root->AddComponent<NarrativeVars>();
    root->AddComponent<DailyPrizes>();
    root->AddComponent<LibraryData>();
    state._language = engine::Ref<Language>(root->AddComponent<Language>());
    root->AddComponent<Marovans>();
    root->AddComponent<ShopConfig>();
    root->AddComponent<Quest>();
    // The inbox loads its file as it is added.
    root->AddComponent<Inbox>();
    StartFronts(*root, state);
    NetworkTime::Reset();
    if (state.notifications == nullptr) {
        state.notifications = &LocalNotification::Front();
    }
    state.notifications->Init();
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
    Constants::LogVerbose("<b>Update Local Notifications</b>\nPause Status:" + std::string(paused ? "True" : "False"));
    try {
        LocalNotifications* front = State().notifications;
        if (front == nullptr) {
            return;
        }
        Game* game = GetGame();
        if (!paused) {
            front->CancelAllNotifications();
        } else if (Game::Notifications() && game != nullptr) {
            ScheduleNotifications(*front, *game);
        } else {
            base::Log::Info("<b><color=#00AA00>Notifications</color></b> are disabled!");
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
    if (Game* game = GetGame()) {
        game->Save(false, true);
    }
    engine::World::Current().Quit();
}

void App::LoadAudio() {
    State().audioLoaded = true;
}

}  // namespace core
