/*
 * Animates values over time. A builder wraps a getter and a setter in a Track, puts it in a shared
 * TweenCore and registers that with TweenSystem; the handle's setters then write into the same
 * core. On the Animate phase the system adds the frame's time and calls Goto, which works out the
 * loop and the eased progress and lets the track write the value. A sequence has children in place
 * of a track and hands them its own time, and the system stops driving them. Delay, loops and the
 * like belong before the tween is placed in a sequence, since its extent is measured there.
 */
#include "engine/motion/Tween.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine::motion {

namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();
constexpr motion::Ease DEFAULT_EASE = motion::Ease::OutQuad;

// What a tween moves: it reads its start when the tween first runs and writes the value for each eased progress.
class Track {
public:
    virtual ~Track() = default;
    // With from, the given value is where the motion begins; with relative, it is an offset from
    // the current value.
    virtual void Capture(bool from, bool relative) = 0;
    // loop counts the loops already played, for incremental loops (0 otherwise).
    virtual void Apply(float eased, int loop) = 0;
};

// Colours are combined channel by channel, alpha included; other types use their own operators.
// Nothing is clamped, so a difference may hold negative channels.
template <class T>
T Add(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    } else {
        return a + b;
    }
}
template <class T>
T Subtract(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>) {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    } else {
        return a - b;
    }
}
template <class T>
T Scaled(const T& a, float s) {
    if constexpr (std::is_same_v<T, Color>) {
        return {a.r * s, a.g * s, a.b * s, a.a * s};
    } else {
        return a * s;
    }
}

// Reads the property once, in Capture, and from then on computes each value from the stored ends,
// so changes made to the property elsewhere are overwritten by the next Apply.
template <class T>
class ValueTrack : public Track {
public:
    ValueTrack(std::function<T()> get, std::function<void(const T&)> set, T given)
        : get(std::move(get)), set(std::move(set)), given(given) {}

    // With a current value of 10 and 4 given: plain runs 10 to 4, relative 10 to 14, from 4 to 10,
    // and both together 14 to 10.
    void Capture(bool from, bool relative) override {
        const T current = get();
        const T target = relative ? Add(current, given) : given;
        start = from ? target : current;
        end = from ? current : target;
    }
    // Each loop played shifts the result by one whole span: from 0 to 10, loop 2 at eased 0.5
    // gives 0 + 20 + 5 = 25. An eased value outside [0, 1] overshoots the ends.
    void Apply(float eased, int loop) override {
        const T span = Subtract(end, start);
        set(Add(Add(start, Scaled(span, static_cast<float>(loop))), Scaled(span, eased)));
    }

private:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T given;
    T start{};
    T end{};
};

// Swings around the captured value and comes back to it, so from, relative and the loop count play
// no part here.
template <class T>
class PunchTrack : public Track {
public:
    PunchTrack(std::function<T()> get, std::function<void(const T&)> set, T punch, int vibrato, float elasticity)
        : get(std::move(get)),
          set(std::move(set)),
          punch(punch),
          vibrato(std::max(1, vibrato)),
          elasticity(elasticity) {}

    void Capture(bool, bool) override { start = get(); }
    void Apply(float progress, int) override {
        // Half-swings alternate sides; each is smaller than the last, and the far side is scaled by elasticity.
        const float swing = std::sin(progress * static_cast<float>(vibrato) * std::numbers::pi_v<float>);
        const float decay = 1 - progress;
        // With vibrato 2 and elasticity 0.5, progress 0.25 gives 0.75 * 1 = 0.75 of the punch, and
        // progress 0.75 gives 0.25 * -0.5 = -0.125.
        const float amount = decay * (swing >= 0 ? swing : swing * elasticity);
        set(Add(start, Scaled(punch, progress >= 1 ? 0.0f : amount)));
    }

private:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T punch;
    int vibrato;
    float elasticity;
    T start{};
};

}  // namespace

