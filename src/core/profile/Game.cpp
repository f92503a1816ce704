/*
 * Loads the player profile into one JSON document, repairs it, and carries changes out to the
 * enciphered file and the cloud. Wake claims the shared instance and loads; setters end in
 * StoreText, which puts the text into the document, marks it dirty and queues the value when it
 * has a cloud path. Save then stamps the document, writes the file and restarts a delayed upload,
 * which sends the queue and empties it only when the backend accepts it. The flags for a
 * forgotten, memory-only or unreadable profile decide what may be written, so they must be set
 * before the first save that they are meant to stop.
 */
#include "core/profile/Game.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/InitialValues.h"
#include "core/time/NetworkTime.h"
#include "engine/host/Host.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "home/library/LibraryData.h"
#include "player/autosave/RuntimeProgress.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<Game>("Game");

constexpr std::string_view INVALID_BOOK = "invalid";
// Pairs of a book key and the node inside that book whose keys CheckSanity rewrites from dots to
// "@".
constexpr std::string_view LEGACY_CLOSET_BOOKS[][2] = {{"sunvara_4", "closet_unlocks"}, {"sunvara_5", "closet_used"}};
constexpr std::string_view SANITY_RULE = "----------------------------------------------------------";
constexpr double UPLOAD_DELAY = 1;

// Held by the running world, not by the component, so the static accessors reach the outlets and
// events without a Game object.
struct Shared {
    Game::Outlets outlets;
    engine::Event<int> OnGemsChange;
    engine::Event<int> OnTicketsChange;
    engine::Event<bool> OnMusicChange;
    engine::Event<bool> OnFxChange;
    engine::Event<bool> OnNotificationsChange;
};

Shared& State() {
    return engine::World::Current().State<Shared>();
}

// Built on the first call and then reused, which avoids depending on the order in which static
// objects are initialised.
const Subfolders& DataFolder() {
    static const Subfolders folder{std::string(Game::SAVE_FOLDER)};
    return folder;
}

// A missing file and an empty one both count as having no text: neither holds anything worth
// setting aside.
bool StoredFileHasText(std::string_view fileName) {
    const auto text = App::LoadText(fileName, DataFolder());
    return text && !text->empty();
}

}  // namespace

Game* Game::Instance() {
    return engine::SoleInstance<Game>::Get();
}

Game::Outlets& Game::GetOutlets() {
    return State().outlets;
}

DeploymentAccessor& Game::Deployment() {
    return DeploymentAccessor::Current();
}

Game::SupportedPlatforms Game::Platform() {
    // Whatever is not iOS is reported as Android; Unsupported is never returned here.
    return Device::Host().GetPlatform() == engine::Platform::Ios ? SupportedPlatforms::iOS
                                                                 : SupportedPlatforms::Android;
}

std::string_view Game::PlatformName() {
    return Platform() == SupportedPlatforms::iOS ? "iOS" : "Android";
}

engine::Event<int>& Game::OnGemsChange() {
    return State().OnGemsChange;
}
engine::Event<int>& Game::OnTicketsChange() {
    return State().OnTicketsChange;
}
engine::Event<bool>& Game::OnMusicChange() {
    return State().OnMusicChange;
}
engine::Event<bool>& Game::OnFxChange() {
    return State().OnFxChange;
}
engine::Event<bool>& Game::OnNotificationsChange() {
    return State().OnNotificationsChange;
}

void Game::Wake() {
    // Claimed before loading, because loading can already save and reach other code that asks for
    // Instance().
    engine::SoleInstance<Game>::Claim(*this);
    LoadAll();
}

// Saves made while waking, such as the one in ReloadDefault, may come before routines can run; the
// upload they left pending starts here.
void Game::OnEnable() {
    if (uploadPending) {
        SaveCloud();
    }
}

void Game::OnDestroy() {
    engine::SoleInstance<Game>::Release(*this);
}

void Game::OnQuit() {
    // Not forced, so an unchanged profile is not written again. An upload still waiting is then
    // restarted, so that CR_Upload sees the quit request and waits for the end of the frame
    // instead of a full second.
    Save(false, true);
    if (synchCoroutine) {
        SaveCloud();
    }
}

// --- Loading.

