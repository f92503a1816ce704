/*
 * Wraps each callback in a routine that first waits and then calls it, run by the component passed
 * in. An empty callback is accepted throughout. The animation call without a player looks one up
 * and hands over to the call that takes one, which sets up the clip and then watches the player
 * frame by frame.
 */
#include "core/util/ComponentExtensions.h"

#include "base/Log.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace core::ComponentExtensions {

namespace {

// The action is taken by value, so that it lives in the routine across the wait, after the caller
// has returned.
engine::Routine AtEndOfFrame(std::function<void()> action) {
    co_await engine::EndOfFrame();
    if (action) {
        action();
    }
}

engine::Routine AfterSeconds(double seconds, std::function<void()> action) {
    co_await engine::Seconds(seconds);
    if (action) {
        action();
    }
}

engine::Routine WhilePlaying(engine::Ref<engine::motion::Animation> player, std::function<void()> onDone) {
    // A player that is gone tests false and ends the wait too, and onDone is still called.
    while (player && player->IsPlaying()) {
        co_await engine::NextFrame();
    }
    if (onDone) {
        onDone();
    }
}

}  // namespace

void DoOnEndOfFrame(engine::Component& component, std::function<void()> action) {
    component.StartRoutine(AtEndOfFrame(std::move(action)));
}

void DoAfterSeconds(engine::Component& component, double seconds, std::function<void()> action) {
    if (seconds > 0) {
        component.StartRoutine(AfterSeconds(seconds, std::move(action)));
    } else if (action) {
        action();
    }
}

void DoAfterAnimation(engine::Component& component, std::string_view animName, float speed,
                      std::function<void()> onDone, float delay) {
    auto* player = component.GetObject().GetComponentInChildren<engine::motion::Animation>();
    DoAfterAnimation(component, player, animName, speed, std::move(onDone), delay);
}

void DoAfterAnimation(engine::Component& component, engine::motion::Animation* player, std::string_view animName,
                      float speed, std::function<void()> onDone, float delay) {
    engine::motion::AnimationState* state = player != nullptr ? player->GetState(animName) : nullptr;
    if (state == nullptr) {
        base::Log::Error("Animation " + std::string(animName) + " not found in " + component.GetObject().Name());
        if (onDone) {
            onDone();
        }
        return;
    }
    state->speed = speed;
    // A clip that is already playing keeps its position: it takes the new speed, but the delay has
    // no effect.
    if (!player->IsPlaying(animName)) {
        // The delay is clip time outside the clip's range. With a delay of 0.5, a forward clip
        // starts at -0.5, and a 2 s clip played backwards starts at 2.5.
        state->time = speed > 0 ? -delay : state->Length() + delay;
        player->Play(animName);
        player->Sample();
    }
    // Must come before StartRoutine, or the new wait would be stopped with the old ones.
    component.StopAllRoutines();
    component.StartRoutine(WhilePlaying(engine::Ref<engine::motion::Animation>(player), std::move(onDone)));
}

}  // namespace core::ComponentExtensions
