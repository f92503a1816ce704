// Copies of live objects. The copy is built with its life-cycle calls held back, its components' fields are
// copied through their Bind lists (references into the original remapped to the copy), and only then does it wake.
#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct Pair {
    Component* original;
    Component* copy;
};

Object& CopyTree(const Object& original, Object* parent, Fields::Remap& remap, std::vector<Pair>& pairs) {
    Object& copy = Object::Create(original.Name(), parent);
    copy.GetTransform().CopyLayout(original.GetTransform());
    copy.SetActive(original.ActiveSelf());
    remap[&original] = &copy;
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        Component& component = original.ComponentAt(i);
        if (component.IsDestroying()) {
            continue;
        }
        const ComponentKind* kind = ComponentRegistry::Find(std::type_index(typeid(component)));
        if (kind == nullptr) {
            base::Log::Error("A component of " + original.Name() + " cannot be copied: its kind is not registered");
            continue;
        }
        Component& added = copy.AddComponent(kind->create());
        remap[&component] = &added;
        pairs.push_back({&component, &added});
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        CopyTree(original.Child(i), &copy, remap, pairs);
    }
    return copy;
}

}  // namespace

Object& Instantiate(const Object& original, Object* parent) {
    World& world = original.GetWorld();
    world.HoldLifecycle();
    Fields::Remap remap;
    std::vector<Pair> pairs;
    Object& copy = CopyTree(original, parent, remap, pairs);
    copy.SetName(original.Name() + "(Clone)");
    for (const Pair& pair : pairs) {
        Fields collected = Fields::ForCollect();
        pair.original->Bind(collected);
        Fields copying = Fields::ForCopy(collected, remap);
        pair.copy->Bind(copying);
    }
    world.ReleaseLifecycle(copy);
    return copy;
}

}  // namespace engine
