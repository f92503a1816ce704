/*
 * Builds and reshapes the tree of objects while keeping three things in step: who owns each
 * object, which scene it belongs to and whether it is active in the hierarchy. An object sits in
 * exactly one owning list, its parent's children or its scene's roots, so a move takes it out with
 * Detach and then puts it into the other list. Activation flows downwards through
 * RefreshActivation, which refreshes an object's components before it turns to the children.
 * Changes to the tree, its order or its components are reported to the world.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Object::Object(Key, World& world, Scene* scene, std::string name) : world(world), scene(scene), name(std::move(name)) {}

Object::~Object() = default;

Object& Object::Create(std::string name, Object* parent) {
    World& world = parent != nullptr ? parent->world : World::Current();
    Scene* scene = parent != nullptr ? parent->scene : &world.ActiveScene();
    auto created = std::make_unique<Object>(Key{}, world, scene, std::move(name));
    Object& object = *created;
    if (parent != nullptr) {
        // Taken from the parent directly, without RefreshActivation, because a new object has no
        // components to refresh yet. Under an inactive parent it starts with activeSelf true but
        // inactive in the hierarchy.
        object.activeInHierarchy = parent->activeInHierarchy;
        parent->AdoptChild(std::move(created), parent->children.size());
    } else {
        scene->roots.push_back(std::move(created));
    }
    world.NoteTransformChange();
    return object;
}

// A component being destroyed is still found while its object's components hear OnDestroy, so that they can
// reach each other as they end.
bool Object::IsGone(const Component& component) {
    return component.gone;
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    Attach(std::move(component));
    return added;
}

void Object::Attach(std::unique_ptr<Component> component) {
    // GetComponent remembers misses too. GetOrAddComponent, for one, has just stored a null for
    // this kind, which would hide the new component if it stayed.
    ForgetLookups();
    component->object = this;
    Component& attached = *component;
    components.push_back(std::move(component));
    world.NoteChange();
    // Comes last, so that the component already has its object and can be found through it.
    attached.Refresh();
}

void Object::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    RefreshActivation(parent == nullptr || parent->activeInHierarchy);
    world.NoteTransformChange();
}

void Object::RefreshActivation(bool parentActive) {
    const bool now = activeSelf && parentActive;
    // An unchanged result means nothing below changes either. Switching on a child of an inactive
    // parent sets activeSelf but stops here.
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    // Refreshing a component may end this object, so the loop checks this handle before it touches
    // a member again.
    const Ref<Object> self(this);
    // By index: a component coming alive may add another, and the vector with it.
    for (std::size_t i = 0; i < components.size(); ++i) {  // NOLINT(modernize-loop-convert)
        components[i]->Refresh();
        if (!self) {
            return;
        }
    }
    for (const Ref<Object>& child : Children()) {
        // A child that an earlier call moved elsewhere is skipped, since SetParent refreshes it in
        // its new place.
        if (child && child->parent == this) {
            child->RefreshActivation(activeInHierarchy);
        }
    }
}

std::vector<Ref<Object>> Object::Children() const {
    return RefsTo(children);
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* object = parent; object != nullptr; object = object->parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// Hands ownership to the caller: dropping the result destroys the object and its subtree. The
// scene pointer stays set, and SetParent relies on it to find the roots.
std::unique_ptr<Object> Object::Detach() {
    auto& siblings = parent != nullptr ? parent->children : scene->roots;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& sibling) { return sibling.get() == this; });
    std::unique_ptr<Object> owned = std::move(*found);
    siblings.erase(found);
    parent = nullptr;
    return owned;
}

void Object::AdoptChild(std::unique_ptr<Object> child, std::size_t index) {
    child->parent = this;
    child->MoveToScene(scene);
    // An index past the end appends: with 3 children, 9 becomes 3.
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(index, children.size())), std::move(child));
}

void Object::MoveToScene(Scene* target) {
    scene = target;
    for (const auto& child : children) {
        child->MoveToScene(target);
    }
}

void Object::SetParent(Object* newParent, bool keepWorldPlacement) {
    if (newParent == parent) {
        return;
    }
    // A move under its own descendant would make the subtree own itself, cut off from the scene.
    if (newParent == this || (newParent != nullptr && newParent->IsChildOf(*this))) {
        base::Log::Error("Cannot move " + name + " under itself");
        return;
    }
    // Read before Detach, while the old parent still counts.
    const Vec2 worldPosition = transform.WorldPosition();
    std::unique_ptr<Object> owned = Detach();
    if (newParent != nullptr) {
        newParent->AdoptChild(std::move(owned), newParent->children.size());
    } else {
        scene->roots.push_back(std::move(owned));
    }
    world.NoteTransformChange();
    if (keepWorldPlacement) {
        transform.SetWorldPosition(worldPosition);
    }
    RefreshActivation(parent == nullptr || parent->activeInHierarchy);
}

int Object::SiblingIndex() const {
    const auto& siblings = parent != nullptr ? parent->children : scene->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& siblings = parent != nullptr ? parent->children : scene->roots;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    const auto first = siblings.begin();
    if (from < to) {
        // Moving 1 to 3 turns A B C D into A C D B; the branch below moves 3 to 1 and gives A D B
        // C.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    world.NoteChange();
}

void Object::SetAsLastSibling() {
    const auto& siblings = parent != nullptr ? parent->children : scene->roots;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

// Each step takes the first child of that name and never goes back to try a namesake. An empty
// path gives null.
Object* Object::Find(std::string_view path) const {
    const Object* object = this;
    while (!path.empty() && object != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : object->children) {
            if (child->name == step) {
                next = child.get();
                break;
            }
        }
        object = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(object == this ? nullptr : object);
}

// A match deep under the first child wins over a direct child that comes later.
Object* Object::FindDeep(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) {
            return child.get();
        }
        if (Object* found = child->FindDeep(childName)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
