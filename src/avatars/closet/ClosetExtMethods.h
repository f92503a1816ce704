// The layered avatars' map between outfit kinds and wardrobe sections. It differs from the application's own map
// (core/util/Util.h) for the undressed and wet kinds, which here have sections of their own; both are used, each
// by its own callers.
#pragma once

#include "avatars/looks/AvatarDress.h"
#include "core/profile/ClosetSection.h"

namespace core::ClosetExtMethods {

// The section that dresses an outfit kind; swimwear for a kind without one.
ClosetSection ToClosetSection(AvatarDress dress);
// The outfit kind a section dresses; SWIMWEAR for a section that dresses none.
AvatarDress ToAvatarDress(ClosetSection section);

}  // namespace core::ClosetExtMethods