// The state behind a tween, shared by its handles, the system and the sequence that holds it. What
// it does depends on its parts: a track moves a value, isSequence drives children, and with
// neither it is a callback that takes no time.
struct TweenCore {
    std::unique_ptr<Track> track;  // none for sequences and callbacks
    struct Child {
        double at;
        std::shared_ptr<TweenCore> core;
    };
    bool isSequence = false;
    std::vector<Child> children;
    double sequenceEnd = 0;  // the time line's length, intervals included
    double lastPlaced = 0;   // where the last child placed starts, for Join
    // Time and loop last shown; comparing against them tells whether time runs backwards and
    // whether a new loop began.
    double sequenceLocal = 0;
    int sequenceLoop = 0;

    // Seconds of one loop, without the delay.
    double duration = 0;
    double delay = 0;
    motion::Ease ease = DEFAULT_EASE;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool from = false;
    bool relative = false;
    bool realTime = false;
    bool paused = false;
    std::vector<std::weak_ptr<const void>> lives;  // the target and the owners bound

    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // Seconds since the first tick, delay included; it stands still while paused.
    double elapsed = 0;
    bool fresh = true;  // made since the last tick: it first runs without advancing
    // Survives Rewind, so later loops reuse the ends read at first, whereas started and completed
    // are cleared there.
    bool captured = false;
    bool started = false;
    bool completed = false;
    // Final: Tick passes over an ended core and then removes it.
    bool ended = false;
    bool nested = false;  // placed in a sequence, which drives it

    // A core with no lives, such as a sequence nobody bound, never counts as gone.
    bool TargetGone() const {
        return std::ranges::any_of(lives, [](const auto& life) { return life.expired(); });
    }
    // Whether the tween (or, for a sequence, one of its tweens) moves target or is bound to it.
    bool BoundTo(const Trackable& target) const {
        // Two weak pointers where neither orders before the other share one owner; this comparison
        // also works on expired ones, without locking.
        const auto life = target.Life();
        const bool own = std::ranges::any_of(
            lives, [&](const auto& bound) { return !bound.owner_before(life) && !life.owner_before(bound); });
        return own || std::ranges::any_of(children, [&](const Child& child) { return child.core->BoundTo(target); });
    }
    double CycleLength() const { return isSequence ? sequenceEnd : duration; }
    // Delay counts once: 0.25 of delay and two loops of 0.5 make 1.25.
    double TotalLength() const {
        return loops < 0 ? INFINITE : delay + CycleLength() * static_cast<double>(std::max(1, loops));
    }
    // A child's extent on its sequence's time line; an endless child counts one loop there.
    double ExtentInSequence() const { return loops < 0 ? delay + CycleLength() : TotalLength(); }

    static void Call(const std::function<void()>& call, const char* what) {
        if (call) {
            World::Guard(call, what);
        }
    }

    // Runs at the first Goto, not at creation, so a tween waiting in a sequence starts from
    // wherever its target is when its turn comes.
    void Capture() {
        if (captured) {
            return;
        }
        captured = true;
        if (track) {
            track->Capture(from, relative);
            // A from tween takes its start value at once, even while its delay still runs, because
            // Goto captures before it looks at the delay.
            if (from) {
                track->Apply(Evaluate(ease, 0), 0);
            }
        }
    }

