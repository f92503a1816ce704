/*
 * Runs a stage with two tips in sequence. OnStart shows the first and activates the object, and
 * the hub's close event swaps it for the second. A tap on the panel then starts Finish, which
 * fades the background, saves the tour's end and, after a pause, calls AdvanceStep. Which tip is
 * active decides what a tap does.
 */
#include "home/tips/FTUE_HUBRestart.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<FTUE_HUBRestart>("FTUE_HUBRestart");

constexpr float END_OF_PROCESS_SECONDS = 1;

bool Shown(const engine::Ref<engine::Object>& object) {
    return object && object->ActiveSelf();
}
}  // namespace

void FTUE_HUBRestart::Start() {
    StartRoutine(EndOfProcess());
}

engine::Routine FTUE_HUBRestart::EndOfProcess() {
    co_await engine::Seconds(END_OF_PROCESS_SECONDS);
    base::Log::Info("END OF PROCESS");
}

bool FTUE_HUBRestart::OnStart() {
    SetShown(tutorialTipReset1, true);
    SetShown(tutorialTipReset2, false);
    GetObject().SetActive(true);
    return true;
}

bool FTUE_HUBRestart::OnEvent(const std::string& key, const std::string& value) {
    if (!IsActiveAndEnabled() || key != "HUB" || value != "close") {
        return false;
    }
    CloseTutorialTip(tutorialTipReset1.Get());
    if (tutorialTipReset1) {
        if (auto* canvas = tutorialTipReset1->GetComponentInParent<engine::ui::Canvas>()) {
            canvas->SetCamera(uiCamera.Get());
        }
    }
    SetShown(tutorialTipReset2, true);
    return true;
}

void FTUE_HUBRestart::OnClickPanel() {
    // The second tip is tested first because the first may still be active while its closing
    // animation plays.
    if (Shown(tutorialTipReset2)) {
        // Another tap during the pause must not start Finish again, which would save and advance
        // twice.
        if (!finishing) {
            finishing = true;
            StartRoutine(Finish());
        }
    } else if (Shown(tutorialTipReset1)) {
        PopupManager::CloseFront();
    }
}

engine::Routine FTUE_HUBRestart::Finish() {
    FadeOutBackground();
    CloseTutorialTip(tutorialTipReset2.Get());
    // Saving comes before the wait, so it doesn't depend on the routine reaching its end.
    if (Game* game = App::GetGame()) {
        game->SetFTUE_Restart(1);
        game->Save(true, true);
    }
    // The pause is as long as the base's fade, 0.5 seconds, which gives the dimming time to run
    // out before AdvanceStep deactivates the object.
    co_await engine::Seconds(FINISH_SECONDS);
    AdvanceStep();
}

void FTUE_HUBRestart::Bind(engine::Fields& fields) {
    FTUE_Runner::Bind(fields);
    fields.Add("uiCamera", uiCamera)
        .Add("tutorialTipReset1", tutorialTipReset1)
        .Add("tutorialTipReset2", tutorialTipReset2)
        .Add("FTUE_ResetAreaName", FTUE_ResetAreaName)
        .Add("FTUE_MarkResetName", FTUE_MarkResetName)
        .Add("FTUE_FullPanel", FTUE_FullPanel)
        .Method("OnClickPanel", [this] { OnClickPanel(); });
}

}  // namespace core
