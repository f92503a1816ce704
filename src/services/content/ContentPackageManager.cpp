/*
 * Turns package names into loaded packages. The manifest comes first: a version is chosen, the
 * base addresses are tried in turn, and success fills Manifest and sets Initialized, which
 * GetBundle demands. A package request then passes the name checks, the map of active packages and
 * the map of running downloads before it reaches the downloader, and its completion moves the
 * entry from the running map to the active one together with its reference count. The downloader's
 * completion callbacks hold the manager weakly, so it may be released while requests run.
 */
#include "services/content/ContentPackageManager.h"

#include <fmt/format.h>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "core/widgets/SmallWidgets.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageCache.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/SoleInstance.h"
#include "services/content/DownloadManager.h"

namespace core {

namespace {

engine::PackageCache Cache() {
    return engine::PackageCache::OfHost(Device::Host());
}

void UnloadPackage(const std::shared_ptr<engine::Package>& package, bool unloadAllLoadedObjects) {
    engine::Package::Unload(package, unloadAllLoadedObjects);
}

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. The shared pointer must exist
// before any request starts, because weak_from_this gives an empty pointer without one and the
// completions would then be dropped.
std::shared_ptr<ContentPackageManager> ContentPackageManager::Create() {
    return std::shared_ptr<ContentPackageManager>(new ContentPackageManager());
}

// Chosen at compile time, and the order of the branches matters: Android also defines __linux__,
// and tvOS also sets TARGET_OS_IPHONE, so the narrower platform is tested before the wider one.
std::string ContentPackageManager::GetPlatformName() {
#if defined(__EMSCRIPTEN__)
    return "WebGL";
#elif defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__) && TARGET_OS_TV
    return "tvOS";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return "iOS";
#elif defined(__APPLE__)
    return "StandaloneOSX";
#elif defined(_WIN32)
    return "StandaloneWindows";
#elif defined(__linux__)
    return "StandaloneLinux";
#else
    static const std::string OTHER = "Unknown";
    base::Log::Info("This platform has no package folder name of its own; its packages are under " + OTHER);
    return OTHER;
#endif
}

bool ContentPackageManager::IsSafeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.front() != '\\' && engine::Assets::Normalise(name);
}

ContentPackageManager& ContentPackageManager::SetBaseUri(std::string_view uri) {
    return SetBaseUri(std::vector<std::string>{std::string(uri)});
}

// Replaces the earlier list and keeps the order given, which is the order of the attempts. On
// Android both "packs/v5" and "packs/v5/" become "packs/v5/Android/".
ContentPackageManager& ContentPackageManager::SetBaseUri(const std::vector<std::string>& uris) {
    baseUri.clear();
    for (std::string uri : uris) {
        if (!uri.ends_with('/')) {
            uri += '/';
        }
        baseUri.push_back(uri + GetPlatformName() + "/");
    }
    return *this;
}

ContentPackageManager& ContentPackageManager::SetPrioritizationStrategy(PrioritizationStrategy strategy) {
    defaultPrioritizationStrategy = strategy;
    return *this;
}

// Wraps a method as a completion callback that does not keep the manager alive: when the manager
// has been released before the download ends, the lock fails and the result is dropped.
OnCompleteFnc ContentPackageManager::Weakly(void (ContentPackageManager::*method)(const std::string&,
                                                                                  std::shared_ptr<engine::Package>)) {
    return [weak = weak_from_this(), method](const std::string& name, std::shared_ptr<engine::Package> package) {
        if (auto self = weak.lock()) {
            ((*self).*method)(name, std::move(package));
        }
    };
}

std::shared_ptr<PackageManifestAsync> ContentPackageManager::InitializeAsync(OnProgressFnc onProgress) {
    if (baseUri.empty()) {
        base::Log::Error("You need to set the base uri before you can initialize.");
        return nullptr;
    }
    OnProgress = std::move(onProgress);
    auto async = std::make_shared<PackageManifestAsync>();
    GetManifest(GetPlatformName(),
                [async, weak = weak_from_this()](const std::string&, std::shared_ptr<engine::Package>) {
                    // OnInitializationComplete sets Initialized before CallBack runs this, so the
                    // flag already tells how the manifest request went.
                    const auto self = weak.lock();
                    async->Success = self && self->Initialized;
                    async->IsDone = true;
                });
    return async;
}

// Starts one manifest request under a fixed key of the running map. A caller that arrives while it
// runs adds its callback and shares the result instead of starting a second request.
void ContentPackageManager::GetManifest(const std::string& name, OnCompleteFnc onComplete) {
    const std::string key(MANIFEST_DOWNLOAD_IN_PROGRESS_KEY);
    if (auto found = downloadsInProgress.find(key); found != downloadsInProgress.end()) {
        found->second.OnComplete.push_back(std::move(onComplete));
        ++found->second.References;
        return;
    }
    downloadsInProgress.emplace(key, DownloadInProgressContainer{1, {std::move(onComplete)}});
    PrimaryManifest = PrimaryManifestType::Remote;

    engine::Preferences* preferences = Device::Preferences();
    // A missing or negative stored number becomes 0; without the lower bound a negative one would
    // wrap to a huge unsigned version.
    auto version = static_cast<std::uint32_t>(
        std::max(0, preferences != nullptr ? preferences->GetInt(MANIFEST_PREFS_KEY, 0) : 0));
    // In local mode the stored version is asked for again, so the copy cached under it can answer
    // without the network.
    if (DownloadManager::TryLocal()) {
        base::Log::Info(fmt::format("Trying the local manifest of version {0}", version));
    } else {
        base::Log::Info("Downloading the manifest anew");
        const engine::PackageCache cache = Cache();
        // Counts up at least once and goes on past versions already in the cache, so no old copy
        // can stand in for the fresh manifest. With 7 stored and 8 cached, 9 is requested.
        do {
            ++version;
        } while (cache.IsCached(name, engine::ContentHash::FromVersion(version)));
    }
    RequestManifest(name, 0, version);
}

void ContentPackageManager::RequestManifest(std::string name, std::size_t addressIndex, std::uint32_t version) {
    // The downloader is bound to one address and replaced for each attempt. GetBundle uses the
    // same downloader later, so the packages come from the address of the last manifest attempt.
    handler = std::make_unique<PackageDownloader>(baseUri[addressIndex]);
    auto completion = [weak = weak_from_this(), addressIndex, version](const std::string& bundle,
                                                                       std::shared_ptr<engine::Package> package) {
        if (auto self = weak.lock()) {
            self->OnManifestDownloaded(bundle, std::move(package), addressIndex, version);
        }
    };
    // The manifest is requested by version with an empty hash; GetBundle does the reverse and
    // passes a hash with version 0.
    handler->Handle(PackageDownloadCommand{std::move(name), {}, version, std::move(completion), OnProgress});
}

void ContentPackageManager::OnManifestDownloaded(const std::string& name, std::shared_ptr<engine::Package> package,
                                                 std::size_t addressIndex, std::uint32_t version) {
    // Moves on to the next address after a failure, as long as one is left and the version is
    // above 1. With two addresses, a failure at index 0 retries at index 1; there 1 + 1 < 2 is
    // false, and the failure is passed on as a null package.
    if (!package && addressIndex + 1 < baseUri.size() && version > 1) {
        base::Log::Info(fmt::format("Unable to download manifest from [{0}], attempting [{1}]", baseUri[addressIndex],
                                    baseUri[addressIndex + 1]));
        RequestManifest(name, addressIndex + 1, version);
        return;
    }
    OnInitializationComplete(std::move(package), name, version);
}

// Ends the manifest request, whatever its result. A good manifest is taken over and its version
// stored, and the name map is rebuilt from it; after that the waiting callers are called in both
// cases.
void ContentPackageManager::OnInitializationComplete(std::shared_ptr<engine::Package> package, const std::string& name,
                                                     std::uint32_t version) {
    if (!package) {
        base::Log::Error("The manifest package " + name + " was not found");
    } else if (auto manifest = engine::PackageManifest::Load(*package)) {
        Manifest = std::move(manifest);
        if (engine::Preferences* preferences = Device::Preferences()) {
            // The new version is saved before the copies of other versions are removed, so the
            // stored number does not point at a copy that has just been deleted.
            preferences->SetInt(MANIFEST_PREFS_KEY, static_cast<int>(version));
            preferences->Save();
        }
        Cache().RemoveOtherVersions(name, engine::ContentHash::FromVersion(version));
        Initialized = true;
        unhashedToHashedBundleNameMap.clear();
        for (const std::string& bundle : Manifest->Names()) {
            // The key is the part before the first underscore: "shop_1a2b" is found under "shop".
            // A name without an underscore gets no entry, and of two names with the same key the
            // later one stays.
            const auto split = bundle.find('_');
            if (split != std::string::npos) {
                unhashedToHashedBundleNameMap[bundle.substr(0, split)] = bundle;
            }
        }
    } else {
        // A manifest package without its manifest fails, and neither the stored version nor the good copy
        // cached under it is touched; the copy that just came is dropped.
        base::Log::Error("The manifest package " + name + " holds no manifest");
        PrimaryManifest = PrimaryManifestType::None;
        Cache().Remove(name, engine::ContentHash::FromVersion(version));
    }
    // The callers get the package while it is still loaded; it is unloaded after they return.
    // Manifest is held separately, so later lookups do not need the package.
    CallBack(std::string(MANIFEST_DOWNLOAD_IN_PROGRESS_KEY), name, package);
    if (package) {
        UnloadPackage(package, false);
    }
}

void ContentPackageManager::CallBack(const std::string& key, const std::string& name,
                                     const std::shared_ptr<engine::Package>& package) {
    const auto found = downloadsInProgress.find(key);
    if (found == downloadsInProgress.end()) {
        return;
    }
    // The callbacks are moved out and the entry erased before the first call. A callback may then
    // start a new request under the same key without joining the finished one or changing the list
    // being walked.
    const std::vector<OnCompleteFnc> callbacks = std::move(found->second.OnComplete);
    downloadsInProgress.erase(found);
    for (const OnCompleteFnc& callback : callbacks) {
        if (callback) callback(name, package);
    }
}

void ContentPackageManager::GetBundle(const std::string& name, OnCompleteFnc onComplete) {
    GetBundle(name, std::move(onComplete), DownloadSettings::UseCacheIfAvailable);
}

// Answers from the nearest source: an active package at once, a running download by joining it,
// and otherwise a new download. Each accepted request adds one reference, which one later
// UnloadBundle gives back. The callback may run before this returns, both for an active package
// and for a refusal, which passes a null package.
void ContentPackageManager::GetBundle(const std::string& requested, OnCompleteFnc onComplete,
                                      DownloadSettings settings) {
    if (!Initialized) {
        base::Log::Error("ContentPackageManager must be initialized before you can get a bundle.");
        if (onComplete) onComplete(requested, nullptr);
        return;
    }
    // The name is checked before it is looked up or handed to the downloader, so a path that
    // leaves the package folder gets no further.
    if (!IsSafeName(requested)) {
        base::Log::Error("Refused the package name [" + requested + "]: it would leave the package folder");
        if (onComplete) onComplete(requested, nullptr);
        return;
    }
    const std::string name = useHash ? GetHashedBundleName(requested) : requested;
    const engine::PackageManifest::Entry* listed = Manifest ? Manifest->Find(name) : nullptr;
    if (listed == nullptr || listed->hash.IsZero()) {
        // Without the manifest's hash nothing could tell the package's bytes from others.
        base::Log::Error("Refused the package [" + name + "]: the manifest does not list it");
        if (onComplete) onComplete(requested, nullptr);
        return;
    }
    if (auto active = activeBundles.find(name); active != activeBundles.end()) {
        ++active->second.References;
        if (onComplete) onComplete(name, active->second.package);
        return;
    }
    if (auto running = downloadsInProgress.find(name); running != downloadsInProgress.end()) {
        // The joined callback waits for the same completion. Three requests during one download
        // leave three callbacks and a count of 3.
        running->second.OnComplete.push_back(std::move(onComplete));
        ++running->second.References;
        return;
    }
    // The entry must exist before the downloader is called, since OnDownloadComplete takes the
    // callbacks and the count from it.
    downloadsInProgress.emplace(name, DownloadInProgressContainer{1, {std::move(onComplete)}});
    handler->Handle(PackageDownloadCommand{name, listed->hash, 0, Weakly(&ContentPackageManager::OnDownloadComplete),
                                           OnProgress, settings == DownloadSettings::UseCacheIfAvailable});
    // The analyzer loses the callback's storage once the command, which owns it, goes to the downloader.
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)

std::shared_ptr<PackageAsync> ContentPackageManager::GetBundleAsync(const std::string& name) {
    auto async = std::make_shared<PackageAsync>();
    if (!Initialized) {
        base::Log::Error("ContentPackageManager must be initialized before you can get a bundle.");
        async->IsDone = true;
        async->Failed = true;
        return async;
    }
    // The callback shares the result object, so it stays valid even if the waiting routine lets go
    // of it. IsDone is set last, after the fields a waiter reads next.
    GetBundle(name, [async](const std::string&, std::shared_ptr<engine::Package> package) {
        async->Failed = !package;
        async->package = std::move(package);
        async->IsDone = true;
    });
    return async;
}

// Without an entry the plain name is returned, and GetBundle then looks for it in the manifest as
// it stands.
std::string ContentPackageManager::GetHashedBundleName(const std::string& name) const {
    if (const auto found = unhashedToHashedBundleNameMap.find(name); found != unhashedToHashedBundleNameMap.end()) {
        return found->second;
    }
    base::Log::Warning(fmt::format("Unable to find hash for bundle [{0}], this request is likely to fail.", name));
    return name;
}

ContentPackageManager& ContentPackageManager::AppendHashToBundleNames() {
    // The name map is filled from the manifest, so a call before the initialisation has succeeded
    // changes nothing and must be repeated afterwards.
    if (Initialized) {
        useHash = true;
    }
    return *this;
}

// Moves the entry from the running map to the active one and then calls the waiting callers. The
// maps are settled first, so a callback that asks for the same name finds it active instead of
// joining a download that has ended.
void ContentPackageManager::OnDownloadComplete(const std::string& name, std::shared_ptr<engine::Package> package) {
    SearchableLog::Log("Download of: '" + name + "' is complete");
    DownloadInProgressContainer running;
    if (auto found = downloadsInProgress.find(name); found != downloadsInProgress.end()) {
        running = std::move(found->second);
        downloadsInProgress.erase(found);
    }
    if (auto active = activeBundles.find(name); active != activeBundles.end()) {
        base::Log::Warning(
            "Attempted to activate a bundle that was already active.  Not sure how this happened, attempting to fail "
            "gracefully.");
        // The requests of this download are added to the count already there, so their later
        // unloads still balance.
        active->second.References += running.References;
    } else {
        // The count gathered while the download ran carries over: after three joined requests the
        // package stays until the third unforced UnloadBundle.
        activeBundles.emplace(name,
                              PackageContainer{package, running.References,
                                               Manifest ? Manifest->DependenciesOf(name) : std::vector<std::string>{}});
    }
    for (const OnCompleteFnc& callback : running.OnComplete) {
        if (callback) callback(name, package);
    }
}

// Does not add a reference, so UnloadBundle may still unload the package while the caller holds
// the pointer.
std::shared_ptr<engine::Package> ContentPackageManager::GetActiveBundle(std::string_view name) const {
    const auto found = activeBundles.find(std::string(name));
    return found != activeBundles.end() ? found->second.package : nullptr;
}

bool ContentPackageManager::IsVersionCached(std::string_view name) const {
    if (!Manifest || name.empty()) {
        return false;
    }
    // Looks for a copy under the manifest's own hash, so a cached copy from another package set
    // does not count. A zero hash is taken as not cached.
    const engine::ContentHash hash = Manifest->HashOf(name);
    return !hash.IsZero() && Cache().IsCached(name, hash);
}

// Gives back one reference and unloads at zero: with a count of 2 the first call leaves 1 and
// returns, the second leaves 0 and unloads. With force the count is ignored and the package goes
// at once.
void ContentPackageManager::UnloadBundle(std::string_view name, bool unloadAllLoadedObjects, bool force) {
    const auto found = activeBundles.find(std::string(name));
    if (name.empty() || found == activeBundles.end()) {
        return;
    }
    if (!force && --found->second.References >= 1) {
        return;
    }
    if (found->second.package) {
        const bool withObjects = unloadAllLoadedObjects && !DownloadManager::IsBasePackage(found->first);
        base::Log::Info(fmt::format("- UNLOAD BUNDLE BY NAME : {0} (UnloadAll?{1})", found->first, withObjects));
        UnloadPackage(found->second.package, withObjects);
    }
    activeBundles.erase(found);
}

// Ignores the reference counts, so holders of these packages must be finished with them. Running
// downloads are not touched here; UnloadAll stops those.
void ContentPackageManager::Dispose() {
    for (const auto& [name, container] : activeBundles) {
        if (!container.package) {
            continue;
        }
        const bool base = DownloadManager::IsBasePackage(name);
        Constants::LogVerbose("- DISPOSE CACHE BUNDLE:" + name + (base ? "(Keep Ref)" : ""));
        UnloadPackage(container.package, !base);
    }
    activeBundles.clear();
}

// Walks the engine's own list of loaded packages and leaves activeBundles as it is.
// DownloadManager::Unload therefore calls Dispose first, which clears the map.
void ContentPackageManager::UnloadAll() {
    for (const auto& package : engine::Package::Loaded()) {
        const bool base = DownloadManager::IsBasePackage(package->Name());
        base::Log::Info("- UNLOAD BUNDLE: " + package->Name() + (base ? " (Keep Ref)" : ""));
        UnloadPackage(package, !base);
    }
    if (PackageDownloaderHost* host = engine::SoleInstance<PackageDownloaderHost>::Get()) {
        host->StopAllRoutines();
    }
}

}  // namespace core
