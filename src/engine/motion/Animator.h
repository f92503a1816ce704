// A component that runs a state machine of clips (see AnimatorController.h for its asset): it plays its current
// state's clip, and moves to another state when a transition's parameters and exit time allow. Clip events call
// named operations of the components on the animator's object.
//
//     animator.SetBool("close", true);           // the loading overlay plays its closing state
//     if (animator.CurrentState().IsName("Closed")) ...
//
// Fields: controller (logical path of an ".animator.xml"), speed, realTime.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine::motion {

struct AnimatorStateInfo {
    std::string name;
    double normalizedTime = 0;  // lengths played: past 1 once a clip that plays once has ended
    float length = 0;
    bool IsName(std::string_view other) const { return name == other; }
};

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller();

    // Enters a state at once, at a time in lengths of its clip; false for a state the controller lacks.
    bool Play(std::string_view state, double normalizedTime = 0);

    void SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f); }
    bool GetBool(std::string_view name) const { return Get(name) != 0; }
    void SetTrigger(std::string_view name) { Set(name, 1); }
    void ResetTrigger(std::string_view name) { Set(name, 0); }
    void SetInteger(std::string_view name, int value) { Set(name, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(Get(name)); }
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    float GetFloat(std::string_view name) const { return Get(name); }

    AnimatorStateInfo CurrentState() const;

    float speed = 1;
    bool realTime = false;

    void Bind(Fields& fields) override;

protected:
    void Update() override;

private:
    void Set(std::string_view name, float value);
    float Get(std::string_view name) const;
    void Enter(const AnimatorStateSpec& state, double normalizedTime);
    bool Holds(const AnimatorTransition& transition) const;
    void Consume(const AnimatorTransition& transition);

    std::string controllerPath;
    std::string loadedPath;
    std::shared_ptr<const AnimatorController> controller;
    std::map<std::string, float, std::less<>> values;
    const AnimatorStateSpec* current = nullptr;
    ClipPlayhead playhead;
};

}  // namespace engine::motion
