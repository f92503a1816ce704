// A scene: a named set of root objects. The world has the active scene, replaced on every scene load, and the
// scene of objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Object;

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }

    std::size_t RootCount() const { return roots.size(); }
    Object& Root(std::size_t index) const { return *roots.at(index); }
    std::vector<Ref<Object>> Roots() const;
    // The first root of that name, or the object a path of names joined by "/" leads to from the roots.
    Object* Find(std::string_view path) const;

private:
    friend class Object;
    friend class World;

    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<Object>> roots;
};

}  // namespace engine
