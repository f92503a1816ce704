// The settings hub of the home scene and the episode's settings, by taps, on a narrow, a common and a wide phone:
// every switch stays as the player left it over a restart of the game, in both popups, and notifications left off
// leave no notice with the device when the game is put away; a sign-in from the hub reloads the home scene, whose
// hub then shows the signed-in player's id, and no sign-in outlives its popup. A picture of each screen goes to
// build/pictures/settings.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "home/runner/RunnerLibrary.h"
#include "home/settings/PopupHUB.h"
#include "home/settings/SettingsPopup.h"
#include "sdk/Services.h"
#include "sdk/desktop/DesktopNotifications.h"
#include "sdk/desktop/SimulationSheet.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view STORY = "6_Narrative";

// The switches as a popup shows them, true for on; notifications only in the hub.
struct Switches {
    bool fx = true;
    bool music = true;
    bool notifications = true;
    bool operator==(const Switches&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Switches& shown) {
    return out << "fx " << shown.fx << ", music " << shown.music << ", notifications " << shown.notifications;
}

bool Shown(const engine::Ref<engine::Object>& offMark) {
    return !(offMark && offMark->ActiveInHierarchy());
}

class HomeSettingsJourney : public PhoneJourney {
protected:
    HomeSettingsJourney() : PhoneJourney("settings") {}

    void Relaunch() {
        Quit();
        Launch();
        Arrive(HOME);
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.5");
    }
    std::string Front() { return Popup().value_or(""); }

    // The front settings popup's switches, as its marks show them.
    Switches ShownSwitches() {
        const auto* popup = dynamic_cast<core::SettingsPopup*>(core::PopupManager::Instance()->FrontPopup());
        EXPECT_NE(popup, nullptr) << Front();
        if (popup == nullptr) {
            return {};
        }
        const auto* hub = dynamic_cast<const core::PopupHUB*>(popup);
        return {Shown(popup->m_crossFx), Shown(popup->m_crossMusic),
                hub == nullptr || Shown(hub->m_crossNotifications)};
    }
    // The notices the game leaves with the device when the player puts it away, then the player is back.
    std::size_t NoticesOnLeaving() {
        Run("pause");
        const auto* device =
            dynamic_cast<const sdk::desktop::DesktopNotifications*>(sdk::GetServices().notifications.get());
        const std::size_t scheduled = device != nullptr ? device->Scheduled().size() : 0;
        Run("resume");
        Run("wait 0.5");
        return scheduled;
    }
    static Switches Stored() { return {core::Game::Fx(), core::Game::Music(), core::Game::Notifications()}; }

