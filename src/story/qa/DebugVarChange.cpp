/*
 * Lets a tester set a story variable from three linked dropdowns: episode, name and value. Init
 * imports the list into data and fills the episodes; each choice then refills the dropdowns below
 * it, and Save writes the result into the dialogue runner's variable storage. Dropdown positions
 * double as indexes into data, so entries must be filled in the list's own order. The selection
 * helpers throw when something is missing, and the loading and saving methods catch that to empty
 * a dropdown or show an error.
 */
#include "story/qa/DebugVarChange.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"
#include "core/popups/PopupInfo.h"
#include "core/resources/ResourcesEx.h"
#include "dialogue/runner/DialogueRunner.h"
#include "dialogue/runner/VariableStorageBehaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DebugVarChange>("DebugVarChange");

constexpr std::string_view LIST_NAME = "debugVarInfo";
constexpr std::string_view TRUTH_VALUES[] = {"false", "true"};

using Type = DebugVarChange::VariablesValidatorType;

void Show(const engine::Ref<engine::ui::Text>& label, std::string_view text) {
    if (label) {
        label->SetText(std::string(text));
    }
}

// The chosen entry of a dropdown; throws when it has none.
const std::string& Chosen(const engine::Ref<engine::ui::Dropdown>& dropdown) {
    // Throwing here lets Save treat a missing dropdown and an invalid choice alike, in its one
    // catch block.
    if (!dropdown) {
        throw std::logic_error("no dropdown");
    }
    // A negative value becomes a huge index in the cast, so at() throws for it just as it does for
    // an index past the end or an empty list.
    return dropdown->Options().at(static_cast<std::size_t>(dropdown->Value()));
}

// Fills a dropdown and chooses its first entry; the label shows that entry.
void Fill(const engine::Ref<engine::ui::Dropdown>& dropdown, std::vector<std::string> entries, std::size_t chosen,
          const engine::Ref<engine::ui::Text>& label) {
    // Copied before the entries are moved into the dropdown. An empty list gives an empty label,
    // whatever index was asked for.
    const std::string shown = chosen < entries.size() ? entries[chosen] : std::string();
    if (dropdown) {
        dropdown->SetOptions(std::move(entries));
        dropdown->SetValueQuietly(static_cast<int>(chosen));
    }
    Show(label, shown);
}

std::optional<int> IntegerOf(std::string_view text) {
    // Text that is not a whole number gives no value, which compares unequal to every episode
    // number in Init.
    return base::ParseWholeNumber<int>(text);
}

// A number written the invariant way, blanks around it allowed.
float NumberOf(std::string_view text) {
    const std::string_view trimmed = base::Trim(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is dropped first: "
    // +2.5 " is read as 2.5.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    float number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text has to be used up. "2,5" stops at the comma and throws instead of passing as
    // 2.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("not a number: " + std::string(text));
    }
    return number;
}

}  // namespace

// ---- The list

DebugVarChange::VariablesValidatorType DebugVarChange::VariablesValidatorData::Kind() const {
    // Type 7, for example, is past variableData (3) and becomes stringData, so its value is stored
    // as plain text.
    return static_cast<int>(type) > static_cast<int>(Type::variableData) ? Type::stringData : type;
}

void DebugVarChange::VariablesValidatorData::Map(base::JsonFields& fields) {
    fields("name", name)("value", value)("type", type)("values", values);
}

void DebugVarChange::VariablesValidator::Map(base::JsonFields& fields) {
    fields("episode", episode)("variables", variables);
}

void DebugVarChange::EpisodesVariablesValidator::Map(base::JsonFields& fields) {
    fields("episodes", episodes);
}

DebugVarChange::EpisodesVariablesValidator DebugVarChange::Parse(std::string_view text) {
    const auto json = base::Json::TryParse(text);
    if (!json || !json->IsObject()) {
        // The full text is logged here because the exception carries only a short message.
        base::Log::Error("<b>JSON Deserialize error.</b>" + std::string(text));
        throw std::runtime_error("Corrupted JSON");
    }
    return base::FromJson<EpisodesVariablesValidator>(*json);
}

