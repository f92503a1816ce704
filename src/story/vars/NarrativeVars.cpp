#include "story/vars/NarrativeVars.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "services/cloud/CloudReconciliation.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeVars>("NarrativeVars");

const Subfolders& DataFolder() {
    static const Subfolders folder{std::string(NarrativeVars::DATA_FOLDER)};
    return folder;
}

// A whole key as the cloud writes it ("05", "001"); nothing for anything else.
std::optional<int> ParseKey(std::string_view key) {
    int number = 0;
    const char* end = key.data() + key.size();
    const auto [at, error] = std::from_chars(key.data(), end, number);
    if (key.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return number;
}

// Only what the store holds: a 32-bit integer, a text, a boolean or null.
bool IsStorable(const base::Json& value) {
    if (value.IsNull() || value.IsBool() || value.IsString()) {
        return true;
    }
    if (!value.IsNumber() || !value.IsInteger()) {
        return false;
    }
    // The strict reader gives nothing for a whole number beyond 64 bits, which AsInt64 would read as 0.
    const std::optional<std::int64_t> number = base::JsonToInt64(value);
    return number && *number >= std::numeric_limits<std::int32_t>::min() &&
           *number <= std::numeric_limits<std::int32_t>::max();
}

// The members of a container: none for null or absent, null for another kind than an object.
const base::JsonObject* MembersOf(const base::Json* container) {
    static const base::JsonObject NONE;
    if (container == nullptr || container->IsNull()) {
        return &NONE;
    }
    return container->IsObject() ? &container->Members() : nullptr;
}

// The file's containers must be objects; a null one reads as empty.
const base::JsonObject& FileMembers(const base::Json* container, std::string_view what) {
    const base::JsonObject* members = MembersOf(container);
    if (members == nullptr) {
        throw base::JsonParseError(base::JsonError{std::string(what) + " is no object"});
    }
    return *members;
}

// A cloud container of another kind is skipped with a warning, the rest of the copy still loads.
const base::JsonObject& CloudMembers(const base::Json& container, std::string_view key) {
    static const base::JsonObject NONE;
    const base::JsonObject* members = MembersOf(&container);
    if (members == nullptr) {
        base::Log::Warning("Skipped the cloud story variables under " + std::string(key) + ": no object");
        return NONE;
    }
    return *members;
}

// Copies the values the store can hold, the names with "*" turned back into "$" when they come from the cloud.
void CopyStorable(const base::JsonObject& from, base::Json& into, bool fromCloud) {
    for (const auto& [name, value] : from) {
        if (!IsStorable(value)) {
            base::Log::Warning("Skipped the story variable " + name + ": its value " + value.Dump() +
                               " is no whole number, text, truth value or null");
            continue;
        }
        std::string stored = name;
        if (fromCloud) {
            std::ranges::replace(stored, '*', '$');
        }
        into.Set(stored, value);
    }
}

}  // namespace

const NarrativeVars_Episode& NarrativeVars_Season::GetEpisode(int episode) const {
    static const NarrativeVars_Episode EMPTY;
    const auto found = episodes.find(NarrativeVars::EpisodeKey(episode));
    return found != episodes.end() ? found->second : EMPTY;
}

NarrativeVars_Season* NarrativeVars_Data::FindSeason(std::string_view key) {
    const auto found = std::ranges::find(seasons, key, &decltype(seasons)::value_type::first);
    return found != seasons.end() ? &found->second : nullptr;
}

const NarrativeVars_Season* NarrativeVars_Data::FindSeason(std::string_view key) const {
    const auto found = std::ranges::find(seasons, key, &decltype(seasons)::value_type::first);
    return found != seasons.end() ? &found->second : nullptr;
}

NarrativeVars_Season& NarrativeVars_Data::AddSeason(std::string key) {
    if (NarrativeVars_Season* season = FindSeason(key)) {
        return *season;
    }
    return seasons.emplace_back(std::move(key), NarrativeVars_Season{}).second;
}

void NarrativeVars_Data::RemoveSeason(int season) {
    const std::string key = NarrativeVars::SeasonKey(season);
    base::Log::Info("*** Reset NarrativeVars Season " + key);
    std::erase_if(seasons, [&key](const auto& entry) { return entry.first == key; });
}

std::string NarrativeVars_Data::ToJson() const {
    base::Json seasonObjects = base::Json::Object();
    for (const auto& [seasonKey, season] : seasons) {
        base::Json episodeObjects = base::Json::Object();
        for (const auto& [episodeKey, episode] : season.episodes) {
            episodeObjects.Set(episodeKey, base::Json::Object().Set("var", episode.var));
        }
        seasonObjects.Set(seasonKey, base::Json::Object().Set("episodes", std::move(episodeObjects)));
    }
    base::Json globalObject = base::Json::Object();
    for (const auto& [key, value] : globals) {
        globalObject.Set(key, value);
    }
    return base::Json::Object()
        .Set("gameVersion", gameVersion)
        .Set("seasons", std::move(seasonObjects))
        .Set("globals", std::move(globalObject))
        .Dump();
}

