/*
 * Animates a button's press and release and delivers its tag to the popup it belongs to. Wake
 * finds the popup and Start records the resting scale that both animations are measured from. On
 * release the popup must be able to take the tag, and with a scale target the tag waits for the
 * spring to finish. A button without a popup only springs back and sounds.
 */
#include "core/popups/PopupButton.h"

#include "core/audio/AudioManager.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupButton>("PopupButton");

constexpr std::string_view TAP_SOUND = "Ui_Tap_Basic";

}  // namespace

// References set by the template are kept; only empty ones are filled, with the button itself and
// the nearest popup above it.
void PopupButton::Wake() {
    Button::Wake();
    if (!m_button) {
        m_button = engine::Ref<engine::ui::Button>(this);
    }
    if (!m_popup) {
        m_popup = engine::Ref<Popup>(GetObject().GetComponentInParent<Popup>());
    }
}

void PopupButton::Start() {
    Button::Start();
    Init();
}

// Start calls this before any scaling by a press, and it replaces a bound originalScale. Recorded
// while pressed, the smaller scale would become the resting one.
void PopupButton::Init() {
    originalScale = scaleTarget ? scaleTarget->GetTransform().LocalScale() : engine::Vec3{1, 1, 1};
}

bool PopupButton::Usable() const {
    return m_button && m_button->IsInteractable();
}

// A popup on its way out, or covered by another, refuses the tag, so a late release cannot answer
// a question that is already closing.
bool PopupButton::PopupTakes() const {
    const Popup* popup = m_popup.Get();
    const PopupManager* manager = PopupManager::Instance();
    return popup != nullptr && !popup->IsDestroying() &&
           (popup->GetState() == Popup::State::AnimatingIn || popup->GetState() == Popup::State::Idle) &&
           manager != nullptr && manager->FrontPopup() == popup && Usable();
}

void PopupButton::OnPointerDown(engine::ui::PointerData& data) {
    Button::OnPointerDown(data);
    if (Usable() && scaleTarget) {
        // Scaled from the recorded resting scale and not the current one, so repeated presses do
        // not add up: a resting 2 goes to 1.9 each time.
        engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y} * PRESSED_SCALE,
                                     PRESS_SECONDS);
    }
}

void PopupButton::SpringBack() {
    if (scaleTarget) {
        engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, RELEASE_SECONDS);
    }
}

void PopupButton::Send() {
    if (Popup* popup = m_popup.Get()) {
        popup->OnPopupPanelButtonClick(ButtonId, this);
    }
}

void PopupButton::OnPointerUp(engine::ui::PointerData& data) {
    Button::OnPointerUp(data);
    if (m_popup) {
        if (!PopupTakes()) {
            return;
        }
        if (scaleTarget) {
            // Checked again when the spring ends: a second quick release, or a popup closed meanwhile, must not
            // reach the popup (a priced "yes" would charge twice).
            engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, RELEASE_SECONDS)
                .BindTo(*this)
                .OnComplete([self = engine::Ref<PopupButton>(this)] {
                    if (self && self->PopupTakes()) {
                        self->Send();
                    }
                });
        } else {
            // With no spring to wait for, the check made just above still holds and the tag goes
            // out at once.
            Send();
        }
    } else {
        if (!Usable()) {
            return;
        }
        SpringBack();
    }
    // Refused releases have returned by now, so they make no sound.
    if (clickSound) {
        AudioManager::Play(TAP_SOUND);
    }
}

void PopupButton::Bind(engine::Fields& fields) {
    Button::Bind(fields);
    fields.Add("ButtonId", ButtonId)
        .Add("clickSound", clickSound)
        .Add("scaleTarget", scaleTarget)
        .Add("m_popup", m_popup)
        .Add("m_button", m_button)
        .Add("originalScale", originalScale);
}

}  // namespace core
