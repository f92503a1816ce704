// The variables panel of the story's QA panel: from a per-book list of episodes and their variables, a tester picks
// an episode, a variable and one of the values offered for it, and sets that variable in the running episode.
//
// The list ("debugVarInfo") is JSON:
//     {"episodes": [{"episode": "1", "variables": [{"name": "$s06001_pool", "value": "", "type": 1,
//                                                 "values": ["soraya", "tobin"]}]}]}
// with "type" the number of the variable's kind. A downloaded list wins over the book's built-in one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace base {
class JsonFields;
}

namespace dialogue {
class DialogueRunner;
}

namespace engine::ui {
class Dropdown;
class Text;
}  // namespace engine::ui

namespace core {

class NarrativeCanvas;

class DebugVarChange : public engine::Component {
public:
    struct VariablesValidatorData {
        enum class VariablesValidatorType { numberData = 0, stringData = 1, boolData = 2, variableData = 3 };

        std::string name;
        // Not used.
        std::string value;
        VariablesValidatorType type = VariablesValidatorType::numberData;
        std::vector<std::string> values;

        // Kinds past the last known one count as text.
        VariablesValidatorType Kind() const;
        void Map(base::JsonFields& fields);
    };
    using VariablesValidatorType = VariablesValidatorData::VariablesValidatorType;

    struct VariablesValidator {
        // The episode's number as written.
        std::string episode;
        std::vector<VariablesValidatorData> variables;
        void Map(base::JsonFields& fields);
    };

    struct EpisodesVariablesValidator {
        std::vector<VariablesValidator> episodes;
        void Map(base::JsonFields& fields);
    };

    // The list in a text; throws, logging the text, when it is not a JSON object.
    static EpisodesVariablesValidator Parse(std::string_view text);

    // Fills the panel for the book and episode from the downloaded list, or from the book's own when there is none
    // or it does not read.
    void Init(int book, int episode, const std::optional<std::string>& downloaded);
    // The dropdowns' changes.
    void ChangeEpisode();
    void ChangeName();
    // Sets the chosen variable to the chosen value in the running episode.
    void Save(bool saveData);
    // Hides the panel and toggles the variables overlay.
    void Close();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Dropdown> episodeDropdown;
    engine::Ref<engine::ui::Dropdown> nameDropdown;
    engine::Ref<engine::ui::Dropdown> valueDropdown;
    engine::Ref<engine::ui::Text> console;
    engine::Ref<engine::ui::Text> episodeLabel;
    engine::Ref<engine::ui::Text> nameLabel;
    engine::Ref<engine::ui::Text> valueLabel;
    std::string path = "Books/BooksData/sunvara_";
    std::optional<EpisodesVariablesValidator> data;
    engine::Ref<dialogue::DialogueRunner> vrellRunner;
    engine::Ref<NarrativeCanvas> narrativeCanvas;

private:
    std::optional<EpisodesVariablesValidator> Import(int book, const std::optional<std::string>& downloaded) const;
    // Empties the dropdowns and labels.
    void ShowNothing();
    void LoadNames();
    void LoadValues();
    const VariablesValidator& SelectedEpisode() const;
    const VariablesValidatorData& SelectedVariable() const;
};

constexpr auto EnumNames(DebugVarChange::VariablesValidatorType) {
    using Type = DebugVarChange::VariablesValidatorType;
    return std::to_array<base::EnumEntry<Type>>({{Type::numberData, "numberData"},
                                                 {Type::stringData, "stringData"},
                                                 {Type::boolData, "boolData"},
                                                 {Type::variableData, "variableData"}});
}

}  // namespace core