NarrativeVars_Data NarrativeVars_Data::FromJson(std::string_view text) {
    const base::Json root = base::Json::Parse(text);
    if (!root.IsObject()) {
        throw base::JsonParseError(base::JsonError{"the story variables are no object"});
    }
    NarrativeVars_Data data;
    data.gameVersion = root.GetString("gameVersion", data.gameVersion);
    for (const auto& [seasonKey, season] : FileMembers(root.Find("seasons"), "seasons")) {
        NarrativeVars_Season& record = data.AddSeason(seasonKey);
        for (const auto& [episodeKey, episode] : FileMembers(season.Find("episodes"), "episodes")) {
            CopyStorable(FileMembers(episode.Find("var"), "var"), record.episodes[episodeKey].var, false);
        }
    }
    for (const auto& [key, value] : FileMembers(root.Find("globals"), "globals")) {
        if (value.IsString()) {
            data.globals[key] = value.AsString();
        }
    }
    return data;
}

void NarrativeVars::Wake() {
    engine::SoleInstance<NarrativeVars>::Claim(*this);
    Load();
    CloudOutlets& outlets = CloudReconciliation::Outlets();
    const engine::Ref<NarrativeVars> self(*this);
    outlets.loadVarsFromCloud = [self](const std::string& json, std::map<std::string, std::string>& changed) {
        if (self) {
            self->LoadFromCloud(json, changed);
        }
    };
    outlets.fullCloudVars = [self] { return self ? self->GetFullCloudDictionary() : CloudSeasons{}; };
}

void NarrativeVars::OnDestroy() {
    engine::SoleInstance<NarrativeVars>::Release(*this);
}

NarrativeVars* NarrativeVars::Instance() {
    return engine::SoleInstance<NarrativeVars>::Get();
}

bool NarrativeVars::Load() {
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        return LoadInMemoryOnly();
    }
    const auto path = App::GetPersistentPath(VARS_ENCRYPTED_FILE, DataFolder());
    std::error_code error;
    const bool stored = path && std::filesystem::exists(*path, error);
    // A stored file that cannot be read or deciphered is as unreadable as one that does not parse.
    std::optional<std::string> text;
    if (stored) {
        const auto enciphered = App::LoadText(VARS_ENCRYPTED_FILE, DataFolder());
        // A text that does not decipher is read as it stands, as a store saved without the cipher is.
        if (enciphered) {
            text = Encrypter::Decipher(*enciphered, *phrase).value_or(*enciphered);
        }
    } else {
        text = App::LoadTextBundled(VARS_FILE, DataFolder());
    }
    if (text || stored) {
        try {
            data = NarrativeVars_Data::FromJson(text.value_or(std::string()));
            return true;
        } catch (const std::exception&) {
            base::Log::Warning("Invalid VARS file....\nReset values");
        }
    }
    Reset();
    // The player's choices stay on disk beside the new store rather than under it; a file that cannot be moved
    // is not written over by this or any later save.
    if (stored && !App::SetAside(VARS_ENCRYPTED_FILE, DataFolder(), UNREADABLE_FILE, "story variables")) {
        keepUnreadable = true;
        base::Log::Error("The unreadable story variables stay in place and nothing is saved over them");
        return false;
    }
    Save();
    return false;
}

