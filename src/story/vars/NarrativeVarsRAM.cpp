/*
 * Holds the variables of the episode being played and moves them between the story-variables
 * store, the dialogue and the cloud. LoadStoredVars comes first: it sets the episode parameters
 * that names, history and saving depend on, then replays the season's earlier episodes through the
 * trait and card parsers, so the cast records and cards are derived from stored variables. During
 * play, writes go to the running table alone, while reads fall back to history. SaveLevelVars
 * picks the names that persist out of the running table and sends them to the store and the cloud;
 * history is not written back.
 */
#include "story/vars/NarrativeVarsRAM.h"

#include <charconv>
#include <chrono>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/StoryValue.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeVarsRAM>("NarrativeVarsRAM");

constexpr std::string_view GLOBAL_PREFIX = "$global_";

// The season a "$s" name belongs to: its third and fourth characters as a number.
std::optional<int> SeasonOfName(std::string_view name) {
    // The length check ensures that two full characters follow "$s". A name such as "$s05_x" gives
    // 5, while "$season" gives the characters "ea" and so belongs to no season.
    if (name.size() < 4 || !name.starts_with("$s")) {
        return std::nullopt;
    }
    int season = 0;
    const std::string_view digits = name.substr(2, 2);
    const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), season);
    // The parser reports success as soon as one digit is read, so the end position is checked too:
    // "5_" would otherwise pass as season 5.
    if (error != std::errc() || at != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return season;
}

// Texts are quoted so that the overlay tells the text "1" from the number 1.
std::string ShownValue(const dialogue::Value& value) {
    using enum dialogue::Value::Type;
    switch (value.GetType()) {
        case Number:
        case Bool: return value.AsString();
        case String: return "\"" + value.AsString() + "\"";
        case Null: return "null";
        default: return "<unknown>";
    }
}

}  // namespace

// Lower-casing the key here lets Persists compare against lower-case prefixes, and lets a script
// spell a name in any case.
void NarrativeVarsRAM::SetValue(std::string_view name, const dialogue::Value& value) {
    std::string key = base::ToLower(name);
    // Couples relink in the stored order: kept where it was first set, a couple made later in the episode would be
    // undone by an earlier one of its partner when the next episode loads.
    if (IsCoupleVariable(key)) {
        // Example: a takes b, c takes b, then a takes b again. In first-set order the replay would
        // end with c and b paired; with a's entry moved to the end, a and b end paired.
        variables.Erase(key);
    }
    variables.Set(std::move(key), value);
}

dialogue::Value NarrativeVarsRAM::GetValue(std::string_view name) {
    const std::string key = base::ToLower(name);
    // Existence is tested separately because a variable that holds false and a name set nowhere
    // both read false, and only the second is reported.
    if (!ExistValue(key)) {
        Analytics::Send_NarrativeWarning(GetEpisodeCode(), key);
        return dialogue::Value(false);
    }
    return GetValueNoLog(key);
}

// Presence decides, not the value: a running variable set to null or false still hides the one in
// history.
dialogue::Value NarrativeVarsRAM::GetValueNoLog(std::string_view name) const {
    const std::string key = base::ToLower(name);
    if (const dialogue::Value* running = variables.Find(key)) {
        return *running;
    }
    if (const dialogue::Value* stored = history.Find(key)) {
        return *stored;
    }
    return dialogue::Value(false);
}

bool NarrativeVarsRAM::ExistValue(std::string_view name) const {
    const std::string key = base::ToLower(name);
    return variables.Find(key) != nullptr || history.Find(key) != nullptr;
}

// Trait and card variables take this code as their prefix, so the parameters must be loaded before
// such a name is built.
std::string NarrativeVarsRAM::GetEpisodeCode() const {
    return NarrativeVars::GetEpisodeCode(cParams.bookID, cParams.episodeID);
}

// Replaces one level only: if the variable's value is itself a text beginning with "$", it is
// returned as it stands.
std::string NarrativeVarsRAM::ReplaceVars(std::string_view text) const {
    if (!text.starts_with('$')) {
        return std::string(text);
    }
    std::string key = base::ToLower(text);
    if (!ExistValue(key)) {
        base::Log::Error("Unable to find VAR: <b>" + key + "</b>");
        return key;
    }
    return GetValueNoLog(key).AsString();
}

