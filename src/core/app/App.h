// The application's shell, reached from everywhere: the key of the current book, the debug switch, a small file
// API over the persistent data folder and the built-in content, localised texts, the version label and a few
// utilities. Its state belongs to the running world, so each run of the game starts from fresh state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
}

namespace core {

class Language;
class Runner;
class CoreMain;
class CoreNetwork;
class LocalNotifications;
class Game;
class LibraryData;
class NarrativeVars;
class Marovans;
class FacebookManager;
class GPGSManager;
class SignInAppleManager;

// The screen's class by its width over its height; widgets act only on the class set on them.
enum class AspectRatio { None = 0, iPad_34 = 1, fullHD_916 = 2, Amazon_58 = 3, SuperWide_12 = 4 };

// What the application keeps for its life; the root object's managers are referenced here as they come up.
struct AppState {
    std::string book{"sunvara_4"};
    bool isInitialized = false;
    engine::Ref<Language> _language;
    bool audioLoaded = false;
    bool _debugModeEnabled = false;
    engine::Ref<Runner> activeRunner;
    engine::Ref<CoreMain> _main;
    engine::Ref<CoreNetwork> _net;
    engine::Ref<FacebookManager> _facebook;
    engine::Ref<GPGSManager> _gpgs;
    engine::Ref<SignInAppleManager> _signinApple;
    // The device's notification front, once one has registered.
    LocalNotifications* notifications = nullptr;
};

using Subfolders = std::vector<std::string>;

class App {
public:
    static AppState& State();

    // The root object's managers; null until each comes up.
    static Game* GetGame();
    static LibraryData* Library();
    static NarrativeVars* GetNarrativeVars();
    static Marovans* GetMarovans();
    // The sign-in fronts among the root object's children; null when the root carries none.
    static FacebookManager* Facebook();
    static GPGSManager* GPGS();
    static SignInAppleManager* SignInApple();

    // The key of the current book.
    static const std::string& Book();
    static void SetBook(std::string key);
    // The current book's number, as the catalogue's book gives it (Constants::BookId).
    static int BookIntId();

    static void SetDebugMode(bool enabled);
    static bool IsDebugMode();

    // Files under the persistent data folder. File names and subfolders that are absolute or have a ".." piece
    // are refused the ordinary way (no path, no text, false), so nothing is read or written outside the folder.
    static std::optional<std::filesystem::path> GetPersistentPath(std::string_view fileName,
                                                                  const Subfolders& subfolders = {});
    // The logical path of a built-in resource: the subfolders, then the file name without its extension.
    static std::string GetResourcesPath(std::string_view fileName, const Subfolders& subfolders = {});
    // The file's whole text; nothing on any failure, without a log.
    static std::optional<std::string> LoadText(std::string_view fileName, const Subfolders& subfolders = {});
    // The stored file unless forced or empty, else the built-in resource of that name without its extension.
    static std::optional<std::string> LoadTextBundled(std::string_view fileName, const Subfolders& subfolders = {},
                                                      bool forceFromResources = false);
    // Writes the whole text atomically, creating the subfolders; false, with the error logged, on failure.
    static bool SaveText(std::string_view fileName, const Subfolders& subfolders, std::string_view content);
    static void CreateSubfolders(const Subfolders& subfolders);
    // Moves an unreadable file to the first free copy of copyName ("name", then "name.2", "name.3" and so on up to
    // MOST_SET_ASIDE_COPIES, base::SetAside), so that no earlier copy is overwritten; false, logged with what names
    // the file, when it could not be moved.
    static bool SetAside(std::string_view fileName, const Subfolders& subfolders, std::string_view copyName,
                         std::string_view what);
    // False for an empty name, the data folder itself or a name that is no file; else deletes it.
    static bool DeleteFile(std::string_view fileName, const Subfolders& subfolders = {});
    static std::shared_ptr<const engine::Template> LoadPrefab(std::string_view fileName,
                                                              const Subfolders& subfolders = {});

    // The localised text of a key; "**" + key while the application has no localisation table.
    static std::string T(std::string_view key);
    static bool HasTextKey(std::string_view key);
    static Language* language();
    // Loads the localisation table "QORM2-InGame - EN" (a downloaded copy wins).
    static bool LoadLanguage();

