// The base of everything a player taps: it answers the press with a look (a tint of its target graphic, a slight
// shrink, or both), shows a disabled look while it cannot be used, and tells whether it can be used now: its own
// switch and every canvas group above it must allow it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed; }
    // The graphic the tints go to: the one named, else the first on the object.
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Shows the state: tint and scale.
    void ApplyLook();

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = WHITE;
    Color pressedColor{0.85f, 0.85f, 0.85f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The scale while pressed, relative to the scale at rest; 1 for none.
    float pressedScale = 0.96f;

    bool pressed = false;
    bool shownInteractable = true;
    bool scaled = false;
    std::uint64_t checkedAt = 0;
    Vec3 restScale{1, 1, 1};
};

}  // namespace engine::ui
