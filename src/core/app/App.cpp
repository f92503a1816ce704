/*
 * Gives access to the app-wide state and singletons, and turns a file name with subfolders into a
 * path under the data folder or a name in the built-in assets. File reads, writes, moves and
 * deletions get their path from GetPersistentPath, which refuses names that leave the data folder.
 * The book, debug flag and language table belong to the current world's AppState, so a world must
 * be there before they are used. The remaining functions classify the screen, start the avatar
 * capture, share the app's link and build the version and episode labels.
 */
#include "core/app/App.h"

#include "avatars/cast/Marovans.h"
#include "avatars/pictures/CaptureAvatarScreen.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/localisation/Language.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Extensions.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/host/Host.h"
#include "engine/host/Window.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "home/library/LibraryData.h"
#include "sdk/Services.h"
#include "sdk/Share.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"
#include "story/vars/NarrativeVars.h"

namespace core {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view VERSION_SUFFIX = " ab 701";
constexpr std::string_view BUILD_LABEL = "app_build";
// Appended straight to the book key, hence the leading slash.
constexpr std::string_view CAPTURE_TEMPLATE = "/Prefabs/CaptureAvatarScreens";

// The widest width-to-height ratio that still gets this result. AspectRatioOf takes the first
// entry that fits, so the table must stay in ascending order.
struct Bound {
    double ratio;
    AspectRatio result;
};
// Each bound is inclusive; a screen wider than the last is of none of the classes.
constexpr Bound ASPECT_BOUNDS[] = {
    {0.5, AspectRatio::SuperWide_12},
    {0.5625, AspectRatio::fullHD_916},
    {0.625, AspectRatio::SuperWide_12},
    {0.7594936708860759, AspectRatio::iPad_34},
};

std::string ListText(const Subfolders& subfolders) {
    return "[" + base::Join(subfolders, ", ") + "]";
}

// A piece of a path under the data folder: never absolute, never a ".." step.
bool Safe(std::string_view piece) {
    return base::StaysInsideRoot(piece);
}

// An empty name passes, because UsableSubfolders later drops it with a logged error; it does not
// make the whole path fail.
bool SafeSubfolders(const Subfolders& subfolders) {
    for (const std::string& folder : subfolders) {
        if (!folder.empty() && !Safe(folder)) {
            return false;
        }
    }
    return true;
}

// The subfolders that name something; each empty one is skipped with an error.
std::vector<std::string> UsableSubfolders(const Subfolders& subfolders) {
    std::vector<std::string> usable;
    for (const std::string& subfolder : subfolders) {
        if (subfolder.empty()) {
            base::Log::Error("Empty or null subfolder: " + ListText(subfolders));
        } else {
            usable.push_back(subfolder);
        }
    }
    return usable;
}

// Only puts the path together; the folder may not exist yet, and CreateSubfolders is what makes
// it. The names must have passed SafeSubfolders before.
fs::path FolderOf(const Subfolders& subfolders) {
    fs::path folder = Device::Host().DataFolder();
    for (const std::string& subfolder : UsableSubfolders(subfolders)) {
        folder /= subfolder;
    }
    return folder;
}

// The folder holds a picture, whatever the case of its extension.
bool HoldsPicture(const fs::path& folder) {
    std::error_code error;
    // A missing folder is the ordinary case before the first capture and simply means no picture;
    // the error code keeps this test from throwing.
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // extension() includes the dot, so PICTURE_EXTENSION must have one too.
        if (entry.is_regular_file(error) &&
            base::EqualsIgnoreCase(entry.path().extension().string(), App::PICTURE_EXTENSION)) {
            return true;
        }
    }
    return false;
}

std::string_view WithoutExtension(std::string_view fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot in front of the last slash belongs to a folder: "v1.2/intro" stays whole, while
    // "v1/intro.txt" becomes "v1/intro". Both kinds of slash count.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return fileName;
    }
    return fileName.substr(0, dot);
}

}  // namespace

// Looked up afresh on each call, so after a change of world the values are those of the new one.
AppState& App::State() {
    return engine::World::Current().State<AppState>();
}

Game* App::GetGame() {
    return Game::Instance();
}

