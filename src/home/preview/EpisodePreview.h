// One card of the book preview's episode list: unreleased, completed, playable (with a ticket badge while a
// ticket is still to be paid) or locked.
#pragma once

#include "engine/scene/Component.h"

namespace core {

class EpisodePreview : public engine::Component {};

}  // namespace core
