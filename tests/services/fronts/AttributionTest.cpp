/*
 * Drives AppsFlyerWrapper against a recording attribution service that can be told to fail. The
 * service starts only after two things have come together, the launch's transparency check and an
 * instance id; tests either raise the real signals or call the wrapper's handlers in their place.
 * Starts, events and ad revenue are recorded separately, so a test can tell a started service from
 * one that reports. The static senders go out without a wrapper being named.
 */
#include "base/Log.h"
#include "core/launch/RunnerLaunch.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class AttributionTest : public FrontsTest {
protected:
    // Taken from the running app's object and dereferenced at once, so the app must hold a
    // wrapper.
    AppsFlyerWrapper& Wrapper() { return *App::main()->GetObject().GetComponentInChildren<AppsFlyerWrapper>(true); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& [name, values] : attribution->events) names.push_back(name);
        return names;
    }
};

TEST_F(AttributionTest, TheServiceStartsOnTheBackendsFirstInstanceIdWithTheDataChoices) {
    // A stored 1 is the player's choice to limit data and turns up as anonymizeUser; the flag for
    // the terms screen stays false.
    preferences.SetInt("TC_OPTION_DATA", 1);
    // The ad service's start report arrives on the first frame after the start-up, before any component of the
    // launch scene has started: the launch's check is raised then.
    RunnerLaunch::OnTransparencyChecked().Raise();
    EXPECT_TRUE(Logged("--- AppsFlyerWrapper OnTransparencyChecked"));
    Step(1);
    EXPECT_THAT(attribution->starts, IsEmpty()) << "not before the backend has its id";
    StartBackend();
    ASSERT_EQ(attribution->starts.size(), 1u);
    EXPECT_TRUE(attribution->starts[0].anonymizeUser);
    EXPECT_FALSE(attribution->starts[0].anonymizeFromTermsScreen);
    // The recorded value is optional, so this also proves that the ad revenue module was started.
    EXPECT_EQ(attribution->adRevenueDebug, false);

    // A later id changes nothing, whether it comes by the event or by a direct call.
    FirebaseManager::OnInstanceId().Raise(std::string("second"));
    Wrapper().Initialize(std::string("third"));
    EXPECT_EQ(attribution->starts.size(), 1u) << "started once";

    Wrapper().OnInterstitialAdRevenuePaid("network", "mediation-x", 0.25, "USD", "unit-1");
    ASSERT_EQ(attribution->revenues.size(), 1u);
    EXPECT_EQ(attribution->revenues[0].mediationNetwork, "mediation") << "the module's own id, not the one passed";
    EXPECT_EQ(attribution->revenues[0].additional.at("ad_unit"), "unit-1");
}

TEST_F(AttributionTest, AFailedStartIsLoggedAndTheAdRevenueModuleStillStarts) {
    attribution->failStart = true;
    Step(1);
    Wrapper().OnTransparencyChecked();
    // A missing id does not hold the start back: the attempt is made, and the refusal logged below
    // is the service's answer to it.
    Wrapper().Initialize(std::nullopt);
    EXPECT_TRUE(Logged("the service refused to start"));
    EXPECT_TRUE(attribution->adRevenueDebug.has_value());
}

TEST_F(AttributionTest, EventsCarryTheirValuesAsTextsAndNeverFailTheCaller) {
    // The numbers 7 and 1 arrive as the texts "7" and "1", under af_content_id and af_price.
    AppsFlyerWrapper::Send_TicketSpent("unlock_episode", 7, 1);
    AppsFlyerWrapper::Send_ChoiceGemsSpent("S04_V01_E02_CHOICE00003_1", 15);
    AppsFlyerWrapper::Send_CharacterCustomizationGemsSpent("closet", "hair.3", 30);
    AppsFlyerWrapper::Send_ChoiceSelected("S04_V01_E02_CHOICE00003_1");
    AppsFlyerWrapper::Send_QuestCompleted("episodes");
    AppsFlyerWrapper::Send_AppOpened();
    EXPECT_THAT(EventNames(), ElementsAre("spend_tickets", "spend_gems_choice", "spend_gems_closet", "choice_selected",
                                          "quest_completed", "app_opened"));
    const auto& tickets = attribution->events[0].second;
    EXPECT_EQ(tickets.at("af_content_id"), "7");
    EXPECT_EQ(tickets.at("af_price"), "1");
    EXPECT_EQ(attribution->events[1].second.at("af_content_type"), "choice");

    attribution->failEvents = true;
    // The service now fails on each event, and the sender has to keep that from its caller.
    EXPECT_NO_THROW(AppsFlyerWrapper::Send_AppOpened());
}

TEST_F(AttributionTest, ADevelopmentBuildReportsNothingButStillStartsTheService) {
    // Set before the start, because the start hands the debug flag to the ad revenue module.
    host.SetDevelopmentBuild(true);
    Step(1);
    Wrapper().OnTransparencyChecked();
    Wrapper().Initialize(std::string("id"));
    EXPECT_EQ(attribution->starts.size(), 1u);
    EXPECT_EQ(attribution->adRevenueDebug, true);
    AppsFlyerWrapper::Send_AppOpened();
    Wrapper().OnInterstitialAdRevenuePaid("network", "mediation", 1, "USD", "unit");
    EXPECT_THAT(attribution->events, IsEmpty());
    EXPECT_THAT(attribution->revenues, IsEmpty());
}

TEST_F(AttributionTest, WithoutTheServiceAFrontLogsAnErrorAndStaysIdle) {
    // Removed after the app's own wrapper was made, so the test covers both a front born without
    // the service and one that loses it. With no service to record anything, the checks read the
    // wrappers' own state.
    sdk::GetServices().attribution.reset();
    std::vector<std::string> errors;
    // The sink writes into errors, which is declared first and so outlives it.
    const base::Log::ScopedSink sink{[&errors](base::Log::Level level, std::string_view text) {
        if (level == base::Log::Level::Error) errors.emplace_back(text);
    }};
    auto& front = engine::Object::Create("Attribution").AddComponent<AppsFlyerWrapper>();
    EXPECT_TRUE(front.IsIdle());
    EXPECT_THAT(errors, ElementsAre(HasSubstr("the attribution service is missing")));
    RunnerLaunch::OnTransparencyChecked().Raise();
    StartBackend();
    EXPECT_FALSE(front.IsStarted());
    EXPECT_FALSE(Wrapper().IsStarted()) << "the front made before the service went stays quiet too";
}

}  // namespace
}  // namespace core::testing