LibraryData* App::Library() {
    return LibraryData::Instance();
}

NarrativeVars* App::GetNarrativeVars() {
    return NarrativeVars::Instance();
}

Marovans* App::GetMarovans() {
    return Marovans::Instance();
}

const std::string& App::Book() {
    return State().book;
}

void App::SetBook(std::string key) {
    // Logged before the move below, which leaves key without a dependable value.
    Constants::LogVerbose(">> Set Book <color=white>" + key + "</color>");
    State().book = std::move(key);
}

int App::BookIntId() {
    return Constants::BookId(Book());
}

void App::SetDebugMode(bool enabled) {
    State()._debugModeEnabled = enabled;
}

bool App::IsDebugMode() {
    return State()._debugModeEnabled;
}

std::optional<fs::path> App::GetPersistentPath(std::string_view fileName, const Subfolders& subfolders) {
    // Checked before anything is joined, because the path operator drops the left side when the
    // right one is absolute. Callers take an empty result as a refusal, not as a missing file.
    if (!Safe(fileName) || !SafeSubfolders(subfolders)) {
        return std::nullopt;
    }
    return FolderOf(subfolders) / fileName;
}

// Resource names carry no extension and use forward slashes: "map.csv" in {"Data", "Texts"} gives
// "Data/Texts/map". Unlike GetPersistentPath this does not check the names, so the result is for
// the assets and not for the file system.
std::string App::GetResourcesPath(std::string_view fileName, const Subfolders& subfolders) {
    std::string path;
    for (const std::string& subfolder : UsableSubfolders(subfolders)) {
        path += subfolder + "/";
    }
    return path + std::string(WithoutExtension(fileName));
}

std::optional<std::string> App::LoadText(std::string_view fileName, const Subfolders& subfolders) {
    const auto path = GetPersistentPath(fileName, subfolders);
    return path ? base::ReadFile(*path) : std::nullopt;
}

std::optional<std::string> App::LoadTextBundled(std::string_view fileName, const Subfolders& subfolders,
                                                bool forceFromResources) {
    if (!forceFromResources) {
        // A stored file takes precedence over the built-in text, but an empty one counts as
        // missing, so the built-in text is used instead. With forceFromResources the data folder
        // is not read at all.
        if (auto stored = LoadText(fileName, subfolders); stored && !stored->empty()) {
            return stored;
        }
    }
    const std::string resource = GetResourcesPath(fileName, subfolders);
    const engine::Assets* assets = Device::Assets();
    // Without assets this ends in the same warning and empty result as a text that is not there.
    if (auto builtIn = assets != nullptr ? assets->ReadText(resource) : std::nullopt) {
        return builtIn;
    }
    base::Log::Warning("Error loading from resources: {0}", resource);
    return std::nullopt;
}

bool App::SaveText(std::string_view fileName, const Subfolders& subfolders, std::string_view content) {
    const auto path = GetPersistentPath(fileName, subfolders);
    if (!path) {
        base::Log::Error("Error saving at: {0}\n{1}", fileName, "the name leaves the data folder");
        return false;
    }
    // The folders must be there before the file is written. CreateSubfolders reports no result, so
    // a folder it could not make shows only in its own log entry and in the outcome of the write.
    CreateSubfolders(subfolders);
    if (!base::WriteFileAtomic(*path, content)) {
        base::Log::Error("Error saving at: {0}\n{1}", path->string(), "the file could not be written");
        return false;
    }
    return true;
}

// Both names are taken in the same subfolders, and what serves only for the log messages. A
// refused name gives false without a log entry; a move that fails is logged with its reason.
bool App::SetAside(std::string_view fileName, const Subfolders& subfolders, std::string_view copyName,
                   std::string_view what) {
    const auto from = GetPersistentPath(fileName, subfolders);
    const auto to = GetPersistentPath(copyName, subfolders);
    if (!from || !to) {
        return false;
    }
    std::string error;
    const auto moved = base::SetAside(*from, *to, error);
    if (!moved) {
        base::Log::Error("Cannot set the unreadable " + std::string(what) + " aside: " + error);
        return false;
    }
    // Names the place that base::SetAside returned, not the one asked for.
    base::Log::Warning("The unreadable " + std::string(what) + " was moved to " + moved->string());
    return true;
}

