// The running world: its scenes, clocks, routines and frame. One world exists at a time (World::Current); the
// engine steps it once a frame, and the systems that draw, animate and take input hook into the frame's phases.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace engine {

class Component;
class Host;
class Object;
class RoutineScheduler;
class Scene;

// The phases of a frame in which systems run, in order. Between Input and Animate the components' Start and
// Update calls and the routines run; between Animate and Layout the LateUpdate calls.
enum class FramePhase { Input, Animate, Layout, Draw };

class System {
public:
    virtual ~System() = default;
    virtual void Tick(FramePhase phase) = 0;
};

class World {
public:
    explicit World(Host& host);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    Host& GetHost() const { return host; }
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    RoutineScheduler& Routines() { return *routines; }

    // Scenes.
    Scene& ActiveScene() const { return *active; }
    Scene& KeptScene() const { return *kept; }
    // Moves a root object (and everything below it) to the scene kept across loads.
    void KeepAcrossScenes(Object& object);
    // How a scene is filled with its objects; set by whoever knows where scenes come from.
    using SceneFiller = std::function<bool(Scene& scene)>;
    void SetSceneFiller(SceneFiller filler) { sceneFiller = std::move(filler); }
    // The scene names in build order, so that scenes may also be loaded by index.
    void SetBuildOrder(std::vector<std::string> names) { buildOrder = std::move(names); }
    // Loads a scene at the end of the frame: every object not kept is destroyed, then the scene is filled and
    // `SceneLoaded` raised. Safe to call from any callback; a later request in the same frame wins.
    void LoadScene(std::string name);
    void LoadScene(int buildIndex);
    Event<Scene&> SceneLoaded;

    // Systems run in the order added within each phase.
    void AddSystem(System& system);
    void RemoveSystem(System& system);
    // A system the world itself owns, made on first use and ended with the world (the tweens, say). T is made
    // from the world.
    template <class T>
    T& OwnedSystem() {
        for (const auto& owned : ownedSystems) {
            if (auto* found = dynamic_cast<T*>(owned.get())) {
                return *found;
            }
        }
        auto made = std::make_unique<T>(*this);
        T& system = *made;
        ownedSystems.push_back(std::move(made));
        AddSystem(system);
        return system;
    }

    // One frame of `realSeconds`.
    void Step(double realSeconds);

    // The application was minimised (true) or restored (false); components hear OnPause.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }
    // Asks the world to end: components hear OnQuit and the engine's loop stops after this frame.
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // Changes that call for a new layout and picture: a drawing system compares the change count with the one it
    // last drew, so that a frame in which nothing changed lays nothing out and draws nothing.
    void NoteTransformChange() { ++transformEpoch, ++changes; }
    void NoteChange() { ++changes; }
    std::uint64_t TransformEpoch() const { return transformEpoch; }
    std::uint64_t ChangeCount() const { return changes; }

    // Destruction, queued for the end of the frame (or later, with a delay).
    void QueueDestroy(Object& object, double delaySeconds);
    void QueueDestroy(Component& component);

    // Lifecycle calls are held back while a template is being built, so that its references resolve first.
    void HoldLifecycle() { ++lifecycleHeld; }
    void ReleaseLifecycle(Object& builtRoot);
    bool LifecycleHeld() const { return lifecycleHeld > 0; }
    void QueueStart(Component& component);

    // What the game keeps for the life of the running application (its "static" holders): one object of each
    // type, made on first use and destroyed with the world, after its objects, newest first. A test can so start
    // the game, end it and start it again in one process, each time from fresh state.
    template <class T>
    T& State() {
        if (T* found = FindState<T>()) {
            return *found;
        }
        auto made = std::make_shared<T>();
        T& state = *made;
        states.emplace_back(std::type_index(typeid(T)), std::move(made));
        return state;
    }
    // The state of that type when it has been made, else null.
    template <class T>
    T* FindState() const {
        for (const auto& [type, state] : states) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T*>(state.get());
            }
        }
        return nullptr;
    }

    // Calls a piece of game code, logging what it throws; the context names it in the message.
    static void Guard(const std::function<void()>& call, std::string_view context);
    // The same for a life-cycle call of a component, without building any text unless it fails.
    static void Guard(Component& component, void (Component::*call)(), const char* callName);

private:
    friend class Object;

    void AdvanceClocks(double realSeconds);
    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunFixedSteps();
    void ForEachLiveComponent(const std::function<void(Component&)>& call);
    void ProcessDestroys();
    void DestroyNow(Object& object, bool byUnload);
    static void MarkDestroying(Object& object, bool byUnload);
    void DestroyNow(Component& component, bool byUnload);
    void ProcessSceneLoad();

    Host& host;
    Time time;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    SceneFiller sceneFiller;
    std::vector<std::string> buildOrder;
    std::string pendingScene;
    bool sceneRequested = false;

    std::vector<System*> systems;
    std::vector<std::unique_ptr<System>> ownedSystems;
    std::vector<Ref<Component>> pendingStarts;
    struct PendingObject {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingObject> pendingObjects;
    std::vector<Ref<Component>> pendingComponents;
    std::vector<Component*> scratch;
    double fixedAccumulator = 0;
    int lifecycleHeld = 0;
    std::uint64_t transformEpoch = 1;
    std::uint64_t changes = 1;
    bool paused = false;
    bool quitRequested = false;
    // Type-erased, each with the deleter of its own type.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states;
};

// Shorthands for the current world's clocks and frame.
inline const Time& GetTime() {
    return World::Current().GetTime();
}

}  // namespace engine
