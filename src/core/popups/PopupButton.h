// The press-and-release button of popups: it shrinks its scale target while pressed and, released on the front
// popup while that popup is showing or idle, sends its tag to the popup once the target has sprung back.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace core {

class Popup;

class PopupButton : public engine::ui::Button {
public:
    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float PRESS_SECONDS = 0.02f;
    static constexpr float RELEASE_SECONDS = 0.05f;

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    // Remembers the scale target's resting scale.
    virtual void Init();

    void Bind(engine::Fields& fields) override;

    std::string ButtonId;
    bool clickSound = true;
    engine::Ref<engine::Object> scaleTarget;
    engine::Ref<Popup> m_popup;
    engine::Ref<engine::ui::Button> m_button;
    engine::Vec3 originalScale{1, 1, 1};

protected:
    void Wake() override;
    void Start() override;

private:
    bool Usable() const;
    // The popup takes the tag now: alive, in front, showing or idle, and the button usable.
    bool PopupTakes() const;
    void Send();
    void SpringBack();
};

}  // namespace core