void App::CreateSubfolders(const Subfolders& subfolders) {
    if (subfolders.empty() || !SafeSubfolders(subfolders)) {
        return;
    }
    fs::path folder = Device::Host().DataFolder();
    // Goes down one level at a time, so that each folder made gets its own log line: {"a", "b"}
    // makes "a" and then "a/b". A level that fails is logged and the loop goes on.
    for (const std::string& subfolder : UsableSubfolders(subfolders)) {
        folder /= subfolder;
        std::error_code error;
        if (fs::is_directory(folder, error)) {
            continue;
        }
        if (!fs::create_directories(folder, error) || error) {
            // The call can also return false without setting an error, and then the message has to
            // name the folder itself.
            base::Log::Error(error ? error.message() : "Cannot create " + folder.string());
        } else if (Constants::VERBOSE()) {
            base::Log::Info("--- Directory created: " + folder.string());
        }
    }
}

bool App::DeleteFile(std::string_view fileName, const Subfolders& subfolders) {
    if (fileName.empty()) {
        return false;
    }
    const auto path = GetPersistentPath(fileName, subfolders);
    if (!path) {
        return false;
    }
    CreateSubfolders(subfolders);
    std::error_code error;
    // The data folder itself must never go. The second test is needed because remove would also
    // take an empty folder; it also makes a missing file give false without a log entry.
    if (fs::equivalent(*path, Device::Host().DataFolder(), error) || !fs::is_regular_file(*path, error)) {
        return false;
    }
    if (!fs::remove(*path, error) || error) {
        base::Log::Error("Error deleteing: " + path->string() + "\n" + error.message());
        return false;
    }
    return true;
}

std::shared_ptr<const engine::Template> App::LoadPrefab(std::string_view fileName, const Subfolders& subfolders) {
    engine::Assets* assets = Device::Assets();
    return assets != nullptr ? assets->LoadTemplate(GetResourcesPath(fileName, subfolders)) : nullptr;
}

Language* App::language() {
    return State()._language.Get();
}

// Without a language table the key comes back marked, "**key", so that the text on screen shows
// what could not be looked up.
std::string App::T(std::string_view key) {
    const Language* table = language();
    return table != nullptr ? table->T(key) : "**" + std::string(key);
}

bool App::HasTextKey(std::string_view key) {
    const Language* table = language();
    return table != nullptr && table->HasTextKey(key);
}

bool App::LoadLanguage() {
    Language* table = language();
    return table != nullptr && table->LoadCSV(LANGUAGE_TABLE);
}

AspectRatio App::AspectRatioOf(double width, double height) {
    // A height of 0 counts as ratio 0 and so falls under the first bound. 1080 x 1920 is exactly
    // 0.5625 and gives fullHD_916; 1080 x 2400 is 0.45 and gives SuperWide_12; a landscape 1920 x
    // 1080 is about 1.78 and gives None.
    const double ratio = height != 0 ? width / height : 0;
    for (const Bound& bound : ASPECT_BOUNDS) {
        if (ratio <= bound.ratio) {
            return bound.result;
        }
    }
    return AspectRatio::None;
}

// The size is read from the window on each call, so the answer follows a resize. Without a running
// engine there is no window to ask, and the result is None.
AspectRatio App::getAspectRatio() {
    const engine::Engine* running = engine::Engine::CurrentOrNull();
    if (running == nullptr) {
        return AspectRatio::None;
    }
    const engine::PixelSize size = running->GetWindow().Size();
    return AspectRatioOf(size.width, size.height);
}

std::optional<std::string> App::PlayerScreenshotsPath(std::string_view bookKey) {
    if (!Safe(bookKey)) {
        return std::nullopt;
    }
    // Only the slash behind the data folder is added here; the constants must bring the other
    // separators with them. The folder is not created.
    return Device::Host().DataFolder().string() + "/" + std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) +
           std::string(bookKey) + std::string(PLAYER_PICTURES_FOLDER);
}

