/*
 * Looks up the root objects of a scene. Find cuts the path at its first "/", takes the first root
 * of that name and leaves the rest to that object.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}

// Defined here because deleting the roots needs the complete Object type.
Scene::~Scene() = default;

std::vector<Ref<Object>> Scene::Roots() const {
    return RefsTo(roots);
}

Object* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->Name() == first) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

}  // namespace engine
