/*
 * Keeps what a story changes about its characters' looks, in a table keyed by upper-case name, and
 * beside it a single outfit preview. Both live in the running world's state, so all callers share
 * them. SetSkin, SetVariant and GetSkin start a missing table through CurrentTable, which also
 * ends a preview; SetOverlay starts one without touching the preview, and the other getters only
 * look. GetCopy and LoadFrom carry the table out and back in, and ApplyOverlaysToSkin merges a
 * character's overlays into the skin being put together.
 */
#include "avatars/scene/SceneSkinManager.h"

#include <exception>

#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/util/Util.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonData.h"

namespace core {

namespace {

using Overlays = base::OrderedMap<std::string, std::string>;

constexpr std::string_view NO_OVERLAY = "NONE";
constexpr std::string_view NO_OVERLAY_SKIN = "OVERLAY/NONE";

// The process-wide overrides, kept for the life of the running world.
struct SceneSkinState {
    // No table and an empty table differ: without one GetCopy gives nothing and CurrentTable runs
    // a Reset, while an empty one is copied and used as it is.
    std::optional<SceneSkinManager::Table> overrideSkins;
    std::optional<TryPremiumOutfit> tryingPremiumOutfit;
};

SceneSkinState& State() {
    return engine::World::Current().State<SceneSkinState>();
}

// The table, started empty when there is none yet (which also ends a preview).
SceneSkinManager::Table& CurrentTable() {
    if (!State().overrideSkins) {
        SceneSkinManager::Reset();
    }
    // Reset always leaves a table behind, so the dereference holds on both paths.
    return *State().overrideSkins;
}

// Creates nothing, unlike CurrentTable. The pointer leads into the table, so use it before the
// table is changed or replaced.
const CustomActorStatus* Find(std::string_view name) {
    const auto& table = State().overrideSkins;
    return table ? table->Find(base::ToUpper(name)) : nullptr;
}

// SetOverlay stores upper-case text, but a table taken in through LoadFrom can hold any spelling,
// hence the comparison without case.
bool SkipsOverlay(std::string_view skin) {
    return skin.empty() || base::EqualsIgnoreCase(skin, "none") || base::EqualsIgnoreCase(skin, "null");
}

void LogOverlays(const std::string& name, const Overlays& overlays) {
    std::string text = name + "'s OVERLAYS: ";
    int index = 1;
    for (const auto& [kind, skin] : overlays) {
        // One overlay of kind PAINT with the skin BLUE reads "(1)[PAINT, BLUE] ".
        text += base::Format("({0}){1} ", index++, "[" + kind + ", " + skin + "]");
    }
    base::Log::Info(text);
}

}  // namespace

void CustomActorStatus::Map(base::JsonFields& fields) {
    // These are the JSON keys that ToJson writes and TableFromJson reads back, so renaming one
    // loses that field from tables written earlier.
    fields("skin", skin)("variant", variant)("overlays", overlays);
}

TryPremiumOutfit::TryPremiumOutfit(ClosetSection section, std::string value)
    : section(section), value(std::move(value)) {
    // In this body plain value means the parameter, which has been moved from, so the text has to
    // be read through this->value. For a section named "body" and the value "3", skinPath is
    // "body/body3" and dataPath is "body.3". A value that already contains a dot is used as
    // dataPath unchanged.
    const std::string name = ClosetSectionName(section);
    skinPath = base::Format("{0}/{1}{2}", name, name, this->value);
    dataPath = base::Contains(this->value, ".") ? this->value : name + "." + this->value;
}

void SceneSkinManager::Reset() {
    ResetTryPremiumOutfit();
    // An empty table is put in place rather than none, so GetCopy after a reset gives an empty
    // table and LoadFrom can bring that state back.
    State().overrideSkins = Table{};
    Constants::LogVerbose("Reset SceneSkinManager");
}

void SceneSkinManager::ResetTryPremiumOutfit() {
    if (State().tryingPremiumOutfit) {
        State().tryingPremiumOutfit.reset();
        base::Log::Info("SceneSkinManager: Finish TryPremiumOutfit Preview");
    }
}

void SceneSkinManager::SetSkin(std::optional<std::string_view> name, std::optional<std::string_view> skin) {
    if (!name) {
        return;
    }
    const std::string upper = base::ToUpper(*name);
    CustomActorStatus& entry = CurrentTable()[upper];
    // Without a skin the entry stays and only its skin is cleared; variant and overlays are kept.
    // The name is stored in upper case but the skin in lower case, so "DayWear" becomes "daywear".
    entry.skin = skin ? std::optional(base::ToLower(*skin)) : std::nullopt;
    Constants::LogVerbose("SET SKIN " + upper + " = " + entry.skin.value_or("null"));
}

std::optional<std::string> SceneSkinManager::GetSkin(std::optional<std::string_view> name) {
    if (!name) {
        return std::nullopt;
    }
    // Called only for its effect: the first read starts the table, which also ends a running
    // preview.
    CurrentTable();
    const CustomActorStatus* entry = Find(*name);
    return entry != nullptr ? entry->skin : std::nullopt;
}

AvatarDress SceneSkinManager::GetSkinAsAvatarDress(std::optional<std::string_view> name, AvatarDress defaultDress) {
    const std::optional<std::string> skin = GetSkin(name);
    // The default serves only a character without a skin override; any stored text goes to the
    // conversion, and its answer stands.
    return skin ? Util::StringToAvatarDress(*skin) : defaultDress;
}

void SceneSkinManager::SetVariant(std::optional<std::string_view> name, std::optional<std::string_view> variant) {
    if (!name) {
        return;
    }
    const std::string upper = base::ToUpper(*name);
    CustomActorStatus& entry = CurrentTable()[upper];
    // "none" in any case clears the variant, just as a missing one does. Other text is stored as
    // given, and GetVariant lowers it on reading.
    const bool none = !variant || base::ToLower(*variant) == "none";
    entry.variant = none ? std::nullopt : std::optional(std::string(*variant));
    base::Log::Info("OVERRIDE VARIANT " + upper + " = " + base::ToUpper(variant.value_or("")));
}

std::optional<std::string> SceneSkinManager::GetVariant(std::optional<std::string_view> name) {
    const CustomActorStatus* entry = name ? Find(*name) : nullptr;
    if (entry == nullptr || !entry->variant) {
        return std::nullopt;
    }
    return base::ToLower(*entry->variant);
}

void SceneSkinManager::SetOverlay(std::optional<std::string_view> name, std::optional<std::string_view> kind,
                                  std::optional<std::string_view> skin) {
    if (!name || !kind || !skin) {
        return;
    }
    const std::string upperName = base::ToUpper(*name);
    const std::string upperKind = base::ToUpper(*kind);
    const std::string upperSkin = base::ToUpper(*skin);
    // Started directly instead of through CurrentTable, so setting an overlay leaves a running
    // preview in place.
    if (!State().overrideSkins) {
        State().overrideSkins = Table{};
    }
    CustomActorStatus& entry = (*State().overrideSkins)[upperName];
    if (!entry.overlays) {
        entry.overlays.emplace();
    }
    // Name, kind and skin are in upper case by now, so "none" and "overlay/none" match too. Either
    // removes this kind alone; any other skin replaces the one the kind had. Removing the last
    // kind leaves an empty map, which GetOverlays returns as such and not as nothing.
    if (upperSkin == NO_OVERLAY || upperSkin == NO_OVERLAY_SKIN) {
        entry.overlays->Erase(upperKind);
    } else {
        entry.overlays->Set(upperKind, upperSkin);
    }
    LogOverlays(upperName, *entry.overlays);
}

std::optional<Overlays> SceneSkinManager::GetOverlays(std::optional<std::string_view> name) {
    const CustomActorStatus* entry = name ? Find(*name) : nullptr;
    if (entry == nullptr || !entry->overlays) {
        return std::nullopt;
    }
    return *entry->overlays;
}

void SceneSkinManager::ApplyOverlaysToSkin(std::optional<std::string_view> name, engine::skeleton::Skin& combined,
                                           const engine::skeleton::SkeletonData& data) {
    try {
        // A missing name gives no overlays and returns here, so name holds a value wherever it is
        // dereferenced below.
        const std::optional<Overlays> overlays = GetOverlays(name);
        if (!overlays) {
            return;
        }
        for (const auto& [kind, skin] : *overlays) {
            if (SkipsOverlay(skin)) {
                continue;
            }
            // The full name is tried first, and only when no skin has it is the part after the
            // last slash looked up. An overlay found neither way is logged and skipped, and the
            // rest are still added.
            const engine::skeleton::Skin* found = data.FindSkinInsensitive(skin);
            const std::size_t slash = skin.rfind('/');
            if (found == nullptr && slash != std::string::npos) {
                // A story may name the overlay with its kind in front ("OVERLAY/PAINT") of a skin named "paint".
                found = data.FindSkinInsensitive(std::string_view(skin).substr(slash + 1));
            }
            if (found == nullptr) {
                base::Log::Warning("?Not found: <b>" + std::string(*name) + " Overlay</b> " + skin);
                continue;
            }
            base::Log::Info("+ <b>" + std::string(*name) + " Overlay</b> " + skin);
            combined.AddSkin(*found);
        }
    } catch (const std::exception&) {
        base::Log::Warning("Error Adding Overlays To Skin...");
    }
}

base::Json SceneSkinManager::ToJson(const Table& table) {
    return base::ToJson(table);
}

std::optional<SceneSkinManager::Table> SceneSkinManager::TableFromJson(const base::Json& json) {
    if (!json.IsObject()) {
        return std::nullopt;
    }
    return base::FromJson<Table>(json);
}

std::optional<SceneSkinManager::Table> SceneSkinManager::GetCopy() {
    const auto& table = State().overrideSkins;
    // Going through JSON gives a copy that shares nothing with the live table and holds just the
    // fields that Map lists.
    return table ? TableFromJson(ToJson(*table)) : std::nullopt;
}

bool SceneSkinManager::LoadFrom(std::optional<Table> table) {
    // Nothing to load leaves the present table as it was. A loaded table replaces the old one
    // whole, with no merging, and a preview is not touched.
    if (!table) {
        return false;
    }
    State().overrideSkins = std::move(table);
    return true;
}

void SceneSkinManager::SetTryPremiumOutfit(AvatarDress kind, std::string_view itemId) {
    // There is one preview at a time: a new one replaces the last, whichever section that was for.
    State().tryingPremiumOutfit.emplace(Util::AvatarDressToClosetSection(kind), std::string(itemId));
    base::Log::Info("SceneSkinManager: Set TryPremiumOutfit Preview -> <color=yellow>" +
                    State().tryingPremiumOutfit->skinPath + "</color>");
}

// The pointer leads into the shared state and ends with the preview, so read it at once rather
// than keep it. The two path getters below return copies.
const TryPremiumOutfit* SceneSkinManager::GetTryPremiumOutfit() {
    const auto& preview = State().tryingPremiumOutfit;
    return preview ? &*preview : nullptr;
}

std::optional<std::string> SceneSkinManager::GetTryPremiumOutfitSkinPath() {
    const TryPremiumOutfit* preview = GetTryPremiumOutfit();
    return preview != nullptr ? std::optional(preview->skinPath) : std::nullopt;
}

std::optional<std::string> SceneSkinManager::GetTryPremiumOutfitDataPath() {
    const TryPremiumOutfit* preview = GetTryPremiumOutfit();
    return preview != nullptr ? std::optional(preview->dataPath) : std::nullopt;
}

}  // namespace core
