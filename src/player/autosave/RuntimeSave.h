// The autosave record of a running episode: every line shown and every choice made, in order, each with enough of
// the stage (who stands where in which outfit, the scene, the outfit overrides) to rebuild the picture at that
// step. The story player writes it after every choice and replays it when the same episode opens again. The field
// names and their order are the file's, so they must not change.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/scene/SceneSkinManager.h"

namespace base {
class JsonFields;
}

namespace core {

// The scene at a step, stored packed as "name|anim|dress|numChanges".
struct RuntimeSceneItem {
    static constexpr std::string_view DEFAULT_ANIM = "In";

    std::string name;
    std::string anim{DEFAULT_ANIM};
    // The name of the scene's outfit kind.
    std::string dress;
    // The scene changes made so far in the episode.
    int numChanges = 0;

    std::string Pack() const;
    // Missing parts keep the values of a new item, with a warning; an empty pack is a new item.
    static RuntimeSceneItem Unpack(std::string_view pack);
};

// A cast member on stage, stored packed as "slot|name|skin". Slots 0 and 1 are the two on-stage places (and the
// two off-screen speakers, written after them); 2 + i is the top-bar portrait i.
struct RuntimeSaveGroup {
    static constexpr int FIRST_PORTRAIT_SLOT = 2;
    static constexpr int LAST_PORTRAIT_SLOT = 8;

    int id = -1;
    // The cast member's key as the slot holds it.
    std::string name;
    // The name of the member's outfit kind ("SWIMWEAR").
    std::string skin;

    std::string Pack() const;
    // A pack of fewer than three parts gives slot -1 and an empty name, with a warning.
    static RuntimeSaveGroup Unpack(std::string_view pack);
};

// One step: a line, or the choice of an option.
struct RuntimeSaveItem {
    static constexpr int LINE = -1;

    // The string-table id of the line, or of the chosen option's line.
    std::string id{"0"};
    // LINE for a line; the chosen option's index for a choice.
    int option = LINE;
    // The text as shown; only logs and the debug tools read it.
    std::string tag{"Unset"};
    // One packed group per cast member on stage; null when there is none.
    std::optional<std::vector<std::string>> groups;
    // The scene outfit overrides at this step; null when there are none.
    std::optional<SceneSkinManager::Table> skins;
    // The packed scene; empty before the episode's first scene.
    std::string scn;

    // A new item at each call.
    RuntimeSceneItem getScene() const;
    void setScene(const RuntimeSceneItem& scene);
    void addGroupAsPack(const RuntimeSaveGroup& group);
    std::vector<std::string>& getGroups();

    void Map(base::JsonFields& fields);
};

struct RuntimeSave {
    static constexpr std::string_view RUNTIME_VERSION = "4";

    std::string bookKey;
    int bookID = 0;
    // 0 for a test level.
    int episodeID = 0;
    // The local date and time the record was made, only ever logged.
    std::string timestamp;
    // The compiled script that was loaded, and the MD5 of its text asset (empty when none was found).
    std::string fullPath;
    std::string md5;
    std::string version{RUNTIME_VERSION};
    // The stage camera mode last set ("BODY", "CLOSE"); null until a command sets it.
    std::optional<std::string> view;
    std::vector<RuntimeSaveItem> VM;
    // The packed character cards met in this episode; null until the first.
    std::optional<std::vector<std::string>> Cards;
    // The replay cursor: the index in VM of the next step to replay.
    int progressID = 0;

    // The file's text: the record's JSON, two blanks a level.
    std::string GetJSON() const;
    // The record of a file's text; nothing when it is not JSON or not an object. A record whose step list is
    // missing or holds a null step is read as having no steps, and its cursor always starts at the first step.
    static std::optional<RuntimeSave> FromJSON(std::string_view text);
    // A deep copy that keeps only the first count steps.
    RuntimeSave CopyKeepingSteps(std::size_t count) const;

    // The step at the cursor; null past the end, logged.
    RuntimeSaveItem* GetCurrentStep();
    // The step at the cursor, moving the cursor on by one even when there is none; null past the end, logged.
    RuntimeSaveItem* GetNextStep();
    bool HasStep() const;
    // Null, logged, when there are no steps.
    RuntimeSaveItem* getLast();

    void Map(base::JsonFields& fields);
};

}  // namespace core
