/*
 * Keeps a map from part to skin name in which a part never set and one set to an empty name differ
 * through Get but read alike through NameOf.
 */
#include "avatars/skeletal/SkinParts.h"

namespace core {

std::optional<std::string> SkinParts::Get(SkinPartID part) const {
    const auto found = item.find(part);
    return found == item.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void SkinParts::Set(SkinPartID part, std::string name) {
    item[part] = std::move(name);
}

const std::string& SkinParts::NameOf(SkinPartID part) const {
    // One lasting empty string, so that the reference handed back for an absent part never
    // dangles.
    static const std::string NONE;
    const auto found = item.find(part);
    return found == item.end() ? NONE : found->second;
}

}  // namespace core
