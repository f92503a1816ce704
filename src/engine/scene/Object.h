// The objects of a scene: a tree of named objects, each with a rectangle transform and components. Objects are
// owned by their parent (or by their scene when they are roots); game code holds them by Ref.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;
class World;

class Object : public Trackable {
    struct Key {
        explicit Key() = default;
    };

public:
    Object(Key, World& world, Scene* scene, std::string name);
    ~Object() override;

    // Creates an object under a parent, or as a root of the active scene when the parent is null.
    static Object& Create(std::string name, Object* parent = nullptr);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    World& GetWorld() const { return world; }
    Scene* GetScene() const { return scene; }

    // Own-active is the object's own switch; active-in-hierarchy also needs every parent to be active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // Destruction waits for the end of the frame; until then the object still answers.
    bool IsDestroying() const { return destroying; }

    Object* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    Object& Child(std::size_t index) const { return *children.at(index); }
    // A copy of the children, safe to walk while the tree changes.
    std::vector<Ref<Object>> Children() const;
    // Moves the object under another parent (a root of its scene when null). With keepWorldPlacement the object
    // stays where it is on screen.
    void SetParent(Object* newParent, bool keepWorldPlacement = false);
    bool IsChildOf(const Object& ancestor) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A child by name, or by a path of names joined by "/".
    Object* Find(std::string_view path) const;
    // The first object of that name in the subtree below, depth first, inactive ones included.
    Object* FindDeep(std::string_view childName) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        // Remembered by kind, since the interface asks every object for the same few kinds every frame.
        const std::type_info& kind = typeid(T);
        for (const Lookup& lookup : lookups) {
            if (lookup.kind == &kind) {
                return static_cast<T*>(lookup.found);
            }
        }
        T* found = nullptr;
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !IsGone(*component)) {
                found = match;
                break;
            }
        }
        lookups.push_back({&kind, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    // Calls visit with each component of that kind, in order, without gathering them first; cheap when the object
    // has none, since the first lookup is remembered.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        T* first = GetComponent<T>();
        if (first == nullptr) {
            return;
        }
        if (components.size() == 1) {
            visit(*first);
            return;
        }
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !IsGone(*component)) {
                visit(*match);
            }
        }
    }
    template <class T>
    T& GetOrAddComponent() {
        if (T* found = GetComponent<T>()) {
            return *found;
        }
        return AddComponent<T>();
    }
    // This object first, then its children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* object = this; object != nullptr; object = object->parent) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // Adds a component made elsewhere (by its kind's factory, say).
    Component& AddComponent(std::unique_ptr<Component> component);
    std::size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(std::size_t index) const { return *components.at(index); }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class TemplateBuilder;

    void Attach(std::unique_ptr<Component> component);
    static bool IsGone(const Component& component);
    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !IsGone(*component)) {
                found.push_back(match);
            }
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) {
            return;
        }
        CollectComponents(found);
        for (const auto& child : children) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    // Recomputes active-in-hierarchy below a change and runs the enable and disable calls it implies.
    void RefreshActivation(bool parentActive);
    std::unique_ptr<Object> Detach();
    void AdoptChild(std::unique_ptr<Object> child, std::size_t index);
    void MoveToScene(Scene* target);

    // Forgets the remembered component lookups; called whenever the components change.
    void ForgetLookups() const { lookups.clear(); }

    struct Lookup {
        const std::type_info* kind;
        void* found;
    };

    World& world;
    Scene* scene;
    std::string name;
    Transform transform{*this};
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;
    mutable std::vector<Lookup> lookups;
};

// Switches the object a reference holds, or the object of the component it holds, on or off; an empty reference
// is passed over.
template <class T>
void SetActive(const Ref<T>& piece, bool active) {
    if (!piece) {
        return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        piece->SetActive(active);
    } else {
        piece->GetObject().SetActive(active);
    }
}

}  // namespace engine
