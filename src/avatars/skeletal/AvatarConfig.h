// A book's configuration of the player's avatar, as its information file gives it: the wardrobe choices a new
// player starts with, one option list per skin tone, the options of every other section, the extra options that
// episodes unlock, and the parts that an item hides when it is worn. The player's avatar, the wardrobe and the
// avatar creation read it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Maps.h"
#include "core/profile/ClosetSection.h"

namespace base {
class JsonFields;
}

namespace core {

struct AvatarConfig;

// The options of one skin tone. Taken from a configuration by AvatarConfig::GetSkin, it keeps that configuration
// alive and answers the sections the tone has no list of its own for from it.
struct SkinConfig {
    std::string skin;
    std::vector<std::string> eyes;
    std::vector<std::string> eyebrow;
    std::vector<std::string> hair;
    std::vector<std::string> tint;
    std::vector<std::string> iris;
    std::vector<std::string> mouth;
    std::vector<std::string> lipstick;
    std::vector<std::string> nose;
    std::vector<std::string> piercing;
    std::vector<std::string> tattooarm;
    std::vector<std::string> tattootorso;
    std::vector<std::string> tattoolegs;
    std::string body;
    // The configuration the tone was taken from; not part of the file.
    std::weak_ptr<const AvatarConfig> fullConfig;

    void Map(base::JsonFields& fields);

    // The section's options for this tone: its own list for the face, hair and tattoo sections, the
    // configuration's props for any other. Nothing when there is no such list, or no configuration.
    std::optional<std::vector<std::string>> Get(ClosetSection section) const;
    // The section's options with the extras that the book's current episode unlocks.
    std::optional<std::vector<std::string>> GetWithExtras(ClosetSection section, std::string_view bookKey) const;
    // A copy that belongs to no configuration; null, with a warning, when it cannot be made.
    static std::shared_ptr<SkinConfig> Clone(const SkinConfig& config);
};

struct AvatarConfig : std::enable_shared_from_this<AvatarConfig> {
    using Lists = base::OrderedMap<std::string, std::vector<std::string>>;

    std::string version;
    std::vector<std::string> disabledSections;
    base::OrderedMap<std::string, std::string> initialSetup;
    std::vector<SkinConfig> skins;
    Lists props;
    // Section name to extras: an item id, "/", the first episode and optionally "/" and the last one.
    Lists propsEpisodeUnlock;
    // An item's code or a part skin's name to the names of the parts it hides.
    Lists propsHiddenParts;

    void Map(base::JsonFields& fields);

    // The configuration a book's information carries; null when it holds none.
    static std::shared_ptr<AvatarConfig> FromJson(const base::Json& json);

    // The tone of that name, else the first tone; null when there are none. The tone shares this configuration's
    // life, so the configuration must be held by a shared pointer.
    std::shared_ptr<SkinConfig> GetSkin(std::string_view tone);
};

}  // namespace core