std::optional<DebugVarChange::EpisodesVariablesValidator> DebugVarChange::Import(
    int book, const std::optional<std::string>& downloaded) const {
    // A missing or empty download goes straight to the built-in list. One that fails to parse is
    // logged and then falls through to it as well.
    if (downloaded && !downloaded->empty()) {
        try {
            EpisodesVariablesValidator list = Parse(*downloaded);
            base::Log::Info("--- Loaded downloaded debugVarInfo");
            return list;
        } catch (const std::exception& failure) {
            base::Log::Error("Error loading downloaded debugVarsInfo: " + std::string(failure.what()) +
                             ". downloadedDebugVarInfo: " + *downloaded);
        }
    }
    try {
        // With the default path, book 3 reads "Books/BooksData/sunvara_3/debugVarInfo".
        const std::string resource = path + std::to_string(book) + "/" + std::string(LIST_NAME);
        const std::optional<std::string> text = ResourcesEx::LoadText(resource);
        if (!text) {
            throw std::runtime_error("no list at " + resource);
        }
        EpisodesVariablesValidator list = Parse(*text);
        base::Log::Info("--- Loaded local debugVarInfo");
        return list;
    } catch (const std::exception&) {
        base::Log::Warning("DEBUGVARINFO DESERIALIZE ERROR");
        // No value tells Init to empty the panel; a failure in either list does not leave this
        // method as an exception.
        return std::nullopt;
    }
}

// ---- The panel

void DebugVarChange::Init(int book, int episode, const std::optional<std::string>& downloaded) {
    data = Import(book, downloaded);
    Show(console, "");
    // The canvas's runner replaces the bound one; without a canvas the bound runner stays in use.
    if (narrativeCanvas) {
        vrellRunner = narrativeCanvas->vrellRunner;
    }
    if (!data) {
        ShowNothing();
        return;
    }
    std::vector<std::string> episodes;
    std::size_t chosen = 0;
    for (const VariablesValidator& entry : data->episodes) {
        // For entries "1", "3", "5" and episode 3, chosen becomes 1. With no match it stays 0, the
        // first entry, and if a number occurs twice the later entry wins.
        if (IntegerOf(entry.episode) == episode) {
            chosen = episodes.size();
        }
        episodes.push_back(entry.episode);
    }
    // The episodes must be filled before LoadNames, which reads the dropdown's value to find the
    // selected episode.
    Fill(episodeDropdown, std::move(episodes), chosen, episodeLabel);
    LoadNames();
}

void DebugVarChange::ShowNothing() {
    Fill(episodeDropdown, {}, 0, episodeLabel);
    Fill(nameDropdown, {}, 0, nameLabel);
    Fill(valueDropdown, {}, 0, valueLabel);
}

void DebugVarChange::ChangeEpisode() {
    if (episodeDropdown && data) {
        Show(episodeLabel, Chosen(episodeDropdown));
        LoadNames();
    }
}

void DebugVarChange::ChangeName() {
    if (nameDropdown && data) {
        Show(nameLabel, Chosen(nameDropdown));
        LoadValues();
    }
}

const DebugVarChange::VariablesValidator& DebugVarChange::SelectedEpisode() const {
    if (!data || !episodeDropdown) {
        throw std::logic_error("no list");
    }
    // The returned reference points into data, so it holds only until Init replaces the list.
    return data->episodes.at(static_cast<std::size_t>(episodeDropdown->Value()));
}

const DebugVarChange::VariablesValidatorData& DebugVarChange::SelectedVariable() const {
    if (!nameDropdown) {
        throw std::logic_error("no name dropdown");
    }
    // The name index counts within the selected episode, so the names must be reloaded whenever
    // the episode changes.
    return SelectedEpisode().variables.at(static_cast<std::size_t>(nameDropdown->Value()));
}

void DebugVarChange::LoadNames() {
    try {
        std::vector<std::string> names;
        for (const VariablesValidatorData& variable : SelectedEpisode().variables) {
            names.push_back(variable.name);
        }
        Fill(nameDropdown, std::move(names), 0, nameLabel);
    } catch (const std::exception&) {
        base::Log::Warning("LOAD NAMES IN EPISODE ERROR");
        Fill(nameDropdown, {}, 0, nameLabel);
    }
    // Runs after a failure too, so that values of the previous variable do not stay on show. With
    // no variable to select, LoadValues empties its own dropdown.
    LoadValues();
}

