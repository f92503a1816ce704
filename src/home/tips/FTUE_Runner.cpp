/*
 * Supplies the shared steps of a tour stage: lifting a button, fading the dimming, closing tips
 * and handing over. The base itself takes no events and starts nothing. Derived stages override
 * OnStart and OnEvent and call AdvanceStep when they are done, which follows nextStep from stage
 * to stage until one has none.
 */
#include "home/tips/FTUE_Runner.h"

#include "base/Log.h"
#include "engine/motion/Animation.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<FTUE_Runner>("FTUE_Runner");
constexpr std::string_view SCALE_DOWN = "TutorialPanel_ScaleDown";
}  // namespace

bool FTUE_Runner::OnStart() {
    return false;
}

void FTUE_Runner::OnCompleted() {
    GetObject().SetActive(false);
}

bool FTUE_Runner::OnEvent(const std::string& key, const std::string& value) {
    base::Log::Info("<color=yellow>Received FTUEv2 Event:</color> Object:" + GetObject().Name() + " (" + key + " - " +
                    value + ")");
    return false;
}

void FTUE_Runner::FocusButton(engine::Object* button) {
    if (button == nullptr) {
        return;
    }
    button->SetActive(true);
    // A canvas of its own that sorts on its own draws the button above the dimming and lets it take the taps.
    auto& canvas = button->GetOrAddComponent<engine::ui::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayer(engine::ui::SortingLayer::Focus);
    canvas.SetSortingOrder(0);
}

// Removing the canvas returns the button to its parent's sorting; the button itself stays active.
void FTUE_Runner::UnfocusButton(engine::Object* button) {
    if (button == nullptr) {
        return;
    }
    if (auto* canvas = button->GetComponent<engine::ui::Canvas>()) {
        engine::Destroy(*canvas);
    }
}

bool FTUE_Runner::AdvanceStep() {
    completed = true;
    if (nextStep) {
        // The next stage starts before this one's object is switched off, and its result isn't
        // used. The last stage has no next and simply completes.
        nextStep->OnStart();
    }
    OnCompleted();
    return true;
}

void FTUE_Runner::DisableBackground() {
    if (background) {
        background->SetAlpha(0);
    }
}

void FTUE_Runner::FadeInBackground() {
    if (!background) {
        return;
    }
    background->SetEnabled(true);
    // Read before the jump because it is the value to fade to: an alpha of 0.9 drops to 0.75 and
    // climbs back in half a second.
    const float alpha = background->GetColor().a;
    background->SetAlpha(FADE_IN_FROM);
    engine::motion::Tween::Fade(*background, alpha, FADE_SECONDS);
}

void FTUE_Runner::FadeOutBackground() {
    if (!background) {
        return;
    }
    background->SetEnabled(true);
    engine::motion::Tween::Fade(*background, 0, FADE_SECONDS);
}

void FTUE_Runner::CloseTutorialTip(engine::Object* tip) {
    if (tip == nullptr) {
        return;
    }
    // When the animation plays, the tip isn't deactivated here, so its ActiveSelf can still be
    // true after this call.
    if (auto* animation = tip->GetComponent<engine::motion::Animation>();
        animation == nullptr || !animation->Play(SCALE_DOWN)) {
        // Without its closing animation the tip simply goes.
        tip->SetActive(false);
    }
}

void FTUE_Runner::SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void FTUE_Runner::Bind(engine::Fields& fields) {
    fields.Add("nextStep", nextStep).Add("background", background).Add("completed", completed);
}

}  // namespace core
