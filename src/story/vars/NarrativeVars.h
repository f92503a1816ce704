// Every story variable that outlives an episode: for each season (a book's number) and each of its episodes, the
// variables the episode left behind when it ended. It lives on the root object, loads its enciphered file as it
// wakes, and mirrors itself to the player's cloud node. Names and values are opaque to it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "engine/scene/Component.h"

namespace core {

// The variables of one episode, in the order they were stored: an object of name to value (integer, text,
// boolean or null).
struct NarrativeVars_Episode {
    base::Json var = base::Json::Object();
};

struct NarrativeVars_Season {
    // Episode key ("001") to record, ascending.
    std::map<std::string, NarrativeVars_Episode> episodes;

    // The stored record, or an empty one that is not added to the season.
    const NarrativeVars_Episode& GetEpisode(int episode) const;
};

struct NarrativeVars_Data {
    std::string gameVersion = "gameVersionTBD";
    // Season key ("05") to record, in insertion order.
    std::vector<std::pair<std::string, NarrativeVars_Season>> seasons;
    std::map<std::string, std::string> globals;

    NarrativeVars_Season* FindSeason(std::string_view key);
    const NarrativeVars_Season* FindSeason(std::string_view key) const;
    NarrativeVars_Season& AddSeason(std::string key);
    void RemoveSeason(int season);

    std::string ToJson() const;
    // Null containers read as empty; a value that is no integer, text, boolean or null is skipped with a warning.
    // Throws base::JsonParseError when the text is no JSON object.
    static NarrativeVars_Data FromJson(std::string_view text);
};

class NarrativeVars : public engine::Component {
public:
    static constexpr std::string_view VARS_ENCRYPTED_FILE = "vars.dat";
    static constexpr std::string_view VARS_FILE = "vars.json";
    static constexpr std::string_view BACKUP_FILE = "backup_vars.dat";
    // Where an unreadable file is moved before an empty store replaces it, then "unreadable_vars.dat.2" and so on,
    // so that no earlier copy is lost; the local-data wipe deletes them too.
    static constexpr std::string_view UNREADABLE_FILE = "unreadable_vars.dat";
    static constexpr std::string_view DATA_FOLDER = "Data";

    using CloudVars = std::vector<std::pair<std::string, base::Json>>;
    using CloudEpisodes = std::vector<std::pair<std::string, CloudVars>>;
    using CloudSeasons = std::vector<std::pair<std::string, CloudEpisodes>>;

    void Wake() override;
    void OnDestroy() override;

    // The store of the running application, or null before start-up has attached it.
    static NarrativeVars* Instance();

    // True when a file was read and parsed; otherwise the store starts empty and is saved. Without a valid pass
    // phrase the store lives in memory only: a plain file is read, nothing on disk is moved or written.
    bool Load();
    // Writes nothing while an unreadable file that could not be set aside is in place, nor without a pass phrase.
    void Save() const;
    void Reset();
    // Removes the current book's season. Does not save.
    void ResetSeason();

    const NarrativeVars_Season* GetSeasonVar(int season) const;
    bool SetEpisodeVar(int season, int episode, std::string_view name, base::Json value);
    // Puts an empty record under the episode; false, changing nothing, when the season has no record.
    bool ClearEpisode(int season, int episode);

    static std::string GetEpisodeCode(int season, int episode);
    static std::string GetCloudSafeKey(std::string_view name);
    static std::string SeasonKey(int season);
    static std::string EpisodeKey(int episode);

    CloudSeasons GetFullCloudDictionary() const;
    // Replaces the whole store with the cloud copy of the "vars" node and notes, per book key, the first episode
    // missing from a season's sequence. Throws base::JsonParseError, leaving the store untouched, for a text that
    // is no JSON object.
    void LoadFromCloud(const std::string& json, std::map<std::string, std::string>& playingEpisodeChanges);

    const NarrativeVars_Data& Data() const { return data; }

private:
    bool LoadInMemoryOnly();
    // Logs once that nothing is written for want of a pass phrase.
    void NoteMissingPhrase() const;
    // The text enciphered for a file; nothing, logged, in memory-only mode, without a pass phrase or when the
    // cipher fails.
    std::optional<std::string> Enciphered(std::string_view plain, std::string_view what) const;

    NarrativeVars_Data data;
    // Set when an unreadable file could not be moved aside: no save may then write over it.
    bool keepUnreadable = false;
    // Set when the store loaded without a pass phrase: it is never written for the rest of the run, so that a
    // phrase that turns up later cannot put an empty store over the enciphered file.
    bool inMemoryOnly = false;
    mutable bool missingPhraseNoted = false;
};

}  // namespace core