// Each way out hands on onComplete: it is invoked here when there is nothing to capture or the
// template does not fit, and otherwise passed to the capture screen. A caller can therefore wait
// on it without knowing whether pictures were needed.
void App::CreateScreenshots(std::string_view bookKey, bool force, std::function<void()> onComplete) {
    const auto folder = PlayerScreenshotsPath(bookKey);
    // Without force, one picture already in the folder is enough to skip the capture. The key is
    // also tested through folder, which is empty for one that leaves the data folder.
    const bool wanted = bookKey == CAPTURED_PICTURES_BOOK && folder && (force || !HoldsPicture(*folder));
    const auto capture = wanted ? ResourcesEx::LoadTemplate(std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) +
                                                            std::string(bookKey) + std::string(CAPTURE_TEMPLATE))
                                : nullptr;
    if (!capture) {
        ActionExtensions::SafeInvoke(onComplete);
        return;
    }
    engine::Object& made = capture->Instantiate();
    if (auto* screen = made.GetComponent<CaptureAvatarScreen>()) {
        // The callback is moved only on this path, which returns at once, so the one below still
        // holds it.
        screen->Init(std::move(onComplete));
        return;
    }
    base::Log::Error("The capture template of " + std::string(bookKey) + " has no CaptureAvatarScreen");
    // Removes the object just made, since nothing else here would take it away.
    engine::Destroy(made);
    ActionExtensions::SafeInvoke(onComplete);
}

std::string App::getVersionString(bool newLine) {
    std::string version = "v" + Device::Host().ApplicationVersion() + std::string(VERSION_SUFFIX);
    // The build label is an extra: if reading it throws, the error is logged and the version is
    // returned without it. With version "1.2" and label text "45" the result is "v1.2 ab 701 b
    // 45".
    try {
        const engine::Assets* assets = Device::Assets();
        if (const auto build = assets != nullptr ? assets->ReadText(BUILD_LABEL) : std::nullopt) {
            version += (newLine ? "\nb " : " b ") + *build;
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
    return version;
}

std::string App::getVersionFullString(bool newLine) {
    // The label's text may end in a line break, which would put the environment on a line of its
    // own. Only the end is trimmed, so the break asked for with newLine stays.
    return std::string(base::TrimEnd(getVersionString(newLine))) + " " + FirebaseManager::GetDatabaseEnv();
}

std::string App::GetEpisodeName() {
    Game* game = GetGame();
    const LibraryData* library = Library();
    const std::string bookKey = game != nullptr ? game->BookLast() : std::string();
    // A null game also leaves book null, so the check below covers both, and game can be used
    // after it.
    const LibraryData::BookPtr book = library != nullptr && game != nullptr ? library->GetBook(bookKey) : nullptr;
    if (!book) {
        return "S00_V00_E00";
    }
    const int bookId = book->GetID();
    const auto episode = book->GetEpisodeInfo(game->PlayingEpisodeGet(bookKey));
    if (!episode || !episode->volume) {
        base::Log::Warning("Unable to get Episode Name...");
        // The book is known but the episode or its volume is not, so only the first number is
        // real.
        return base::Format("S{0:00}_V00_E00", bookId);
    }
    std::string code =
        base::Format("S{0:00}_V{1:00}_E{2:00}", bookId, episode->volume->ID, episode->volumeEpisodeID + 1);
    Constants::LogVerbose("GetEpisodeName: " + code + " / " + episode->name);
    return code;
}

void App::ShareApp() {
    Game* game = GetGame();
    // The log line below reads the reward from the game, so without one nothing is shared or
    // reported.
    if (game == nullptr) {
        return;
    }
    const std::string link = Config::GetShareAppLink();
    if (sdk::Share* share = sdk::GetServices().share.get()) {
        share->ShareText(link);
    }
    base::Log::Info("{0}:{1}", game->sharedAppReward(), link);
    Analytics::Send_SocialAction(Social_Action::SEND_LINK);
}

bool App::Internet() {
    return Device::Host().NetworkReachable();
}

double App::getTime() {
    return engine::World::Current().GetTime().SinceSceneLoad();
}

}  // namespace core
