/*
 * Opens the spin wheel on a tap, after a short scale animation, and shrinks away when the wheel
 * closes with nothing left to use. It hears of the closing through the wheel's close event, which
 * it joins at Init and again at each accepted tap. The tween callbacks hold a Ref and test it, so
 * they do nothing once the button is gone.
 */
#include "economy/spinwheel/SpinWheelButton.h"

#include "core/audio/AudioManager.h"
#include "economy/spinwheel/PopupSpinWheel.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SpinWheelButton>("SpinWheelButton");

constexpr std::string_view TAP_SOUND = "Ui_Tap_Basic";

}  // namespace

void SpinWheelButton::Init() {
    Subscribe();
    PopupButton::Init();
    if (scaleTarget) {
        scaleTarget->GetTransform().SetLocalScale(engine::Vec3{0, 0, 1});
        engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, POP_SECONDS)
            .BindTo(*this);
    }
}

// The wheel's close event is cleared with each wheel, so the button listens again every time it opens one.
void SpinWheelButton::Subscribe() {
    // Drops the former handler first, so one closing reaches OnSpinWheelClose once, however often
    // the wheel was opened.
    Unsubscribe();
    wheelClosed = PopupSpinWheel::OnClose().Subscribe(*this, [this](bool canBeUsed) { OnSpinWheelClose(canBeUsed); });
}

void SpinWheelButton::Unsubscribe() {
    if (wheelClosed) {
        PopupSpinWheel::OnClose().Unsubscribe(wheelClosed);
        wheelClosed = {};
    }
}

void SpinWheelButton::OnPointerUp(engine::ui::PointerData& data) {
    // The release is this button's own: the popup button's would spring the target back and sound a second time.
    engine::ui::Button::OnPointerUp(data);  // NOLINT(bugprone-parent-virtual-call)
    // The opening flag covers the time from the tap to the end of the tween, so a second tap in
    // between does not open another wheel.
    if (opening || !m_button || !m_button->IsInteractable()) {
        return;
    }
    Subscribe();
    AudioManager::Play(TAP_SOUND);
    if (!scaleTarget) {
        PopupSpinWheel::Show();
        return;
    }
    opening = true;
    engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, POP_SECONDS)
        .BindTo(*this)
        .OnComplete([self = engine::Ref<SpinWheelButton>(this)] {
            if (self) {
                self->opening = false;
                PopupSpinWheel::Show();
            }
        });
}

void SpinWheelButton::OnSpinWheelClose(bool canBeUsed) {
    if (canBeUsed) {
        return;
    }
    // A wheel that may be used again leaves both the button and its subscription in place; from
    // here on the button is only on its way out.
    Unsubscribe();
    if (!scaleTarget) {
        GetObject().SetActive(false);
        return;
    }
    engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{0, 0}, POP_SECONDS)
        .BindTo(*this)
        .OnComplete([self = engine::Ref<SpinWheelButton>(this)] {
            if (self) {
                self->GetObject().SetActive(false);
            }
        });
}

void SpinWheelButton::OnDestroy() {
    // The handler captures a plain this, so it has to leave the event before the object ends.
    Unsubscribe();
    PopupButton::OnDestroy();
}

void SpinWheelButton::Bind(engine::Fields& fields) {
    PopupButton::Bind(fields);
}

}  // namespace core
