// The story stage's two camera modes: BODY, the full view, and CLOSE, a close-up in which the background zooms in,
// the frame lines fade away and the three speaker slots move to close-up anchors, the one who speaks in focus and
// the other two aside. The mode is refused for the first 2 s of the scene, while the elements settle.
//
//     controller.SwitchView(SwitchViewController::SwitchViewStatus::CLOSE);
//     controller.SetCurrentFocus(controller.marovan1.Get());
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Image;
}

namespace core {

class SwitchViewTransition;

class SwitchViewController : public engine::Component {
public:
    enum class SwitchViewStatus { CLOSE = 0, BODY = 1 };

    static constexpr double START_UP_SECONDS = 2;
    static constexpr float ZOOM_IN_SCALE = 1.2f;

    void SwitchView(SwitchViewStatus status);
    void SetCurrentFocus(SwitchViewTransition* element);
    void CheckInitialized();
    bool IsInitialized() const;

    void Bind(engine::Fields& fields) override;

    SwitchViewStatus currentStatus = SwitchViewStatus::BODY;
    engine::Ref<SwitchViewTransition> currentFocus;
    engine::Ref<SwitchViewTransition> player;
    engine::Ref<SwitchViewTransition> marovan1;
    engine::Ref<SwitchViewTransition> marovan2;
    engine::Ref<SwitchViewTransition> narrator;
    std::vector<engine::Ref<SwitchViewTransition>> outscreens;
    engine::Ref<engine::Object> background;
    std::vector<engine::Ref<engine::ui::Image>> separatorImages;
    float transitionDuration = 0.3f;
    engine::Ref<engine::Object> playerDialogTransform;
    engine::Ref<engine::Object> playerDialogFocusTransform;
    std::vector<engine::Ref<engine::Object>> outOfFocusDialogItems;
    std::vector<engine::Ref<engine::Object>> focusDialogItems;
    engine::Vec2 startDialoguePosition;
    bool initializing = false;

    // Whether the speaker slot of an element holds a character; the stage's slots answer it. Unset, every element
    // counts as holding one.
    std::function<bool(const SwitchViewTransition&)> holdsCharacter;

protected:
    void Start() override;

private:
    engine::Routine CR_StartUp();
    void InitializeAll();
    void InterfaceTransition(bool zoomIn);
    void Focus(SwitchViewTransition& target);
    bool IsSlot(const SwitchViewTransition* element) const;
    bool HoldsCharacter(const SwitchViewTransition& element) const;

    // The interface's tweens under way; a new switch replaces them, as the slots' own moves are replaced.
    std::vector<engine::motion::Tween> interfaceTweens;
};

}  // namespace core
