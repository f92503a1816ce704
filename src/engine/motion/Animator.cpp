/*
 * Runs a controller's state machine on one object. Each update loads the controller if its path
 * changed, enters the default state if there is none yet, advances the current clip and then takes
 * at most one transition. Parameters are floats in one map, filled from the controller's defaults;
 * setters write them, conditions read them, and a taken transition resets its triggers. The
 * current state points into the controller, so replacing the controller clears it.
 */
#include "engine/motion/Animator.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::motion {

namespace {

const bool registered = RegisterComponent<Animator>("Animator");

// Equals and NotEqual compare floats exactly, which suits whole numbers. True and False ignore the
// condition's own value.
bool Passes(const AnimatorCondition& condition, float value) {
    using Test = AnimatorCondition::Test;
    switch (condition.test) {
        case Test::True: return value != 0;
        case Test::False: return value == 0;
        case Test::Greater: return value > condition.value;
        case Test::Less: return value < condition.value;
        case Test::Equals: return value == condition.value;
        case Test::NotEqual: return value != condition.value;
    }
    return false;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    // Marks the path as handled, so Controller() does not replace a controller set from code, nor
    // retry a failed load every frame.
    loadedPath = controllerPath;
    // The old state belonged to the previous controller. The next update enters the new default
    // state.
    current = nullptr;
    values.clear();
    if (controller) {
        for (const AnimatorParameter& parameter : controller->parameters) {
            values[parameter.name] = parameter.defaultValue;
        }
    }
}

const AnimatorController* Animator::Controller() {
    if (loadedPath != controllerPath && !controllerPath.empty()) {
        SetController(AnimatorController::Load(controllerPath));
    }
    return controller.get();
}

void Animator::Set(std::string_view name, float value) {
    // Loads the controller first, so a parameter can be set before the first update.
    Controller();
    const auto found = values.find(name);
    if (found == values.end()) {
        base::Log::Warning("The animator on " + GetObject().Name() + " has no parameter " + std::string(name));
        return;
    }
    found->second = value;
}

// Being const, this cannot load the controller: until that happens, and for unknown names, the
// answer is 0.
float Animator::Get(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? 0 : found->second;
}

bool Animator::Play(std::string_view state, double normalizedTime) {
    const AnimatorController* machine = Controller();
    const AnimatorStateSpec* found = machine != nullptr ? machine->FindState(state) : nullptr;
    if (found == nullptr) {
        base::Log::Warning("The animator on " + GetObject().Name() + " has no state " + std::string(state));
        return false;
    }
    Enter(*found, normalizedTime);
    return true;
}

void Animator::Enter(const AnimatorStateSpec& state, double normalizedTime) {
    current = &state;
    // A fresh playhead has not started, so events at the entry point fire, also when a state is
    // entered again.
    playhead = {};
    if (state.clip) {
        // Advance places events by the playhead's wrap while WrapTime folds by the clip's, so the
        // two must agree.
        playhead.wrap = state.clip->wrap;
        playhead.time = normalizedTime * state.clip->length;
        // A move of 0 seconds shows the state's first pose at once instead of a frame later.
        playhead.Advance(*state.clip, 0, GetObject());
    }
}

AnimatorStateInfo Animator::CurrentState() const {
    if (current == nullptr) {
        return {};
    }
    const float length = current->clip ? current->clip->length : 0;
    return {current->name, length > 0 ? playhead.time / length : 0, length};
}

// Needs a current state. "any" excludes the target itself, or a bool that stays true would restart
// that state every frame. Without conditions, only the exit time counts.
bool Animator::Holds(const AnimatorTransition& transition) const {
    const bool leaves = transition.from == "any" ? transition.to != current->name : transition.from == current->name;
    if (!leaves) {
        return false;
    }
    // Frame times add up with rounding; an exit time of 1 must not wait a frame for it.
    constexpr double EXIT_TOLERANCE = 1e-6;
    // The time is unwrapped, so an exit time of 2 waits for two loops. A state without a clip
    // stays at 0.
    if (transition.exitTime && CurrentState().normalizedTime + EXIT_TOLERANCE < *transition.exitTime) {
        return false;
    }
    return std::ranges::all_of(transition.conditions, [this](const AnimatorCondition& condition) {
        return Passes(condition, Get(condition.parameter));
    });
}

void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter* parameter = controller->FindParameter(condition.parameter);
        if (parameter != nullptr && parameter->type == ParameterType::Trigger) {
            values[parameter->name] = 0;
        }
    }
}

void Animator::Update() {
    const AnimatorController* machine = Controller();
    if (machine == nullptr) {
        return;
    }
    if (current == nullptr) {
        if (const AnimatorStateSpec* first = machine->FindState(machine->defaultState)) {
            Enter(*first, 0);
        } else {
            return;
        }
    }
    const Time& time = GetWorld().GetTime();
    const Ref<Animator> self(this);
    if (current->clip) {
        playhead.speed = speed * current->speed;
        // The result is not needed: time runs on past the end of a clip that plays once, so an
        // exit time of 1.5 can still be reached.
        playhead.Advance(*current->clip, realTime ? time.realDelta : time.delta, GetObject());
        if (!self || current == nullptr) {
            return;
        }
    }
    for (const AnimatorTransition& transition : machine->transitions) {
        if (Holds(transition)) {
            // Consumed before entering, so a trigger set by an event at the new state's start
            // survives.
            Consume(transition);
            // The reader drops transitions to unknown states; a controller built in code must keep
            // the same rule.
            Enter(*machine->FindState(transition.to), 0);
            break;
        }
    }
}

// Offering SetTrigger as an operation lets a clip event drive the state machine, with the
// trigger's name as argument.
void Animator::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("controller", controllerPath)
        .Add("speed", speed)
        .Add("realTime", realTime)
        .Method("SetTrigger", [this](std::string_view name) { SetTrigger(name); });
}

}  // namespace engine::motion
