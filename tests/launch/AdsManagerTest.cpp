// The ads front over the desktop ad service, through the real engine: its start behind the terms, one ad of each kind
// loaded, rewarded ads watched or left early, interstitials and their revenue, failed loads tried again after 2, 4
// and 8 s, the network each view names, and the offline, not-ready, disabled and no-consent cases.
#include <sstream>

#include <gtest/gtest.h>

#include "core/config/Config.h"
#include "economy/ads/AdsManager.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Preferences.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "sdk/desktop/BackendClient.h"
#include "sdk/desktop/DesktopAds.h"
#include "sdk/desktop/SimulationSheet.h"
#include "server/Operator.h"
#include "tests/launch/LaunchFixture.h"

namespace launch::testing {
namespace {

using core::AdsManager;

// Every test calls Start() first and then moves the session on with Run("wait ..."). Tests that
// change how the service starts or loads set the fault between Start() and the first wait, so that
// it is in place before the service begins.
class AdsJourney : public LaunchTest {
protected:
    // The launch, held in its scene for the service wait's ten seconds by a cloud backend that never answers.
    void Start() {
        // Launch() has to come first, because the stall is set through the session.
        Launch();
        session->Services()->AccountsFaults().Set(sdk::desktop::ClientFault::Stall);
    }
    AdsManager& Ads() {
        AdsManager* ads = AdsManager::Instance();
        EXPECT_NE(ads, nullptr);
        return *ads;
    }
    sdk::desktop::AdsFaults& Faults() { return *sdk::desktop::DesktopAdsFaults(); }
    // The events of that kind the game's backend has stored so far, oldest first.
    std::vector<base::Json> StoredEvents(const std::string& kind) {
        // The events come back as text with one JSON value to a line, so they are split and parsed
        // again here. A line that does not parse is dropped, which is why the caller checks the
        // count itself.
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(server::PrintEvents(DataFolder() / "backend", kind, out, error)) << error;
        std::vector<base::Json> stored;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (auto json = base::Json::TryParse(line)) stored.push_back(std::move(*json));
        }
        return stored;
    }

    // Counts every ad event of the manager from now on.
    void Listen() {
        // Call this once in a test: a second call would subscribe again and record every event
        // twice. Tests call it after the first wait, so the list holds only what their own shows
        // raise.
        AdsManager& ads = Ads();
        ads.OnRewardedViewed.Subscribe([this] { events.emplace_back("viewed"); });
        ads.OnRewardedDismiss.Subscribe([this] { events.emplace_back("dismiss"); });
        ads.OnRewardedFailToDisplay.Subscribe([this] { events.emplace_back("failed"); });
        ads.OnInterstitialDismiss.Subscribe(
            [this](bool shown) { events.emplace_back(shown ? "interstitial shown" : "interstitial skipped"); });
        // The entry leaves out the network and the amount, which are checked only for being
        // present and positive. The exact comparisons in the tests therefore rest on mediation,
        // currency and placement, as in "revenue applovin USD scene_change".
        AdsManager::OnInterstitialAdRevenuePaid().Subscribe(
            [this](const std::string& network, const std::string& mediation, double revenue,
                   const std::string& currency, const std::string& placement) {
                events.push_back("revenue " + mediation + " " + currency + " " + placement);
                EXPECT_FALSE(network.empty());
                EXPECT_GT(revenue, 0);
            });
    }

