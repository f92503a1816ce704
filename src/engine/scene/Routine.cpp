/*
 * Runs the started routines of a world. Start puts a routine in an entry and runs it to its first
 * wait; the awaitables call Suspend, which notes in the current entry where and when to go on;
 * each pass of ResumeDue resumes the entries whose wait is over. Stopping only sets a flag, and
 * Compact later destroys the flagged frames, once no pass is walking the list and the routine
 * itself is not running.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::string Describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an unknown exception";
    }
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    base::Log::Error("Exception in a routine: " + Describe(std::current_exception()));
    // The routine that awaits this one must not go on as if it had returned: the whole routine ends.
    continuation = {};
    // The outermost routine is still suspended at its co_await and so does not count as done.
    // Without the flag its entry would stay listed and be resumed at a stale point.
    if (World* world = World::CurrentOrNull(); world != nullptr && world->Routines().current != nullptr) {
        world->Routines().current->stopped = true;
    }
}

namespace detail {

void Suspend(std::coroutine_handle<> point, Wait wait) {
    World::Current().Routines().Suspend(point, std::move(wait));
}

double ScaledClock() {
    return World::Current().GetTime().time;
}

double RealClock() {
    return World::Current().GetTime().realTime;
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    entries.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->owner = &owner;
    entry->resumePoint = routine.handle;
    entry->routine = std::move(routine);
    Entry& started = *entry;
    entries.push_back(std::move(entry));
    // The handle is taken before Resume, since a routine that finishes at once is destroyed by the
    // Compact below. The reference to the entry survives growth of the list because the list holds
    // pointers.
    const RoutineHandle handle{started.id};
    Resume(started);
    Compact();
    return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
    // A running routine may start another, so the outer entry is put back afterwards; otherwise
    // its next wait would be recorded for the wrong routine.
    Entry* outer = current;
    current = &entry;
    entry.running = true;
    entry.wait = {};
    entry.resumePoint.resume();
    entry.running = false;
    current = outer;
    if (entry.routine.Done()) {
        entry.stopped = true;
    }
}

void RoutineScheduler::Suspend(std::coroutine_handle<> point, Wait wait) {
    if (current == nullptr) {
        base::Log::Error("A routine waited outside the scheduler; it will not resume");
        return;
    }
    // With nested routines this point lies in the innermost one, while the entry goes on owning
    // the outermost.
    current->resumePoint = point;
    current->wait = std::move(wait);
    current->suspendedAt = pass;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries) {
        if (entry->id == handle.id) {
            entry->stopped = true;
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries) {
        if (entry->owner == &owner) {
            entry->stopped = true;
        }
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return entry->id == handle.id && !entry->stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry->stopped; }));
}

bool RoutineScheduler::Due(const Entry& entry, bool endOfFrame) const {
    // A wait made in pass 7 has suspendedAt 7 and is considered from pass 8 on, so no routine runs
    // twice in one pass.
    if (entry.stopped || entry.running || entry.suspendedAt >= pass) {
        return false;
    }
    const Time& time = world.GetTime();
    switch (entry.wait.kind) {
        case Wait::Kind::EndOfFrame: return endOfFrame;
        case Wait::Kind::NextFrame: return !endOfFrame;
        case Wait::Kind::ScaledTime: return !endOfFrame && time.time >= entry.wait.until;
        case Wait::Kind::RealTime: return !endOfFrame && time.realTime >= entry.wait.until;
        case Wait::Kind::Condition: {
            if (endOfFrame) {
                return false;
            }
            // A wait without a condition counts as met.
            bool ready = true;
            World::Guard([&] { ready = !entry.wait.ready || entry.wait.ready(); }, "a routine's wait condition");
            return ready;
        }
    }
    return false;
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    ++pass;
    ++walking;
    // Routines started during the walk wait for the next pass; so do those that suspend again.
    const std::size_t count = entries.size();
    // Walks by index because a resumed routine may start others, and the list may then reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (Due(entry, endOfFrame)) {
            Resume(entry);
        }
    }
    --walking;
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    ResumeDue(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeDue(true);
}

void RoutineScheduler::Compact() {
    if (walking > 0) {
        return;
    }
    // A stopped routine's frame is destroyed only once nothing runs inside it.
    std::vector<std::unique_ptr<Entry>> finished;
    for (auto& entry : entries) {
        if (entry->stopped && !entry->running) {
            finished.push_back(std::move(entry));
        }
    }
    std::erase(entries, nullptr);
    // Destroying frames runs the routines' destructors, which may start or stop routines themselves.
    finished.clear();
}

}  // namespace engine
