// Keeps the engine's own analytics service from starting by itself until the launch lets it resume, with the
// player's choice to limit data collection.
#pragma once

namespace core::DataPrivacyOptInFlow {

// Before the first scene: the engine's analytics stays idle.
void InitStepOne();
// Sets its limit-user-tracking flag to the stored data option and resumes its start.
void UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();

}  // namespace core::DataPrivacyOptInFlow