void Game::LoadAll() {
    // Only a successful load sets the flag: after one, further calls do nothing, while a failed
    // load can be tried again.
    if (isDataReady) {
        return;
    }
    dictToUpload.clear();
    isDataReady = LoadSaveGame();
}

bool Game::LoadSaveGame() {
    const auto phrase = Constants::PASS_PHRASE();
    // Without the phrase an enciphered profile only looks unreadable: it is neither set aside nor written over,
    // and the profile lives in memory, read from the file only when that is plain JSON.
    if (!phrase) {
        inMemoryOnly = true;
        base::Log::Error("Profile kept in memory only: there is no valid pass phrase to encipher it with");
    }
    // The enciphered file wins whenever it is present; the legacy name is used only without it.
    const bool enciphered = App::LoadText(SAVE_FILE, DataFolder()).has_value();
    const std::string_view fileName = enciphered ? SAVE_FILE : LEGACY_SAVE_FILE;
    const std::optional<std::string> stored = App::LoadTextBundled(fileName, DataFolder());
    // Finding nothing stored is not treated as damage: no default is loaded, Savegame stays as it
    // was, and the false result leaves isDataReady unset.
    if (!stored || stored->empty()) {
        base::Log::Info("Not found SaveGame");
        return false;
    }
    // Deciphered once: a text that does not decipher to something is read as plain JSON.
    const std::string text = phrase ? Encrypter::Decipher(*stored, *phrase).value_or(*stored) : *stored;
    std::optional<base::Json> parsed = base::Json::TryParse(text);
    // Text that parses but is an array, a bare value or an empty object counts as unreadable too,
    // just like text that fails to parse.
    if (parsed && parsed->IsObject() && parsed->Size() > 0) {
        Savegame = std::move(*parsed);
    } else if (inMemoryOnly) {
        Savegame = base::Json::Object();
        // The default is used for this session only: the save at its end reaches WriteFile, which
        // refuses to touch the file while inMemoryOnly is set.
        ReloadDefault();
    } else {
        base::Log::Warning("Savegame is empty");
        Savegame = base::Json::Object();
        // The order matters: the old file must be moved away before ReloadDefault saves over its
        // name. If the move fails, keepUnreadable blocks WriteFile and the document stays empty.
        if (StoredFileHasText(fileName) && !App::SetAside(fileName, DataFolder(), UNREADABLE_SAVE_FILE, "profile")) {
            keepUnreadable = true;
            base::Log::Error("The unreadable profile stays in place and nothing is saved over it");
        } else {
            ReloadDefault();
        }
    }
    CheckSanity(true);
    OnLoaded();
    return true;
}

// Replaces the whole document with the default profile. Without any default text the current
// document is kept; with a text that is no object, or an empty one, the document ends up empty.
// Neither case saves.
void Game::ReloadDefault() {
    const std::optional<std::string> text = App::LoadTextBundled(DEFAULT_PROFILE, {}, true);
    if (!text) {
        base::Log::Error("There is NO DEFAULT SAVEGAME");
        return;
    }
    std::optional<base::Json> parsed = base::Json::TryParse(*text);
    Savegame = parsed && parsed->IsObject() ? std::move(*parsed) : base::Json::Object();
    if (Savegame.Size() == 0) {
        base::Log::Error("Savegame from Resources is empty");
        return;
    }
    base::Log::Info("Loaded <b><color=cyan>Default Game</color></b>: " + Savegame.Dump());
    // Forced, because assigning Savegame directly does not set the dirty flag.
    Save(true, true);
}

