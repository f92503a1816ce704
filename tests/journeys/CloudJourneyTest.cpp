// Launches whose progress travels through the cloud: one offline, whose games are kept on the device and reach the
// cloud at the next launch online, a second device that takes an account over through the conflict popup, and a
// kill while that popup is open, after which the account's cloud copy waits for the player's answer.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "home/popups/PopupSignin.h"
#include "services/cloud/FirebaseManager.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

std::string GamesPlayed(const base::Json& profile) {
    const base::Json* status = profile.Find("status");
    return status != nullptr ? status->GetString("gamesplayed") : std::string();
}

std::string CreatedAt(const base::Json& profile) {
    const base::Json* status = profile.Find("status");
    return status != nullptr ? status->GetString("creationts") : std::string();
}

class CloudJourney : public Journey {
protected:
    // The first episode (no template yet) has the player name their heroine and saves; the next launch goes home.
    void NameTheHeroine(std::string_view name) {
        core::Game& game = *core::App::GetGame();
        game.PlayerNameSet("sunvara_6", name);
        game.Save(true, true);
        Run("wait 2");
    }

    // The account popup, as the home's account button opens it: the social network's button, then the account in
    // the simulated picker.
    void LinkTheSocialAccount(std::string_view shots) {
        core::PopupSignin::Show(nullptr);
        Run("until Keep your story safe");
        Run("wait 0.5");
        Shot(std::string(shots) + "-signin");
        Run("tap Social network");
        Run("until Alex");
        Shot(std::string(shots) + "-picker");
        Run("tap Alex");
    }

    // A tablet whose player has named her heroine and linked the social account, back at home.
    void LinkATabletThatHasPlayed(std::string_view shots) {
        Launch("tablet");
        Arrive("6_Narrative");
        NameTheHeroine("Rosa");
        Quit();
        Launch("tablet");
        Arrive("2_MyLibrary");
        LinkTheSocialAccount(shots);
        Run("until 2_MyLibrary");
    }
};

TEST_F(CloudJourney, AnOfflineLaunchKeepsItsGamesAndALaterOnlineLaunchBringsThemToTheCloud) {
    Launch();
    Arrive("6_Narrative");
    Quit();
    ASSERT_EQ(GamesPlayed(CloudNode("phone")), "1");

    Launch();
    Run("network off");
    // Offline, the launch plays on from what the device keeps: no sync question stops it.
    Arrive("6_Narrative");
    Shot("offline-arrived");
    EXPECT_EQ(Run("screen")["popup"], base::Json()) << "no popup waits offline";
    Quit();
    EXPECT_EQ(GamesPlayed(DiskProfile("phone")), "2") << "the offline game is kept on the device";
    EXPECT_EQ(GamesPlayed(CloudNode("phone")), "1");

    Launch();
    Arrive("6_Narrative");
    Quit();
    EXPECT_EQ(GamesPlayed(DiskProfile("phone")), "3");
    // Online again, the launch uploads what was played offline, and its close uploads the game it counted itself.
    EXPECT_EQ(GamesPlayed(CloudNode("phone")), "3") << "the cloud holds what the device holds";

    // An upload the backend refuses is reported to the backend's analytics and is not tried again; the next launch
    // finds the device's profile newer and brings the cloud up to date.
    Launch();
    Arrive("6_Narrative");
    backend.SetFault("/db", server::Fault::Unavailable);
    core::App::GetGame()->Save(true, true);
    Run("wait 2");
    backend.ClearFaults();
    const std::vector<base::Json> events = AnalyticsEvents();
    EXPECT_TRUE(std::ranges::any_of(
        events, [](const base::Json& event) { return event.GetString("name") == "exception_saving"; }));
    Quit();
    Launch();
    Arrive("6_Narrative");
    Quit();
    EXPECT_EQ(GamesPlayed(CloudNode("phone")), "5");
    EXPECT_EQ(GamesPlayed(DiskProfile("phone")), "5");

    // A device whose stored time stamp is no number reports it to the backend, and takes the cloud's game as the
    // one to play on; its next save stamps the time again.
    Launch();
    Arrive("6_Narrative");
    core::App::GetGame()->SetTimestamp("yesterday");
    core::App::GetGame()->Save(true, false);
    Kill();
    Launch();
    Arrive("6_Narrative");
    const std::vector<base::Json> reported = AnalyticsEvents();
    EXPECT_TRUE(std::ranges::any_of(reported, [](const base::Json& event) {
        return event.GetString("name") == "reported_errors" &&
               base::Contains(At(event, {"params", "error"}).Dump(), "yesterday");
    }));
    Quit();
    EXPECT_NE(At(DiskProfile("phone"), {"progress"}).GetString("timestamp"), "yesterday");
}