// The episode parameters are left alone, because LoadStoredVars sets them just before it calls
// this.
void NarrativeVarsRAM::Reset() {
    Constants::LogVerbose("=== VarsRAM RESET ===");
    variables = {};
    history = {};
    cards = {};
    // A new table: records that the home screens hold stay as they were.
    marovans = {};
}

void NarrativeVarsRAM::LoadStoredVars(Params params, bool useCache) {
    if (LibraryData* library = LibraryData::Instance()) {
        // Has to precede the move below, which takes the book key out of the parameters.
        library->GetBookInfo(params.bookKey, useCache);
    }
    cParams = std::move(params);
    const auto started = std::chrono::steady_clock::now();
    Reset();
    NarrativeVars* store = NarrativeVars::Instance();
    if (store != nullptr) {
        // Playing an episode again starts from an empty record, so values of an earlier run do not
        // linger in it.
        store->ClearEpisode(cParams.bookID, cParams.episodeID);
        LoadHistory(*store);
    }
    // The player's name is looked up by book key. The library's key for this book number wins, and
    // the caller's key serves when there is no library or no such book.
    std::string bookKey = cParams.bookKey;
    if (const LibraryData* library = LibraryData::Instance()) {
        if (const LibraryData::BookPtr book = library->GetBookByID(cParams.bookID)) {
            bookKey = book->key;
        }
    }
    Game* game = Game::Instance();
    // The built-ins are set after Reset, which would wipe them, and as running variables they hide
    // history entries of the same name. None of them passes Persists, so they are made afresh at
    // each load.
    SetValue("$season", static_cast<float>(cParams.bookID));
    SetValue("$book", static_cast<float>(cParams.bookID));
    SetValue("$volume", static_cast<float>(cParams.volumeID));
    SetValue("$episode", static_cast<float>(cParams.episodeID));
    SetValue("$playername", game != nullptr ? game->PlayerNameGet(bookKey) : std::string());
    SetValue("$hashtag", "#");
    SetValue("$QA_PLAYING", false);
    if (Constants::VERBOSE()) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        base::Log::Info(
            fmt::format("Set Values <color=yellow><b>BOOK {0} EPISODE {1} VOLUME {2}.{3}</b></color> "
                        "(Load Time {4} ms)",
                        cParams.bookID, cParams.episodeID, cParams.volumeID, cParams.volumeEID, elapsed.count()));
    }
}

// Episodes in ascending order, so that a name several of them set reads the latest one's value, and each in its
// record's order: affinities add up, couples relink as they were made and the latest card of a character wins.
void NarrativeVarsRAM::LoadHistory(const NarrativeVars& store) {
    const NarrativeVars_Season* season = store.GetSeasonVar(cParams.bookID);
    if (season == nullptr) {
        return;
    }
    // Stops short of the playing episode: episode 3 reads 0, 1 and 2, and episode 0 has no
    // history. An episode without a record yields an empty one and adds nothing.
    for (int episode = 0; episode < cParams.episodeID; ++episode) {
        for (const auto& [name, value] : season->GetEpisode(episode).var.Members()) {
            const dialogue::Value running = StoryValue::Running(value);
            // The name goes in as stored, without lower-casing; lookups use lower-case keys and
            // rely on SetValue having lower-cased it before it was saved.
            history.Set(name, running);
            ParseTraitChange(name, running);
            ParseCardChange(name, running);
        }
    }
}

// While book 5 is playing, a name beginning "$s05" is kept, one beginning "$s04" is refused with
// an error, and a scratch name such as "$gold" is dropped silently.
bool NarrativeVarsRAM::Persists(const std::string& name) const {
    if (name.starts_with(GLOBAL_PREFIX)) {
        return true;
    }
    const std::optional<int> season = SeasonOfName(name);
    if (!season) {
        return false;
    }
    if (*season != cParams.bookID) {
        base::Log::Error("INVALID SAVE VAR FOR THIS BOOK (wrong BookID):" + name);
        return false;
    }
    return true;
}

