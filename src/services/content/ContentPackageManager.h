// The manager of the content packages of one download: it fetches the package-set manifest (cached under a stored
// version that grows with every online start), requests packages by the manifest's content hash so that a copy
// cached with that hash loads without the network, joins requests for a package already on its way, and keeps
// the loaded packages with reference counts until they are unloaded. The base packages keep their loaded objects
// whenever they are unloaded.
//
// Package names come from the server: a name that is absolute or has a ".." step is refused, and a package whose
// bytes do not have the manifest's content hash fails; neither is cached.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "engine/assets/PackageManifest.h"
#include "services/content/PackageDownloader.h"

namespace core {

enum class PrimaryManifestType { None = 0, Remote = 1, RemoteCached = 2, BuiltIn = 3 };
enum class DownloadSettings { UseCacheIfAvailable = 0, DoNotUseCache = 1 };
enum class PrioritizationStrategy { PrioritizeRemote = 0, PrioritizeBuiltIn = 1 };

// What the initialisation gives: done once the manifest request has ended, successful when a manifest came.
struct PackageManifestAsync {
    bool IsDone = false;
    bool Success = false;
};

// A single package request that a routine can wait on.
struct PackageAsync {
    bool IsDone = false;
    bool Failed = false;
    std::shared_ptr<engine::Package> package;
};

class ContentPackageManager : public std::enable_shared_from_this<ContentPackageManager> {
public:
    static constexpr std::string_view LIBRARY = "game/library";
    static constexpr std::string_view POPUPS = "game/popups";
    static constexpr std::string_view BANNERS = "game/banners";
    static constexpr std::string_view MANIFEST_DOWNLOAD_IN_PROGRESS_KEY = "__manifest__";
    static constexpr std::string_view MANIFEST_PREFS_KEY = "__cpm_manifest_version__";

    // Always held by a shared pointer: the callbacks of its requests hold it weakly.
    static std::shared_ptr<ContentPackageManager> Create();

    // Each address becomes its own with "/", the platform folder and "/".
    ContentPackageManager& SetBaseUri(std::string_view uri);
    ContentPackageManager& SetBaseUri(const std::vector<std::string>& uris);
    // Starts loading the manifest; null, with an error logged, before a base address is set.
    std::shared_ptr<PackageManifestAsync> InitializeAsync(OnProgressFnc onProgress);

    void GetBundle(const std::string& name, OnCompleteFnc onComplete);
    void GetBundle(const std::string& name, OnCompleteFnc onComplete, DownloadSettings settings);
    std::shared_ptr<PackageAsync> GetBundleAsync(const std::string& name);
    std::shared_ptr<engine::Package> GetActiveBundle(std::string_view name) const;
    bool IsVersionCached(std::string_view name) const;

    void UnloadBundle(std::string_view name, bool unloadAllLoadedObjects, bool force);
    // Unloads this manager's packages (base packages keeping their objects) and forgets them.
    void Dispose();
    // Unloads every package loaded in the engine, this manager's or not, and stops every package download.
    void UnloadAll();

    // Maps each name of the manifest to its hashed name ("name_hash") for the requests.
    ContentPackageManager& AppendHashToBundleNames();
    ContentPackageManager& SetPrioritizationStrategy(PrioritizationStrategy strategy);

    bool Initialized = false;
    std::optional<engine::PackageManifest> Manifest;
    PrimaryManifestType PrimaryManifest = PrimaryManifestType::None;

    // The folder name of the running platform's packages, also the manifest package's name.
    static std::string GetPlatformName();
    // False for a name that is empty, absolute or has a ".." step.
    static bool IsSafeName(std::string_view name);

private:
    struct CaseInsensitiveLess {
        bool operator()(std::string_view a, std::string_view b) const { return base::ToLower(a) < base::ToLower(b); }
    };
    struct PackageContainer {
        std::shared_ptr<engine::Package> package;
        int References = 1;
        std::vector<std::string> Dependencies;
    };
    struct DownloadInProgressContainer {
        int References = 1;
        std::vector<OnCompleteFnc> OnComplete;
    };

    ContentPackageManager() = default;
    void GetManifest(const std::string& name, OnCompleteFnc onComplete);
    void RequestManifest(std::string name, std::size_t addressIndex, std::uint32_t version);
    void OnManifestDownloaded(const std::string& name, std::shared_ptr<engine::Package> package,
                              std::size_t addressIndex, std::uint32_t version);
    void OnInitializationComplete(std::shared_ptr<engine::Package> package, const std::string& name,
                                  std::uint32_t version);
    void OnDownloadComplete(const std::string& name, std::shared_ptr<engine::Package> package);
    std::string GetHashedBundleName(const std::string& name) const;
    void CallBack(const std::string& key, const std::string& name, const std::shared_ptr<engine::Package>& package);
    OnCompleteFnc Weakly(void (ContentPackageManager::*method)(const std::string&, std::shared_ptr<engine::Package>));

    std::vector<std::string> baseUri;
    bool useHash = false;
    PrioritizationStrategy defaultPrioritizationStrategy = PrioritizationStrategy::PrioritizeRemote;
    std::unique_ptr<PackageDownloader> handler;
    std::map<std::string, PackageContainer, CaseInsensitiveLess> activeBundles;
    std::map<std::string, DownloadInProgressContainer, CaseInsensitiveLess> downloadsInProgress;
    std::map<std::string, std::string, CaseInsensitiveLess> unhashedToHashedBundleNameMap;
    OnProgressFnc OnProgress;
};

}  // namespace core
