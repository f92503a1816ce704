// The variables of the episode being played, as the dialogue runner reads and writes them: the running variables
// of this episode (the built-ins included), over a read-only history of what the season's earlier episodes left in
// the story-variables store. Names are case-insensitive. At the end of the episode the names that persist (the
// "$global_" ones and those of the playing season's "$s" codes) go to the store and to the cloud.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "base/Maps.h"
#include "dialogue/Value.h"
#include "dialogue/runner/VariableStorageBehaviour.h"
#include "engine/scene/Ref.h"
#include "player/canvas/NarrativeCanvasParams.h"

namespace engine {
class Object;
namespace ui {
class Text;
}
}  // namespace engine

namespace core {

class NarrativeVars;

class NarrativeVarsRAM : public dialogue::VariableStorageBehaviour {
public:
    // The episode being played.
    using Params = NarrativeCanvasParams;
    using Table = base::OrderedMap<std::string, dialogue::Value>;

    using dialogue::VariableStorageBehaviour::SetValue;
    void SetValue(std::string_view name, const dialogue::Value& value) override;
    // Running variables, then history; a name set nowhere reads false and is reported to analytics.
    dialogue::Value GetValue(std::string_view name) override;
    dialogue::Value GetValueNoLog(std::string_view name) const;
    bool ExistValue(std::string_view name) const;
    // The runtime cannot wipe the story's variables.
    void Clear() override {}
    void ResetToDefaults() override {}

    // The running variables, in the order they were first set.
    const Table& Variables() const { return variables; }
    const Table& History() const { return history; }
    auto begin() const { return variables.begin(); }
    auto end() const { return variables.end(); }

    std::string GetEpisodeCode() const;
    // A text beginning with "$" stands for the variable of that name: its value as text, or the lower-cased name
    // when it is set nowhere. Any other text stays as it is.
    std::string ReplaceVars(std::string_view text) const;

    void Reset();
    // Prepares the storage for the start of an episode: empties the episode's stored record, loads the season's
    // earlier episodes as history and sets the built-ins.
    void LoadStoredVars(Params params, bool useCache);
    // Persists the episode's variables into the store and to the cloud.
    void SaveLevelVars();
    // The storage of the root object (added when missing), loaded for a book and the episode reached in it.
    static NarrativeVarsRAM& NewFromStoredVars(engine::Object& root, std::string_view bookKey, int episode);

    // The variables overlay.
    void ToggleDebugView();
    void HideDebugView();
    void UpdateDebugView();
    std::string DebugViewText() const;

    const Params& EpisodeParams() const { return cParams; }

    engine::Ref<engine::Object> rootDebugView;
    engine::Ref<engine::ui::Text> debugTextView;

private:
    // Whether a name outlives the episode: "$global_" names, and "$s" names of the playing season.
    bool Persists(const std::string& name) const;
    void LoadHistory(const NarrativeVars& store);

    Table history;
    Table variables;
    Params cParams;
};

// The store's form of a running value: numbers become the nearest 32-bit integer (halves to even, out of range
// clamped, NaN 0), texts and truth values stay; null for any other kind.
base::Json StoredForm(const dialogue::Value& value);
// The running form of a stored value.
dialogue::Value RunningForm(const base::Json& stored);

}  // namespace core
