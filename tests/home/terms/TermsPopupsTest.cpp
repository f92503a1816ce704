// The terms popups over a started game core: what each button does, the legal switches that hold Continue back,
// the options stored and read back, and the landmark of the first sight of the terms.
#include <string>
#include <utility>
#include <vector>

#include "core/config/BuildProfile.h"
#include "engine/host/Preferences.h"
#include "engine/ui/Toggle.h"
#include "home/terms/PopupOptionsTC.h"
#include "home/terms/PopupTC.h"
#include "services/consent/UserConsent.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

// The order matters: StoredOptions walks this list, so the expected vectors in the tests must
// follow it too. TC_ACCEPTED is not among the keys, which is why the tests check the acceptance on
// its own.
const std::vector<std::string> OPTION_KEYS = {"TC_OPTION_EMAIL", "TC_OPTION_ADS", "TC_OPTION_DATA",
                                              "TC_OPTION_DATA_POPUP", "TC_OPTION_SELLINFO"};

class TermsPopupsTest : public FrontsTest {
protected:
    // The stored acceptance is deleted before UserConsent::Init, so consent starts up with the
    // terms not yet accepted. The two addresses are what the read buttons are expected to open.
    TermsPopupsTest() {
        auto& variables = Project::Environment().Variables.items;
        variables.push_back({"url/terms", "https://example.org/terms"});
        variables.push_back({"url/privacy", "https://example.org/privacy"});
        preferences.DeleteKey("TC_ACCEPTED");
        UserConsent::Init();
        acceptance = UserConsent::TermsAccepted([this] { ++acceptances; });
    }
    // The handler captures this fixture while UserConsent is reached statically, so it has to be
    // taken off before the counters it raises are gone.
    ~TermsPopupsTest() override { UserConsent::RemoveTermsAccepted(acceptance); }

    // The callback handed over here raises closed, and it follows the player into the options
    // popup: closed stays at 0 while the options are open and becomes 1 once Continue has finished
    // there.
    PopupTC& OpenTerms() {
        PopupTC* popup = PopupTC::Show([this] { ++closed; });
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    // Through the terms popup, as the player goes.
    PopupOptionsTC& OpenOptions() {
        OpenTerms().OnPopupPanelButtonClick("options", nullptr);
        Seconds(1);
        // The cast gives null when some other popup is in front, so the check proves both that the
        // options opened and that they lie on top.
        auto* options = dynamic_cast<PopupOptionsTC*>(PopupManager::Instance()->FrontPopup());
        EXPECT_NE(options, nullptr);
        return *options;
    }
    // A tap on a switch, which also runs what the template wired to its change.
    static void Tap(const engine::Ref<engine::ui::Toggle>& toggle) { toggle->SetOn(!toggle->IsOn()); }
    static bool Blocked(const PopupOptionsTC& options) { return options.blockedContinue->ActiveSelf(); }
    // A key that is absent is left out instead of being listed as 0. A deleted option and one
    // stored as 0 therefore give different lists, and the tests can tell them apart.
    std::vector<std::string> StoredOptions() const {
        std::vector<std::string> stored;
        for (const std::string& key : OPTION_KEYS) {
            if (preferences.HasKey(key)) stored.push_back(key + "=" + std::to_string(preferences.GetInt(key)));
        }
        return stored;
    }
    int Landmarks() const {
        int count = 0;
        for (const auto& event : analytics->events) count += event.name == "ftue_landmark" ? 1 : 0;
        return count;
    }

    int closed = 0;
    int acceptances = 0;
    engine::Subscription acceptance;
};

TEST_F(TermsPopupsTest, TheTermsButtonsAcceptReadOrLeadToTheOptions) {
    PopupTC& terms = OpenTerms();
    // The spaces and mixed case are deliberate: the button's name is still recognised, as the
    // first opened address below shows.
    terms.OnPopupPanelButtonClick(" ReadTS ", nullptr);
    terms.OnPopupPanelButtonClick("readprivacy", nullptr);
    terms.OnPopupPanelButtonClick("close", nullptr);  // neither a tap outside nor the back key closes it
    Seconds(1);
    EXPECT_EQ(host.OpenedAddresses(),
              (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy"}));
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), &terms);

    terms.OnPopupPanelButtonClick("accept", nullptr);
    // The second press comes while the popup is still going. It must add nothing, so closed and
    // acceptances both end at 1 rather than 2.
    terms.OnPopupPanelButtonClick("accept", nullptr);
    EXPECT_EQ(closed, 0) << "the callback waits until the popup has gone";
    // The cached answer is already true here, a full second before the closing callback runs.
    EXPECT_TRUE(UserConsent::cachedTermsAccepted());
    Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(acceptances, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());

    // Opened again once accepted, the acceptance stays as it is and the callback still runs.
    OpenTerms().OnPopupPanelButtonClick("accept", nullptr);
    Seconds(1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(acceptances, 1);
}

TEST_F(TermsPopupsTest, ContinueWaitsForBothLegalSwitchesThenStoresAndAccepts) {
    PopupOptionsTC& options = OpenOptions();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(options.toggleTS->IsOn());
    EXPECT_FALSE(options.togglePRIVACY->IsOn());
    EXPECT_TRUE(Blocked(options));
    Tap(options.toggleTS);
    EXPECT_TRUE(Blocked(options));
    // This calls the handler directly instead of tapping the screen, so the popup itself has to
    // refuse while one legal switch is still off.
    options.OnPopupPanelButtonClick("continue", nullptr);
    Seconds(1);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), &options) << "a blocked Continue does nothing";
    EXPECT_FALSE(preferences.HasKey("TC_ACCEPTED"));