    // The hub from the home page's settings button.
    void OpenTheHub() {
        Tap("Settings");
        ASSERT_EQ(Front(), "PopupHUB");
    }
    // The story from the resume card and the preview's play button; past its introduction, as a player would tap
    // through it, the story's home button opens its settings.
    void OpenTheEpisodesSettings() {
        Tap("Continue");
        Run("wait 1");
        Tap("Play");
        Arrive(STORY);
        for (int i = 0; i < 200 && !session->Execute("tap Home").GetBool("ok"); ++i) {
            session->Execute("tap ClickScreen");
            Run("wait 0.5");
        }
        Run("wait 1");
        ASSERT_EQ(Front(), "PopupSettings");
    }
};

TEST_P(HomeSettingsJourney, EverySwitchIsKeptOverARestartInTheHubAndInTheEpisode) {
    LaunchHomeAfterTheFirstEpisode();
    EXPECT_GT(NoticesOnLeaving(), 0u) << "with notifications on, a reminder waits";
    OpenTheHub();
    Picture("hub");
    EXPECT_EQ(ShownSwitches(), Switches{});
    Tap("Sound effects");
    Tap("Music");
    Tap("Notifications");
    Picture("hub-all-off");
    EXPECT_EQ(ShownSwitches(), (Switches{false, false, false}));
    EXPECT_EQ(Stored(), (Switches{false, false, false}));
    Tap("Close");
    EXPECT_EQ(Front(), "");

    // After a restart the hub shows them as left; one switched back on stays apart from the others.
    Relaunch();
    EXPECT_EQ(Stored(), (Switches{false, false, false}));
    EXPECT_EQ(NoticesOnLeaving(), 0u) << "notifications stay off";
    OpenTheHub();
    Picture("hub-after-restart");
    EXPECT_EQ(ShownSwitches(), (Switches{false, false, false}));
    Tap("Music");
    EXPECT_EQ(ShownSwitches(), (Switches{false, true, false}));
    Tap("Close");

    // The episode's settings show the same, and what they change there is kept too.
    Relaunch();
    OpenTheEpisodesSettings();
    Picture("episode-settings");
    EXPECT_EQ(ShownSwitches(), (Switches{false, true, true}));
    Tap("Sound effects");
    Tap("Music");
    EXPECT_EQ(ShownSwitches(), (Switches{true, false, true}));
    Picture("episode-settings-changed");
    Tap("Back to the story");
    EXPECT_EQ(Front(), "");

    Relaunch();
    EXPECT_EQ(Stored(), (Switches{true, false, false}));
    OpenTheHub();
    EXPECT_EQ(ShownSwitches(), (Switches{true, false, false}));
    Tap("Close");
    OpenTheEpisodesSettings();
    EXPECT_EQ(ShownSwitches(), (Switches{true, false, true}));
    Picture("episode-settings-after-restart");
    EXPECT_EQ(Run("screen")["errors"], base::Json::Array());
}

TEST_P(HomeSettingsJourney, SigningInFromTheHubReloadsTheHomeAndTheHubShowsThePlayersId) {
    LaunchHomeAfterTheFirstEpisode();
    const std::string guest = Uid("phone");
    OpenTheHub();
    EXPECT_TRUE(Shows(guest));
    Tap("Sign in");
    ASSERT_EQ(Front(), "PopupSignin");
    Picture("signin");
    ASSERT_NE(core::RunnerLibrary::GetInstance(), nullptr);
    const engine::Ref<core::RunnerLibrary> before(*core::RunnerLibrary::GetInstance());
    Tap("Social network");
    Run("until Alex");
    Picture("picker");
    Tap("Alex");
    for (int i = 0; i < 40 && before; ++i) {
        Run("wait 0.25");
    }
    EXPECT_FALSE(before) << "the home scene opens again";
    Arrive(HOME);
    EXPECT_EQ(Front(), "") << "the sign-in and the hub have closed";
    Picture("home-signed-in");

    const std::string uid = Uid("phone");
    ASSERT_FALSE(uid.empty());
    const std::string played = At(DiskProfile("phone"), {"status", "gamesplayed"}).AsString();
    EXPECT_FALSE(played.empty());
    EXPECT_EQ(At(CloudNode("phone"), {"status", "gamesplayed"}).AsString(), played)
        << "the signed-in account holds the player's progress";
    OpenTheHub();
    Picture("hub-signed-in");
    EXPECT_TRUE(Shows(uid)) << "the hub shows the player's id";
    Tap("Sign in");
    EXPECT_TRUE(Shows("Sign out")) << "the social network's button now signs out";
    Picture("signin-signed-in");
    EXPECT_EQ(Run("screen")["errors"], base::Json::Array());
}

// Only the sign-in popup takes away the loading overlay its sign-in shows, so no sign-in may outlive it: a tap on the
// popup as it goes starts none, and the back key leaves a sign-in under way to end the popup with its outcome.
TEST_P(HomeSettingsJourney, NoSignInOutlivesItsPopupAndLeavesTheHomeUnderTheLoadingOverlay) {
    LaunchHomeAfterTheFirstEpisode();
    OpenTheHub();
    Tap("Sign in");
    ASSERT_EQ(Front(), "PopupSignin");
    Run("back");
    Run("tap Games service");
    Run("wait 1");
    EXPECT_EQ(sdk::desktop::ShownSimulationSheet(), nullptr) << "a popup on its way out starts no sign-in";
    EXPECT_FALSE(core::App::IsLoading());
    EXPECT_EQ(Front(), "PopupHUB");

    Tap("Sign in");
    ASSERT_EQ(Front(), "PopupSignin");
    Tap("Games service");
    ASSERT_NE(sdk::desktop::ShownSimulationSheet(), nullptr);
    EXPECT_TRUE(core::App::IsLoading());
    Run("back");
    Run("wait 0.5");
    EXPECT_EQ(Front(), "PopupSignin") << "the popup waits for its sign-in's outcome";
    Picture("signin-waiting");
    Tap("Cancel");
    Run("wait 1");
    EXPECT_FALSE(core::App::IsLoading()) << "the outcome takes the overlay away";
    EXPECT_NE(Front(), "PopupSignin") << "and closes the popup";
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeSettingsJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
