// The state machine an Animator runs, read from an ".animator.xml" asset:
//
//     <animator default="Idle">
//       <parameter name="close" type="bool"/>
//       <parameter name="hits" type="int" default="0"/>
//       <parameter name="show" type="trigger"/>
//       <state name="Idle" clip="ui/anim/LoadingIdle"/>
//       <state name="Close" clip="ui/anim/LoadingClose" speed="1.5"/>
//       <transition from="Idle" to="Close"><when parameter="close" is="true"/></transition>
//       <transition from="Close" to="Idle" exitTime="1"/>
//       <transition from="any" to="Idle"><when parameter="hits" is="greater" value="3"/></transition>
//     </animator>
//
// Parameter types: bool, trigger, int, float. A condition `is` true or false (bools; a trigger is "true" while set),
// greater, less, equals or notEqual (numbers). A transition goes when all its conditions hold and, with an
// exitTime, once the state has played that many of its lengths; it consumes the triggers it tested. "any" as
// `from` leaves any state but the one it goes to. The clips' own wrap modes apply (a looping idle loops).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/AnimationClip.h"

namespace engine::motion {

// The words controller files write for these.
enum class ParameterType { Bool, Trigger, Int, Float };
constexpr auto EnumNames(ParameterType) {
    using T = ParameterType;
    return std::to_array<base::EnumEntry<T>>(
        {{T::Bool, "bool"}, {T::Trigger, "trigger"}, {T::Int, "int"}, {T::Float, "float"}});
}

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Test { True, False, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Test test = Test::True;
    float value = 0;
};
constexpr auto EnumNames(AnimatorCondition::Test) {
    using T = AnimatorCondition::Test;
    return std::to_array<base::EnumEntry<T>>({{T::True, "true"},
                                              {T::False, "false"},
                                              {T::Greater, "greater"},
                                              {T::Less, "less"},
                                              {T::Equals, "equals"},
                                              {T::NotEqual, "notEqual"}});
}

struct AnimatorTransition {
    std::string from;  // "any" for any state
    std::string to;
    std::optional<float> exitTime;  // in lengths of the state left
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateSpec {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

class AnimatorController {
public:
    // Reads a controller, loading its clips through `loadClip`; errors as "file:line: message".
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(std::string_view logical)>;
    static std::shared_ptr<AnimatorController> Parse(std::string_view xml, const std::string& file,
                                                     const ClipLoader& loadClip, std::vector<std::string>& errors);
    // By logical path from the current assets, clips too; null, with the error logged, when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(std::string_view logical);

    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateSpec> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateSpec* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
};

}  // namespace engine::motion
