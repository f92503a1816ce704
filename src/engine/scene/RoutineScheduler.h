// Keeps the started routines of a world and resumes each when what it waits for has come.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world(world) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes the routines whose waits are over: the frame's waits, or those for the end of the frame.
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Used by the awaitables while a routine runs.
    void Suspend(std::coroutine_handle<> point, Wait wait);

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine routine;
        std::coroutine_handle<> resumePoint;
        Wait wait;
        std::uint64_t suspendedAt = 0;  // the pass in which it last suspended; never resumed in the same pass
        bool stopped = false;
        bool running = false;
    };

    void Resume(Entry& entry);
    bool Due(const Entry& entry, bool endOfFrame) const;
    void ResumeDue(bool endOfFrame);
    void Compact();

    World& world;
    std::vector<std::unique_ptr<Entry>> entries;
    Entry* current = nullptr;
    std::uint64_t nextId = 1;
    std::uint64_t pass = 1;
    int walking = 0;

    friend struct Routine::promise_type;
};

}  // namespace engine