    // Entries stay in the order they were raised and tests compare the whole list, so an extra
    // event fails a test just as a missing one does.
    std::vector<std::string> events;
};

TEST_F(AdsJourney, StartsBehindTheTermsAndKeepsOneAdOfEachKindLoaded) {
    Start();
    EXPECT_FALSE(Ads().Initialized()) << "the service reports its start on a later frame";
    Run("wait 0.5");
    EXPECT_TRUE(Ads().Initialized());
    EXPECT_EQ(session->GetEngine().GetPreferences().GetInt("TC_ACCEPTED", 0), 1);
    EXPECT_TRUE(Ads().IsInterstitialReady());
    EXPECT_TRUE(Ads().IsRewardedReady());
}

TEST_F(AdsJourney, TheServiceReportsAnAdInTheOrderAPhoneWould) {
    Start();
    Run("wait 0.5");
    // These handlers sit on the service itself, beneath the manager, so the list shows the raw
    // reports and not the manager's reading of them.
    sdk::Ads& service = *sdk::GetServices().ads;
    std::vector<std::string> reports;
    // Not cleared between the cases; the "displayed" entry each case expects shows that it was
    // written again.
    std::string unit;
    sdk::AdUnitEvents& rewarded = service.Rewarded();
    rewarded.Displayed.Subscribe([&](const std::string& shown, const sdk::AdInfo&) {
        reports.emplace_back("displayed");
        unit = shown;
    });
    rewarded.RevenuePaid.Subscribe([&](const std::string&, const sdk::AdInfo& info) {
        // A wrong amount or placement is recorded under another word, so the comparison of the
        // lists fails on it.
        reports.emplace_back(info.revenue > 0 && info.placement == "spinning_wheel" ? "revenue" : "bad revenue");
    });
    rewarded.RewardReceived.Subscribe(
        [&](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { reports.emplace_back("reward"); });
    rewarded.Hidden.Subscribe([&](const std::string&, const sdk::AdInfo&) { reports.emplace_back("hidden"); });
    struct Case {
        std::string_view tap;
        std::vector<std::string> reports;
    };
    // Revenue belongs to the display and comes in both cases; leaving early costs only the reward.
    const Case cases[] = {{"Watch", {"displayed", "revenue", "reward", "hidden"}},
                          {"Close early", {"displayed", "revenue", "hidden"}}};
    for (const Case& sample : cases) {
        reports.clear();
        // The wait gives the next ad time to load, since the case before has used up the one that
        // was ready.
        Run("wait 0.5");
        ASSERT_TRUE(Ads().IsRewardedReady());
        Ads().ShowRewarded("spinning_wheel");
        EXPECT_TRUE(reports.empty()) << "nothing is reported inside the call";
        Run("until Simulated rewarded ad");
        Run("tap " + std::string(sample.tap));
        Run("wait 0.1");
        EXPECT_EQ(reports, sample.reports) << sample.tap;
        EXPECT_EQ(unit, "rewarded-production") << "the unit the deployment names";
    }
}

TEST_F(AdsJourney, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
    Start();
    Run("wait 0.5");
    Listen();
    Ads().ShowRewarded("home_rewarded_ad");
    Run("until Simulated rewarded ad");
    Shot("ad-rewarded");
    Run("tap Watch");
    Run("wait 0.5");
    EXPECT_EQ(events, std::vector<std::string>{"viewed"}) << "a close after the reward raises nothing";
    EXPECT_EQ(Ads().Placement(), "home_rewarded_ad");

    ASSERT_TRUE(Ads().IsRewardedReady()) << "the next one loads after the close";
    Ads().ShowRewarded("spinning_wheel");
    Run("until Simulated rewarded ad");
    Run("tap Close early");
    Run("wait 0.1");
    // The list was not cleared, so "viewed" is still the first ad's entry and "dismiss" is all
    // that the early close added.
    EXPECT_EQ(events, (std::vector<std::string>{"viewed", "dismiss"}));
    EXPECT_EQ(Ads().Placement(), "spinning_wheel");
}

TEST_F(AdsJourney, AnInterstitialClosesWithItsRevenueAndOneThatCannotShowIsSkipped) {
    Start();
    Run("wait 0.5");
    Listen();
    Ads().ShowInterstitial("scene_change");
    Run("until Simulated ad");
    ASSERT_NE(sdk::desktop::ShownSimulationSheet(), nullptr);
    EXPECT_EQ(sdk::desktop::ShownSimulationSheet()->outcomes, std::vector<std::string>{"Close"})
        << "an interstitial pays nothing, so it only closes";
    Run("tap Close");
    Run("wait 0.1");
    // The manager raises the dismissal before the revenue, and the revenue carries the placement
    // given to ShowInterstitial.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial shown", "revenue applovin USD scene_change"}));

    events.clear();
    // Both kinds must be loaded before displays are made to fail. With nothing loaded the
    // interstitial would raise nothing and the rewarded ad "dismiss", so the entries expected
    // below also prove that an ad was there.
    Run("wait 0.5");
    Faults().failDisplays = true;
    Ads().ShowInterstitial("");
    Ads().ShowRewarded("");
    Run("wait 0.1");
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial skipped", "failed"}));
    EXPECT_EQ(Ads().Placement(), "scene_change") << "an empty placement keeps the last one";
}

// Before the first revenue report of its kind an ad's view names no network; after one, that report's network.
TEST_F(AdsJourney, AViewNamesTheNetworkOfTheLastRevenueReportOrNone) {
    Start();
    Run("wait 0.5");
    // The three views are a failed display, a watched ad and another failed display. A failed
    // display is still stored as a view but brings no revenue report, so the first has no network
    // to name.
    Faults().failDisplays = true;
    Ads().ShowRewarded("spinning_wheel");
    Run("wait 0.5");
    Faults().failDisplays = false;
    Run("wait 0.5");
    Ads().ShowRewarded("spinning_wheel");
    Run("until Simulated rewarded ad");
    Run("tap Watch");
    Run("wait 0.5");
    Faults().failDisplays = true;
    Ads().ShowRewarded("spinning_wheel");
    Run("wait 0.5");

    std::vector<std::string> networks;
    for (const base::Json& event : StoredEvents("analytics")) {
        if (event.GetString("name") == "ad_view") {
            networks.push_back(event["params"].GetString("ad_network"));
        }
    }
    // The count has to stop the test when it is wrong, because the lines below index all three
    // entries.
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(networks[0], "unknown");
    EXPECT_NE(networks[1], "unknown");
    EXPECT_FALSE(networks[1].empty());
    // The third view had no revenue of its own, so it repeats the network reported for the second.
    EXPECT_EQ(networks[2], networks[1]);
}

TEST_F(AdsJourney, WithNothingLoadedAnInterstitialRaisesNothingAndARewardedOneIsDismissed) {
    Start();
    // Set before the first wait, so the very first loads already fail and neither kind has an ad
    // to show.
    Faults().failLoads = true;
    Run("wait 0.5");
    Listen();
    Ads().ShowInterstitial("endNarrative");
    Ads().ShowRewarded("home_rewarded_ad");
    Run("wait 0.1");
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});
    EXPECT_FALSE(sdk::desktop::IsSimulationSheetShowing());
}

