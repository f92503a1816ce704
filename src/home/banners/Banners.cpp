/*
 * Keeps the list of promotional banners and a disk cache of their pictures. The list comes from
 * LoadRemote or, when that leaves none, from the bundled file once GetActiveBanners needs it; it
 * lives in the current world's state, so the static methods share it without an instance.
 * DownloadBanners narrows the list to active pictures that are not built in, prunes the cache,
 * then has the claimed component run a routine that fetches missing files one after another. Its
 * early exits and the routine's end lead to MarkDownloaded, because the launch runner waits for
 * that flag.
 */
#include "home/banners/Banners.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Url.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/RunnerLaunch.h"
#include "core/time/NetworkTime.h"
#include "core/widgets/DownloadBarManager.h"
#include "engine/host/Host.h"
#include "engine/render/Image.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"

namespace core {

namespace fs = std::filesystem;

namespace {

const bool registered = engine::RegisterComponent<Banners>("Banners");

constexpr std::string_view NOT_CORRECT = "--- Banners don't seems correct";
constexpr std::string_view NOT_CORRECT_OR_DISABLED = "--- Banners don't seems correct or they are disabled";

// Two levels can be empty: no configuration at all, or a configuration whose own list is missing.
// Readers have to test both.
struct BannersState {
    std::optional<Banners::BannersConfig> config;
};

std::optional<Banners::BannersConfig>& Configuration() {
    return engine::World::Current().State<BannersState>().config;
}

// A text read as a configuration: its list, or none for a JSON null; `readable` false for text that is no JSON
// object (logged as an error).
struct Parsed {
    bool readable = false;
    std::optional<Banners::BannersConfig> config;
};

// Three outcomes: unreadable text gives readable false, a JSON null gives readable true without a
// configuration, and an object gives both. LoadRemote needs the difference to log a null as a
// disabled list and not as an error.
Parsed Parse(std::string_view text) {
    const auto json = base::ParseJsonOrLog(text, "banners");
    if (!json) {
        return {};
    }
    if (json->IsNull()) {
        return {true, std::nullopt};
    }
    if (!json->IsObject()) {
        base::ReportWrongKind("banners");
        return {};
    }
    return {true, base::FromJson<Banners::BannersConfig>(*json)};
}

// Drops the null entries and those without a picture; false when none remains.
bool KeepUsable(std::vector<std::optional<Banners::Banner>>& banners) {
    std::erase_if(banners, [](const std::optional<Banners::Banner>& banner) { return !banner || banner->img.empty(); });
    return !banners.empty();
}

// The launch waits for the banners only while it is the active runner.
void MarkDownloaded() {
    if (engine::World::CurrentOrNull() == nullptr) {
        return;
    }
    if (auto* launch = App::Runner<RunnerLaunch>()) {
        launch->BannersDownloaded = true;
    }
}

// Tells the launch when the download ends, however it ends: done, failed, stopped or its object destroyed.
struct DownloadedOnExit {
    // Has to be spelled out, since declaring the copy constructor, even as deleted, suppresses the
    // implicit default one. Copying is barred because a copy's destructor would report the end of
    // the download early.
    DownloadedOnExit() = default;
    DownloadedOnExit(const DownloadedOnExit&) = delete;
    DownloadedOnExit& operator=(const DownloadedOnExit&) = delete;
    ~DownloadedOnExit() { MarkDownloaded(); }
};

// An unknown size, reported as zero or less, leaves the bar empty instead of dividing by it. With
// 512 of 2048 bytes the result is 0.25; the clamp covers a body that grows past its announced
// size.
float Fraction(const engine::HttpProgress& progress) {
    if (progress.expected <= 0) {
        return 0;
    }
    return std::clamp(static_cast<float>(progress.received) / static_cast<float>(progress.expected), 0.0f, 1.0f);
}

// The pictures in the cache folder. The listing never throws: the launch waits on what follows it.
std::vector<fs::path> CachedPictures(const fs::path& folder) {
    // Paths are gathered first and deleted by the caller afterwards, so the folder does not change
    // while it is being iterated.
    std::vector<fs::path> pictures;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Kept apart from the listing's own error: a single entry whose type cannot be read is
        // skipped without ending the loop.
        std::error_code kind;
        if (entry->path().extension() == ".png" && entry->is_regular_file(kind)) {
            pictures.push_back(entry->path());
        }
    }
    if (error) {
        base::Log::Error("--- Banners: cannot list {0}: {1}", folder.string(), error.message());
    }
    return pictures;
}

double RealNow() {
    return engine::World::Current().GetTime().realTime;
}

void HideBar() {
    if (DownloadBarManager* bar = DownloadBarManager::Instance()) {
        bar->Hide();
    }
}

}  // namespace

void Banners::Banner::Map(base::JsonFields& fields) {
    fields("img", img)("url", url)("url_android", url_android)("url_ios", url_ios)("enabled", enabled)("start", start)(
        "end", end)("anchor", anchor);
}

void Banners::BannersConfig::Map(base::JsonFields& fields) {
    fields("banners", banners);
}

