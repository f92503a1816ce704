/*
 * Compares the name of the current world's active scene with the given one, letter case included.
 */
#include "core/util/Extensions.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace core::U {

bool SceneIs(std::string_view scene) {
    return engine::World::Current().ActiveScene().Name() == scene;
}

}  // namespace core::U
