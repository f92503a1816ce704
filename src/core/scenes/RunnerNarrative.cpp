/*
 * Registers the story runner under its component name and sets the world's target frame rate
 * before the base class wakes.
 */
#include "core/scenes/RunnerNarrative.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<RunnerNarrative>("RunnerNarrative");
}  // namespace

void RunnerNarrative::Wake() {
    GetWorld().GetTime().targetFrameRate = FRAME_RATE;
    Runner::Wake();
}

}  // namespace core
