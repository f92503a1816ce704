/*
 * Static initialisation registers StageAvatar by name, so avatar XML can create it.
 */
#include "tests/player/cast/CastStageFixture.h"

#include "engine/scene/Registry.h"

namespace core::testing {
namespace {

const bool registered = engine::RegisterComponent<StageAvatar>("StageAvatar");

}  // namespace
}  // namespace core::testing
