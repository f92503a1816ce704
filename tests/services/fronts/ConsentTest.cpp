/*
 * Checks the acceptance of the legal terms and the resume of the engine's analytics that depends
 * on the data choice. UserConsent keeps the acceptance twice, as a stored preference and as a
 * cache that Init and CacheConsent fill from it; accepting goes by the cache, then writes the
 * preference, calls the subscribers and sends an analytics event. Tests therefore call Init before
 * they subscribe or accept, and change the preference behind the cache to tell the two apart.
 */
#include "engine/host/Preferences.h"
#include "services/consent/DataPrivacyOptInFlow.h"
#include "services/consent/UserConsent.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

class ConsentTest : public FrontsTest {
protected:
    Game& game = Profile();
    // Counts by name, so other events in the list do not disturb the result.
    int TermsEvents() const {
        int count = 0;
        for (const auto& event : analytics->events) count += event.name == "terms_accept" ? 1 : 0;
        return count;
    }
};

TEST_F(ConsentTest, OnlyAStoredValueAboveZeroCountsAsAccepted) {
    for (const auto& [stored, accepted] : std::vector<std::pair<std::optional<int>, bool>>{
             {std::nullopt, false}, {0, false}, {-1, false}, {1, true}, {7, true}}) {
        // Removed on each round so that the row without a value really tests an absent key, not
        // what the round before left.
        preferences.DeleteKey("TC_ACCEPTED");
        if (stored) preferences.SetInt("TC_ACCEPTED", *stored);
        UserConsent::Init();
        EXPECT_EQ(UserConsent::LegalTermsAccepted(), accepted) << stored.value_or(-99);
    }
}

TEST_F(ConsentTest, ASubscriberRunsAtTheAcceptanceOrAtOnceWhenItCameLater) {
    UserConsent::Init();
    int early = 0;
    int late = 0;
    UserConsent::TermsAccepted([&] { ++early; });
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(UserConsent::TryAcceptLegalTerms());
    EXPECT_EQ(early, 1);
    EXPECT_EQ(preferences.GetInt("TC_ACCEPTED"), 1);
    EXPECT_EQ(TermsEvents(), 1);

    UserConsent::TermsAccepted([&] { ++late; });
    EXPECT_EQ(late, 1) << "called during the subscription";
    EXPECT_FALSE(UserConsent::TryAcceptLegalTerms()) << "a second acceptance is a no-op";
    EXPECT_EQ(early + late, 2);
    EXPECT_EQ(TermsEvents(), 1);
}

TEST_F(ConsentTest, AOneCallSubscriberIsCalledOnceEvenWhenTheEventComesAgain) {
    UserConsent::Init();
    int calls = 0;
    UserConsent::WhenTermsAccepted(game, [&] { ++calls; });
    UserConsent::TryAcceptLegalTerms();
    // The options popup may write the preference and accept again after a wipe of the cache.
    preferences.DeleteKey("TC_ACCEPTED");
    // Reads the deleted preference back into the cache, so the acceptance lapses and the next one
    // raises the event again. The count must stay at 1 even so.
    UserConsent::CacheConsent();
    UserConsent::TryAcceptLegalTerms();
    EXPECT_EQ(calls, 1);
    // A new subscription has its own single call, which takes the count from 1 to 2.
    UserConsent::WhenTermsAccepted(game, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "at once when already accepted";
}

TEST_F(ConsentTest, AcceptingTestsTheCacheNotTheStoredValue) {
    UserConsent::Init();
    preferences.SetInt("TC_ACCEPTED", 1);  // what the options popup's Continue writes first
    int raised = 0;
    UserConsent::TermsAccepted([&] { ++raised; });
    // The cache still holds the refusal read by Init. A test of the stored 1 would return false
    // here and leave the subscriber uncalled.
    EXPECT_TRUE(UserConsent::TryAcceptLegalTerms());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(TermsEvents(), 1);
}

TEST_F(ConsentTest, TheEnginesAnalyticsWaitsAndResumesWithTheDataChoice) {
    DataPrivacyOptInFlow::InitStepOne();
    EXPECT_EQ(analytics->engineStartOnLaunch, false);
    DataPrivacyOptInFlow::UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();
    EXPECT_EQ(analytics->engineLimitTracking, false) << "no data option: tracking is not limited";
    preferences.SetInt("TC_OPTION_DATA", 1);
    DataPrivacyOptInFlow::UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();
    EXPECT_EQ(analytics->engineLimitTracking, true);
    // Each call resumes the analytics, with the tracking limit read afresh from the preference.
    EXPECT_EQ(analytics->engineResumes, 2);
}

}  // namespace
}  // namespace core::testing
