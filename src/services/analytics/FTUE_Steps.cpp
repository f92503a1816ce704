/*
 * Turns landmarks and social actions into the names sent to the stream, by position in two tables
 * that must keep the order of their enumerations.
 */
#include "services/analytics/FTUE_Steps.h"

#include <array>

namespace core {

namespace {

// The entry at index i belongs to the step with value i + 1, so a new step needs its name at the
// matching place.
constexpr std::array<std::string_view, 24> STEP_NAMES = {
    "STEP_001_NOTIFICATIONS_SHOWN",
    "STEP_002_NOTIFICATIONS_ACCEPTED",
    "STEP_003_TERMS_SHOWN",
    "STEP_004_TERMS_ACCEPTED",
    "STEP_005_DOWNLOAD_SHOWN",
    "STEP_006_DOWNLOAD_ACCEPTED",
    "STEP_007_INTRO",
    "STEP_008_CHARACTER_CREATION",
    "STEP_009_CHANGE_SECTION",
    "STEP_010_CHARACTER_NAME",
    "STEP_011_CONFIRM_CREATION",
    "STEP_012_CREATION_YES",
    "STEP_013_CREATION_NO",
    "STEP_014_CONTINUE_NARRATIVE",
    "STEP_015_CHOOSE_ANSWER",
    "STEP_016_EXPLANATION",
    "STEP_017_CONTINUE_NARRATIVE2",
    "STEP_018_CHOOSE_ANSWER2",
    "STEP_019_CONTINUE_NARRATIVE3",
    "STEP_020_CHOOSE_ANSWER3",
    "STEP_021_EPISODE_COMPLETED",
    "STEP_022_HOME",
    "STEP_023_NEXT_EPISODE",
    "STEP_024_EPISODE2",
};

constexpr std::array<std::string_view, 4> SOCIAL_ACTION_NAMES = {"LOGIN", "LOGOUT", "SEND_PHOTO", "SEND_LINK"};

// Checks the range before it indexes, so a number cast to the enumeration gives an empty name
// instead of a read outside the table.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : std::string_view{};
}

}  // namespace

// Steps count from 1: step 3 reads index 2, "STEP_003_TERMS_SHOWN", and a value of 0 becomes -1
// and gives an empty name.
std::string_view FTUE_StepName(FTUE_Steps step) {
    return NameAt(STEP_NAMES, static_cast<int>(step) - 1);
}

std::string_view Social_ActionName(Social_Action action) {
    return NameAt(SOCIAL_ACTION_NAMES, static_cast<int>(action));
}

}  // namespace core
