/*
 * Moves a component through its life cycle and hands its routines and destruction to the World.
 * SetEnabled ends in Refresh, which compares the state the component should have with live and
 * makes the calls for the difference. The first Start is queued with the World, and RunStart makes
 * it.
 */
#include "engine/scene/Component.h"

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() {
    if (World* world = World::CurrentOrNull(); world != nullptr && object != nullptr) {
        world->Routines().StopAll(*this);
    }
}

const std::string& Component::KindName() const {
    static const std::string NONE;
    const ComponentKind* kind = ComponentRegistry::Find(std::type_index(typeid(*this)));
    return kind != nullptr ? kind->name : NONE;
}

void Component::Bind(Fields& fields) {
    fields.Add("enabled", enabled);
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    GetWorld().NoteChange();
    Refresh();
}

void Component::Refresh() {
    World& world = GetWorld();
    // While calls are held, as in Instantiate until the fields are copied, state may change
    // without any call being made.
    if (world.LifecycleHeld()) {
        return;
    }
    const Ref<Component> self(this);
    if (!woken && object->ActiveInHierarchy() && !destroying) {
        woken = true;
        World::Guard(*this, &Component::Wake, "Wake");
        // Wake may have destroyed this component, so no member is read until the Ref confirms it
        // is still there.
        if (!self) {
            return;
        }
    }
    const bool shouldLive = woken && enabled && object->ActiveInHierarchy() && !destroying;
    if (shouldLive && !live) {
        // Set before the call, so a Refresh from inside OnEnable does not enable it twice.
        live = true;
        World::Guard(*this, &Component::OnEnable, "OnEnable");
        if (self && !started) {
            world.QueueStart(*this);
        }
    } else if (!shouldLive && live) {
        live = false;
        world.Routines().StopAll(*this);
        World::Guard(*this, &Component::OnDisable, "OnDisable");
    }
}

void Component::RunStart() {
    // A component disabled before its queued Start is skipped with started still false, so
    // enabling it again queues it again.
    if (started || !live) {
        return;
    }
    started = true;
    World::Guard(*this, &Component::Start, "Start");
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!live) {
        base::Log::Warning("A routine of " + (KindName().empty() ? std::string("a component") : KindName()) + " on " +
                           object->Name() + " was not started: it is not active");
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return handle && GetWorld().Routines().IsRunning(handle);
}

void Destroy(Object& object, double delaySeconds) {
    object.GetWorld().QueueDestroy(object, delaySeconds);
}

void Destroy(Component& component) {
    component.GetWorld().QueueDestroy(component);
}

}  // namespace engine