// Repairs known damage in a loaded document: an empty book key in the library, dotted keys in the
// legacy closet nodes, and the "levels" entry. The save argument concerns only the first repair;
// the other two stay in memory until a later save writes the document.
void Game::CheckSanity(bool save) {
    try {
        base::Json* books = Savegame.Find("library");
        if (books == nullptr || !books->IsObject()) {
            base::Log::Warning("ERROR checking SaveGame");
        } else if (books->Contains("")) {
            base::Log::Warning(SANITY_RULE);
            base::Log::Warning("!!!!! CORRUPT SAVEGAME - LIBRARY WITH EMPTY ITEM (library)");
            base::Log::Warning(SANITY_RULE);
            books->Erase("");
            if (save) {
                Save(true, true);
            }
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("ERROR checking SaveGame: ") + exception.what());
    }
    for (const auto& [book, nodeName] : LEGACY_CLOSET_BOOKS) {
        // Caught per book, so a failure in one does not keep the other from being rewritten.
        try {
            base::Json* books = Savegame.Find("library");
            base::Json* bookNode = books != nullptr ? books->Find(book) : nullptr;
            base::Json* node = bookNode != nullptr ? bookNode->Find(nodeName) : nullptr;
            if (node == nullptr || !node->IsObject()) {
                continue;
            }
            // Built apart and swapped in after the loop, so the members are not changed while
            // being walked. A key "a.b" becomes "a@b"; on the next load it has no dot left and
            // passes through unchanged.
            base::Json rewritten = base::Json::Object();
            for (const auto& [key, value] : node->Members()) {
                rewritten.Set(base::ReplaceAll(key, ".", "@"), value);
            }
            *node = std::move(rewritten);
        } catch (const std::exception& exception) {
            base::Log::Warning(std::string("ERROR checking SaveGame: ") + exception.what());
        }
    }
    Savegame.Erase("levels");
}

void Game::OnLoaded() {
    const std::optional<std::string> group = FirebaseManager::TestAB();
    // The view points into the local string, which lives until the call returns.
    OnLoaded(group ? std::optional<std::string_view>(*group) : std::nullopt);
}

void Game::OnLoaded(std::optional<std::string_view> serverAB) {
    try {
        if (serverAB && !serverAB->empty()) {
            base::Log::Info("<b><color=orange># Loaded SaveGame #</color></b> | ServerAB: " + std::string(*serverAB) +
                            " | LocalAB: " + test_ab());
            Settest_ab(*serverAB);
        }
    } catch (const std::exception&) {
        base::Log::Warning("ERROR: Parsing AB data");
    }
}

// --- Saving.

void Game::Save(bool force, bool stampTime) {
    // A forgotten profile must not be written back, and no save takes place until InitialValues
    // exist. These tests come before the force test, so force overrides only the dirty flag.
    if (forgotten || !InitialValues::Exists()) {
        return;
    }
    if (Savegame.Size() == 0) {
        base::Log::Info("Savegame not saved, is empty.");
        return;
    }
    if (!dirty && !force) {
        return;
    }
    // Read once, so the save's stamp and a creation stamp written in the same save carry the same
    // time.
    const std::string now = std::to_string(NetworkTime::NowTS());
    if (stampTime) {
        SetTimestamp(now);
    }
    // Creation time and version are written only when absent, so later saves keep the first
    // values. A status node without entries gets neither.
    if (status().Size() > 0) {
        if (!status().Contains("creationts")) {
            base::Log::Info("--- Creation timestamp saved: " + now);
            SetString("creationts", now, &status(), "/status/creationts");
        }
        if (!status().Contains("creationversion")) {
            const std::string version = Device::Host().ApplicationVersion();
            base::Log::Info("--- Creation version saved: " + version);
            SetString("creationversion", version, &status(), "/status/creationversion");
        }
    }
    // Collected after the stamps and before the write, so the file holds the summary that matches
    // its own contents.
    const std::string summary = SummaryCollect();
    SetSummary(summary);
    base::Log::Info("Save game: " + Timestamp() + ", summary: " + summary);
    const bool written = WriteFile();
    SaveCloud();
    // A failed write keeps the change pending, so that the next save (the one on exit included) writes it.
    if (written) {
        dirty = false;
    }
}

// Returns false for every refusal or failure, which makes Save leave the dirty flag as it is.
bool Game::WriteFile() {
    if (keepUnreadable) {
        base::Log::Error("Savegame not saved: the unreadable profile could not be set aside");
        return false;
    }
    if (inMemoryOnly) {
        return false;
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("Savegame not saved: there is no valid pass phrase to encipher it with");
        return false;
    }
    std::string enciphered;
    // Enciphering finishes before the file is touched, so a cipher error leaves the previous save
    // in place.
    try {
        enciphered = Encrypter::EncryptRijndael(Savegame.Dump(), *phrase);
    } catch (const CipherError& error) {
        base::Log::Error(std::string("Savegame not saved: ") + error.what());
        return false;
    }
    return App::SaveText(SAVE_FILE, DataFolder(), enciphered);
}

