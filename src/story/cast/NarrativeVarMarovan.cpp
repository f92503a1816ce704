/*
 * Answers the story scripts' questions about one character: a trait by name, whether the character
 * is in a couple, and a JSON text of the whole state. `definition` and `couple` may both be
 * absent, and each method has an answer for that.
 */
#include "story/cast/NarrativeVarMarovan.h"

#include <algorithm>
#include <array>

#include "avatars/cast/Marovans.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "story/vars/StoryValue.h"

namespace core {

namespace {

// Lower-case, as they are compared with the lowered name and also end the translation key. Both
// sexes share them: "she" for a male character reads "pronouns.male.she".
constexpr std::array<std::string_view, 4> PRONOUNS = {"she", "her", "hers", "her_p"};

bool IsPronoun(std::string_view lower) {
    return std::ranges::find(PRONOUNS, lower) != PRONOUNS.end();
}

base::Json DefinitionJson(const MarovanDefinition& definition) {
    base::Json json = base::Json::Object();
    json.Set("name", definition.name);
    json.Set("age", definition.age);
    json.Set("season", definition.season);
    json.Set("traits", definition.traits);
    json.Set("isFemale", definition.isFemale());
    return json;
}

}  // namespace

dialogue::Value NarrativeVarMarovan::GetTrait(std::string_view name) const {
    const std::string lower = base::ToLower(name);
    // The definition's own traits come first, so one called "affinity" or "name" hides the
    // built-in answer below. Names are lowered before the search, so a trait key with capitals is
    // not found.
    if (definition != nullptr) {
        if (const base::Json* fixed = definition->traits.Find(lower)) {
            return StoryValue::Running(*fixed);
        }
    }
    if (lower == "affinity") {
        return dialogue::Value(static_cast<int>(affinity));
    }
    if (IsPronoun(lower)) {
        // A character without a definition gets the male forms.
        const bool female = definition != nullptr && definition->isFemale();
        const std::string pronoun = App::T("pronouns." + std::string(female ? "female" : "male") + "." + lower);
        // The script's capital is kept: "She" gives the translated word with its first letter
        // raised, "she" gives it unchanged. `name` cannot be empty here, having matched a pronoun.
        return dialogue::Value(name.front() >= 'A' && name.front() <= 'Z' ? base::UpperFirst(pronoun) : pronoun);
    }
    if (lower == "name" && definition != nullptr) {
        return dialogue::Value(definition->GetInGameName());
    }
    return dialogue::Value();
}

// Anything but the two marks for out and single counts as a couple, the player's mark included.
// Case does not matter, as the value is raised before comparing.
bool NarrativeVarMarovan::IsCoupled() const {
    if (!couple) {
        return false;
    }
    const std::string mark = base::ToUpper(*couple);
    return mark != Constants::MAROVAN_OUT && mark != Constants::MAROVAN_SINGLE;
}

bool NarrativeVarMarovan::IsCoupledWithPlayer() const {
    return couple && base::ToUpper(*couple) == Constants::MAROVAN_PLAYER;
}

std::string NarrativeVarMarovan::ToString() const {
    base::Json json = base::Json::Object();
    json.Set("affinity", affinity);
    // The keys are written even when the value is absent, with an empty Json in its place.
    json.Set("couple", couple ? base::Json(*couple) : base::Json());
    json.Set("definition", definition != nullptr ? DefinitionJson(*definition) : base::Json());
    return json.Dump();
}

}  // namespace core
