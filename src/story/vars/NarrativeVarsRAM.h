// The variables of the episode being played, as the dialogue runner reads and writes them: the running variables
// of this episode (the built-ins included), over a read-only history of what the season's earlier episodes left in
// the story-variables store. Names are case-insensitive. At the end of the episode the names that persist (the
// "$global_" ones and those of the playing season's "$s" codes) go to the store and to the cloud. Beside them it
// keeps the cast members' records and the character cards that the stored trait and card variables give.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "base/Maps.h"
#include "dialogue/Value.h"
#include "dialogue/runner/VariableStorageBehaviour.h"
#include "engine/scene/Ref.h"
#include "home/library/BookCharacterCard.h"
#include "player/canvas/NarrativeCanvasParams.h"
#include "story/cast/NarrativeVarMarovan.h"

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
    using Records = base::OrderedMap<std::string, NarrativeVarMarovanPtr>;
    using Cards = base::OrderedMap<std::string, BookCharacterCard>;

    using dialogue::VariableStorageBehaviour::SetValue;
    // A couple variable set again moves to the end of the running variables, so that the next episode relinks the
    // couples in the order they were last made.
    void SetValue(std::string_view name, const dialogue::Value& value) override;
    // Running variables, then history; a name set nowhere reads false and is reported to analytics.
    dialogue::Value GetValue(std::string_view name) override;
    dialogue::Value GetValueNoLog(std::string_view name) const;
    bool ExistValue(std::string_view name) const;
    // The runtime cannot wipe the story's variables.
    void Clear() override {}
    void ResetToDefaults() override {}

    // The running variables, in the order they were first set (couple variables: last set).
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

    // Cast records and character cards. A trait variable is named episode code + "_" + contestant + "_" + trait +
    // "_trait" ("affinity" holds the episode's total change, "couple" the couple last set); a card variable is
    // named episode code + "_" + character + "_card" and holds the card's pack.

    // Lower-case contestant key to record, made on first use.
    const Records& MarovanRecords() const { return marovans; }
    // Lower-case character key to the cards that the loaded variables hand out.
    const Cards& CharacterCards() const { return cards; }
    // The record of a contestant (or of the contestant a "$" variable names); null for "OUT", "NONE", "PLAYER" and
    // a name without definition in the cast directory.
    NarrativeVarMarovanPtr GetMarovan(std::optional<std::string_view> name);
    // Adds to the contestant's number trait ("affinity") in this episode's variable and in its record.
    void AddTrait(std::string_view trait, std::optional<std::string_view> contestant, int amount);
    // Sets the contestant's text trait ("couple") in this episode's variable and in the records.
    void SetStringTrait(std::string_view trait, std::optional<std::string_view> contestant, std::string_view text);
    // Applies one trait variable to the records; other names are ignored.
    void ParseTraitChange(std::string_view name, const dialogue::Value& value);
    // Sets one side of a couple; the contestant's former couple, or nothing when there was none or it is unchanged.
    std::optional<std::string> SetNewCouple(std::optional<std::string_view> name,
                                            std::optional<std::string_view> newCouple, std::string_view tag);
    // Stores a card that the story hands out as this episode's card variable; the cards table gets it only when
    // the variables load again. Nothing, with a warning, without a pack or when its key resolves to nothing.
    std::optional<BookCharacterCard> AddCharacterCard(std::optional<std::string_view> pack);
    // Collects one card variable into the cards table; other names, and names holding "extra", are ignored.
    void ParseCardChange(std::string_view name, const dialogue::Value& value);
    void AddBookCharacterCardToList(std::string_view key, std::string_view pack);

    // The variables overlay.
    void ToggleDebugView();
    void HideDebugView();
    void UpdateDebugView();
    std::string DebugViewText() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> rootDebugView;
    engine::Ref<engine::ui::Text> debugTextView;

private:
    // Whether a name outlives the episode: "$global_" names, and "$s" names of the playing season.
    bool Persists(const std::string& name) const;
    void LoadHistory(const NarrativeVars& store);
    std::string TraitVariable(std::string_view trait, std::string_view contestant) const;
    void Relink(std::string_view tag, std::string_view contestant, std::string_view partner);
    // Whether a name is a couple trait variable ("<code>_<contestant>_couple_trait").
    static bool IsCoupleVariable(std::string_view name);

    Table history;
    Table variables;
    Records marovans;
    Cards cards;
    Params cParams;
};

}  // namespace core
