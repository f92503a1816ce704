// Timed routines: coroutines that belong to a component and are resumed by the engine once a frame.
//
// A routine runs at once, when started, up to its first wait. It ends when it returns, when it is stopped, when
// its component is disabled or destroyed, or when its object is deactivated (so a screen that is switched off
// leaves nothing running behind it). A routine stopped from inside itself runs on to its next wait. It takes its
// parameters by value and is never a capturing lambda: its frame outlives the caller's.
//
//     Routine Toast::CR_Show(std::string text) {
//         label->SetText(text);
//         co_await Seconds(2);
//         Destroy(GetObject());
//     }
//     StartRoutine(CR_Show("Saved"));
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, EndOfFrame, ScaledTime, RealTime, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0;             // for the two kinds of time: the clock reading at which to resume
    std::function<bool()> ready;  // for a condition: resume once it answers true
};

// A routine's coroutine, owned by whoever holds this value: the scheduler once started, or the routine that
// awaits it.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Resume {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

    // Awaiting a routine runs it inside the awaiting one, which goes on when it returns.
    auto operator co_await() && noexcept {
        struct Nested {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
                child.promise().continuation = parent;
                return child;
            }
            void await_resume() const noexcept {}
        };
        return Nested{handle};
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle(handle) {}
    void Release() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }

    Handle handle;
};

// Names a started routine, for stopping it or asking whether it still runs. The zero value names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
// Records what the running routine waits for; called by the awaitables below.
void Suspend(std::coroutine_handle<> point, Wait wait);
double ScaledClock();
double RealClock();
}  // namespace detail

// The awaitable every wait is made of.
struct WaitFor {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> point) { detail::Suspend(point, std::move(wait)); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the components' updates.
inline WaitFor NextFrame() {
    return {{Wait::Kind::NextFrame, 0, {}}};
}
// Resumes at the end of this frame, once it has been drawn.
inline WaitFor EndOfFrame() {
    return {{Wait::Kind::EndOfFrame, 0, {}}};
}
// Resumes once that many seconds of game time (which follows the time scale) have passed.
inline WaitFor Seconds(double seconds) {
    return {{Wait::Kind::ScaledTime, detail::ScaledClock() + seconds, {}}};
}
// Resumes once that many seconds of real time have passed, whatever the time scale.
inline WaitFor RealSeconds(double seconds) {
    return {{Wait::Kind::RealTime, detail::RealClock() + seconds, {}}};
}
// Checks once a frame and resumes as soon as the condition holds. The condition may capture only what needs no
// destructor (this, pointers, numbers): g++ 12 destroys a lambda written inside a co_await expression twice, so a
// captured Ref, string or shared pointer would be freed twice. Keep such things in the component instead.
template <class Condition>
WaitFor Until(Condition condition) {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a routine's wait condition may capture only this, pointers and plain values");
    return {{Wait::Kind::Condition, 0, std::function<bool()>(std::move(condition))}};
}
template <class Condition>
WaitFor While(Condition condition) {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a routine's wait condition may capture only this, pointers and plain values");
    return Until([condition] { return !condition(); });
}

}  // namespace engine
