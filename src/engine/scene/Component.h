// The base of every behaviour: a component lives on one object and receives the life-cycle calls.
//
// Order of the calls: Wake when the component is created on an active object (or when its object first becomes
// active), OnEnable each time it becomes active and enabled, Start once before its first Update, Update and
// LateUpdate once a frame, FixedStep at the fixed time step, OnDisable when it stops being active and enabled,
// OnDestroy once at the end of the frame in which it was destroyed. OnPause tells of the application being
// minimised and restored, OnQuit of the application ending. An exception thrown from any of them is logged and
// the engine goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class Fields;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *object; }
    Transform& GetTransform() const { return object->GetTransform(); }
    World& GetWorld() const { return object->GetWorld(); }
    // The name under which the component's kind is registered ("" for kinds that templates cannot name).
    const std::string& KindName() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return live; }
    bool IsDestroying() const { return destroying; }
    // True inside OnDestroy when the component goes because its scene is being unloaded, not because it was
    // destroyed on purpose.
    bool DestroyedByUnload() const { return destroyedByUnload; }

    template <class T>
    T* GetComponent() const {
        return object->GetComponent<T>();
    }

    // Starts a routine owned by this component; it runs at once up to its first wait. A component that is not
    // active and enabled starts nothing and logs a warning.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Lists the fields that templates set and clones copy, and the operations that animations and buttons may
    // call by name. Derived kinds call their base's Bind first.
    virtual void Bind(Fields& fields);

protected:
    virtual void Wake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class Object;
    friend class World;

    // Wakes the component once its object is active, then enables or disables it as its state asks.
    void Refresh();
    void RunStart();

    Object* object = nullptr;
    bool enabled = true;
    bool woken = false;
    bool started = false;
    bool live = false;  // OnEnable has run and OnDisable has not since
    bool destroying = false;
    bool gone = false;  // past OnDestroy: no longer found by kind
    bool destroyedByUnload = false;
};

// Destroys an object (with everything below it) or a component at the end of the frame, or after a delay in
// seconds of game time.
void Destroy(Object& object, double delaySeconds = 0);
void Destroy(Component& component);

// The live copy of a live object, named with "(Clone)"; fields that point inside the original point inside the
// copy. Placed under the parent given, or as a root of the active scene when none is given.
Object& Instantiate(const Object& original, Object* parent = nullptr);
template <class T>
T& Instantiate(const T& component, Object* parent = nullptr) {
    Object& copy = Instantiate(component.GetObject(), parent);
    return *copy.GetComponent<T>();
}

}  // namespace engine
