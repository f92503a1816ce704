/*
 * Keeps the cast records in one component and answers lookups by name, group and display name.
 * AddAvatarList puts copies into definition.list and then rebuilds dicMarovans, the index the
 * lookups read. GetByName sets reserved names aside, asks GetByNameNoLog and warns when nothing is
 * found; IsInGroup and GetInGameName build on it. Wake and OnDestroy claim and release the place
 * that Instance reads.
 */
#include "avatars/cast/Marovans.h"

#include <exception>
#include <utility>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"

namespace core {

namespace {

// The constant is here for its initialiser, which registers the component under this name as the
// program starts.
const bool registered = engine::RegisterComponent<Marovans>("Marovans");

constexpr std::string_view LITERAL_NAME = "**";
constexpr std::string_view UNKNOWN_SUFFIX = "_unknown";

// Every trait again, under its lower-case key.
base::Json LowerCaseTraits(const base::Json& traits) {
    // isFemale looks for the exact key "female", so a trait written "Female" is found only after
    // this step.
    base::Json lowered = base::Json::Object();
    for (const auto& [key, value] : traits.Members()) {
        lowered.Set(base::ToLower(key), value);
    }
    return lowered;
}

}  // namespace

MarovanPtr MarovanDefinition::FromJson(const base::Json& json) {
    if (!json.IsObject()) {
        return nullptr;
    }
    auto made = std::make_shared<MarovanDefinition>();
    made->name = json.GetString("name");
    made->age = json.GetInt("age");
    made->season = json.GetInt("season");
    // Traits that are not an object are ignored and the empty object stays, so LowerCaseTraits can
    // walk the members without a check.
    if (const base::Json* traits = json.Find("traits"); traits != nullptr && traits->IsObject()) {
        made->traits = *traits;
    }
    return made;
}

// Only a boolean true counts. A missing trait, or a value such as 1 or "true", gives false here
// and so true from isMale.
bool MarovanDefinition::isFemale() const {
    const base::Json* female = traits.Find("female");
    return female != nullptr && female->IsBool() && female->AsBool();
}

std::string MarovanDefinition::GetInGameName() const {
    return Util::MakeFirstLetterUpperCase(name);
}

Marovans* Marovans::Instance() {
    return engine::SoleInstance<Marovans>::Get();
}

void Marovans::Wake() {
    engine::SoleInstance<Marovans>::Claim(*this);
}

void Marovans::OnDestroy() {
    engine::SoleInstance<Marovans>::Release(*this);
}

// The result tells whether a list was given, not whether anything was added: an empty list, or one
// of known names only, still gives true.
bool Marovans::AddAvatarList(const std::vector<MarovanPtr>* definitions, std::string_view /*tag*/) {
    if (definitions == nullptr) {
        base::Log::Warning("Marovans - Not found Book AvatarList");
        return false;
    }
    bool added = false;
    for (const MarovanPtr& entry : *definitions) {
        if (entry == nullptr || entry->name.empty() || dicMarovans.Contains(base::ToLower(entry->name))) {
            continue;
        }
        // The directory keeps a copy: the book's record, which the catalogue and others hold, stays as read.
        auto kept = std::make_shared<MarovanDefinition>(*entry);
        kept->traits = LowerCaseTraits(entry->traits);
        definition.list.push_back(std::move(kept));
        added = true;
    }
    if (added) {
        // The index is rebuilt from the whole list, and both hold the same shared records.
        dicMarovans = {};
        for (const MarovanPtr& entry : definition.list) {
            dicMarovans.Set(base::ToLower(entry->name), entry);
        }
    }
    return true;
}

MarovanPtr Marovans::GetByName(std::optional<std::string_view> name) const {
    if (!name) {
        return nullptr;
    }
    const std::string lower = base::ToLower(*name);
    // Reserved names give null without a warning. The test runs on the lowered text, so
    // "Guard_Unknown" is caught by the suffix too.
    if (lower == "player" || lower == "none" || base::EndsWith(lower, UNKNOWN_SUFFIX)) {
        return nullptr;
    }
    MarovanPtr found = GetByNameNoLog(*name);
    if (found == nullptr) {
        base::Log::Warning("NOT FOUND MAROVAN: <b>" + std::string(*name) + "</b>");
    }
    return found;
}

MarovanPtr Marovans::GetByNameNoLog(std::string_view name) const {
    const MarovanPtr* found = dicMarovans.Find(base::ToLower(name));
    // The pointer shares the directory's own record, so a change made through it shows in later
    // lookups.
    return found != nullptr ? *found : nullptr;
}

bool Marovans::IsInGroup(std::string_view name, std::optional<std::string_view> group) const {
    if (name.empty() || !group) {
        return false;
    }
    const MarovanPtr found = GetByName(name);
    if (found == nullptr) {
        return false;
    }
    // Groups are matched exactly here, so "girls" or "Girl" gives false, unlike in GetGroupList.
    // Even "all" needs a name that the directory knows.
    if (*group == "all") {
        return true;
    }
    if (*group == "girl") {
        return found->isFemale();
    }
    if (*group == "boy") {
        return !found->isFemale();
    }
    return false;
}

std::vector<std::string> Marovans::GetGroupList(std::string_view group) const {
    const std::string lower = base::ToLower(group);
    const bool all = lower == "all";
    const bool girls = lower == "girl" || lower == "girls";
    const bool boys = lower == "boy" || lower == "boys";
    if (!all && !girls && !boys) {
        // Other text is taken as a single name and comes back as given: "Guard" yields a list
        // holding just "Guard".
        return {std::string(group)};
    }
    std::vector<std::string> names;
    for (const auto& [key, entry] : dicMarovans) {
        // Once all is ruled out, girls being false means that boys were asked for. A female entry
        // then compares true with false and is left out; the others compare false with false and
        // are added.
        if (all || entry->isFemale() == girls) {
            names.push_back(key);
        }
    }
    return names;
}

std::string Marovans::GetInGameName(std::string_view name) const {
    try {
        // Marked text bypasses the directory: "**guard" loses its marker and gives "Guard",
        // whether or not such a character exists.
        if (base::StartsWith(name, LITERAL_NAME)) {
            return Util::MakeFirstLetterUpperCase(base::ReplaceAll(name, LITERAL_NAME, ""));
        }
        if (base::ToLower(name) == "player") {
            Game* game = Game::Instance();
            const std::string playerName = game != nullptr ? game->PlayerNameGet(App::Book()) : std::string();
            return playerName.empty() ? "Player" : playerName;
        }
        if (const MarovanPtr found = GetByName(name)) {
            return found->GetInGameName();
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
    // Reached for unknown names, for reserved ones such as "none" and after an exception, so the
    // caller still gets text to show.
    return "?";
}

}  // namespace core