    Tap(options.togglePRIVACY);
    EXPECT_FALSE(Blocked(options));
    // The data switch stands for two keys. Turning it on stores both TC_OPTION_DATA and
    // TC_OPTION_DATA_POPUP, so two switches give three entries in the list below.
    Tap(options.toggleDATA);
    Tap(options.toggleSELLINFO);
    options.OnPopupPanelButtonClick("continue", nullptr);
    EXPECT_EQ(preferences.GetInt("TC_ACCEPTED"), 1) << "stored as soon as the popup starts going";
    // The key is written at once, but the acceptance is announced later, after the popup has had
    // its second to go.
    EXPECT_EQ(acceptances, 0);
    Seconds(1);
    // Email and ads were never switched on, so they have no key at all rather than a 0.
    EXPECT_EQ(StoredOptions(),
              (std::vector<std::string>{"TC_OPTION_DATA=1", "TC_OPTION_DATA_POPUP=1", "TC_OPTION_SELLINFO=1"}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(acceptances, 1);
    EXPECT_TRUE(UserConsent::cachedTermsAccepted());
}

TEST_F(TermsPopupsTest, TheOptionsShowWhatIsStoredAndSwitchingOffDeletesIt) {
    for (const std::string& key : OPTION_KEYS) preferences.SetInt(key, 1);
    preferences.SetInt("TC_OPTION_EMAIL", -1);  // only a value above 0 counts
    // Accepting before the popup opens makes both legal switches start on, which leaves Continue
    // free. It also raises acceptances to 1, the number checked at the end.
    ASSERT_TRUE(UserConsent::TryAcceptLegalTerms());
    PopupOptionsTC& options = OpenOptions();
    EXPECT_TRUE(options.toggleTS->IsOn());
    EXPECT_TRUE(options.togglePRIVACY->IsOn());
    EXPECT_FALSE(Blocked(options));
    EXPECT_FALSE(options.toggleEMAIL->IsOn());
    EXPECT_TRUE(options.toggleADS->IsOn());
    EXPECT_TRUE(options.toggleDATA->IsOn());
    EXPECT_TRUE(options.toggleSELLINFO->IsOn());

    // Data starts on, so this tap turns it off and Continue removes both of its keys. Email starts
    // off because of its -1, so the next tap turns it on and replaces the -1 with 1. Ads and sell
    // info keep their 1 untouched.
    Tap(options.toggleDATA);
    Tap(options.toggleEMAIL);
    options.OnPopupPanelButtonClick("continue", nullptr);
    Seconds(1);
    EXPECT_EQ(StoredOptions(),
              (std::vector<std::string>{"TC_OPTION_EMAIL=1", "TC_OPTION_ADS=1", "TC_OPTION_SELLINFO=1"}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(acceptances, 1) << "accepted once, before the options opened";
}

TEST_F(TermsPopupsTest, QuittingStoresNothing) {
    PopupOptionsTC& options = OpenOptions();
    Tap(options.toggleTS);
    Tap(options.togglePRIVACY);
    Tap(options.toggleADS);
    // With both legal switches on, Continue would be free, so the empty result shows that the
    // switches themselves write nothing before Continue.
    options.OnPopupPanelButtonClick("quitapp", nullptr);
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(StoredOptions(), std::vector<std::string>{});
    EXPECT_FALSE(preferences.HasKey("TC_ACCEPTED"));
    EXPECT_EQ(closed, 0);
}

TEST_F(TermsPopupsTest, TheFirstSightOfTheTermsIsALandmarkOnce) {
    OpenSaveGate();
    OpenTerms().OnPopupPanelButtonClick("accept", nullptr);
    Seconds(1);
    // The second opening goes on into the options after an acceptance. Neither that sight of the
    // terms nor the options popup may send another landmark.
    OpenTerms().OnPopupPanelButtonClick("options", nullptr);
    Seconds(1);
    EXPECT_EQ(Profile().FTUE_Landmark(), 3);
    EXPECT_EQ(Landmarks(), 1);
}

}  // namespace
}  // namespace core::testing
