// What a story changes in its characters' looks for the current scene: an outfit kind in place of a character's
// default, overlay skins on top of it, and the premium outfit the player is trying on. Every avatar reads it when
// it rebuilds its skin, so that each one showing a character agrees; a writer refreshes the avatars it affects.
// The story clears it when an episode starts and keeps a copy of it with every autosave step.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "avatars/looks/AvatarDress.h"
#include "base/Json.h"
#include "base/Maps.h"
#include "core/profile/ClosetSection.h"

namespace base {
class JsonFields;
}

namespace engine::skeleton {
class SkeletonData;
struct Skin;
}  // namespace engine::skeleton

namespace core {

// One character's overrides, as an autosave stores them.
struct CustomActorStatus {
    // A lower-case outfit kind ("nude").
    std::optional<std::string> skin;
    // Kept and copied; nothing reads it.
    std::optional<std::string> variant;
    // Overlay kind to overlay skin, both upper case.
    std::optional<base::OrderedMap<std::string, std::string>> overlays;

    void Map(base::JsonFields& fields);
};

// The premium outfit the player is trying on before buying it.
struct TryPremiumOutfit {
    ClosetSection section = ClosetSection::swimwear;
    std::string value;
    // The dress part the player's avatar shows ("partywear/partywear3").
    std::string skinPath;
    // The wardrobe item bought ("partywear.3").
    std::string dataPath;

    TryPremiumOutfit() = default;
    TryPremiumOutfit(ClosetSection section, std::string value);
};

class SceneSkinManager {
public:
    // Upper-case character name to its overrides.
    using Table = base::OrderedMap<std::string, CustomActorStatus>;

    // Ends the preview and starts an empty table.
    static void Reset();
    static void ResetTryPremiumOutfit();

    // The outfit override of a character; a null skin clears it.
    static void SetSkin(std::optional<std::string_view> name, std::optional<std::string_view> skin);
    static std::optional<std::string> GetSkin(std::optional<std::string_view> name);
    // The override as an outfit kind, or the default when there is none.
    static AvatarDress GetSkinAsAvatarDress(std::optional<std::string_view> name, AvatarDress defaultDress);

    static void SetVariant(std::optional<std::string_view> name, std::optional<std::string_view> variant);
    static std::optional<std::string> GetVariant(std::optional<std::string_view> name);

    // Puts an overlay skin under its kind, replacing the kind's earlier one; "NONE" or "OVERLAY/NONE" removes it.
    static void SetOverlay(std::optional<std::string_view> name, std::optional<std::string_view> kind,
                           std::optional<std::string_view> skin);
    // A copy of the character's overlays; nothing when it has none.
    static std::optional<base::OrderedMap<std::string, std::string>> GetOverlays(std::optional<std::string_view> name);
    // Adds the character's overlay skins that the skeleton has to a skin being assembled.
    static void ApplyOverlaysToSkin(std::optional<std::string_view> name, engine::skeleton::Skin& combined,
                                    const engine::skeleton::SkeletonData& data);

    // A deep copy of the table, for an autosave step; nothing when there is no table yet.
    static std::optional<Table> GetCopy();
    // The table as JSON and back, as autosaves keep it.
    static base::Json ToJson(const Table& table);
    static std::optional<Table> TableFromJson(const base::Json& json);
    // Makes the table given the current one; false, keeping the current one, when none is given.
    static bool LoadFrom(std::optional<Table> table);

    static void SetTryPremiumOutfit(AvatarDress kind, std::string_view itemId);
    static const TryPremiumOutfit* GetTryPremiumOutfit();
    static std::optional<std::string> GetTryPremiumOutfitSkinPath();
    static std::optional<std::string> GetTryPremiumOutfitDataPath();
};

}  // namespace core
