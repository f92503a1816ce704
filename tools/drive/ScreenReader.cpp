/*
 * Answers what the running game shows, from two sources: the interface system for texts and
 * tappable things, and the scene tree for object names. Showing joins the two, trying names first
 * and the visible texts last. Nothing here steps the engine, so the answers describe the state as
 * of its last step.
 */
#include "tools/drive/ScreenReader.h"

#include "base/Text.h"
#include "engine/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace drive {

namespace {

bool HasActiveObjectNamed(const engine::Object& object, std::string_view name) {
    // An object under an inactive one is not active in the hierarchy either, so the whole branch
    // can be dropped here.
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    if (object.Name() == name) {
        return true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (HasActiveObjectNamed(object.Child(i), name)) {
            return true;
        }
    }
    return false;
}

bool SceneHasActiveObjectNamed(const engine::Scene& scene, std::string_view name) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (HasActiveObjectNamed(scene.Root(i), name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> VisibleTexts(engine::Engine& engine) {
    return engine.GetInterface().VisibleTexts();
}

std::vector<Tappable> Tappables(engine::Engine& engine) {
    std::vector<Tappable> tappables;
    for (engine::ui::Reachable& reachable : engine.GetInterface().Reachables()) {
        tappables.push_back({std::move(reachable.name), std::move(reachable.text), reachable.position});
    }
    return tappables;
}

bool Showing(engine::Engine& engine, std::string_view nameOrText) {
    const engine::World& world = engine.GetWorld();
    // Names must match whole, while a text need only contain the words: "Play" is found in "Play
    // again" but not in an object called "PlayButton". Objects of the kept scene count too, though
    // that scene's own name does not.
    if (world.ActiveScene().Name() == nameOrText || SceneHasActiveObjectNamed(world.ActiveScene(), nameOrText) ||
        SceneHasActiveObjectNamed(world.KeptScene(), nameOrText)) {
        return true;
    }
    for (const std::string& text : VisibleTexts(engine)) {
        if (base::Contains(text, nameOrText)) {
            return true;
        }
    }
    return false;
}

}  // namespace drive
