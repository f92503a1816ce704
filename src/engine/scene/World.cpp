/*
 * Drives the game one frame at a time: Step moves the clocks, then runs systems, starts, fixed
 * steps, component calls and routines in a fixed order. Starts, destroys and scene loads asked for
 * meanwhile are only queued, and each queue is emptied at its own point of the frame, so that
 * running code does not lose objects it still uses. Queued entries are held as Refs and tested
 * before use, since an earlier call may have ended them. Component calls mostly go through Guard,
 * which logs an exception and lets the frame go on.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

World* current = nullptr;
// With the default clocks a stall gives a delta of 1/3 second, which would need 16 fixed steps of
// 0.02; the limit runs 5, so that slow steps cannot make the next frame slower still.
constexpr int MAXIMUM_FIXED_STEPS_A_FRAME = 5;

std::string Describe(const std::exception& exception) {
    return exception.what();
}

}  // namespace

World::World(Host& host)
    : host(host),
      routines(std::make_unique<RoutineScheduler>(*this)),
      active(std::make_unique<Scene>("")),
      kept(std::make_unique<Scene>("(kept)")) {
    if (current != nullptr) {
        base::Log::Error("A second world was created while one exists; the new one becomes current");
    }
    current = this;
}

World::~World() {
    for (Scene* scene : {active.get(), kept.get()}) {
        for (const Ref<Object>& root : scene->Roots()) {
            if (root) {
                DestroyNow(*root, true);
            }
        }
    }
    // Destroying the roots above still calls StopAll on the scheduler, so it may go only after
    // them. The states go last, the newest first.
    routines.reset();
    while (!states.empty()) {
        // Popped before it ends, so that a state that reads another while ending finds it or makes none anew.
        auto last = std::move(states.back().second);
        states.pop_back();
        last.reset();
    }
    if (current == this) {
        current = nullptr;
    }
}

World& World::Current() {
    if (current == nullptr) {
        throw NullReference("no world is running");
    }
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

void World::Guard(const std::function<void()>& call, std::string_view context) {
    try {
        call();
    } catch (const std::exception& exception) {
        base::Log::Error("Exception in " + std::string(context) + ": " + Describe(exception));
    } catch (...) {
        base::Log::Error("Exception in " + std::string(context));
    }
}

void World::Guard(Component& component, void (Component::*call)(), const char* callName) {
    try {
        (component.*call)();
    } catch (const std::exception& exception) {
        base::Log::Error("Exception in " + std::string(callName) + " of " + component.KindName() + " on " +
                         component.GetObject().Name() + ": " + Describe(exception));
    } catch (...) {
        base::Log::Error("Exception in " + std::string(callName) + " of " + component.KindName() + " on " +
                         component.GetObject().Name());
    }
}

void World::KeepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // The whole tree moves, not just the object asked for, because a scene owns its objects
    // through their roots. A tree already kept stays as it is.
    if (root->GetScene() == kept.get()) {
        return;
    }
    std::unique_ptr<Object> owned = root->Detach();
    owned->MoveToScene(kept.get());
    kept->roots.push_back(std::move(owned));
}

void World::LoadScene(std::string name) {
    // Only noted here and carried out at the end of the frame. A second request in the same frame
    // replaces the first.
    pendingScene = std::move(name);
    sceneRequested = true;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildOrder.size()) {
        base::Log::Error("No scene has the build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(buildOrder[static_cast<std::size_t>(buildIndex)]);
}

void World::AddSystem(System& system) {
    // Only the pointer is held, so a system must be removed before it is freed. One added twice
    // ticks twice, and RemoveSystem takes out both entries.
    systems.push_back(&system);
}

void World::RemoveSystem(System& system) {
    std::erase(systems, &system);
}

void World::QueueStart(Component& component) {
    pendingStarts.emplace_back(&component);
}

void World::QueueDestroy(Object& object, double delaySeconds) {
    // The delay counts in game time, so it stretches with the time scale. Asked for at 10 with a
    // delay of 2.5, the object goes at the end of the first frame whose time reaches 12.5; a zero
    // or negative delay means the end of the present frame.
    pendingObjects.push_back({Ref<Object>(object), time.time + std::max(0.0, delaySeconds)});
}

void World::QueueDestroy(Component& component) {
    pendingComponents.emplace_back(&component);
}

void World::ReleaseLifecycle(Object& builtRoot) {
    // Builds may nest. Only the release that brings the count to zero goes on, and it covers the
    // tree of the root passed to it.
    if (--lifecycleHeld > 0) {
        return;
    }
    const Ref<Object> root(builtRoot);
    std::vector<Ref<Component>> built;
    std::vector<Object*> stack{&builtRoot};
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        for (const auto& component : object->components) {
            built.emplace_back(component.get());
        }
        // Pushed in reverse so that the first child is popped first: parents come before children,
        // and siblings keep their order.
        for (auto child = object->children.rbegin(); child != object->children.rend(); ++child) {
            stack.push_back(child->get());
        }
    }
    // The list is complete before the first Refresh, so the calls may change the tree without
    // disturbing the walk.
    for (const Ref<Component>& component : built) {
        if (component) {
            component->Refresh();
        }
    }
}

void World::Step(double realSeconds) {
    AdvanceClocks(realSeconds);
    RunSystems(FramePhase::Input);
    // Starts come before the fixed steps and Update, so a component queued during Update starts in
    // the next frame.
    RunStarts();
    RunFixedSteps();
    ForEachLiveComponent([](Component& component) { Guard(component, &Component::Update, "Update"); });
    routines->ResumeFrame();
    RunSystems(FramePhase::Animate);
    ForEachLiveComponent([](Component& component) { Guard(component, &Component::LateUpdate, "LateUpdate"); });
    RunSystems(FramePhase::Layout);
    RunSystems(FramePhase::Draw);
    routines->ResumeEndOfFrame();
    ProcessDestroys();
    ProcessSceneLoad();
}

void World::AdvanceClocks(double realSeconds) {
    time.realDelta = realSeconds;
    // The limit applies before the scale: a stall of 2 seconds gives 1/3 at scale 1 and 2/3 at
    // scale 2, while realTime takes the full 2.
    time.delta = std::min(realSeconds, time.maximumDelta) * time.timeScale;
    time.time += time.delta;
    time.realTime += realSeconds;
    ++time.frame;
}

void World::RunSystems(FramePhase phase) {
    // A system may remove itself while it runs.
    const std::vector<System*> running = systems;
    for (System* system : running) {
        // Also skips a system that another one removed during this pass. One added meanwhile first
        // ticks in the next phase.
        if (std::find(systems.begin(), systems.end(), system) != systems.end()) {
            system->Tick(phase);
        }
    }
}

void World::RunStarts() {
    // Starting may create components that start in the same pass, as long as they are ready before it ends.
    while (!pendingStarts.empty()) {
        std::vector<Ref<Component>> starting;
        // The swap leaves the queue empty for components queued by RunStart itself; the outer loop
        // then takes those, and ends only when a pass queues nothing.
        starting.swap(pendingStarts);
        for (const Ref<Component>& component : starting) {
            if (component) {
                component->RunStart();
            }
        }
    }
}

void World::RunFixedSteps() {
    // Time left over carries to the next frame: a delta of 0.05 with steps of 0.02 runs two and
    // keeps 0.01.
    fixedAccumulator += time.delta;
    for (int step = 0; fixedAccumulator >= time.fixedStep && step < MAXIMUM_FIXED_STEPS_A_FRAME; ++step) {
        fixedAccumulator -= time.fixedStep;
        ForEachLiveComponent([](Component& component) { Guard(component, &Component::FixedStep, "FixedStep"); });
    }
    // Drops what the step limit left undone, except for at most one step's worth.
    fixedAccumulator = std::min(fixedAccumulator, time.fixedStep);
}

void World::ForEachLiveComponent(const std::function<void(Component&)>& call) {
    // Gathered first, so that the calls may change the tree. Nothing is freed before the end of the frame, so the
    // pointers stay valid; each is asked again whether it is still live.
    const std::size_t base = scratch.size();
    std::vector<Object*> stack;
    // The kept roots are pushed first and so popped last: components of the active scene are
    // called before the kept ones.
    for (Scene* scene : {kept.get(), active.get()}) {
        for (auto root = scene->roots.rbegin(); root != scene->roots.rend(); ++root) {
            stack.push_back(root->get());
        }
    }
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        if (!object->activeInHierarchy) {
            continue;
        }
        for (const auto& component : object->components) {
            if (component->live) {
                scratch.push_back(component.get());
            }
        }
        for (auto child = object->children.rbegin(); child != object->children.rend(); ++child) {
            stack.push_back(child->get());
        }
    }
    // Goes by index because a nested walk may grow scratch and move its storage. Each walk uses
    // only the part from its own base on, and cuts the list back to there at the end.
    for (std::size_t i = base; i < scratch.size(); ++i) {
        if (scratch[i]->live) {
            call(*scratch[i]);
        }
    }
    scratch.resize(base);
}

void World::SetPaused(bool value) {
    if (paused == value) {
        return;
    }
    paused = value;
    ForEachLiveComponent([value](Component& component) {
        try {
            component.OnPause(value);
        } catch (const std::exception& exception) {
            base::Log::Error("Exception in OnPause of " + component.KindName() + ": " + exception.what());
        }
    });
}

void World::Quit() {
    if (quitRequested) {
        return;
    }
    quitRequested = true;
    ForEachLiveComponent([](Component& component) { Guard(component, &Component::OnQuit, "OnQuit"); });
}

void World::ProcessDestroys() {
    std::vector<Ref<Component>> components;
    // Swapped out, so a component queued by an OnDestroy below waits for the next frame.
    components.swap(pendingComponents);
    for (const Ref<Component>& component : components) {
        if (component) {
            DestroyNow(*component, false);
        }
    }
    std::vector<Ref<Object>> due;
    // Only sorts out what is due; destroying here could run an OnDestroy that queues more objects
    // while the list is being erased. An object queued twice, or along with its parent, is caught
    // by the test in the loop below.
    std::erase_if(pendingObjects, [&](const PendingObject& pending) {
        if (!pending.object) {
            return true;
        }
        if (pending.at > time.time) {
            return false;
        }
        due.push_back(pending.object);
        return true;
    });
    for (const Ref<Object>& object : due) {
        if (object) {
            DestroyNow(*object, false);
        }
    }
}

namespace {

// Every component below and including the object, parents before children.
void Gather(Object& object, std::vector<Ref<Component>>& found) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        found.emplace_back(&object.ComponentAt(i));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Gather(object.Child(i), found);
    }
}

}  // namespace

void World::MarkDestroying(Object& object, bool byUnload) {
    object.destroying = true;
    for (const auto& component : object.components) {
        component->destroying = true;
        component->destroyedByUnload = byUnload;
    }
    for (const auto& child : object.children) {
        MarkDestroying(*child, byUnload);
    }
}

void World::DestroyNow(Component& component, bool byUnload) {
    // Marked before Refresh and OnDestroy, so that both meet a component already on its way out.
    component.destroying = true;
    component.object->ForgetLookups();
    component.destroyedByUnload = byUnload;
    component.Refresh();
    // A component that was never woken gets no OnDestroy.
    if (component.woken) {
        Guard(component, &Component::OnDestroy, "OnDestroy");
    }
    component.gone = true;
    routines->StopAll(component);
    Object& object = *component.object;
    auto& components = object.components;
    const auto found = std::find_if(components.begin(), components.end(),
                                    [&](const auto& owned) { return owned.get() == &component; });
    if (found != components.end()) {
        // Taken out of the list before it is freed, so its destructor runs when the object no
        // longer holds it.
        std::unique_ptr<Component> owned = std::move(*found);
        components.erase(found);
        object.ForgetLookups();
    }
    NoteChange();
}

void World::DestroyNow(Object& object, bool byUnload) {
    const Ref<Object> target(object);
    // The whole tree is marked before the first OnDestroy, so no call finds a part of it that
    // still looks set to stay.
    MarkDestroying(object, byUnload);
    std::vector<Ref<Component>> dying;
    Gather(object, dying);
    for (const Ref<Component>& component : dying) {
        if (!component) {
            continue;
        }
        component->Refresh();
        if (component->woken) {
            Guard(*component, &Component::OnDestroy, "OnDestroy");
        }
        routines->StopAll(*component);
    }
    // Set in a second pass, after every OnDestroy has run, so that components of one tree can
    // still reach each other while ending.
    for (const Ref<Component>& component : dying) {
        if (component) {
            component->gone = true;
            component->object->ForgetLookups();
        }
    }
    if (target) {
        // Detach hands over ownership, and the tree is freed at the end of this block.
        std::unique_ptr<Object> owned = target->Detach();
    }
    NoteTransformChange();
}

void World::ProcessSceneLoad() {
    if (!sceneRequested) {
        return;
    }
    // Cleared before anything runs, so a LoadScene called while the old scene ends or the new one
    // fills is kept for the next frame.
    sceneRequested = false;
    const std::string name = std::move(pendingScene);
    const auto index = std::find(buildOrder.begin(), buildOrder.end(), name);
    for (const Ref<Object>& root : active->Roots()) {
        if (root) {
            DestroyNow(*root, true);
        }
    }
    // A scene missing from the build order can still load by name; its index is then -1.
    active =
        std::make_unique<Scene>(name, index != buildOrder.end() ? static_cast<int>(index - buildOrder.begin()) : -1);
    // Set before filling, so that what is built sees SinceSceneLoad start from zero.
    time.sceneLoadTime = time.time;
    bool filled = false;
    // The flag stays false when there is no filler, when it answers false and when it throws; the
    // new scene stays active in each case.
    Guard([&] { filled = sceneFiller && sceneFiller(*active); }, "loading the scene " + name);
    if (!filled) {
        base::Log::Error("The scene " + name + " could not be loaded");
    }
    SceneLoaded.Raise(*active);
    NoteTransformChange();
}

}  // namespace engine