    static AspectRatio getAspectRatio();
    static AspectRatio AspectRatioOf(double width, double height);
    // The folder of the player's character pictures of a book, with its final "/"; nothing for a key that would
    // leave the data folder.
    static std::optional<std::string> PlayerScreenshotsPath(std::string_view bookKey);
    // The folder of character pictures below a book's folder, in the data folder and in the content alike.
    static constexpr std::string_view PLAYER_PICTURES_FOLDER = "/SnapshotsHD/";
    // A character's pictures in that folder: key + suffix + extension, the portrait and the villa-map face. The
    // capture writes them and the lookups read them under these names.
    static constexpr std::string_view PORTRAIT_SUFFIX = "_PIC";
    static constexpr std::string_view NAVIGATION_SUFFIX = "_Nav";
    static constexpr std::string_view PICTURE_EXTENSION = ".png";
    // The one book whose character pictures are captured on the device.
    static constexpr std::string_view CAPTURED_PICTURES_BOOK = "sunvara_6";
    // Captures the book's character pictures when it is the book that has them made on the device and they are
    // not there yet (or forced), from the book's capture template; onComplete runs once they are saved, and at
    // once when there is nothing to capture.
    static void CreateScreenshots(std::string_view bookKey, bool force, std::function<void()> onComplete);
    // "v" + the application version + " ab 701", and the build label when the content has one.
    static std::string getVersionString(bool newLine);
    // The version label, a blank and the deployment's database environment.
    static std::string getVersionFullString(bool newLine);
    // The code of the episode the player is at in the last played book, "S04_V01_E02"; the analytics events carry it.
    static std::string GetEpisodeName();
    // The system's share sheet with the game's link, once the profile exists; analytics hears of it at once, as
    // the sheet tells nothing of what the player did with it.
    static void ShareApp();
    // The grant of a purchase the store reports processed: finds its catalogue item (the tapped one, a pending
    // entry, the catalogue, the special offers), adds its contents, records the purchase and opens the
    // confirmation; false, with nothing granted, when no item is found.
    static bool OnBuyIAP(std::string_view productId);
    // The network is reachable.
    static bool Internet();
    // Seconds since the current scene loaded.
    static double getTime();
    // Twenty levels a day.
    static int GetDayFromGameLevel(int level) { return (level - 1) / LEVELS_A_DAY + 1; }
    static int GetDayLevelFromGameLevel(int level) { return (level - 1) % LEVELS_A_DAY + 1; }

    static constexpr std::string_view LANGUAGE_TABLE = "QORM2-InGame - EN";

    // Start-up and the scene runners.
    static constexpr std::string_view ROOT_TEMPLATE = "Core/CoreInstance";
    static constexpr std::string_view ROOT_NAME = "CoreInstance";
    // Creates the root object and its managers once; again only after the root object was destroyed.
    static void Startup();
    // Runs the start-up, then makes the runner the active one.
    static void SetRunner(core::Runner& runner);
    static core::Runner* GetRunner();
    // The active runner when it is a T; null when there is none or it is of another kind.
    template <class T>
    static T* Runner() {
        return dynamic_cast<T*>(RunnerComponent());
    }
    template <class T>
    static bool TryGetRunner(T*& runner) {
        runner = Runner<T>();
        return runner != nullptr;
    }
    static CoreMain* main();
    static CoreNetwork* net();

    // The full-screen loading overlay: showing it blocks input; hiding plays its closing and then removes it.
    static void ShowLoading(bool show);
    static void HideLoadingFast();
    static bool IsLoading();

    // Schedules or cancels the local notifications as the application pauses or resumes.
    static void UpdateLocalNotifications(bool paused);
    static void SetLocalNotifications(LocalNotifications* front);
    // The back key held while no popup shows opens the exit question.
    static void CheckQueryExit();
    static void ExitGame();
    // The sound front's object, once per process.
    static void LoadAudio();

private:
    static constexpr int LEVELS_A_DAY = 20;
    static engine::Component* RunnerComponent();
};

}  // namespace core
