/*
 * Starts the engine analytics in two steps: the first turns off its start at launch, the second
 * copies the stored opt-out into its tracking limit and then resumes the start, so the limit is
 * set before the engine runs. Without an analytics service both steps do nothing.
 */
#include "services/consent/DataPrivacyOptInFlow.h"

#include "core/config/Constants.h"
#include "core/util/StoredPrefsEx.h"
#include "sdk/Analytics.h"
#include "sdk/Services.h"

namespace core::DataPrivacyOptInFlow {

void InitStepOne() {
    if (sdk::Analytics* service = sdk::GetServices().analytics.get()) {
        service->SetEngineStartOnLaunch(false);
    }
}

void UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization() {
    if (sdk::Analytics* service = sdk::GetServices().analytics.get()) {
        service->SetEngineLimitUserTracking(StoredPrefsEx::Get(Constants::PREFS_TC_OPT_OUT_DATA));
        service->ResumeEngineStart();
    }
}

}  // namespace core::DataPrivacyOptInFlow
