// The first-time landmarks a new player passes, in order, and the social actions the analytics stream tells apart.
// A landmark is reported once: only while it is above the one the profile has stored.
#pragma once

#include <string_view>

namespace core {

enum class FTUE_Steps {
    STEP_001_NOTIFICATIONS_SHOWN = 1,
    STEP_002_NOTIFICATIONS_ACCEPTED = 2,
    STEP_003_TERMS_SHOWN = 3,
    STEP_004_TERMS_ACCEPTED = 4,
    STEP_005_DOWNLOAD_SHOWN = 5,
    STEP_006_DOWNLOAD_ACCEPTED = 6,
    STEP_007_INTRO = 7,
    STEP_008_CHARACTER_CREATION = 8,
    STEP_009_CHANGE_SECTION = 9,
    STEP_010_CHARACTER_NAME = 10,
    STEP_011_CONFIRM_CREATION = 11,
    STEP_012_CREATION_YES = 12,
    STEP_013_CREATION_NO = 13,
    STEP_014_CONTINUE_NARRATIVE = 14,
    STEP_015_CHOOSE_ANSWER = 15,
    STEP_016_EXPLANATION = 16,
    STEP_017_CONTINUE_NARRATIVE2 = 17,
    STEP_018_CHOOSE_ANSWER2 = 18,
    STEP_019_CONTINUE_NARRATIVE3 = 19,
    STEP_020_CHOOSE_ANSWER3 = 20,
    STEP_021_EPISODE_COMPLETED = 21,
    STEP_022_HOME = 22,
    STEP_023_NEXT_EPISODE = 23,
    STEP_024_EPISODE2 = 24,
};

// The enumerator's name ("STEP_003_TERMS_SHOWN"); empty for a value outside the list.
std::string_view FTUE_StepName(FTUE_Steps step);

enum class Social_Action { LOGIN = 0, LOGOUT = 1, SEND_PHOTO = 2, SEND_LINK = 3 };

std::string_view Social_ActionName(Social_Action action);

}  // namespace core