TEST_F(AdsJourney, FailedLoadsAreTriedAgainAfterDoublingDelaysUntilOneLoads) {
    Start();
    Faults().failLoads = true;
    struct Check {
        double at;  // seconds since the launch
        int attempts;
    };
    // The loads start a frame after the launch and answer 0.3 s later; each retry does the same.
    const Check checks[] = {{0.5, 1}, {2.5, 1}, {2.8, 2}, {6.8, 2}, {7.1, 3}, {14.9, 3}};
    // Worked through: the first failure comes at about 0.3 s, so the count is 1 at 0.5 s. The
    // retry 2 s later answers at about 2.6 s, between the checks at 2.5 and 2.8. After 4 s more
    // the next answers at about 6.9 s, between 6.8 and 7.1. The 8 s delay then ends near 14.9 s,
    // with the count still 3.
    double now = 0;
    for (const Check& check : checks) {
        // The table holds times since the launch while "wait" takes a length, so from 2.5 to 2.8
        // it waits 0.3 s.
        Run("wait " + std::to_string(check.at - now));
        now = check.at;
        EXPECT_EQ(Ads().RetryAttemptInterstitial(), check.attempts) << "at " << check.at << " s";
        EXPECT_EQ(Ads().RetryAttemptRewarded(), check.attempts) << "at " << check.at << " s";
    }
    // Loads are mended before the fourth one answers at about 15.2 s, and the wait runs to 15.5 s,
    // so that retry is the one that succeeds.
    Faults().failLoads = false;
    Run("wait 0.6");
    EXPECT_EQ(Ads().RetryAttemptInterstitial(), 0) << "a load resets the count";
    EXPECT_TRUE(Ads().IsInterstitialReady());
    EXPECT_TRUE(Ads().IsRewardedReady());
}

