/*
 * Sets the stage up in Start rather than OnStart, since it opens the tour and needs no handover,
 * and undoes that setup when the hub opens.
 */
#include "home/tips/FTUE_HUBSelect.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<FTUE_HUBSelect>("FTUE_HUBSelect");
}  // namespace

void FTUE_HUBSelect::Start() {
    FocusButton(dayButton.Get());
    SetShown(FTUE_SelectDay, true);
    SetShown(tutorialTipDay, true);
}

bool FTUE_HUBSelect::OnStart() {
    return false;
}

bool FTUE_HUBSelect::OnEvent(const std::string& key, const std::string& value) {
    if (!IsActiveAndEnabled() || key != "HUB" || value != "open") {
        return false;
    }
    UnfocusButton(dayButton.Get());
    SetShown(tutorialTipDay, false);
    SetShown(FTUE_SelectDay, false);
    // This comes last because the base's AdvanceStep deactivates this object once it has started
    // the next stage.
    AdvanceStep();
    return true;
}

void FTUE_HUBSelect::Bind(engine::Fields& fields) {
    FTUE_Runner::Bind(fields);
    fields.Add("dayButton", dayButton).Add("FTUE_SelectDay", FTUE_SelectDay).Add("tutorialTipDay", tutorialTipDay);
}

}  // namespace core
