// The first-time tips: four short explanations shown once each, in order. The count of tips seen lives in a stored
// preference of this device, so a tip closed once never shows again, even after a restart.
#pragma once

#include <string_view>

namespace core {

class FTUE {
public:
    enum class FTUESteps { FTUE_Step_01 = 0, FTUE_Step_02 = 1, FTUE_Step_03 = 2, FTUE_Step_04 = 3 };
    static constexpr int STEP_COUNT = 4;
    static constexpr std::string_view FTUEPPrefs = "FTUEPlayerPrefs";

    // True when the step is the next one due; the stored count, when there is one, is read first.
    static bool CheckFTUE(int step);
    // Counts one more tip as seen and stores the count.
    static void AddStep();
    // Forgets the count in memory only; a stored count comes back with the next check.
    static void ClearSteps();

    static int CurrentStep() { return currentStep; }

private:
    static inline int currentStep = 0;
};

}  // namespace core