// Restarts the wait on each call: saves at 0 s and 0.4 s give one upload at about 1.4 s. The old
// routine is stopped before the forgotten test, so a forgotten profile also loses an upload
// already waiting.
void Game::SaveCloud() {
    if (synchCoroutine) {
        StopRoutine(synchCoroutine);
    }
    if (forgotten) {
        synchCoroutine = {};
        return;
    }
    uploadPending = !IsActiveAndEnabled();
    synchCoroutine = uploadPending ? engine::RoutineHandle() : StartRoutine(CR_Upload());
}

void Game::Forget() {
    // Must be set before SaveCloud below, which then only stops the waiting upload and starts no
    // new one.
    forgotten = true;
    dirty = false;
    uploadPending = false;
    dictToUpload = UploadQueue();
    SaveCloud();
}

// An upload waits a moment, so that saves close together go up as one. A closing game has no moment left: its
// upload goes at the end of its last frame, with whatever that frame saved too (a story starting then saves its
// first landmark), or the next launch would find the cloud a save behind and ask which story to keep.
engine::Routine Game::CR_Upload() {
    if (const engine::World* world = engine::World::CurrentOrNull(); world != nullptr && world->QuitRequested()) {
        co_await engine::EndOfFrame();
    } else {
        co_await engine::Seconds(UPLOAD_DELAY);
    }
    // Taken at upload time, so the cloud gets the stamp of the latest save. An empty stamp is left
    // out and so does not blank the one in the cloud.
    if (const std::string stamp = Timestamp(); !stamp.empty()) {
        dictToUpload["/progress/timestamp"] = stamp;
    }
    dictToUpload["/progress/summary"] = Summary();
    const auto& saveCloud = GetOutlets().saveCloud;
    // A missing or refusing backend leaves the queue whole; those values go up with the next
    // upload, joined by any newer ones.
    if (saveCloud && saveCloud(dictToUpload)) {
        dictToUpload = UploadQueue();
    }
    // Clearing the handle tells OnQuit and SaveCloud that no upload is waiting.
    synchCoroutine = {};
}

// The fields are positional, separated by semicolons: gems, tickets, games played, last book, and
// that book's ticket episode. 20 gems, 3 tickets, 5 games and episode 2 of sunvara_4 give
// "20;3;5;sunvara_4;2".
std::string Game::SummaryCollect() {
    const std::string book = BookLast();
    return std::to_string(Gems()) + ";" + std::to_string(Tickets()) + ";" + std::to_string(GamesPlayed()) + ";" + book +
           ";" + std::to_string(TicketEpisodesGet(book));
}

void Game::DeleteAutosaves() {
    try {
        LibraryData* catalogue = App::Library();
        if (catalogue == nullptr) {
            base::Log::Warning("--- DeleteAutosaves App.Library is null");
            return;
        }
        // Empty groups and books without a key are skipped with a warning, but an exception ends
        // the whole walk and leaves the remaining autosaves.
        for (const auto& group : catalogue->GetSortedBooksGroups()) {
            if (group == nullptr) {
                base::Log::Warning("--- DeleteAutosaves group is null");
                continue;
            }
            for (const auto& book : group->GetSortedBooks()) {
                if (book == nullptr || book->key.empty()) {
                    base::Log::Warning("--- DeleteAutosaves book is null or key empty");
                    continue;
                }
                RuntimeProgress::RuntimeProgress_Delete(RuntimeProgress::GetAutoSaveNames(book->key));
            }
        }
        base::Log::Info("Delete old Autosaves: Completed");
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Unable to delete old Autosaves...") + exception.what());
    }
}

void Game::ResetField(std::string_view field, std::string_view book) {
    base::Json& node = GetBookNode(book);
    // A field that exists is blanked, not removed, so GetString then returns "" instead of its
    // default. A missing field is not created.
    if (base::Json* value = node.Find(base::ToLower(field))) {
        *value = base::Json("");
    }
}

// --- Typed access.

