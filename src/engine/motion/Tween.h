// Tweens: a value moved from where it is to where it should be over a duration, along an easing curve. A tween
// starts by itself in the frame it is made (it first moves in the next one), is driven by the world's
// TweenSystem in the animation phase, and ends with its target: once the object it moves is destroyed the tween
// stops quietly, without touching it or calling anything.
//
//     co_await Tween::AnchoredY(panel, 0, 0.3f).SetEase(Ease::OutCubic);
//     Tween::LocalX(avatar, 0, 0.25f).SetEase(Ease::InOutSine).OnComplete([] { ... });
//     Sequence::Create().Append(Tween::Scale(badge, 1.2f, 0.1f)).Append(Tween::Scale(badge, 1, 0.1f)).SetLoops(-1);
//
// A tween reads its start value when it first runs (one placed in a sequence: when the sequence reaches it), so
// tweens of one property placed one after another in a sequence chain naturally. `From()` swaps the ends: the tween
// jumps to the value given and goes back to the current one. `SetRelative()` reads the value given as an offset from
// the start. Tweens ease OutQuad unless told otherwise (punches and sequences run linearly). Callbacks and setters
// that throw are logged, and a tween whose setter throws is killed.
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine::ui {
class Graphic;
}

namespace engine::motion {

struct TweenCore;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // each loop goes on from where the last one ended
};

// The transform a tween moves, named by its object, a component on it, or a Ref to either. A null Ref throws.
class TweenTarget {
public:
    TweenTarget(Object& object) : transform(object.GetTransform()), life(object.Life()) {}
    TweenTarget(const Component& component) : TweenTarget(component.GetObject()) {}
    template <class T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(*ref) {}

    Transform& transform;
    std::weak_ptr<const void> life;
};

class Tween {
public:
    // Rectangle transforms: the anchored position (as layouts see it), the local position (in the parent's
    // space), a uniform or per-axis scale, and the rotation in degrees.
    static Tween AnchoredPosition(TweenTarget target, Vec2 to, float duration);
    static Tween AnchoredX(TweenTarget target, float to, float duration);
    static Tween AnchoredY(TweenTarget target, float to, float duration);
    static Tween LocalPosition(TweenTarget target, Vec2 to, float duration);
    static Tween LocalX(TweenTarget target, float to, float duration);
    static Tween LocalY(TweenTarget target, float to, float duration);
    static Tween Scale(TweenTarget target, float to, float duration);
    static Tween Scale(TweenTarget target, Vec2 to, float duration);
    static Tween Rotation(TweenTarget target, float degrees, float duration);
    // A graphic's whole colour, or only its alpha.
    static Tween Tint(ui::Graphic& graphic, Color to, float duration);
    static Tween Fade(ui::Graphic& graphic, float alpha, float duration);
    // Any number, through a setter; the tween ends with its owner (a canvas group tweening its own alpha, say).
    static Tween Number(const Trackable& owner, float from, float to, float duration, std::function<void(float)> set);
    // A vibration that shakes away from the start by `punch`, swings back `vibrato` times (less by
    // `elasticity` on the far side) and ends where it began.
    static Tween PunchPosition(TweenTarget target, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(TweenTarget target, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(TweenTarget target, float degrees, float duration, int vibrato = 10,
                               float elasticity = 1);

    // A handle that names no tween: every call on it does nothing.
    Tween() = default;

    // Settings, for the moment the tween is made; changing them later has no defined effect.
    Tween& SetEase(motion::Ease ease);
    Tween& Ease(motion::Ease ease) { return SetEase(ease); }
    Tween& SetDelay(float seconds);
    Tween& From();
    Tween& SetRelative(bool relative = true);
    // count 1 plays once, -1 forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Follows real time, whatever the time scale (for what moves while the game is paused).
    Tween& SetRealTime(bool realTime = true);
    // Ends the tween when owner is destroyed, besides its own target.
    Tween& BindTo(const Trackable& owner);

    // OnStart once the delay is over, OnUpdate after each step, OnComplete when it reaches its end, OnKill when
    // it ends for any reason but the loss of its target (completed or killed).
    Tween& OnStart(std::function<void()> call);
    Tween& OnUpdate(std::function<void()> call);
    Tween& OnComplete(std::function<void()> call);
    Tween& OnKill(std::function<void()> call);

    // Ends the tween where it stands, or (with complete) at its end after calling OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and ends.
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Still running or waiting (not yet completed or killed).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played, the delay included.
    double Elapsed() const;
    // The length of one loop and of the whole, delay included (infinite for endless loops).
    double Duration() const;

    // A routine may wait for the tween: it resumes in the frame after the tween completes or is killed.
    struct Awaiter {
        std::shared_ptr<TweenCore> core;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> point) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{core}; }

protected:
    explicit Tween(std::shared_ptr<TweenCore> core) : core(std::move(core)) {}
    friend class Sequence;
    friend class TweenSystem;
    template <class T>
    Tween& Set(T TweenCore::*field, T value);

    std::shared_ptr<TweenCore> core;
};

// Tweens placed on one time line and played as one tween: Append after everything so far, Join alongside the last
// one placed, Insert at a time. The tweens placed belong to the sequence from then on.
class Sequence : public Tween {
public:
    static Sequence Create();

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float at, std::function<void()> call);

private:
    using Tween::Tween;
    void Place(double at, const Tween& tween);
};

// Drives the world's tweens once a frame. The world owns it: TweenSystem::Of() makes it on first use.
class TweenSystem : public System {
public:
    explicit TweenSystem(World& world) : world(world) {}
    static TweenSystem& Of(World& world = World::Current()) { return world.OwnedSystem<TweenSystem>(); }

    void Tick(FramePhase phase) override;

    // Kills (or completes) every tween that moves target or is bound to it; answers how many.
    int KillTweensOf(const Trackable& target, bool complete = false);
    std::size_t ActiveCount() const;

    void Add(std::shared_ptr<TweenCore> core);

private:
    void Step(TweenCore& core);

    World& world;
    std::vector<std::shared_ptr<TweenCore>> tweens;
};

}  // namespace engine::motion