TEST_F(CloudJourney, ASecondDeviceTakesTheAccountOverEitherWayThroughTheConflictPopup) {
    struct Way {
        std::string_view device;
        std::string_view button;
        bool keepsOwn;
    };
    LinkATabletThatHasPlayed("tablet");
    // The account's story variables hold a later episode without the first: incomplete for a device taking them.
    core::FirebaseManager::SaveLevelNarrativeVars(6, 3, {{"later", base::Json(true)}});
    Run("wait 2");
    Quit();
    const std::string owner = Uid("tablet");
    const std::string tabletCreated = CreatedAt(DiskProfile("tablet"));

    for (const Way way : {Way{"phone", "Use cloud", false}, Way{"laptop", "Keep device", true}}) {
        SCOPED_TRACE(way.button);
        Launch(way.device);
        Arrive("6_Narrative");
        NameTheHeroine("Sam");
        Quit();
        Launch(way.device);
        Arrive("2_MyLibrary");
        const std::string ownCreated = CreatedAt(DiskProfile(way.device));
        ASSERT_NE(ownCreated, tabletCreated);

        const std::size_t eventsBefore = AnalyticsEvents().size();
        LinkTheSocialAccount(way.device);
        Run("until Two saved stories");
        Run("wait 0.5");
        Shot(std::string(way.device) + "-conflict");
        EXPECT_EQ(Uid(way.device), owner) << "signed in as the account that owns the social login";
        Run("tap " + std::string(way.button));
        Run("until Yes");
        Run("wait 0.5");
        Shot(std::string(way.device) + "-confirm");
        Run("tap Yes");
        Run("wait 3");
        const auto incompleteVarsLogged = [this, eventsBefore] {
            const std::vector<base::Json> events = AnalyticsEvents();
            return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(),
                               [](const base::Json& event) {
                                   return event.GetString("name") == "developer_log" &&
                                          base::Contains(event.Dump(), "incomplete_vars");
                               });
        };
        // The cloud's story variables lack the first episode: the developer log says so when they are taken.
        EXPECT_EQ(way.keepsOwn ? incompleteVarsLogged() : Until(incompleteVarsLogged), !way.keepsOwn);
        Shot(std::string(way.device) + "-after");
        EXPECT_FALSE(Popup());
        EXPECT_FALSE(Shows("Loading")) << "the choice's finish hides the loading overlay";
        Quit();

        const std::string kept = way.keepsOwn ? ownCreated : tabletCreated;
        EXPECT_EQ(CreatedAt(DiskProfile(way.device)), kept);
        EXPECT_EQ(CreatedAt(CloudNode(way.device)), kept);
    }
}

TEST_F(CloudJourney, AKillDuringAnAccountSwitchAsksAgainBeforeTheAccountsCloudCopyIsWritten) {
    LinkATabletThatHasPlayed("switch-tablet");
    Run("wait 2");
    Quit();
    const std::string tabletCreated = CreatedAt(DiskProfile("tablet"));

    // The phone's own profile is newer and well played: without a question its upload would win.
    Launch("phone");
    Arrive("6_Narrative");
    NameTheHeroine("Sam");
    core::App::GetGame()->SetGamesPlayed(5);
    core::App::GetGame()->Save(true, true);
    Quit();
    Launch("phone");
    Arrive("2_MyLibrary");
    const std::string phoneCreated = CreatedAt(DiskProfile("phone"));
    ASSERT_NE(phoneCreated, tabletCreated);
    LinkTheSocialAccount("switch-phone");
    Run("until Two saved stories");
    Kill();
    ASSERT_EQ(CreatedAt(CloudNode("phone")), tabletCreated);

    Launch("phone");
    Run("until Two saved stories");
    Run("wait 0.5");
    Shot("switch-phone-asked-again");
    EXPECT_EQ(CreatedAt(CloudNode("phone")), tabletCreated) << "the account's cloud copy waits for the answer";
    EXPECT_EQ(CreatedAt(DiskProfile("phone")), phoneCreated);
    Run("tap Use cloud");
    Run("until Yes");
    Run("tap Yes");
    Run("wait 3");
    EXPECT_FALSE(Popup());
    Quit();
    EXPECT_EQ(CreatedAt(DiskProfile("phone")), tabletCreated);

    // Answered once, the switch is over: the next launch asks nothing.
    Launch("phone");
    Arrive("2_MyLibrary");
    Run("wait 2");
    EXPECT_FALSE(Popup());
    Quit();
    EXPECT_EQ(CreatedAt(CloudNode("phone")), tabletCreated);
}

}  // namespace
}  // namespace journeys::testing