int Game::GetInt(std::string_view key, const base::Json* node, int defaultValue) {
    const std::string lower = base::ToLower(key);
    const base::Json& from = node != nullptr ? *node : Savegame;
    const base::Json* value = from.Find(lower);
    if (value == nullptr) {
        return defaultValue;
    }
    // Only text holding a whole number in the 32-bit range is accepted: "12" gives 12, while a
    // JSON number 12 is logged as an error and gives the default. A missing key gives the default
    // silently.
    if (const auto parsed =
            value->IsString() ? base::ParseWholeNumber<std::int32_t>(value->AsString()) : std::nullopt) {
        return *parsed;
    }
    base::Log::Error("Error Casting Key:" + lower);
    return defaultValue;
}

std::string Game::GetString(std::string_view key, const base::Json* node, std::optional<std::string_view> def) {
    const base::Json& from = node != nullptr ? *node : Savegame;
    // The default stands in only for a missing key; a stored empty text is returned as it is.
    if (const base::Json* value = from.Find(base::ToLower(key))) {
        return value->AsString();
    }
    return std::string(def.value_or(""));
}

// Takes 64 bits so that time stamps fit. GetInt reads back only 32, so a value such as
// 253402300799 needs another reader.
void Game::SetInt(std::string_view key, std::int64_t value, base::Json* node, std::string_view cloudPath) {
    SetString(key, std::to_string(value), node, cloudPath);
}

void Game::SetString(std::string_view key, std::string_view value, base::Json* node, std::string_view cloudPath) {
    if (key.empty()) {
        base::Log::Error("Se está intentando guardar una clave vacía.");
        return;
    }
    // The value is copied before the node changes, so it may be a view of text inside the profile
    // itself.
    StoreText(node != nullptr ? *node : Savegame, key, std::string(value), cloudPath);
}

void Game::StoreText(base::Json& node, std::string_view key, std::string text, std::string_view cloudPath) {
    if (!cloudPath.empty()) {
        // Queued first, since the text is moved into the node afterwards. Without a cloud path the
        // value stays on the device.
        Queue(cloudPath, text);
    }
    node.Set(base::ToLower(key), base::Json(std::move(text)));
    dirty = true;
}

void Game::Queue(std::string_view cloudPath, std::string text) {
    // One entry per path: a later value replaces an earlier one still waiting, so only the newest
    // goes up.
    dictToUpload[base::ToLower(cloudPath)] = std::move(text);
}

// Even a read through this creates a missing node, and a value of another kind is discarded:
// "prefs" holding "" becomes an empty object. The dirty flag is not set by it.
base::Json& Game::Node(base::Json& parent, std::string_view key) {
    base::Json& node = parent[base::ToLower(key)];
    if (!node.IsObject()) {
        node = base::Json::Object();
    }
    return node;
}

base::Json& Game::NodeOf(std::string_view key) {
    if (!Savegame.IsObject()) {
        Savegame = base::Json::Object();
    }
    return Node(Savegame, key);
}

base::Json& Game::progress() {
    return NodeOf("progress");
}
base::Json& Game::status() {
    return NodeOf("status");
}
base::Json& Game::prefs() {
    return NodeOf("prefs");
}
base::Json& Game::library() {
    return NodeOf("library");
}
base::Json& Game::questprogress() {
    return NodeOf("questprogress");
}
base::Json& Game::abtests() {
    return NodeOf("abtests");
}

base::Json& Game::GetBookNode(std::string_view book) {
    if (book.empty()) {
        base::Log::Error("Libro inválido, es nulo o cadena vacía. Devolviendo libro invalid");
        // An empty book name is redirected to a book called "invalid", so callers get a usable
        // node and the library gains no empty key, which CheckSanity would treat as corruption.
        book = INVALID_BOOK;
    }
    return Node(library(), book);
}

// Makes the same substitution as GetBookNode, so the cloud path names the same book as the local
// node: "sunvara_4" and "partner" give "/library/sunvara_4/partner". Queue lower-cases it later.
std::string Game::BookPath(std::string_view book, std::string_view key) const {
    return "/library/" + std::string(book.empty() ? INVALID_BOOK : book) + "/" + std::string(key);
}

}  // namespace core
