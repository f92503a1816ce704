// The content downloader: one download at a time, for one client (the launch, the home screen, the debug tools).
// It fetches the content server's boot file (the package list of this deployment with the address of the current
// package set), keeping a local copy to fall back on offline; loads the package manifest; offers the client the
// download of what it needs and is not cached yet; downloads it behind the progress bar with a stall time-out;
// and finally registers every asset of the loaded packages in the resource registry, through which the game
// loads its assets by logical path. It also tells whether a newer package set has been published.
//
// It is the one component on its object "Runtime - DownloadManager", kept across scenes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Maps.h"
#include "engine/net/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Package;
}

namespace core {

class ContentPackageManager;
class DownloadBarManager;
struct PackageManifestAsync;

class DownloadManager : public engine::Component {
public:
    enum class Error { None = 0, UnableToDownload = 1 };

    // A download's client.
    class IDownload {
    public:
        virtual ~IDownload() = default;
        // The download ended: None after a complete download, UnableToDownload after a failure.
        virtual void OnFinishDownload(Error err) = 0;
        // Packages of kb kilobytes must be downloaded; the client answers with DoDownload().
        virtual void OnNeedsDownload(int kb) = 0;
        virtual void OnCompletedLoadPackage(const std::string& bundleName) = 0;
        virtual bool IsPackageNeededNow(const std::string& packageName) = 0;
    };

    // The content server's boot file.
    struct ServerBoot {
        struct Package {
            std::string file;
            std::int64_t kb = 0;
        };
        std::string tag;
        // The base address of the current package set; its last path piece is the package set's version.
        std::string URL;
        std::vector<std::string> PRIVACY;
        std::vector<Package> assets;

        // Nothing for a text that is no boot record or has no "URL".
        static std::optional<ServerBoot> Parse(std::string_view text);
        std::string ToJson() const;
    };

    static constexpr std::string_view OBJECT_NAME = "Runtime - DownloadManager";
    static constexpr std::string_view AB_HEADER2 = "assets/0 game content/resourcesab/";
    static constexpr std::string_view AB_HEADER3 = "assets/1 sunvara/resources/";
    static constexpr std::string_view AB_HEADER_SC = "assets/0 game content/scenes/backgrounds";
    static constexpr double MAX_TIMEOUT = 500;
    static constexpr double TAG_COMPLETE = 100.0;
    static constexpr double TAG_ERROR = -100.0;
    // The status of a package this download does not need: counted as loaded.
    static constexpr double TAG_NOT_NEEDED = 100.1;
    static constexpr double POLL_PERIOD = 0.25;
    static constexpr double BOOT_TIMEOUT = 500;
    static constexpr double NEW_BUNDLES_TIMEOUT = 4;

    // The downloader, or null.
    static DownloadManager* Instance();
    // The downloader, made on its own object when there is none.
    static DownloadManager& Ensure();

    // Starts a download; false, with a warning, while another is in progress. useLocalCached lets it reuse this
    // process's boot file instead of asking the server.
    bool Open(IDownload* callbacks, bool useLocalCached);
    // The client's answer to OnNeedsDownload: shows the bar and downloads.
    void DoDownload();
    // Stops the downloader and unloads its packages, which also leave the resource registry. A pass it stops is
    // no longer in progress (its client hears nothing more), so the next Open is taken.
    void Unload();
    // Whether the server's boot file names another package set than the loaded one.
    void LookForNewBundles(std::function<void(bool)> onResult);

    bool IsCompleted(const std::string& name) const;
    bool IsError(const std::string& name) const;
    int GetGlobalStatus(int& completed, int& errors, int& total) const;

    // The base packages serve the home and library screens and keep their loaded objects when unloaded.
    static bool IsBasePackage(std::string_view package);
    // " " + BUNDLES_VERSION + "_bundles " + the package set's version.
    static std::string BundlesVersion();
    static bool TryLocal();
    static void CleanStatics();

    // The server address: SERVERDATA_URL + "/" + BUNDLES_BUCKET, ending in "/".
    static std::string GetServerURL();
    static std::string GetPlatformJson();
    // The boot file's address, with a fresh query value.
    static std::string BootRequestUrl();

    void Bind(engine::Fields& fields) override;

    engine::Ref<DownloadBarManager> _downloadBar;

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    // A client that is a component of the world is skipped once destroyed.
    struct Client {
        IDownload* client = nullptr;
        std::optional<std::weak_ptr<const void>> life;
        IDownload* Get() const;
    };

    engine::Routine iStartLoad(bool useLocalCached);
    engine::Routine iDownload(bool isDownloading);
    void OnProgress(const std::string& bundleName, float progress, float bytes);
    void OnComplete(const std::string& bundleName, std::shared_ptr<engine::Package> bundle);
    void OnError(Error err, const std::string& tag);
    void RegisterAssets();
    void Finish();
    void LeaveRegistry();
    DownloadBarManager* Bar() const;
    static std::string ResolveUrl(std::string url);
    static void info(std::string_view text);
    static void warn(std::string_view text);

    bool isProcessing = false;
    double timeStuck = 0;
    std::shared_ptr<ContentPackageManager> cpm;
    std::optional<ServerBoot> serverBoot;
    Client callbacks;
    std::optional<base::OrderedMap<std::string, double>> status;

    // What the routines wait on.
    std::shared_ptr<PackageManifestAsync> initialising;
    engine::HttpCall bootCall;
    std::optional<engine::HttpResult> bootAnswer;
    engine::HttpCall newBundlesCall;
    // The packages this downloader put in the registry and the content, to take out when they are unloaded.
    std::vector<std::string> registered;
};

// A game event to repeat once a download has finished.
struct PendingDownloadInfo {
    PendingDownloadInfo(std::string eventName, std::string eventParam, std::string eventData)
        : eventName(std::move(eventName)), eventParam(std::move(eventParam)), eventData(std::move(eventData)) {}
    std::string eventName;
    std::string eventParam;
    std::string eventData;
};

}  // namespace core