// --- The configuration.

void Banners::LoadRemote(std::string_view json) {
    auto& config = Configuration();
    // Cleared before parsing, so each early return below leaves no configuration and the next
    // GetActiveBanners falls back on the built-in list.
    config.reset();
    auto [readable, remote] = Parse(json);
    if (!readable) {
        return;
    }
    if (!remote) {
        base::Log::Info(NOT_CORRECT_OR_DISABLED);
        return;
    }
    // KeepUsable edits the list in place, so the count logged below is that of the entries that
    // remain.
    if (!remote->banners || !KeepUsable(*remote->banners)) {
        base::Log::Info(NOT_CORRECT);
        return;
    }
    base::Log::Info("--- Banners seems correct, banners found: {0}", remote->banners->size());
    config = std::move(remote);
}

void Banners::Initialize() {
    auto& config = Configuration();
    config.reset();
    const auto text = App::LoadTextBundled(BUILTIN_LIST, {}, true);
    if (!text) {
        base::Log::Error("--- Banners: no built-in list at {0}", BUILTIN_LIST);
        return;
    }
    // Unlike the remote list this one is not filtered, so null entries may stay in it. If the text
    // cannot be parsed the configuration stays empty, and the next GetActiveBanners tries to load
    // it again.
    config = Parse(*text).config;
}

// The pointer leads into the shared state, so do not keep it across LoadRemote, Initialize or
// CleanInstance, which reset that state.
const Banners::BannersConfig* Banners::Config() {
    const auto& config = Configuration();
    return config ? &*config : nullptr;
}

std::vector<Banners::Banner> Banners::GetActiveBanners() {
    if (!Configuration()) {
        Initialize();
    }
    // Banners are returned as copies, which stay valid when the configuration is replaced later.
    std::vector<Banner> active;
    const auto& config = Configuration();
    if (!config || !config->banners) {
        return active;
    }
    for (const auto& banner : *config->banners) {
        if (banner && IsActive(*banner)) {
            active.push_back(*banner);
        }
    }
    return active;
}

bool Banners::IsActive(const Banner& banner) {
    if (!banner.enabled || !IsSafePictureName(banner.img)) {
        return false;
    }
    // Zero means no limit on that side. With both zero the clock is not asked; start 100 and end 0
    // is active from 100 onwards, and start 100 and end 200 is active at 199 but not at 200.
    if (banner.start == 0 && banner.end == 0) {
        return true;
    }
    const std::int64_t now = NetworkTime::NowTS();
    return now >= banner.start && (banner.end == 0 || now < banner.end);
}

// The name is joined into the cache path that is written and read, so it may not climb out of the folder.
bool Banners::IsSafePictureName(std::string_view img) {
    return !img.empty() && base::StaysInsideRoot(img);
}

bool Banners::IsBuiltInPicture(std::string_view img) {
    return std::ranges::any_of(BUILTIN_PICTURES,
                               [img](std::string_view builtIn) { return base::EqualsIgnoreCase(builtIn, img); });
}

void Banners::CleanInstance() {
    // Both are dropped together: DownloadBanners needs an instance as well as a list, and the next
    // GetActiveBanners starts again from the built-in one.
    engine::SoleInstance<Banners>::Forget();
    Configuration().reset();
}

void Banners::Wake() {
    // The first component to wake keeps the role; a later one does not displace it, so a download
    // already running on the first keeps its owner.
    engine::SoleInstance<Banners>::ClaimIfNone(*this);
}

// --- The picture cache.

fs::path Banners::GetDiskPath(std::string_view filename) {
    // The extension is appended, not substituted, so a dotted name survives: "a.b" becomes
    // "a.b.png". Names should have passed IsSafePictureName, since joining an absolute path would
    // discard the cache folder.
    return Device::Host().CacheFolder() / FOLDER / (std::string(filename) + ".png");
}

std::string Banners::GetRemoteAddress(std::string_view filename) {
    std::string base = DeploymentAccessor::Current().SERVERDATA_URL().value_or(std::string());
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    std::string address = base + "/" + std::string(FOLDER) + "/";
    // The local string does not hide the namespace of the same name, because a name before :: is
    // looked up among namespaces and types, not variables. The pieces are escaped one by one so
    // that the slashes between them stay separators: "set/one" ends as "/banners/set/one.png".
    const auto pieces = base::Split(filename, '/');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        address += (i > 0 ? "/" : "") + base::EscapeUrl(pieces[i]);
    }
    return address + ".png";
}

void Banners::DeleteInactiveBanners(const std::vector<std::string>& remoteBanners) {
    const fs::path folder = Device::Host().CacheFolder() / FOLDER;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    for (const fs::path& picture : CachedPictures(folder)) {
        // The stem takes off just the last extension, undoing what GetDiskPath appended: "a.b.png"
        // gives "a.b" again.
        const std::string name = picture.stem().string();
        if (std::ranges::find(remoteBanners, name) != remoteBanners.end()) {
            continue;
        }
        Constants::LogVerbose("--- Deleting inactive banner: " + picture.string());
        // Remove also answers false, with no error set, for a file that is already gone; that case
        // is logged here too, and the loop goes on with the next picture.
        if (!fs::remove(picture, error) || error) {
            base::Log::Error("--- Banner could not be deleted: {0}: {1}", picture.string(), error.message());
            continue;
        }
        Constants::LogVerbose("--- Banner succesfully deleted!");
    }
}