    // Shows the tween as it is `time` seconds after it began (its delay included), calling what this passes.
    void Goto(double time) {
        // Step checks the outer core alone, so this is where a sequence's child with a lost target
        // drops out while the other children play on.
        if (TargetGone()) {
            return;
        }
        Capture();
        double active = time - delay;
        if (active < 0) {
            return;
        }
        if (!started) {
            started = true;
            Call(onStart, "a tween's start callback");
        }
        const double cycle = CycleLength();
        const double total = loops < 0 ? INFINITE : cycle * std::max(1, loops);
        // A frame that runs past the end is cut back, so the last value shown is the exact end.
        active = std::min(active, total);
        int loop = 0;
        // With a cycle of length 0 these defaults stand: loop 0 and progress 1, so the tween lands
        // on its end at once.
        double local = cycle;
        if (cycle > 0) {
            loop = static_cast<int>(std::floor(active / cycle));
            local = active - loop * cycle;
            // At the very end the division points at a loop that does not exist: two loops of 1 s
            // at active = 2 give loop 2, local 0. This turns it into loop 1, local 1.
            if (active >= total) {
                loop = std::max(1, loops) - 1;
                local = cycle;
            }
        }
        // With a cycle of 1, active 1.25 is loop 1 at local 0.25, shown as progress 0.75. An even
        // number of yoyo loops therefore ends at the start value.
        const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
        if (isSequence) {
            // Children get plain time, so a sequence's own ease has no effect on them.
            ShowChildren(backwards ? cycle - local : local, loop);
        } else if (track) {
            const double progress = cycle > 0 ? local / cycle : 1;
            track->Apply(Evaluate(ease, static_cast<float>(backwards ? 1 - progress : progress)),
                         loopType == LoopType::Incremental ? loop : 0);
        }
        Call(onUpdate, "a tween's update callback");
        // The flag makes completion fire once for each run; Rewind clears it. It comes after the
        // update callback, so OnUpdate has seen the final value.
        if (active >= total && !completed) {
            completed = true;
            Call(onComplete, "a tween's complete callback");
        }
    }

    void ShowChildren(double local, int loop) {
        // Yoyo is left out because its time turns round and runs back over the children, with no
        // jump to the start.
        if (loop != sequenceLoop && loopType != LoopType::Yoyo) {
            // A new loop: the last one plays to its end, then every child goes back to its start (the last placed
            // first) and runs again.
            ShowChildrenAt(CycleLength());
            // The order matters when two children move one value: for A from 0 to 10 and then B
            // from 10 to 20, rewinding B writes 10 and rewinding A then writes 0.
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                child->core->Rewind();
            }
            // Time is back at 0, so the call below counts as running forward.
            sequenceLocal = 0;
        }
        sequenceLoop = loop;
        ShowChildrenAt(local);
    }

    void ShowChildrenAt(double local) {
        const bool forward = local >= sequenceLocal;
        sequenceLocal = local;
        auto show = [local](Child& child) {
            const double childTime = local - child.at;
            // A child not yet reached is left alone, so it neither captures nor writes early. One
            // already started is still shown when time goes back before it, held at its time 0.
            if (!child.core->ended && (childTime >= 0 || child.core->started)) {
                // A child of length 0.5 placed at 1 gets 0.5 when the sequence is at 3, so a frame
                // that jumps past it still completes it.
                child.core->Goto(std::clamp(childTime, 0.0, child.core->ExtentInSequence()));
            }
        };
        if (forward) {
            // Children are kept in order of start, and a finished one is shown again at its end.
            // So in a long frame A reaches its end before B reads its start, and where both move
            // one value, the later B writes last.
            std::ranges::for_each(children, show);
        } else {
            std::for_each(children.rbegin(), children.rend(), show);
        }
    }

    // Back to the start of its first loop, keeping the values read at its first run.
    void Rewind() {
        // A track that has not started is skipped, as it may have no captured ends to write.
        if (track && started && !TargetGone()) {
            track->Apply(Evaluate(ease, 0), 0);
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            child->core->Rewind();
        }
        // Clearing both lets OnStart and OnComplete fire again in the sequence's next loop.
        started = completed = false;
        sequenceLocal = 0;
        sequenceLoop = 0;
    }

    // Ends the tween, calling OnKill unless it ends because its target went.
    void End(bool quietly) {
        if (ended) {
            return;
        }
        // Set before the callback runs, so a Kill from inside OnKill returns at once.
        ended = true;
        // Children are marked as ended without calling their own OnKill.
        for (Child& child : children) {
            child.core->ended = true;
        }
        if (!quietly) {
            Call(onKill, "a tween's kill callback");
        }
    }

    // Jumps to the end and then ends the tween, so OnComplete comes before OnKill. If the target
    // is gone, neither is called.
    void Finish() {
        if (ended || TargetGone()) {
            End(true);
            return;
        }
        if (!completed) {
            const double cycle = CycleLength();
            // An endless tween completes at the end of the loop it is in.
            const double cycles = loops >= 0  ? std::max(1, loops)
                                  : cycle > 0 ? std::floor(std::max(0.0, elapsed - delay) / cycle) + 1
                                              : 1;
            const int savedLoops = loops;
            // Goto can reach completion only with a finite loop count, so the endless one is
            // swapped out for this call.
            loops = static_cast<int>(cycles);
            elapsed = delay + CycleLength() * cycles;
            Goto(elapsed);
            loops = savedLoops;
        }
        End(false);
    }
};