TEST_F(AdsJourney, AFailedServiceStartIsTriedAgainAtOnce) {
    Start();
    Faults().failStart = true;
    Run("wait 0.2");
    EXPECT_FALSE(Ads().Initialized());
    EXPECT_TRUE(Logged("the ad service failed to start; starting it again"));
    // The manager keeps starting the service while the fault stands, so clearing it is enough: the
    // next try succeeds, and the half second also covers the first loads.
    Faults().failStart = false;
    Run("wait 0.5");
    EXPECT_TRUE(Ads().Initialized());
    EXPECT_TRUE(Ads().IsRewardedReady());
}

TEST_F(AdsJourney, DisabledAdsPassConsentButNeverLoad) {
    Start();
    // The switch must be off before the first wait, in which the manager would otherwise load its
    // ads.
    core::Config::UpdateConfigRemote(R"({"Ads": {"enabled": false}})");
    Run("wait 1");
    EXPECT_TRUE(Ads().Initialized());
    EXPECT_FALSE(Ads().IsInterstitialReady());
    EXPECT_FALSE(Ads().IsRewardedReady());
    // Taking the override away turns ads back on. If they had been loaded and merely hidden by the
    // switch, they would now count as ready.
    core::Config::UpdateConfigRemote("{}");
    EXPECT_FALSE(Ads().IsInterstitialReady()) << "nothing was loaded in this run";
}

TEST_F(AdsJourney, TheStoredAdsOptionWithholdsConsentFromTheService) {
    // The run without the option comes first, so the stored 1 cannot reach it.
    for (const bool optedOut : {false, true}) {
        Start();
        // The stored value works in reverse: 1 means the player opted out, and the service is told
        // there is no consent. It is written before the wait in which the service starts and takes
        // the consent.
        if (optedOut) {
            session->GetEngine().GetPreferences().SetInt("TC_OPTION_ADS", 1);
        }
        Run("wait 0.5");
        Ads().ShowMediationDebugger();
        const sdk::desktop::SheetRequest* sheet = sdk::desktop::ShownSimulationSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet->body.find(optedOut ? "Consent: no" : "Consent: yes"), std::string::npos) << sheet->body;
        // The first session has to end before the loop launches another.
        session.reset();
    }
}

TEST_F(AdsJourney, OfflineAdsAnswerWithTheNetworkPopupAndTheirDismissal) {
    Start();
    Run("wait 0.5");
    Listen();
    // The connection goes only after both ads have loaded, so what follows is due to being offline
    // and not to a missing ad.
    Run("network off");
    Ads().ShowRewarded("home_rewarded_ad");
    // No frame runs between the call and this check, so the dismissal is raised inside
    // ShowRewarded. Closing the popup later must not add a second one.
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"}) << "the rewarded dismissal comes at once";
    Run("wait 0.5");
    EXPECT_TRUE(Shows("No connection"));
    EXPECT_TRUE(Shows("Check your connection and try again."));
    Shot("ad-offline");
    Run("tap OK");
    Run("wait 1");
    Ads().ShowInterstitial("scene_change");
    Run("wait 0.6");
    // The popup is open by now, but the list still holds only the rewarded entry; "interstitial
    // skipped" joins it once OK is tapped.
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"}) << "the interstitial's waits for the popup";
    Run("tap OK");
    Run("wait 1");
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "interstitial skipped"}));
}

}  // namespace
}  // namespace launch::testing
