#include "avatars/closet/ClosetExtMethods.h"

#include "core/util/Util.h"

namespace core::ClosetExtMethods {

// The application's map, but for the undressed and wet kinds, which have sections of their own here.
ClosetSection ToClosetSection(AvatarDress dress) {
    switch (dress) {
        case AvatarDress::NUDE: return ClosetSection::nude;
        case AvatarDress::WET: return ClosetSection::wet;
        default: return Util::AvatarDressToClosetSection(dress);
    }
}

AvatarDress ToAvatarDress(ClosetSection section) {
    switch (section) {
        case ClosetSection::nude: return AvatarDress::NUDE;
        case ClosetSection::wet: return AvatarDress::WET;
        default: return Util::DressTypeBySection(section);
    }
}

}  // namespace core::ClosetExtMethods
