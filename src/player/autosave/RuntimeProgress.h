// The story player's autosave: the record of the running episode as it grows line by line and choice by choice,
// the record being replayed, and the per-book file ("Autosave_" + book key + ".json" in the data folder's "Data")
// that holds it between visits. The home scene, the profile and the restart popup reach the file through the
// static calls; the story player owns one instance and feeds it from its lines, choices and scene commands.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "player/autosave/RuntimeSave.h"

namespace core {

struct BookCharacterCard;

// The episode being played, as the story player's shared parameters name it.
struct AutosaveEpisode {
    std::string bookKey;
    int bookID = 0;
    int episodeID = 0;
};

// Who stands on the stage when a step is recorded, read from the live slots. A member with an empty name is an
// empty slot and is not recorded.
struct StageCast {
    struct Member {
        std::string name;
        AvatarDress dress = AvatarDress::SWIMWEAR;
    };
    // The two on-stage places, in order.
    std::vector<Member> onStage;
    // The off-screen speakers, recorded in the on-stage places' slots after them.
    std::vector<Member> offScreen;
    // The top-bar portraits, in order.
    std::vector<Member> portraits;
};

// What reading the autosave came to. A rejected record was read and is still the one being replayed: the story
// player must end the replay, which also lifts the scene's fade-in. An accepted one is to be replayed.
struct AutosaveLoad {
    enum class Outcome { NotFound, Unreadable, Rejected, Accepted };
    Outcome outcome = Outcome::NotFound;
    // Why the record is not replayed; empty when it is.
    std::string error;

    bool Accepted() const { return outcome == Outcome::Accepted; }
};

class RuntimeProgress {
public:
    static constexpr std::string_view FOLDER = "Data";
    static constexpr std::string_view UNKNOWN_BOOK = "Unknown";

    // The book's autosave file name; no key means the current book.
    static std::string GetAutoSaveName(std::optional<std::string_view> bookKey = std::nullopt);
    // The autosave and its cloud copy's names, both deleted together.
    static std::array<std::string, 2> GetAutoSaveNames(std::optional<std::string_view> bookKey = std::nullopt);
    // The book's record as stored, unchecked; nothing when the file is missing, empty or unreadable.
    static std::optional<RuntimeSave> RuntimeProgress_GetAutosave(std::optional<std::string_view> bookKey);
    // The book's autosave holds that episode in progress. Never throws.
    static bool RuntimeProgress_IsPlayingEpisode(std::string_view bookKey, int episode);
    // Deletes one file of the "Data" folder; false for an empty name or when there is no such file.
    static bool RuntimeProgress_Delete(std::string_view fileName);
    // Deletes each, warning for each that was not deleted.
    static void RuntimeProgress_Delete(std::span<const std::string> fileNames);

    // Starts a new, empty record for the episode at each set-up; md5 is the script's text asset's.
    void RegisterCommands_RuntimeProgress(const AutosaveEpisode& episode, std::string_view fullPath,
                                          std::string_view md5);
    // Records a line (option LINE) or a choice with the stage as it stands. While a record is replayed and its
    // step under the cursor is this line, that step's stage is recorded instead of the live one.
    void OnRegisterRuntimeProgress(std::string_view lineId, std::string_view text, int option, const StageCast& stage);
    // The scene that the next steps are recorded with.
    void OnRegisterRuntimeScene(std::string_view name, std::string_view anim, std::string_view dress, int numChanges);
    void OnRegisterRuntimeView(std::string_view view);
    void OnRegisterRuntimeNewCard(const BookCharacterCard& card);

    // Writes the record under that name in "Data"; false, logged, on failure.
    bool RuntimeProgress_Save(std::string_view fileName) const;
    // Reads the named file and checks it against the episode being played and the record just registered.
    AutosaveLoad RuntimeProgress_Load(std::string_view fileName, const AutosaveEpisode& playing);
    // Loads the current book's autosave at the first set-up of a visit only; nothing at later set-ups.
    std::optional<AutosaveLoad> TryAutoload(const AutosaveEpisode& playing);
    // While replaying, the step under the cursor when it is this line; else null.
    RuntimeSaveItem* RuntimeProgress_CheckPlayingLine(std::string_view lineId);
    bool IsReplaying() const { return runtimePlayback.has_value(); }

    // The record being written; a new one at every set-up.
    std::optional<RuntimeSave> runtimeSave;
    // The record being replayed; replay mode is on exactly while it is set.
    std::optional<RuntimeSave> runtimePlayback;
    // The record whose last step the stage restore is applying; set only during the restore.
    const RuntimeSave* runtimePlaybackRestoring = nullptr;
    // The scene to record with the next step; none before the episode's first scene command.
    std::optional<RuntimeSceneItem> nextScene;
    // The autosave is tried at the first set-up of a visit only.
    bool tryAutoloadProgress = true;

private:
    void RecordLiveStage(RuntimeSaveItem& step, const StageCast& stage) const;
};

}  // namespace core