void DebugVarChange::LoadValues() {
    try {
        const VariablesValidatorData& variable = SelectedVariable();
        // Truth values come from the fixed false and true pair, and any values listed for such a
        // variable are ignored.
        std::vector<std::string> values =
            variable.Kind() == Type::boolData
                ? std::vector<std::string>(std::begin(TRUTH_VALUES), std::end(TRUTH_VALUES))
                : variable.values;
        Fill(valueDropdown, std::move(values), 0, valueLabel);
    } catch (const std::exception&) {
        base::Log::Warning("LOAD VALUE EPISODE ERROR");
        Fill(valueDropdown, {}, 0, valueLabel);
    }
}

// The flag changes only the word shown in the console, SAVED or APPLY; the variable is set the
// same way in both cases.
void DebugVarChange::Save(bool saveData) {
    if (!vrellRunner) {
        base::Log::Warning("VAR CHANGE - VrellRunnerNotFound");
        return;
    }
    try {
        // Name and text are copies, so they do not depend on the dropdowns' option lists
        // afterwards.
        const std::string name = Chosen(nameDropdown);
        const std::string text = Chosen(valueDropdown);
        const Type kind = SelectedVariable().Kind();
        dialogue::VariableStorageBehaviour* storage = vrellRunner->variableStorage.Get();
        if (storage == nullptr) {
            throw std::logic_error("the runner has no variable storage");
        }
        switch (kind) {
            // NumberOf throws before SetValue is reached, so unreadable text leaves the variable
            // as it was and shows "Save error".
            case Type::numberData: storage->SetValue(name, dialogue::Value(NumberOf(text))); break;
            case Type::boolData:
                // Case and surrounding blanks do not matter: " True " gives true. Any other text
                // gives false.
                storage->SetValue(name, dialogue::Value(base::ToLower(base::Trim(text)) == "true"));
                break;
            case Type::variableData:
                // "$other" takes the value that variable has now, not a lasting link to it; text
                // without the dollar sign is stored as it stands.
                storage->SetValue(name, text.starts_with('$') ? storage->GetValue(text) : dialogue::Value(text));
                break;
            case Type::stringData: storage->SetValue(name, dialogue::Value(text)); break;
        }
        Show(console,
             std::string(base::EnumName(kind)) + " / " + (saveData ? "SAVED" : "APPLY") + " / " + name + " = " + text);
        // The name's size closes with a plain "</size>": a closing tag that carries a value shows as text.
        PopupInfo::ShowLiteral("APPLY",
                               "<size=28>" + name + " =</size>\n\n<size=44><color=blue>" + text + "</color></size>",
                               [self = engine::Ref<DebugVarChange>(this)] {
                                   if (self) {
                                       self->Close();
                                   }
                               });
    } catch (const std::exception&) {
        Show(console, "Save error");
    }
}

void DebugVarChange::Close() {
    GetObject().SetActive(false);
    // The panel hides even when there is no canvas or variable store to toggle.
    if (narrativeCanvas && narrativeCanvas->varsRAM) {
        narrativeCanvas->varsRAM->ToggleDebugView();
    }
}

void DebugVarChange::Bind(engine::Fields& fields) {
    fields.Add("episodeDropdown", episodeDropdown)
        .Add("nameDropdown", nameDropdown)
        .Add("valueDropdown", valueDropdown)
        .Add("console", console)
        .Add("episodeLabel", episodeLabel)
        .Add("nameLabel", nameLabel)
        .Add("valueLabel", valueLabel)
        .Add("path", path)
        .Add("vrellRunner", vrellRunner)
        .Add("narrativeCanvas", narrativeCanvas)
        .Method("ChangeEpisode", [this] { ChangeEpisode(); })
        .Method("ChangeName", [this] { ChangeName(); })
        .Method("Save", [this](std::string_view saveData) { Save(saveData == "true"); })
        .Method("Close", [this] { Close(); });
}

}  // namespace core