void Banners::DownloadBanners() {
    Banners* instance = engine::SoleInstance<Banners>::Get();
    // Config does not load the built-in list, so when no list has been loaded yet nothing is
    // fetched and the launch is told at once.
    const BannersConfig* config = Config();
    if (instance == nullptr || config == nullptr || !config->banners) {
        MarkDownloaded();
        return;
    }
    std::vector<std::string> remote;
    for (const Banner& banner : GetActiveBanners()) {
        if (!IsBuiltInPicture(banner.img)) {
            remote.push_back(banner.img);
        }
    }
    DeleteInactiveBanners(remote);
    // The routine reports its own end, so the flag is set here just for the two cases in which it
    // does not run: nothing to fetch, or a refused start. The emptiness test has to come first,
    // because the list is moved away by the second operand.
    if (remote.empty() || !instance->StartRoutine(instance->CR_DownloadBanners(std::move(remote)))) {
        MarkDownloaded();
    }
}

// The list is taken by value because the coroutine outlives the call that started it. Pictures go
// one at a time, as the component has a single download member to hold a request.
engine::Routine Banners::CR_DownloadBanners(std::vector<std::string> remote) {
    const DownloadedOnExit tellTheLaunch;
    for (const std::string& name : remote) {
        std::error_code error;
        // If the check itself fails, exists answers false and the picture is requested.
        if (!fs::exists(GetDiskPath(name), error)) {
            co_await CR_DownloadPicture(name);
        }
    }
}

engine::Routine Banners::CR_DownloadPicture(std::string name) {
    engine::Http* http = Device::Http();
    const fs::path file = GetDiskPath(name);
    std::error_code error;
    // The picture's own parent is created, since a name with a slash lies in a subfolder. The
    // error code is tested and not the result, which is false as well when the folder already
    // exists.
    fs::create_directories(file.parent_path(), error);
    if (http == nullptr || error) {
        base::Log::Warning("--- Banner {0} not downloaded: {1}", name, error ? error.message() : "no network");
        co_return;
    }
    engine::HttpRequest request;
    request.url = GetRemoteAddress(name);
    request.downloadTo = file;
    // The stall watch below ends a request that stops receiving; one that keeps receiving may take its time.
    request.timeoutSeconds = 0;
    Constants::LogVerbose("--- Downloading banner: " + request.url);
    download = http->Send(std::move(request),
                          [this, name](const engine::HttpResult& result) { OnPictureDownloaded(name, result); });

    // A picture that arrives within this delay finishes without the bar being shown.
    co_await engine::RealSeconds(BAR_DELAY_SECONDS);
    DownloadBarManager* bar = DownloadBarManager::Instance();
    if (download.Active() && bar != nullptr) {
        bar->Show();
    }
    // No real count is negative, so the first round registers as progress even with 0 bytes
    // received, and the stall clock starts there. With rounds of 0.25 s and a limit of 10 s, a
    // silent request is given up after about 40 rounds.
    std::int64_t lastReceived = -1;
    double lastReceivedAt = RealNow();
    while (download.Active()) {
        const engine::HttpProgress progress = download.Progress();
        // Looked up again in each round, because the bar may have gone away while the routine was
        // suspended.
        if (DownloadBarManager* shown = DownloadBarManager::Instance()) {
            shown->FillWithoutNotify(Fraction(progress));
        }
        if (progress.received != lastReceived) {
            lastReceived = progress.received;
            lastReceivedAt = RealNow();
        } else if (RealNow() - lastReceivedAt >= STALL_SECONDS) {
            download.Abort();
            base::Log::Warning("--- Banner {0} not downloaded: nothing received for {1} s", name, STALL_SECONDS);
            break;
        }
        co_await engine::RealSeconds(BAR_DELAY_SECONDS);
    }
    HideBar();
}

// A body that is no picture (an error page served as success, a cut-off file) is not kept, so that the next
// launch asks for it again.
void Banners::OnPictureDownloaded(const std::string& name, const engine::HttpResult& result) {
    const fs::path file = GetDiskPath(name);
    if (!result.Succeeded()) {
        base::Log::Warning("--- Banner {0} not downloaded: {1}", name, result.error);
        return;
    }
    std::string error;
    // Decoding the file is the test of success here. The removal has an error code of its own, so
    // the log below still shows the decoder's message.
    if (!engine::render::LoadImage(file, error)) {
        std::error_code removing;
        fs::remove(file, removing);
        base::Log::Warning("--- Banner {0} not downloaded: the answer is no picture: {1}", name, error);
        return;
    }
    base::Log::Info("Banner downloaded at: " + file.string());
}

}  // namespace core