// Without the pass phrase an enciphered file only looks unreadable: it is neither set aside nor written over, and
// the store lives in memory, read from the file only when that is plain JSON.
bool NarrativeVars::LoadInMemoryOnly() {
    inMemoryOnly = true;
    NoteMissingPhrase();
    Reset();
    const auto path = App::GetPersistentPath(VARS_ENCRYPTED_FILE, DataFolder());
    std::error_code error;
    const bool stored = path && std::filesystem::exists(*path, error);
    const auto text =
        stored ? App::LoadText(VARS_ENCRYPTED_FILE, DataFolder()) : App::LoadTextBundled(VARS_FILE, DataFolder());
    if (!text) {
        return false;
    }
    try {
        data = NarrativeVars_Data::FromJson(*text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void NarrativeVars::NoteMissingPhrase() const {
    if (!missingPhraseNoted) {
        missingPhraseNoted = true;
        base::Log::Error("Story variables kept in memory only: there is no valid pass phrase to encipher them with");
    }
}

std::optional<std::string> NarrativeVars::Enciphered(std::string_view plain, std::string_view what) const {
    if (inMemoryOnly) {
        return std::nullopt;
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        NoteMissingPhrase();
        return std::nullopt;
    }
    // A cipher that refuses (or a random generator that fails) is a failed write like any other: logged, and the
    // file left as it is.
    try {
        return Encrypter::EncryptRijndael(plain, *phrase);
    } catch (const std::exception& failure) {
        base::Log::Error(std::string(what) + " not saved: " + failure.what());
        return std::nullopt;
    }
}

void NarrativeVars::Save() const {
    if (keepUnreadable) {
        base::Log::Error("Story variables not saved: the unreadable file could not be set aside");
        return;
    }
    if (const auto text = Enciphered(data.ToJson(), "Story variables")) {
        App::SaveText(VARS_ENCRYPTED_FILE, DataFolder(), *text);
    }
}

void NarrativeVars::Reset() {
    data = NarrativeVars_Data{};
}

void NarrativeVars::ResetSeason() {
    data.RemoveSeason(App::BookIntId());
}

const NarrativeVars_Season* NarrativeVars::GetSeasonVar(int season) const {
    return data.FindSeason(SeasonKey(season));
}

bool NarrativeVars::SetEpisodeVar(int season, int episode, std::string_view name, base::Json value) {
    data.AddSeason(SeasonKey(season)).episodes[EpisodeKey(episode)].var.Set(name, std::move(value));
    return true;
}

bool NarrativeVars::ClearEpisode(int season, int episode) {
    NarrativeVars_Season* record = data.FindSeason(SeasonKey(season));
    if (record == nullptr) {
        return false;
    }
    record->episodes[EpisodeKey(episode)] = NarrativeVars_Episode{};
    return true;
}

std::string NarrativeVars::GetEpisodeCode(int season, int episode) {
    return "$s" + SeasonKey(season) + EpisodeKey(episode);
}

std::string NarrativeVars::GetCloudSafeKey(std::string_view name) {
    std::string safe(name);
    std::ranges::replace(safe, '$', '*');
    return safe;
}

std::string NarrativeVars::SeasonKey(int season) {
    return base::ZeroPadded(season, 2);
}

std::string NarrativeVars::EpisodeKey(int episode) {
    return base::ZeroPadded(episode, 3);
}

NarrativeVars::CloudSeasons NarrativeVars::GetFullCloudDictionary() const {
    CloudSeasons seasons;
    for (const auto& [seasonKey, season] : data.seasons) {
        CloudEpisodes& episodes = seasons.emplace_back(seasonKey, CloudEpisodes{}).second;
        for (const auto& [episodeKey, episode] : season.episodes) {
            CloudVars& vars = episodes.emplace_back(episodeKey, CloudVars{}).second;
            for (const auto& [name, value] : episode.var.Members()) {
                vars.emplace_back(GetCloudSafeKey(name), value);
            }
        }
    }
    return seasons;
}

void NarrativeVars::LoadFromCloud(const std::string& json, std::map<std::string, std::string>& playingEpisodeChanges) {
    base::Log::Info("<b>Load VARS From Cloud:</b> " + json);
    const base::Json root = base::Json::Parse(json);
    const base::JsonObject& seasons = FileMembers(&root, "the cloud story variables");
    // A backup that cannot be enciphered is not written; the cloud copy still replaces the store in memory, as it
    // replaces the profile whose file cannot be written either.
    if (const auto backup = Enciphered(json, "The cloud story variables' backup")) {
        App::SaveText(BACKUP_FILE, DataFolder(), *backup);
    }
    Reset();
    for (const auto& [seasonKey, episodes] : seasons) {
        const std::optional<int> season = ParseKey(seasonKey);
        if (!season) {
            base::Log::Warning("INVALID CLOUD KEY FOR SEASON:" + seasonKey);
            continue;
        }
        int lastContiguous = 0;
        bool gap = false;
        for (const auto& [episodeKey, vars] : CloudMembers(episodes, seasonKey)) {
            const std::optional<int> episode = ParseKey(episodeKey);
            if (!episode) {
                base::Log::Warning("INVALID CLOUD KEY FOR EPISODE:" + episodeKey);
                continue;
            }
            if (!gap && *episode == lastContiguous + 1) {
                lastContiguous = *episode;
            } else if (!gap) {
                playingEpisodeChanges["sunvara_" + std::to_string(*season)] = std::to_string(lastContiguous + 1);
                gap = true;
            }
            NarrativeVars_Episode& record = data.AddSeason(SeasonKey(*season)).episodes[EpisodeKey(*episode)];
            CopyStorable(CloudMembers(vars, seasonKey + "/" + episodeKey), record.var, true);
        }
    }
    Save();
}

}  // namespace core
