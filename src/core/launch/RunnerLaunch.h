// The runner of the launch scene, the first of the process. It sets the log level, chooses the deployment, brings up
// the application and the home music, waits for the ad service's start and for three outside services to say they
// are ready, preloads the base content and the first book's content, and then opens the home scene or the first
// episode of the first book. It is the client of that preload's downloads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/Runner.h"
#include "core/launch/PluginTracker.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "services/content/DownloadManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace sdk {
struct AdsConfiguration;
}

namespace core {

class RunnerLaunch : public Runner, public DownloadManager::IDownload {
public:
    // What the launch keeps for the life of the application.
    struct Events {
        engine::Event<> transparencyChecked;
    };

    static constexpr std::string_view MUSIC_HOME = "Play_Music_Home";
    static constexpr double PLUGIN_STEP_SECONDS = 0.1;
    // The pause before the wait, asked for the terms, shows them in place of the loading indicator.
    static constexpr double TERMS_PAUSE_SECONDS = 0.01;
    static constexpr double PLUGIN_LIMIT_SECONDS = 10;
    static constexpr double AFTER_PLUGINS_SECONDS = 1;
    static constexpr double POLL_SECONDS = 0.1;
    static constexpr double RETRY_SECONDS = 2;
    static constexpr std::string_view RETRY_TITLE = "Content download";
    static constexpr std::string_view RETRY_BODY =
        "<size=28>Additional game data is required to continue.</size>\n<size=30>Please check your internet "
        "connection and try again.</size>";

    // Raised once the ad service has started; the cloud backend, the ads front and attribution listen.
    static engine::Event<>& OnTransparencyChecked();

    // The ad front's report of a started ad service, while this runner is the active one.
    void TransparencyChecked(const sdk::AdsConfiguration& configuration);

    // The preload's download client: the base packages, and the first book's once the catalogue knows it. What
    // is needed is downloaded at once, without asking the player.
    void OnFinishDownload(DownloadManager::Error err) override;
    void OnNeedsDownload(int kb) override;
    void OnCompletedLoadPackage(const std::string& bundleName) override;
    bool IsPackageNeededNow(const std::string& packageName) override;

    // The first book: fetched once and kept.
    std::string DefaultBook();
    int PLUGINS_LOADING() const;
    bool PLUGINS_INITIALIZED() const { return PLUGINS_LOADING() == 0; }
    const std::vector<PluginTracker*>& PluginsToLoad() const { return _pluginsToLoad; }
    PluginTracker& FacebookPlugin() { return facebookPlugin; }
    PluginTracker& GpgsPlugin() { return gpgsPlugin; }

    // Set by the banner cache once the banners' pictures are cached or given up; the preload waits for it.
    bool BannersDownloaded = false;

    void PreloadCache();
    void Play();

    void Bind(engine::Fields& fields) override;

    std::string _launchConfig{"build/LaunchConfig"};
    std::string _skuManager{"build/SkuManager"};
    engine::Ref<engine::ui::Text> versionTx;
    engine::Ref<engine::Object> remoteConfig;
    engine::Ref<engine::ui::Image> whitePanel;
    // The "Loading." pill, which gives way to the download bar and to any popup while they show.
    engine::Ref<engine::Object> loadingPanel;

protected:
    void Wake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void ShowVersion();
    // Asked for the terms while they are not accepted, the wait shows them instead and runs anew, without asking,
    // once they close. Neither start at launch asks: the ad service's start accepts the terms.
    engine::Routine CR_WaitForPluginsInitialization(bool askForTerms = false);
    void ShowTerms();
    engine::Routine CR_PreloadCache();
    void OpenDownloadPass();
    engine::Routine CR_RetryDownload();
    engine::Routine CR_GotoLibrary();
    static bool PopupsShowing();
    void ShowOneProgress();
    void OnSocialConnect();
    void OnFirebaseInitialized();
    void OnFacebookInitialized();
    void OnGPGSInitialized();
    void MarkReady(PluginTracker& tracker, std::string_view logLine);

    std::string pendingDownloadBookKey;
    bool _cacheLoaded = false;
    bool assetBundlesDownloaded = false;
    PluginTracker firebasePlugin{"Firebase"};
    PluginTracker facebookPlugin{"Facebook"};
    PluginTracker gpgsPlugin{"Google Play Services"};
    std::vector<PluginTracker*> _pluginsToLoad;
    engine::Subscription socialConnect;
    engine::Subscription firebaseReady;
    engine::Subscription facebookReady;
    engine::Subscription gpgsReady;
};

}  // namespace core
