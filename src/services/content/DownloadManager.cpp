/*
 * Runs a content load as one pass at a time. Open fetches the server's boot description, or takes
 * a saved one, and initialises the package manager from it; when needed packages are missing, the
 * pass pauses at the client's offer until DoDownload, otherwise it goes straight on. The download
 * routine requests the packages, their callbacks write into status, and the routine polls that map
 * until the pass ends in Finish or OnError. isProcessing covers the whole pass, the pause
 * included, and is cleared before the client hears of the end.
 */
#include "services/content/DownloadManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "core/widgets/DownloadBarManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Package.h"
#include "engine/assets/RootedSource.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "services/analytics/Analytics.h"
#include "services/content/ContentPackageManager.h"

namespace core {

namespace {

// Runs during static initialisation, before any scene needs the component. Inside the class's
// methods the name registered means the member list of packages, not this constant.
const bool registered = engine::RegisterComponent<DownloadManager>("DownloadManager");

constexpr std::string_view BACKEND_PLACEHOLDER = "{BACKEND}";
constexpr std::string_view STOP_ALL = "<b><color=cyan>STOP ALL DOWNLOAD INSTANCES...</color></b>";
constexpr std::string_view MOUNT_PREFIX = "package:";
constexpr std::string_view BASE_PACKAGES[] = {ContentPackageManager::LIBRARY, ContentPackageManager::POPUPS,
                                              ContentPackageManager::BANNERS};
// The highest percentage shown while a package is still open; 100 is kept for the moment when all
// are complete, because the poll loop ends on it.
constexpr int PERCENT_WHILE_RUNNING = 99;
constexpr double OFFER_LIMIT_KB = 1;

// What the downloader keeps for the life of the process.
struct Statics {
    // Read by ContentPackageManager when it chooses the manifest version: true asks for the stored
    // version again, false for a new one.
    bool tryLocal = false;
    std::string jsonCached;
    std::string bundlesVersion;
};

Statics& Shared() {
    return engine::World::Current().State<Statics>();
}

std::string_view ErrorName(DownloadManager::Error error) {
    return error == DownloadManager::Error::None ? "None" : "UnableToDownload";
}

// The configured name may hold folders; with the slashes replaced it becomes a single file name,
// so "android/boot.json" is saved as "android_boot.json".
std::string LocalCopyName() {
    std::string name = DownloadManager::GetPlatformJson();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// Gives "v12" for "packs/v12", the whole text when there is no slash, and an empty string when the
// slash comes last.
std::string LastSegment(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

// The URL key is the one required part; a missing or mistyped list leaves its field empty. Text
// that is not a JSON object gives no value, which iStartLoad treats as a failed load.
std::optional<DownloadManager::ServerBoot> DownloadManager::ServerBoot::Parse(std::string_view text) {
    const auto json = base::Json::TryParse(text);
    if (!json || !json->IsObject() || !json->Contains("URL")) {
        return std::nullopt;
    }
    ServerBoot boot;
    boot.tag = json->GetString("tag");
    boot.URL = json->GetString("URL");
    if (const base::Json* privacy = json->Find("PRIVACY"); privacy && privacy->IsArray()) {
        for (const base::Json& item : privacy->Items()) boot.PRIVACY.push_back(item.AsString());
    }
    if (const base::Json* assets = json->Find("assets"); assets && assets->IsArray()) {
        for (const base::Json& item : assets->Items()) {
            boot.assets.push_back(Package{item.GetString("file"), item.GetInt64("kb")});
        }
    }
    return boot;
}

// Serves the log line of iStartLoad. The copy saved on the device is the server's text itself, not
// this rebuilt form, which holds just the fields known here.
std::string DownloadManager::ServerBoot::ToJson() const {
    base::Json privacy = base::Json::Array();
    for (const std::string& item : PRIVACY) privacy.Push(item);
    base::Json packages = base::Json::Array();
    for (const Package& package : assets) {
        packages.Push(base::Json::Object().Set("file", package.file).Set("kb", package.kb));
    }
    return base::Json::Object()
        .Set("tag", tag)
        .Set("URL", URL)
        .Set("PRIVACY", std::move(privacy))
        .Set("assets", std::move(packages))
        .Dump();
}

DownloadManager::IDownload* DownloadManager::Client::Get() const {
    // A client whose tracked life has ended counts as none, so a screen closed during a load is
    // not called. A client that is not trackable has no life to check and must outlive the load.
    if (client == nullptr || (life && life->expired())) {
        return nullptr;
    }
    return client;
}

DownloadManager* DownloadManager::Instance() {
    return engine::SoleInstance<DownloadManager>::Get();
}

DownloadManager& DownloadManager::Ensure() {
    if (DownloadManager* existing = Instance()) {
        return *existing;
    }
    engine::Object& object = engine::Object::Create(std::string(OBJECT_NAME));
    return object.AddComponent<DownloadManager>();
}

void DownloadManager::Wake() {
    // The first instance claims the role and survives scene changes; a later one destroys its own
    // object.
    if (!engine::SoleInstance<DownloadManager>::ClaimIfNone(*this)) {
        engine::Destroy(GetObject());
        return;
    }
    GetWorld().KeepAcrossScenes(GetObject());
}

void DownloadManager::OnDestroy() {
    // A duplicate destroyed by Wake is not the claimed instance, so it must not unload the
    // packages or release the claim of the real one.
    if (Instance() == this) {
        Unload();
        engine::SoleInstance<DownloadManager>::Release(*this);
    }
}

void DownloadManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_downloadBar", _downloadBar);
}

// Compares lowercased prefixes, so "Game/Library_1a2b" matches "game/library" as well. The package
// manager relies on this to keep the loaded objects of base packages, with or without a hash in
// the name.
bool DownloadManager::IsBasePackage(std::string_view package) {
    if (package.empty()) {
        return false;
    }
    const std::string lowered = base::ToLower(package);
    return std::any_of(std::begin(BASE_PACKAGES), std::end(BASE_PACKAGES),
                       [&](std::string_view base) { return lowered.starts_with(base); });
}

std::string DownloadManager::BundlesVersion() {
    return " " + Game::Deployment().BUNDLES_VERSION() + "_bundles " + Shared().bundlesVersion;
}

bool DownloadManager::TryLocal() {
    // May be asked without a world, and then answers false, which makes the manifest be fetched
    // anew.
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr && world->State<Statics>().tryLocal;
}

void DownloadManager::CleanStatics() {
    engine::SoleInstance<DownloadManager>::Forget();
    Shared() = Statics{};
}

std::string DownloadManager::ResolveUrl(std::string url) {
    const std::string& backend = sdk::GetServices().backendAddress;
    // Replaces each placeholder and searches on behind the inserted address, so an address that
    // itself held the placeholder could not loop forever. Without a backend address the text is
    // returned unchanged.
    for (std::size_t at = url.find(BACKEND_PLACEHOLDER); at != std::string::npos && !backend.empty();
         at = url.find(BACKEND_PLACEHOLDER, at + backend.size())) {
        url.replace(at, BACKEND_PLACEHOLDER.size(), backend);
    }
    return url;
}

std::string DownloadManager::GetServerURL() {
    const DeploymentAccessor& deployment = Game::Deployment();
    std::string url =
        ResolveUrl(deployment.SERVERDATA_URL().value_or("") + "/" + deployment.BUNDLES_BUCKET().value_or(""));
    if (!url.ends_with('/')) {
        url += '/';
    }
    return url;
}

std::string DownloadManager::GetPlatformJson() {
    return Game::Deployment().GetBundlesJsonFile().value_or("");
}

std::string DownloadManager::BootRequestUrl() {
    // The current time in milliseconds makes the address differ from one request to the next, so
    // an HTTP cache keyed by address does not answer with an older description.
    return GetServerURL() + GetPlatformJson() + "?p=" + std::to_string(NetworkTime::NowMS());
}

void DownloadManager::info(std::string_view text) {
    Constants::LogVerbose("<b>+ Downloader</b> " + std::string(text));
}

void DownloadManager::warn(std::string_view text) {
    base::Log::Warning("<b>- Downloader</b> <color=red>" + std::string(text) + "</color>");
}

DownloadBarManager* DownloadManager::Bar() const {
    // The bar bound in the scene has priority; the shared one stands in when none is bound, and
    // callers must still expect null.
    return _downloadBar ? _downloadBar.Get() : DownloadBarManager::Instance();
}

// Begins a pass, or refuses with false while one is open. Packages left from an earlier pass are
// unloaded first, because the new pass creates its own package manager. The result tells that the
// pass has begun, not how it ends; the client learns that from OnFinishDownload.
bool DownloadManager::Open(IDownload* client, bool useLocalCached) {
    if (isProcessing) {
        base::Log::Warning("Can't Start Download Now. Pending process...");
        return false;
    }
    if (cpm) {
        base::Log::Info(std::string(STOP_ALL) + "\n");
        Unload();
    }
    isProcessing = true;
    status.reset();
    cpm.reset();
    serverBoot.reset();
    GetObject().SetActive(true);
    callbacks = Client{client, {}};
    // The client's life is noted when it derives from Trackable, so that Client::Get can tell
    // later whether the pointer may still be used.
    if (const auto* trackable = dynamic_cast<const engine::Trackable*>(client)) {
        callbacks.life = trackable->Life();
    }
    StartRoutine(iStartLoad(useLocalCached));
    return true;
}

// The client's answer to OnNeedsDownload. It resumes the pass that iStartLoad left open, now with
// the bar shown, and does nothing before a boot description has been read.
void DownloadManager::DoDownload() {
    if (!serverBoot) {
        return;
    }
    if (DownloadBarManager* bar = Bar()) {
        bar->Show();
    }
    StartRoutine(iDownload(true));
}

// Stops the pass and lets go of its packages. The routines are stopped before the fields they wait
// on are cleared; then Dispose drops the manager's own packages, and UnloadAll takes the others
// and stops the running downloads. Without a package manager there is nothing to undo.
void DownloadManager::Unload() {
    if (!cpm) {
        return;
    }
    StopAllRoutines();
    bootCall.Abort();
    initialising.reset();
    cpm->Dispose();
    cpm->UnloadAll();
    cpm.reset();
    LeaveRegistry();
    // A pass stopped here would otherwise keep every later Open refused.
    if (isProcessing) {
        isProcessing = false;
        if (DownloadBarManager* bar = Bar()) {
            bar->Hide();
        }
    }
}

// Takes back what RegisterAssets added. The mount name must be built from the same prefix and
// package name there and here, or the source would stay mounted.
void DownloadManager::LeaveRegistry() {
    engine::Assets* assets = Device::Assets();
    for (const std::string& name : registered) {
        ResourcesEx::bundles().erase(name);
        if (assets != nullptr) {
            assets->Unmount(std::string(MOUNT_PREFIX) + name);
        }
    }
    registered.clear();
}

// Gets the boot text from memory, the network or the saved file, in that order of preference, and
// then loads the manifest. statics.tryLocal must be settled before InitializeAsync, which reads it
// to choose the manifest version: a description from memory or file goes with the stored manifest,
// a fresh one with a new manifest.
engine::Routine DownloadManager::iStartLoad(bool useLocalCached) {
    cpm = ContentPackageManager::Create();
    Statics& statics = Shared();
    const std::string request = BootRequestUrl();
    const std::string failureTag = GetServerURL() + GetPlatformJson();
    std::string text;
    if (useLocalCached && !statics.jsonCached.empty()) {
        info("Using Cached ServerBoot: " + request);
        text = statics.jsonCached;
        statics.tryLocal = true;
    } else {
        info("Get ServerBoot: " + request);
        // An answer left from an earlier pass would end the wait below at once, so it is cleared
        // before the request goes out.
        bootAnswer.reset();
        if (engine::Http* http = Device::Http()) {
            bootCall = http->Send(engine::HttpRequest{.url = request, .timeoutSeconds = BOOT_TIMEOUT},
                                  [this](const engine::HttpResult& answer) { bootAnswer = answer; });
        } else {
            // Stands for a failed request, so a device without HTTP ends the wait and goes through
            // the same error check.
            bootAnswer = engine::HttpResult{.error = "no network"};
        }
        co_await engine::Until([this] { return bootAnswer.has_value(); });
        statics.tryLocal = false;
        if (Util::isErrorHTTP(*bootAnswer)) {
            const auto local = App::LoadText(LocalCopyName(), {"Data"});
            if (!local) {
                info("Not found local cached server info");
                OnError(Error::UnableToDownload, failureTag);
                co_return;
            }
            info("Load local cached server info...");
            statics.tryLocal = true;
            text = *local;
        } else {
            text = bootAnswer->body;
        }
    }

    serverBoot = ServerBoot::Parse(text);
    if (!serverBoot) {
        OnError(Error::UnableToDownload, failureTag);
        co_return;
    }
    // Saved after the parse has succeeded, so an unreadable answer does not overwrite the last
    // good copy, which the next offline start needs.
    App::SaveText(LocalCopyName(), {"Data"}, text);
    statics.jsonCached = text;
    if (!serverBoot->URL.empty()) {
        statics.bundlesVersion = LastSegment(serverBoot->URL);
        base::Log::Info("--- Bundles version: " + statics.bundlesVersion);
    }

    cpm->SetBaseUri(ResolveUrl(serverBoot->URL));
    engine::Ref<DownloadManager> self(*this);
    // The reference is tested on each call, because the downloader may report progress after this
    // component has been destroyed.
    initialising = cpm->InitializeAsync([self](const std::string& name, float progress, float bytes) {
        if (self) self->OnProgress(name, progress, bytes);
    });
    if (initialising) {
        co_await engine::Until([this] { return initialising->IsDone; });
    }
    if (!initialising || !initialising->Success) {
        OnError(Error::UnableToDownload, "manifest");
        co_return;
    }
    info("Server Bundles: " + serverBoot->ToJson());
    // Created after the manifest has loaded. Until then OnProgress finds no status and drops its
    // reports, so the manifest does not appear among the packages to be counted.
    status.emplace();

    // Adds up the kilobytes that are needed now and not cached under the manifest's hash. With
    // packages of 300 and 200 KB and the second one cached, the client is offered 300.
    double total = 0;
    for (const ServerBoot::Package& package : serverBoot->assets) {
        IDownload* client = callbacks.Get();
        if (client != nullptr && !client->IsPackageNeededNow(package.file)) {
            continue;
        }
        info(package.file);
        if (!IsCompleted(package.file) && !cpm->IsVersionCached(package.file)) {
            base::Log::Info("<color=yellow><<</color> " + package.file);
            total += static_cast<double>(package.kb);
        }
    }
    if (total > OFFER_LIMIT_KB) {
        Analytics::Send_DownloadStarted();
        if (IDownload* client = callbacks.Get()) {
            client->OnNeedsDownload(static_cast<int>(total));
            // The routine ends here but isProcessing stays true: the pass waits for DoDownload,
            // and Open is refused meanwhile.
            co_return;
        }
    }
    // With at most 1 KB to fetch, or no client to ask, the packages are loaded at once and the bar
    // is not shown.
    co_await iDownload(false);
}

// Requests the needed packages first, then polls their status until all are complete, the pass has
// stalled, or all have ended with at least one failure. Cached packages take the same way through
// GetBundle, so they too are loaded and active before the assets are registered.
engine::Routine DownloadManager::iDownload(bool isDownloading) {
    if (!serverBoot) {
        OnError(Error::UnableToDownload, "download");
        co_return;
    }
    if (!status) {
        status.emplace();
    }
    engine::Ref<DownloadManager> self(*this);
    for (const ServerBoot::Package& package : serverBoot->assets) {
        IDownload* client = callbacks.Get();
        if (client != nullptr && !client->IsPackageNeededNow(package.file)) {
            (*status)[package.file] = TAG_NOT_NEEDED;
        } else if (IsCompleted(package.file)) {
            base::Log::Info("SKIP DUE COMPLETE :" + package.file);
        } else {
            base::Log::Info("Add Package to download:" + package.file);
            (*status)[package.file] = 0;
            // The entry is set to 0 before this call, because GetBundle may call back before it
            // returns; a reset afterwards would wipe out the result just written.
            cpm->GetBundle(package.file, [self](const std::string& name, std::shared_ptr<engine::Package> bundle) {
                if (self) self->OnComplete(name, std::move(bundle));
            });
        }
    }

    timeStuck = 0;
    int lastPercent = -1;
    DownloadBarManager* bar = isDownloading ? Bar() : nullptr;
    while (true) {
        int completed = 0;
        int errors = 0;
        int total = 0;
        const int percent = GetGlobalStatus(completed, errors, total);
        if (bar != nullptr) {
            bar->FillWithoutNotify(static_cast<float>(percent) / 100.0f);
            bar->SetText(fmt::format("Downloading {0}%", percent));
        }
        if (percent >= 100) {
            break;
        }
        // Counts the time for which the whole percentage has stood still. OnProgress also sets it
        // back to 0, since one package of ten going from 0.20 to 0.25 moves the total by just half
        // a point, which the rounded number may not show.
        timeStuck = percent == lastPercent ? timeStuck + POLL_PERIOD : 0;
        lastPercent = percent;
        if (timeStuck > MAX_TIMEOUT) {
            timeStuck = 0;
            OnError(Error::UnableToDownload, "bundles");
            co_return;
        }
        // One failure does not stop the others: with four packages, two complete and one failed, 1
        // + 2 is not 4 and the loop goes on. When the last one completes, 1 + 3 is 4 and the pass
        // fails.
        if (errors > 0 && errors + completed == total) {
            OnError(Error::UnableToDownload, "bundles");
            co_return;
        }
        co_await engine::RealSeconds(POLL_PERIOD);
    }
    // The assets are registered before the client is told, so it can load from the new packages
    // inside OnFinishDownload.
    RegisterAssets();
    Finish();
    // A download the client accepted, behind the bar, reports its end; one that needed no offer does not.
    if (isDownloading) {
        Analytics::Send_DownloadFinished();
    }
}

void DownloadManager::Finish() {
    // Cleared before the client is called, so the client may open the next pass from its callback.
    isProcessing = false;
    info("COMPLETE DOWNLOAD - 100%");
    if (DownloadBarManager* bar = Bar()) {
        bar->Hide();
    }
    if (IDownload* client = callbacks.Get()) {
        client->OnFinishDownload(Error::None);
    }
}

// Counts the entries and averages their progress, each held between 0 and 1 so that the special
// tags cannot distort the sum. Two packages at 0.5 and 0.25 give 0.75 / 2 * 100 = 37.5, returned
// as 37.
int DownloadManager::GetGlobalStatus(int& completed, int& errors, int& total) const {
    completed = 0;
    errors = 0;
    total = 0;
    if (!status) {
        return 0;
    }
    double sum = 0;
    for (const auto& [name, value] : *status) {
        ++total;
        if (value >= TAG_COMPLETE) ++completed;
        if (value <= TAG_ERROR) ++errors;
        sum += std::clamp(value, 0.0, 1.0);
    }
    // An empty map also gives 100, since 0 equals 0, so a pass without packages finishes at once
    // and the division below does not meet a zero total.
    if (completed == total) {
        return 100;
    }
    return static_cast<int>(std::min<double>(PERCENT_WHILE_RUNNING, sum / total * 100));
}

bool DownloadManager::IsCompleted(const std::string& name) const {
    // A package without an entry, or asked about before the status exists, counts as not complete.
    const double* value = status ? status->Find(name) : nullptr;
    return value != nullptr && *value >= TAG_COMPLETE;
}

bool DownloadManager::IsError(const std::string& name) const {
    const double* value = status ? status->Find(name) : nullptr;
    return value != nullptr && *value <= TAG_ERROR;
}

void DownloadManager::OnProgress(const std::string& bundleName, float progress, float /*bytes*/) {
    if (!status) {
        return;
    }
    double& value = (*status)[bundleName];
    // Real movement past a tenth of the package restarts the stall clock: 0.3 to 0.4 does, while
    // 0.05 or a repeated 0.4 does not.
    if (progress > 0.1f && progress > value) {
        timeStuck = 0;
    }
    value = progress;
}

// Records the result of one package; the poll loop picks it up on its next round. A failure is not
// reported to the client here but through OnError, once the loop has ended the pass.
void DownloadManager::OnComplete(const std::string& bundleName, std::shared_ptr<engine::Package> bundle) {
    if (!status) {
        return;
    }
    (*status)[bundleName] = bundle ? TAG_COMPLETE : TAG_ERROR;
    if (IDownload* client = callbacks.Get(); client != nullptr && bundle) {
        client->OnCompletedLoadPackage(bundleName);
    }
}

// Ends a failed pass. The packages are unloaded and isProcessing is cleared before the client is
// called, so it may retry with Open straight from OnFinishDownload. The tag goes to the log alone.
void DownloadManager::OnError(Error err, const std::string& tag) {
    if (cpm) {
        base::Log::Info(std::string(STOP_ALL));
        Unload();
    }
    warn(std::string(ErrorName(err)) + " : " + tag);
    if (DownloadBarManager* bar = Bar()) {
        bar->Hide();
    }
    isProcessing = false;
    if (IDownload* client = callbacks.Get()) {
        client->OnFinishDownload(Error::UnableToDownload);
    }
}

// Makes the files of the active packages findable by their logical names. What an earlier pass
// registered is cleared first, so names from an old package set do not linger.
void DownloadManager::RegisterAssets() {
    ResourcesEx::Reset();
    LeaveRegistry();
    engine::Assets* assets = Device::Assets();
    const std::vector<std::string> roots{std::string(AB_HEADER2), std::string(AB_HEADER3)};
    for (const auto& [name, value] : *status) {
        const std::shared_ptr<engine::Package> package = cpm->GetActiveBundle(name);
        if (!package) {
            continue;
        }
        ResourcesEx::bundles()[name] = package;
        // Noted before the files are read, so LeaveRegistry still removes the package if the loop
        // below throws.
        registered.push_back(name);
        try {
            for (const std::string& path : package->Files()) {
                const ResourceItem item{path, name};
                const std::string logical = ResourcesEx::WithoutExtension(path);
                // The root folder is cut off, so callers ask for a resource without knowing its
                // package. When two packages hold the same logical name, the one visited later
                // wins. Paths under AB_HEADER_SC are passed over without a warning.
                if (logical.starts_with(AB_HEADER2) || logical.starts_with(AB_HEADER3)) {
                    const std::size_t root = logical.starts_with(AB_HEADER2) ? AB_HEADER2.size() : AB_HEADER3.size();
                    ResourcesEx::files().insert_or_assign(logical.substr(root), item);
                } else if (!logical.starts_with(AB_HEADER_SC)) {
                    warn("Invalid resource path!: " + path);
                }
            }
            if (assets != nullptr) {
                assets->Mount(std::make_shared<engine::RootedSource>(std::string(MOUNT_PREFIX) + name, package, roots));
            }
        } catch (const std::exception& exception) {
            // A package that throws is logged, and the loop goes on with the next one.
            warn(std::string("Invalid resource process!: ") + exception.what());
        }
    }
}

// Asks the server for its boot description again and compares its URL with the one loaded; nothing
// is downloaded or replaced. With "packs/v12" loaded, an answer naming "packs/v13" gives true.
// When the check cannot be made, onResult gets false before this returns.
void DownloadManager::LookForNewBundles(std::function<void(bool)> onResult) {
    engine::Http* http = Device::Http();
    if (isProcessing || !App::Internet() || !serverBoot || serverBoot->URL.empty() || http == nullptr) {
        onResult(false);
        return;
    }
    const std::string url = BootRequestUrl();
    base::Log::Info("<color=yellow>--- Looking for New Bundles, queryUrl: " + url + "</color>");
    // Copied, because a new pass may reset serverBoot before the answer arrives.
    const std::string loaded = serverBoot->URL;
    newBundlesCall = http->Send(engine::HttpRequest{.url = url, .timeoutSeconds = NEW_BUNDLES_TIMEOUT},
                                [loaded, onResult = std::move(onResult)](const engine::HttpResult& answer) {
                                    bool found = false;
                                    // An error, an empty body or an unreadable description counts
                                    // as no news, so the caller cannot tell it from an unchanged
                                    // set.
                                    if (!Util::isErrorHTTP(answer) && !answer.body.empty()) {
                                        const auto boot = ServerBoot::Parse(answer.body);
                                        if (boot && !boot->URL.empty() && boot->URL != loaded) {
                                            found = true;
                                            info("--- New bundles found: " + boot->URL + " existent: " + loaded);
                                        }
                                    }
                                    if (!found) {
                                        info("--- No new bundles found.");
                                    }
                                    onResult(found);
                                });
}

}  // namespace core
