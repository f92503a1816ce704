/*
 * Gates the tips by a running count; CheckFTUE must come before AddStep, which raises the count in
 * memory without reading the stored one.
 */
#include "home/tips/FTUE.h"

#include "core/app/Device.h"
#include "engine/host/Preferences.h"

namespace core {

bool FTUE::CheckFTUE(int step) {
    if (engine::Preferences* preferences = Device::Preferences();
        preferences != nullptr && preferences->HasKey(FTUEPPrefs)) {
        currentStep = preferences->GetInt(FTUEPPrefs);
    }
    // With two tips seen, only step 3 passes; with four seen, step 5 is over the limit.
    return step <= STEP_COUNT && step == currentStep + 1;
}

void FTUE::AddStep() {
    ++currentStep;
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(FTUEPPrefs, currentStep);
    }
}

void FTUE::ClearSteps() {
    currentStep = 0;
}

}  // namespace core
