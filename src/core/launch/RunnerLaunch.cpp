/*
 * Takes the game from application start to its first playable scene. Wake picks the deployment and
 * listens for three plugins; once the transparency check reports, a chain of routines waits for
 * the terms and the plugins, downloads content, and ends in Play, which opens the library or the
 * default book. Each routine starts its successor and then finishes. Downloader callbacks speak to
 * the polling routine through assetBundlesDownloaded, and a failed pass leads to a popup whose
 * answer begins the preload again.
 */
#include "core/launch/RunnerLaunch.h"

#include <stdexcept>

#include "base/Log.h"
#include "base/NumberCulture.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/audio/AudioManager.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/DeploymentChoice.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/scenes/ScreenLoader.h"
#include "core/widgets/DownloadBarManager.h"
#include "economy/quests/Quest.h"
#include "engine/host/Host.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/banners/Banners.h"
#include "home/library/LibraryData.h"
#include "home/terms/PopupTC.h"
#include "player/canvas/NarrativeCanvas.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FTUE_Steps.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "services/cloud/FirebaseManager.h"
#include "services/consent/DataPrivacyOptInFlow.h"
#include "services/consent/UserConsent.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"

namespace core {

namespace {

// The variable exists for its initialiser, which registers the component under this name when the
// program's statics are set up.
const bool registered = engine::RegisterComponent<RunnerLaunch>("RunnerLaunch");

constexpr std::string_view TURKISH = "Turkish";
constexpr std::string_view BOOK_PACKAGE_PREFIX = "game/";
constexpr double GOTO_POLL_SECONDS = 0.25;
constexpr double GOTO_SETTLE_SECONDS = 0.1;
constexpr float WHITE_FADE_SECONDS = 0.2f;
constexpr double WHITE_WAIT_SECONDS = 0.25;

std::string ErrorName(DownloadManager::Error error) {
    return error == DownloadManager::Error::UnableToDownload ? "UnableToDownload"
                                                             : std::to_string(static_cast<int>(error));
}

// A library object alone is not enough: it must be initialised and have its file info. Both the
// package filter and the preload routine rely on this test.
bool CatalogueLoaded(const LibraryData* library) {
    return library != nullptr && library->Initialized() && library->GetFileInfo() != nullptr;
}

}  // namespace

engine::Event<>& RunnerLaunch::OnTransparencyChecked() {
    return engine::World::Current().State<Events>().transparencyChecked;
}

void RunnerLaunch::Wake() {
    base::Log::SetMinimumLevel(base::Log::Level::Warning);
    // The list points at members of this component, so the trackers marked by the ready handlers
    // are the very ones counted by PLUGINS_LOADING.
    _pluginsToLoad = {&firebasePlugin, &facebookPlugin, &gpgsPlugin};
    Subscribe();
    // A launch that cannot choose its deployment stops here: the application is not started.
    ApplyLaunchSettings(_launchConfig, _skuManager);
    // Flags come from the environment, so this has to follow ApplyLaunchSettings. The object stays
    // active only under the "dev" flag.
    if (remoteConfig && !DeploymentAccessor::Current().HasFlag(DeploymentAccessor::Constants::FLAG_DEV)) {
        remoteConfig->SetActive(false);
    }
    Runner::Wake();
    App::LoadAudio();
    AudioManager::PlayMusic(MUSIC_HOME);
    ShowVersion();
}

void RunnerLaunch::Subscribe() {
    socialConnect = CoreNetwork::OnSocialConnect().Subscribe(*this, [this] { OnSocialConnect(); });
    // A backend already up calls at once, before the subscription is handed back.
    firebaseReady = FirebaseManager::OnInitialized(*this, [this] { OnFirebaseInitialized(); });
    // In that case OnFirebaseInitialized ran while firebaseReady was not yet assigned, so its own
    // removal could not name this subscription. It is removed here, now that the handle is known.
    if (firebasePlugin.IsInitialized) {
        FirebaseManager::RemoveOnInitialized(firebaseReady);
    }
    facebookReady = FacebookManager::OnInitalized().Subscribe(*this, [this] { OnFacebookInitialized(); });
    gpgsReady = GPGSManager::OnInitalized().Subscribe(*this, [this] { OnGPGSInitialized(); });
}

void RunnerLaunch::OnFacebookInitialized() {
    FacebookManager::OnInitalized().Unsubscribe(facebookReady);
    MarkReady(facebookPlugin, "--- Facebook Initialized");
}

void RunnerLaunch::OnGPGSInitialized() {
    GPGSManager::OnInitalized().Unsubscribe(gpgsReady);
    MarkReady(gpgsPlugin, "--- GPGS Initialized");
}

void RunnerLaunch::OnFirebaseInitialized() {
    FirebaseManager::RemoveOnInitialized(firebaseReady);
    firebaseReady = {};
    MarkReady(firebasePlugin, "--- Firebase Initialized");
}

void RunnerLaunch::ShowVersion() {
    if (versionTx) {
        // The trailing white space is trimmed so that exactly one space separates the parts: "1.2
        // " with the default bundles version gives "1.2 Store_bundles".
        versionTx->SetText(std::string(base::TrimEnd(App::getVersionString(true))) + " " +
                           DeploymentAccessor::Current().BUNDLES_VERSION() + "_bundles");
    }
}

void RunnerLaunch::Start() {
    // Set before Runner::Start, so that the number culture is already in place for whatever the
    // base class does there. Other languages keep theirs.
    if (Device::Host().SystemLanguage() == TURKISH) {
        base::SetInvariantNumberCulture();
    }
    Runner::Start();
    ScreenLoader::FadeOut();
    App::SetDebugMode(DeploymentAccessor::Current().DEBUG_TOOLS());
}

void RunnerLaunch::Update() {
    App::CheckQueryExit();
    ShowOneProgress();
}

// One progress indicator at a time: the pill while the game comes up, the bar while content downloads, and neither
// under a popup, whose question holds the start up (the pill would read as one of its buttons below it).
void RunnerLaunch::ShowOneProgress() {
    if (!loadingPanel) {
        return;
    }
    const DownloadBarManager* bar = DownloadBarManager::Instance();
    // A bar that does not exist counts as no download, which leaves the pill visible unless a
    // popup shows.
    const bool downloading = bar != nullptr && bar->IsShowing();
    const bool shown = !downloading && !PopupManager::ShowingPopup();
    // This runs on every update, so the panel is touched only when its state has to change.
    if (loadingPanel->ActiveSelf() != shown) {
        loadingPanel->SetActive(shown);
    }
}

void RunnerLaunch::TransparencyChecked(const sdk::AdsConfiguration& /*configuration*/) {
    engine::World::Guard([] { OnTransparencyChecked().Raise(); }, "RunnerLaunch.OnTransparencyChecked");
    StartRoutine(CR_WaitForPluginsInitialization());
}

// Counts the trackers not yet marked; zero means that nothing is left to wait for.
int RunnerLaunch::PLUGINS_LOADING() const {
    int pending = 0;
    for (const PluginTracker* tracker : _pluginsToLoad) {
        pending += tracker->IsInitialized ? 0 : 1;
    }
    return pending;
}

void RunnerLaunch::MarkReady(PluginTracker& tracker, std::string_view logLine) {
    Constants::LogVerbose(logLine);
    tracker.IsInitialized = true;
}

void RunnerLaunch::OnSocialConnect() {
    App::ShowLoading(false);
}

// Time under a popup does not count against the limit: the player may be reading it. The time is measured rather
// than counted in steps, since each step's wait ends on a frame and so runs a little over.
engine::Routine RunnerLaunch::CR_WaitForPluginsInitialization(bool askForTerms) {
    // The routine ends here instead of waiting on the popup. ShowTerms starts a new one with
    // `askForTerms` false, so the terms are not asked for a second time and the restarted routine
    // goes straight on to the plugins.
    if (askForTerms && !UserConsent::cachedTermsAccepted()) {
        co_await engine::Seconds(TERMS_PAUSE_SECONDS);
        ShowTerms();
        co_return;
    }
    DataPrivacyOptInFlow::UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();
    double elapsed = 0;
    if (PLUGINS_INITIALIZED()) {
        base::Log::Info("SKIP Plugins re-initialization...");
    } else {
        while (!PLUGINS_INITIALIZED() && elapsed < PLUGIN_LIMIT_SECONDS) {
            const double before = GetWorld().GetTime().time;
            co_await engine::Seconds(PLUGIN_STEP_SECONDS);
            // The popup is checked at the end of the step, and the step counts whole or not at
            // all. A step running from 10.00 to 10.27 adds 0.27 when no popup shows, otherwise
            // nothing.
            if (!PopupManager::ShowingPopup()) {
                elapsed += GetWorld().GetTime().time - before;
            }
        }
        // A timeout does not stop the launch: the missing plugins are named in the log and the
        // preload starts without them.
        if (!PLUGINS_INITIALIZED()) {
            base::Log::Info("--- Timeout!");
            for (const PluginTracker* tracker : _pluginsToLoad) {
                if (!tracker->IsInitialized) {
                    base::Log::Warning("Plugin `" + tracker->Name + "` failed to initialise in time.");
                }
            }
        }
    }
    Constants::LogVerbose("--- RunnerLaunch WaitForPluginsInitialization END");
    co_await engine::Seconds(AFTER_PLUGINS_SECONDS);
    PreloadCache();
}

void RunnerLaunch::ShowTerms() {
    // The popup may be answered after this component is gone, so the callback holds a Ref and
    // tests it rather than capturing `this`.
    PopupTC::Show([self = engine::Ref<RunnerLaunch>(*this)] {
        if (!self) {
            return;  // the launch has moved on
        }
        self->StartRoutine(self->CR_WaitForPluginsInitialization(false));
    });
}

// The first non-empty answer is kept, so the download filter, the preload check and the opening
// scene agree on one book. While the configuration gives an empty key, it is asked again on the
// next call.
std::string RunnerLaunch::DefaultBook() {
    if (pendingDownloadBookKey.empty()) {
        pendingDownloadBookKey = Config::DefaultBook();
    }
    return pendingDownloadBookKey;
}

void RunnerLaunch::OnFinishDownload(DownloadManager::Error err) {
    if (err != DownloadManager::Error::None) {
        base::Log::Warning("<b><color=orange>DOWNLOADER ERROR: </color></b> Download Finish:" + ErrorName(err));
    }
    // Set after an error too, since CR_PreloadCache waits for this flag alone. Whether the pass
    // was good enough is decided there, by looking at the catalogue and the book.
    assetBundlesDownloaded = true;
}

void RunnerLaunch::OnNeedsDownload(int /*kb*/) {
    // Shown and accepted are reported together because the download begins right here, without a
    // question to the player.
    Analytics::Send_FTUE(FTUE_Steps::STEP_005_DOWNLOAD_SHOWN);
    Analytics::Send_FTUE(FTUE_Steps::STEP_006_DOWNLOAD_ACCEPTED);
    if (DownloadManager* downloads = DownloadManager::Instance()) {
        downloads->DoDownload();
    }
}

void RunnerLaunch::OnCompletedLoadPackage(const std::string& bundleName) {
    Constants::LogVerbose("Download Complete: " + bundleName);
}

// Base packages are needed from the start; the default book's packages only once the catalogue is
// loaded. With the key "rose", "game/rose_art" is needed and "game/lily" is not. An empty key is
// ruled out, since the bare prefix "game/" would match the packages of all books.
bool RunnerLaunch::IsPackageNeededNow(const std::string& packageName) {
    if (packageName.empty()) {
        return false;
    }
    bool needed = DownloadManager::IsBasePackage(packageName);
    if (!needed && CatalogueLoaded(App::Library())) {
        const std::string book = DefaultBook();
        needed = !book.empty() && packageName.starts_with(std::string(BOOK_PACKAGE_PREFIX) + book);
    }
    if (needed) {
        base::Log::Info("--- package needed: " + packageName);
    }
    return needed;
}

void RunnerLaunch::PreloadCache() {
    if (_cacheLoaded) {
        return;
    }
    // Cleared before the routine starts, because a refused pass sets the flag from within
    // OpenDownloadPass. Clearing it any later could wipe out that signal and leave the routine
    // polling.
    assetBundlesDownloaded = false;
    StartRoutine(CR_PreloadCache());
}

// The downloader lives across scenes; the launch makes it when nothing has yet. A pass it refuses (another is
// running) ends as a failed one, so that the launch goes on to its retry instead of waiting for good.
void RunnerLaunch::OpenDownloadPass() {
    if (!DownloadManager::Ensure().Open(this, false)) {
        OnFinishDownload(DownloadManager::Error::UnableToDownload);
    }
}

// Runs one download pass and judges its outcome. It either goes on to Play, starts another pass,
// or hands over to CR_RetryDownload.
engine::Routine RunnerLaunch::CR_PreloadCache() {
    OpenDownloadPass();
    while (!assetBundlesDownloaded) {
        co_await engine::Seconds(POLL_SECONDS);
    }
    LibraryData* library = App::Library();
    if (!CatalogueLoaded(library)) {
        // The catalogue may have arrived in this pass without being read yet. Once Init succeeds,
        // a second pass is worthwhile, because IsPackageNeededNow can now also pick out the
        // default book's packages.
        if (library != nullptr && library->Init()) {
            PreloadCache();
        } else {
            StartRoutine(CR_RetryDownload());
        }
        co_return;
    }
    const auto book = library->GetBook(std::string_view(DefaultBook()));
    // A default book that the catalogue lacks, or that still has something to download, is treated
    // as a failed pass.
    if (book == nullptr || book->CheckRequireDownload()) {
        StartRoutine(CR_RetryDownload());
        co_return;
    }
    App::LoadLanguage();
    if (Quest* quests = Quest::Instance()) {
        quests->LoadDefinition();
    }
    if (!BannersDownloaded) {
        Banners::DownloadBanners();
        while (!BannersDownloaded) {
            co_await engine::Seconds(POLL_SECONDS);
        }
    }
    // Set only after content and banners are in, so failed passes can be repeated, while later
    // calls to PreloadCache return at once.
    _cacheLoaded = true;
    Play();
}

// Drops the catalogue, the downloader's content and the cached resources before asking the player,
// so that the next pass does not build on what the failed one left. From here the launch continues
// only through the popup's callback.
engine::Routine RunnerLaunch::CR_RetryDownload() {
    if (LibraryData* library = App::Library()) {
        library->Unload();
    }
    if (DownloadManager* downloads = DownloadManager::Instance()) {
        downloads->Unload();
    }
    ResourcesEx::Reset();
    co_await engine::RealSeconds(RETRY_SECONDS);
    engine::Ref<RunnerLaunch> self(*this);
    PopupInfo::ShowLiteral(RETRY_TITLE, RETRY_BODY, [self] {
        if (self) {
            self->PreloadCache();
        }
    });
}

void RunnerLaunch::Play() {
    if (Game* game = App::GetGame()) {
        game->SetGamesPlayed(game->GamesPlayed() + 1);
    }
    Analytics::Send_SessionStart();
    AppsFlyerWrapper::Send_AppOpened();
    StartRoutine(CR_GotoLibrary());
}

// The dimmed background stays up while the last popup fades out: the white fade waits for it, not only for the
// popup. The manager is asked anew each time, as a scene change may replace it.
bool RunnerLaunch::PopupsShowing() {
    const PopupManager* popups = PopupManager::Instance();
    return popups != nullptr && popups->IsShowingPopups();
}

// Leaves the launch scene once popups and loading are over, under a white fade. A player who has
// played the default book goes to the library; otherwise that book's first episode opens.
engine::Routine RunnerLaunch::CR_GotoLibrary() {
    while (PopupsShowing()) {
        co_await engine::Seconds(GOTO_POLL_SECONDS);
    }
    co_await engine::Seconds(GOTO_SETTLE_SECONDS);
    while (App::IsLoading()) {
        co_await engine::Seconds(GOTO_POLL_SECONDS);
    }
    if (whitePanel) {
        whitePanel->GetObject().SetActive(true);
        engine::motion::Tween::Fade(*whitePanel, 1, WHITE_FADE_SECONDS);
    }
    // At 0.25 seconds this outlasts the 0.2 second fade, so the screen is fully white before the
    // scene changes.
    co_await engine::Seconds(WHITE_WAIT_SECONDS);
    Game* game = App::GetGame();
    if (game != nullptr) {
        game->CheckForInitialValues();
    }
    const std::string book = DefaultBook();
    // Without a game object the player counts as new and is sent to the default book.
    if (game != nullptr && game->PlayedBook(book)) {
        GetWorld().LoadScene(std::string(Constants::SCENE_LIBRARY));
        co_return;
    }
    base::Log::Info("No Played yet. Starting default book...");
    // BookIntId takes no key, so the current book has to be set before the parameters are filled
    // from it.
    App::SetBook(book);
    NarrativeCanvas::sharedParams.SetupFromBookEpisode(App::BookIntId(), 1);
    const LibraryData* library = App::Library();
    const auto entry = library != nullptr ? library->GetBook(std::string_view(book)) : nullptr;
    std::string scene = entry != nullptr ? entry->GetBookScene() : std::string();
    // A book that is not in the catalogue, or names no scene of its own, opens in the general
    // narrative scene.
    ScreenLoader::Open(scene.empty() ? Constants::SCENE_NARRATIVE : scene, true);
}

// The callbacks capture `this`, so none may stay subscribed past this point. Plugins that became
// ready have dropped theirs already, which makes a repeated unsubscribe part of a normal run.
void RunnerLaunch::OnDestroy() {
    CoreNetwork::OnSocialConnect().Unsubscribe(socialConnect);
    FirebaseManager::RemoveOnInitialized(firebaseReady);
    FacebookManager::OnInitalized().Unsubscribe(facebookReady);
    GPGSManager::OnInitalized().Unsubscribe(gpgsReady);
}

void RunnerLaunch::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    // These names are the keys the fields are bound under and are separate from the member names,
    // so a member can be renamed without touching its key.
    fields.Add("launchConfig", _launchConfig)
        .Add("skuManager", _skuManager)
        .Add("versionTx", versionTx)
        .Add("remoteConfig", remoteConfig)
        .Add("whitePanel", whitePanel)
        .Add("loadingPanel", loadingPanel);
}

}  // namespace core