namespace {

// Registers the core straight away, so a tween runs without an explicit start. Settings chained
// onto the builder in the same expression are in place before the next tick. A negative duration
// becomes 0.
std::shared_ptr<TweenCore> Make(std::unique_ptr<Track> track, double duration, const std::weak_ptr<const void>& life) {
    auto core = std::make_shared<TweenCore>();
    core->track = std::move(track);
    core->duration = std::max(0.0, duration);
    core->lives.push_back(life);
    TweenSystem::Of().Add(core);
    return core;
}

template <class T, class Get, class Set>
std::shared_ptr<TweenCore> MakeValue(const std::weak_ptr<const void>& life, Get get, Set set, T to, float duration) {
    return Make(std::make_unique<ValueTrack<T>>(std::move(get), std::move(set), to), duration, life);
}

// One axis (0 for x, 1 for y) of a position that the transform reads and writes whole: the anchored position or
// the local one.
template <class V>
std::shared_ptr<TweenCore> PositionAxis(TweenTarget target, int axis, float to, float duration,
                                        V (Transform::*get)() const, void (Transform::*set)(V)) {
    // The getters and setters hold this bare pointer. The life passed along with it guards it:
    // Goto and Rewind test TargetGone before they use the track.
    Transform* t = &target.transform;
    const auto along = [axis](V& position) -> float& { return axis == 0 ? position.x : position.y; };
    return MakeValue<float>(
        target.life,
        [t, get, along] {
            V position = (t->*get)();
            return along(position);
        },
        [t, get, set, along](float value) {
            // The position is read afresh on each write and one axis replaced, so an x tween and a
            // y tween can run on the same transform together.
            V position = (t->*get)();
            along(position) = value;
            (t->*set)(position);
        },
        to, duration);
}

std::shared_ptr<TweenCore> AnchoredAxis(TweenTarget target, int axis, float to, float duration) {
    return PositionAxis(target, axis, to, duration, &Transform::AnchoredPosition, &Transform::SetAnchoredPosition);
}

std::shared_ptr<TweenCore> LocalAxis(TweenTarget target, int axis, float to, float duration) {
    return PositionAxis(target, axis, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

}  // namespace

Tween Tween::AnchoredPosition(TweenTarget target, Vec2 to, float duration) {
    Transform* t = &target.transform;
    return Tween(MakeValue<Vec2>(
        target.life, [t] { return t->AnchoredPosition(); }, [t](Vec2 v) { t->SetAnchoredPosition(v); }, to, duration));
}

Tween Tween::AnchoredX(TweenTarget target, float to, float duration) {
    return Tween(AnchoredAxis(target, 0, to, duration));
}

Tween Tween::AnchoredY(TweenTarget target, float to, float duration) {
    return Tween(AnchoredAxis(target, 1, to, duration));
}

Tween Tween::LocalPosition(TweenTarget target, Vec2 to, float duration) {
    Transform* t = &target.transform;
    return Tween(MakeValue<Vec2>(
        target.life, [t] { return t->LocalPosition().XY(); },
        [t](Vec2 v) {
            // Depth is read back at each write, so the tween leaves z as it finds it.
            t->SetLocalPosition({v.x, v.y, t->LocalPosition().z});
        },
        to, duration));
}

Tween Tween::LocalX(TweenTarget target, float to, float duration) {
    return Tween(LocalAxis(target, 0, to, duration));
}

Tween Tween::LocalY(TweenTarget target, float to, float duration) {
    return Tween(LocalAxis(target, 1, to, duration));
}

Tween Tween::Scale(TweenTarget target, float to, float duration) {
    return Scale(target, Vec2{to, to}, duration);
}

Tween Tween::Scale(TweenTarget target, Vec2 to, float duration) {
    Transform* t = &target.transform;
    return Tween(MakeValue<Vec2>(
        target.life, [t] { return t->LocalScale().XY(); },
        [t](Vec2 s) {
            t->SetLocalScale({s.x, s.y, t->LocalScale().z});
        },
        to, duration));
}

// The angle is treated as a plain number: from a reading of 350 to a target of 10 it turns back
// through 340 degrees, not on through 20.
Tween Tween::Rotation(TweenTarget target, float degrees, float duration) {
    Transform* t = &target.transform;
    return Tween(MakeValue<float>(
        target.life, [t] { return t->Rotation(); }, [t](float r) { t->SetRotation(r); }, degrees, duration));
}

Tween Tween::Tint(ui::Graphic& graphic, Color to, float duration) {
    ui::Graphic* g = &graphic;
    return Tween(MakeValue<Color>(
        graphic.Life(), [g] { return g->GetColor(); }, [g](const Color& c) { g->SetColor(c); }, to, duration));
}

Tween Tween::Fade(ui::Graphic& graphic, float alpha, float duration) {
    ui::Graphic* g = &graphic;
    return Tween(MakeValue<float>(
        graphic.Life(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration));
}

// Nothing is tied to a property here, so owner is what bounds the tween's life: once it goes, set
// is no longer called.
Tween Tween::Number(const Trackable& owner, float from, float to, float duration, std::function<void(float)> set) {
    // The start is the value given, not read from anywhere.
    auto start = std::make_shared<float>(from);
    // Getter and setter share one number, so a read returns the last value set, as it would with a
    // property.
    return Tween(MakeValue<float>(
        owner.Life(), [start] { return *start; },
        [start, set = std::move(set)](float value) {
            *start = value;
            set(value);
        },
        to, duration));
}

Tween Tween::PunchPosition(TweenTarget target, Vec2 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target.transform;
    auto track = std::make_unique<PunchTrack<Vec2>>(
        [t] { return t->AnchoredPosition(); }, [t](Vec2 v) { t->SetAnchoredPosition(v); }, punch, vibrato, elasticity);
    // The track shapes its own decay, so progress must arrive evenly; the default ease would crowd
    // the swings into the beginning.
    return Tween(Make(std::move(track), duration, target.life)).SetEase(motion::Ease::Linear);
}

Tween Tween::PunchScale(TweenTarget target, Vec2 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target.transform;
    auto track = std::make_unique<PunchTrack<Vec2>>([t] { return t->LocalScale().XY(); },
                                                    [t](Vec2 s) {
                                                        t->SetLocalScale({s.x, s.y, t->LocalScale().z});
                                                    },
                                                    punch, vibrato, elasticity);
    return Tween(Make(std::move(track), duration, target.life)).SetEase(motion::Ease::Linear);
}

Tween Tween::PunchRotation(TweenTarget target, float degrees, float duration, int vibrato, float elasticity) {
    Transform* t = &target.transform;
    auto track = std::make_unique<PunchTrack<float>>([t] { return t->Rotation(); }, [t](float r) { t->SetRotation(r); },
                                                     degrees, vibrato, elasticity);
    return Tween(Make(std::move(track), duration, target.life)).SetEase(motion::Ease::Linear);
}

// The setters go through here, which makes them do nothing on an empty handle and still return it
// for chaining.
template <class T>
Tween& Tween::Set(T TweenCore::*field, T value) {
    if (core) {
        (*core).*field = std::move(value);
    }
    return *this;
}

Tween& Tween::SetEase(motion::Ease ease) {
    return Set(&TweenCore::ease, ease);
}
Tween& Tween::SetDelay(float seconds) {
    return Set(&TweenCore::delay, std::max(0.0, static_cast<double>(seconds)));
}
// Takes effect only if set before the first run, since Capture reads the flag once; the same holds
// for SetRelative.
Tween& Tween::From() {
    return Set(&TweenCore::from, true);
}
Tween& Tween::SetRelative(bool relative) {
    return Set(&TweenCore::relative, relative);
}
// A negative count means endless and is stored as -1; 0 becomes 1.
Tween& Tween::SetLoops(int count, LoopType type) {
    Set(&TweenCore::loops, count < 0 ? -1 : std::max(1, count));
    return Set(&TweenCore::loopType, type);
}
Tween& Tween::SetRealTime(bool realTime) {
    return Set(&TweenCore::realTime, realTime);
}
// Adds to the lives already held, so the tween ends as soon as whichever of them goes first.
Tween& Tween::BindTo(const Trackable& owner) {
    if (core) {
        core->lives.push_back(owner.Life());
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> call) {
    return Set(&TweenCore::onStart, std::move(call));
}
Tween& Tween::OnUpdate(std::function<void()> call) {
    return Set(&TweenCore::onUpdate, std::move(call));
}
Tween& Tween::OnComplete(std::function<void()> call) {
    return Set(&TweenCore::onComplete, std::move(call));
}
Tween& Tween::OnKill(std::function<void()> call) {
    return Set(&TweenCore::onKill, std::move(call));
}

// Without complete, the value stays where it is and OnComplete is not called. OnKill is skipped
// when the target is already gone.
void Tween::Kill(bool complete) {
    if (!core || core->ended) {
        return;
    }
    if (complete) {
        core->Finish();
    } else {
        core->End(core->TargetGone());
    }
}

// The flag is read in Step, which a nested tween does not reach, so pause the sequence and not its
// child.
void Tween::Pause() {
    if (core) core->paused = true;
}
void Tween::Play() {
    if (core) core->paused = false;
}
bool Tween::IsActive() const {
    return core && !core->ended;
}
bool Tween::IsPlaying() const {
    return IsActive() && !core->paused;
}
double Tween::Elapsed() const {
    return core ? core->elapsed : 0;
}
// Includes the delay and all loops, and is infinite for an endless tween.
double Tween::Duration() const {
    return core ? core->TotalLength() : 0;
}

// Waits for the end and not for completion, so a killed tween also resumes its waiter. An empty
// handle does not suspend.
bool Tween::Awaiter::await_ready() const noexcept {
    return !core || core->ended;
}

void Tween::Awaiter::await_suspend(std::coroutine_handle<> point) const {
    // The condition holds its own pointer to the core, so the flag stays readable after the system
    // has dropped the tween.
    engine::detail::Suspend(point, Wait{Wait::Kind::Condition, 0, [core = core] { return core->ended; }});
}

// Starts with no bound life, so it runs on until BindTo gives it one. Place its children before
// the next tick: while its length is 0 and it has no delay, the first step completes it.
Sequence Sequence::Create() {
    auto core = std::make_shared<TweenCore>();
    core->isSequence = true;
    core->ease = motion::Ease::Linear;
    TweenSystem::Of().Add(core);
    return Sequence(core);
}

// Ignores empty handles, the sequence itself and a tween already in a sequence, so a child has one
// driver. If the end is 1, appending a tween with delay 0.5 and duration 1 places it at 1 and
// moves the end to 2.5; joining one of length 2 then also starts at 1 and moves the end to 3.
void Sequence::Place(double at, const Tween& tween) {
    if (!core || !tween.core || tween.core == core || tween.core->nested) {
        return;
    }
    tween.core->nested = true;
    core->children.push_back({std::max(0.0, at), tween.core});
    // The stable sort keeps children with equal starts in the order they were placed, which
    // ShowChildrenAt relies on when they write the same value.
    std::ranges::stable_sort(core->children, std::less<>(), &TweenCore::Child::at);
    core->lastPlaced = std::max(0.0, at);
    core->sequenceEnd = std::max(core->sequenceEnd, core->lastPlaced + tween.core->ExtentInSequence());
}

Sequence& Sequence::Append(const Tween& tween) {
    Place(core ? core->sequenceEnd : 0, tween);
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    Place(core ? core->lastPlaced : 0, tween);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
    Place(at, tween);
    return *this;
}
// Moves the end but not lastPlaced, so a Join after it still starts beside the last child.
Sequence& Sequence::AppendInterval(float seconds) {
    if (core) core->sequenceEnd += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> call) {
    return InsertCallback(core ? static_cast<float>(core->sequenceEnd) : 0, std::move(call));
}
// The callback is a child of length 0 without a track: the first time the sequence reaches it, it
// completes and so calls. It also counts as the last child placed, so a following Join starts at
// its time.
Sequence& Sequence::InsertCallback(float at, std::function<void()> call) {
    auto callback = std::make_shared<TweenCore>();
    callback->onComplete = std::move(call);
    TweenSystem::Of().Add(callback);
    Place(at, Tween(callback));
    return *this;
}

void TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    tweens.push_back(std::move(core));
}

void TweenSystem::Tick(FramePhase phase) {
    if (phase != FramePhase::Animate) {
        return;
    }
    // Tweens made by callbacks during this pass wait for the next one.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may add tweens and make the vector reallocate, so the loop goes by index and
        // holds its own pointer to the core.
        const std::shared_ptr<TweenCore> core = tweens[i];
        if (!core->ended && !core->nested) {
            Step(*core);
        }
    }
    // Removal waits until the loop is done, which keeps the indices valid. Nested cores leave the
    // list here but live on through their sequence's children.
    std::erase_if(tweens, [](const auto& core) { return core->ended || core->nested; });
}

// Advances one outer tween by a frame. A lost target ends it without OnKill.
void TweenSystem::Step(TweenCore& core) {
    if (core.TargetGone()) {
        core.End(true);
        return;
    }
    if (core.paused) {
        return;
    }
    const Time& time = world.GetTime();
    // The first tick adds nothing, so the tween is shown at time 0 first and the frame it was made
    // in does not count. Real time uses realDelta in place of delta.
    core.elapsed += core.fresh ? 0 : (core.realTime ? time.realDelta : time.delta);
    core.fresh = false;
    // An exception ends this tween alone, quietly, and the pass goes on with the next.
    try {
        core.Goto(core.elapsed);
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("A tween failed and was killed: ") + failure.what());
        core.End(true);
        return;
    }
    if (core.completed) {
        core.End(false);
    }
}

int TweenSystem::KillTweensOf(const Trackable& target, bool complete) {
    int killed = 0;
    // Works on a copy, since callbacks run by Kill may add tweens to the list.
    for (const std::shared_ptr<TweenCore>& core : std::vector(tweens)) {
        // Nested tweens are reached through their sequence: one matching child is enough to kill
        // the whole sequence, which counts as one.
        if (!core->ended && !core->nested && core->BoundTo(target)) {
            Tween(core).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Paused tweens count; a sequence counts as one, whatever it holds.
std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(tweens, [](const auto& core) { return !core->ended && !core->nested; }));
}

}  // namespace engine::motion