void NarrativeVarsRAM::SaveLevelVars() {
    base::Log::Info(fmt::format("<b>Save Values: BOOK_ID {0} VOLUME {1} EPISODE {2}</b>", cParams.bookID,
                                cParams.volumeID, cParams.episodeID));
    try {
        NarrativeVars* store = NarrativeVars::Instance();
        if (store == nullptr) {
            throw std::runtime_error("no story-variables store");
        }
        // Emptying the record first means that it ends up with just the names set in this run, in
        // running order, which the couple replay depends on.
        store->ClearEpisode(cParams.bookID, cParams.episodeID);
        FirebaseManager::NarrativeVars cloud;
        // Only persisted values are converted: a scratch variable's value never stops the save.
        for (const auto& [name, value] : variables) {
            if (!Persists(name)) {
                continue;
            }
            base::Json stored = StoryValue::Stored(value);
            // The value is passed as a copy, so it is still whole when the next line moves it into
            // the cloud list.
            store->SetEpisodeVar(cParams.bookID, cParams.episodeID, name, stored);
            cloud.emplace_back(NarrativeVars::GetCloudSafeKey(name), std::move(stored));
        }
        // The file is written once, after the loop. A conversion that throws inside the loop skips
        // both this write and the cloud upload, and the failure goes to analytics instead of the
        // caller.
        store->Save();
        FirebaseManager::SaveLevelNarrativeVars(cParams.bookID, cParams.episodeID, cloud);
    } catch (const std::exception& failure) {
        Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_SAVE_LEVEL_VARS, failure.what());
    }
}

// An existing component is reused and loading resets it, so a call in mid-episode discards the
// running variables. The root object owns the storage; callers just borrow the reference.
NarrativeVarsRAM& NarrativeVarsRAM::NewFromStoredVars(engine::Object& root, std::string_view bookKey, int episode) {
    auto* storage = root.GetComponent<NarrativeVarsRAM>();
    if (storage == nullptr) {
        storage = &root.AddComponent<NarrativeVarsRAM>();
    }
    Params params;
    params.SetupFromBookEpisode(bookKey, episode);
    base::Log::Info(fmt::format("NarrativeVars RAM Load for <color=orange>{0} / EP {1}</color>", bookKey, episode));
    storage->LoadStoredVars(std::move(params), true);
    return *storage;
}

void NarrativeVarsRAM::Bind(engine::Fields& fields) {
    VariableStorageBehaviour::Bind(fields);
    fields.Add("rootDebugView", rootDebugView).Add("debugTextView", debugTextView).Method("ToggleDebugView", [this] {
        ToggleDebugView();
    });
}

void NarrativeVarsRAM::ToggleDebugView() {
    engine::Object* view = rootDebugView.Get();
    if (view == nullptr) {
        return;
    }
    if (view->ActiveSelf()) {
        HideDebugView();
        return;
    }
    // The text is a snapshot, refreshed before the view appears so that an older state is not
    // shown.
    UpdateDebugView();
    view->SetActive(true);
}

void NarrativeVarsRAM::HideDebugView() {
    if (engine::Object* view = rootDebugView.Get()) {
        view->SetActive(false);
    }
}

void NarrativeVarsRAM::UpdateDebugView() {
    if (engine::ui::Text* text = debugTextView.Get()) {
        text->SetText(DebugViewText());
    }
}

std::string NarrativeVarsRAM::DebugViewText() const {
    const std::string variant = cParams.variant.empty() ? "BASE" : base::ToUpper(cParams.variant);
    std::string text = "<color=#0000a0ff>VARIANT: </color><color=#a00000ff>" + variant + "</color>";
    text += "\n<color=#0000a0ff>RUNNING VARS</color>";
    for (const auto& [name, value] : variables) {
        text += "\n" + name + " = " + ShownValue(value);
    }
    text += "\n<color=#0000a0ff>MAROVANS</color>";
    for (const auto& [key, record] : marovans) {
        text += fmt::format("\n<color=#800080ff><b>{0}</b></color> {1}", key, record->ToString());
    }
    text += "\n<color=#0000a0ff>HISTORY</color>";
    // Walks backwards so that the names added last come first; the step back precedes the read
    // because the end position holds no entry.
    for (auto at = history.end(); at != history.begin();) {
        --at;
        text += "\n" + at->first + " = " + ShownValue(at->second);
    }
    return text;
}

}  // namespace core
