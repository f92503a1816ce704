// The settings hub and the episode's settings over a started game core: the switches and what they store and
// sound, the share-id cycle, sharing the game's link, the deletion button's platform, the close and sign-in ways out of
// the hub with what the tips hear, and the episode popup's ways back to the story or out to the home scene.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "home/deletion/PopupDeleteAccount.h"
#include "home/popups/PopupSignin.h"
#include "home/runner/RunnerLibrary.h"
#include "home/settings/PopupHUB.h"
#include "home/settings/PopupSettings.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

// The active runner, hearing what the hub tells the tips.
class TipsEar : public Runner {
public:
    // Joins the key and the value with one space, so a test can compare the whole history with
    // plain strings such as "HUB open".
    void FTUE_SendEvent(std::string_view key, std::string_view value) override {
        heard.push_back(std::string(key) + " " + std::string(value));
    }
    std::vector<std::string> heard;
};

// The helpers open a popup, let time pass and hand it back, and the tests then call its button
// handler directly with a tag. The sound, the tips and the close callback are observed through the
// members below, which start afresh for each test.
class SettingsPopupsTest : public FrontsTest {
protected:
    // The tap loops in this bank, so that a silent sound system still tells whether it was asked to play.
    static std::optional<std::string> Bank(std::string_view path) {
        // The sound system has this one bank and nothing else to read, so any other path is
        // reported as absent.
        if (path != "audio/bank.json") return std::nullopt;
        return R"({"sounds": {"Ui_Tap_Basic": {"file": "audio/tap.wav", "category": "effect", "loop": true}}})";
    }
    // Reads and resets in one step. The looping tap would go on playing until stopped, so without
    // the Stop a later call would report an old tap as a new one.
    bool TapPlayed() {
        const bool played = audio.IsPlaying(SettingsPopup::SOUND_TAP);
        audio.Stop(SettingsPopup::SOUND_TAP);
        return played;
    }

    // A popup opened here adds one to closed when its callback runs. The check is an EXPECT
    // because the fatal ASSERT macros can only stand in a function that returns void.
    PopupHUB& OpenHub() {
        PopupHUB* hub = PopupHUB::Show([this] { ++closed; });
        EXPECT_NE(hub, nullptr);
        Seconds(1);
        return *hub;
    }
    // Shares the counter with OpenHub, so a test that opens several popups must read closed as a
    // running total.
    PopupSettings& OpenSettings() {
        PopupSettings* popup = PopupSettings::Show([this] { ++closed; });
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    // Null stands for no popup at the front, which the tests use to tell that the last one has
    // gone.
    Popup* Front() const { return PopupManager::Instance()->FrontPopup(); }
    // Stored as anything but the on value 0.
    bool StoredOff(std::string_view key) const { return preferences.GetInt(key, 0) != 0; }

    engine::AudioSystem audio{&SettingsPopupsTest::Bank, false};
    // Made with the fixture, before a test body can open the hub, so that the opening event is
    // heard too. The component belongs to its scene object; this is only a reference.
    TipsEar& tips = engine::Object::Create("Runner").AddComponent<TipsEar>();
    int closed = 0;
};

// Each row sets the stored values, opens the popup, taps one switch and checks the store, the mark
// and the sound. A popup is opened anew for every row, so the mark as opened is tested along with
// the change.
TEST_F(SettingsPopupsTest, EachSwitchStoresItsSettingShowsItsMarkAndSoundsOnlyWhenItShould) {
    struct Case {
        const char* popup;
        const char* tag;
        std::string_view key;
        bool fxOn;  // effects, before the tap
        bool on;    // the switch itself, before the tap
        bool tap;   // a tap sound is heard
    };
    // Turning the effects on is heard and turning them off is not, so the sound follows the
    // effects' state after the tap. The notifications sound if the effects are on, and the music
    // switch stays silent even then. The tag "FX " shows that case and outer spaces do not matter.
    const Case cases[] = {
        {"hub", "fx", Constants::PREFS_FX, false, false, true},
        {"hub", "FX ", Constants::PREFS_FX, true, true, false},
        {"hub", "music", Constants::PREFS_MUSIC, true, true, false},
        {"hub", "music", Constants::PREFS_MUSIC, true, false, false},
        {"hub", "notifications", Constants::PREFS_NOTIFICATIONS, true, true, true},
        {"hub", "notifications", Constants::PREFS_NOTIFICATIONS, false, false, false},
        {"episode", "fx", Constants::PREFS_FX, false, false, true},
        {"episode", "fx", Constants::PREFS_FX, true, true, false},
        {"episode", "music", Constants::PREFS_MUSIC, true, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.popup) + " " + c.tag + (c.on ? " on" : " off");
        // Set for every row, since the effects decide whether another switch may sound. In the
        // rows for the effects themselves fxOn equals on, so the branch below has nothing left to
        // set.
        Game::SetFx(c.fxOn);
        if (c.key != Constants::PREFS_FX) {
            std::string_view key = c.key;
            key == Constants::PREFS_MUSIC ? Game::SetMusic(c.on) : Game::SetNotifications(c.on);
        }
        // Both popups are handled through their common base from here on; only the notifications
        // mark needs the hub's own type.
        SettingsPopup* popup = std::string_view(c.popup) == "hub" ? static_cast<SettingsPopup*>(&OpenHub())
                                                                  : static_cast<SettingsPopup*>(&OpenSettings());
        // The result is dropped on purpose: the call stops a tap that is already playing, so that
        // the later check hears this row's tap alone.
        TapPlayed();
        // Ordered as markIndex counts them: effects, music, notifications. The episode popup has
        // no notifications mark, so its third place is an empty reference, which the ASSERT below
        // would catch if a row ever asked for it.
        const engine::Ref<engine::Object> marks[] = {popup->m_crossFx, popup->m_crossMusic,
                                                     std::string_view(c.popup) == "hub"
                                                         ? static_cast<PopupHUB*>(popup)->m_crossNotifications
                                                         : engine::Ref<engine::Object>()};
        const int markIndex = c.key == Constants::PREFS_FX ? 0 : c.key == Constants::PREFS_MUSIC ? 1 : 2;
        ASSERT_TRUE(marks[markIndex]) << what;
        EXPECT_EQ(marks[markIndex]->ActiveSelf(), !c.on) << what << ": the mark as opened";

        // One tap flips the switch, so both expectations use the old state. With on true before
        // the tap, the key must now hold a value other than 0 and the cross must show; with on
        // false, the key reads 0 and the cross is hidden.
        popup->OnPopupPanelButtonClick(c.tag, nullptr);
        EXPECT_EQ(StoredOff(c.key), c.on) << what << ": stored at once, 1 for off";
        EXPECT_EQ(marks[markIndex]->ActiveSelf(), c.on) << what;
        EXPECT_EQ(TapPlayed(), c.tap) << what;

        // The next row needs an empty front, so this popup is closed and given a second to go. The
        // pointer is not used after that.
        popup->OnPopupPanelButtonClick("close", nullptr);
        Seconds(1);
        ASSERT_EQ(Front(), nullptr) << what;
    }
}

// Signed out first, then with a backend user, because the counter must not move while there is no
// id to share. A counter advanced by the early tap would show as a value other than 0.
TEST_F(SettingsPopupsTest, TheShareIdButtonCopiesOnTheFirstTapAndMailsOnTheThirdOfEachCycle) {
    PopupHUB& signedOut = OpenHub();
    signedOut.OnPopupPanelButtonClick("shareId", nullptr);
    EXPECT_EQ(signedOut.emailIdTrigger, 0) << "without a backend user the taps do nothing";
    EXPECT_EQ(host.Clipboard(), "");
    signedOut.OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);

    // The id exists only from here on, so a second hub is opened to check the label that is built
    // with it.
    StartBackend();
    const std::string id = FirebaseManager::PlayerId();
    ASSERT_FALSE(id.empty());
    PopupHUB& hub = OpenHub();
    EXPECT_EQ(hub.m_playerId->GetText(), "Your id:\n" + id);
    // The space in the subject is percent-encoded as %20, as an address needs; the body is the
    // bare id.
    const std::string mail = "mailto:?subject=Player%20Id&body=" + id;
    struct Tap {
        bool copies;
        std::size_t mails;
    };
    // The mails are a running total, not a count per tap. Tap 1 copies, tap 2 does nothing, tap 3
    // mails and ends the cycle; tap 4 copies again with the total still 1, and tap 6 brings it to
    // 2.
    const Tap taps[] = {{true, 0}, {false, 0}, {false, 1}, {true, 1}, {false, 1}, {false, 2}};
    for (std::size_t i = 0; i < std::size(taps); ++i) {
        // Emptied before each tap, or the id left by the first would pass for a fresh copy on the
        // second.
        host.SetClipboard("");
        hub.OnPopupPanelButtonClick("shareid", nullptr);
        EXPECT_EQ(host.Clipboard(), taps[i].copies ? id : "") << "tap " << i + 1;
        EXPECT_EQ(host.OpenedAddresses().size(), taps[i].mails) << "tap " << i + 1;
    }
    EXPECT_EQ(host.OpenedAddresses(), (std::vector<std::string>{mail, mail}));
}

TEST_F(SettingsPopupsTest, TheShareButtonHandsTheGamesLinkToTheShareSheetAndTellsAnalytics) {
    StartBackend();
    Profile().SetsharedAppReward(2);
    PopupHUB& hub = OpenHub();
    // Drops whatever was recorded while the hub opened, so that the list of names below holds the
    // tap's event alone.
    analytics->events.clear();
    hub.OnPopupPanelButtonClick(" Share", nullptr);
    const std::string link = Config::GetShareAppLink();
    // Guards the comparisons that follow: with an empty link they could pass without showing that
    // a link was shared.
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(share->shared, std::vector<std::string>{link});
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"social_action"});
    EXPECT_EQ(analytics->events.back().Text("social_action_id"), "SEND_LINK");
    EXPECT_TRUE(Logged("2:" + link)) << "the rewards taken so far, then the link";
    Seconds(1);
    EXPECT_EQ(Front(), &hub) << "the hub stays open behind the sheet";
}

TEST_F(SettingsPopupsTest, TheVersionIsShownAndCopiedAndTheDeletionShowsOnlyOnTheIPhone) {
    for (const auto& [platform, shown] :
         {std::pair{engine::Platform::Android, false}, std::pair{engine::Platform::Ios, true}}) {
        // Set before the hub opens, as the test expects a newly opened hub to have its deletion
        // button right for the platform.
        host.SetPlatform(platform);
        PopupHUB& hub = OpenHub();
        EXPECT_EQ(hub.deleteAccount->ActiveSelf(), shown);
        const std::string version = hub.m_version->GetText();
        EXPECT_EQ(version, App::getVersionFullString(false) + DownloadManager::BundlesVersion());
        hub.OnPopupPanelButtonClick("shareVersion", nullptr);
        EXPECT_EQ(host.Clipboard(), version);
        if (shown) {
            hub.OnPopupPanelButtonClick("delete_account", nullptr);
            Seconds(1);
            // The cast gives null both for an empty front and for a popup of another type, so one
            // check covers the two.
            ASSERT_NE(dynamic_cast<PopupDeleteAccount*>(Front()), nullptr);
            Front()->OnPopupPanelButtonClick("no", nullptr);
            Seconds(1);
            // Refusing the deletion must lead back to the very same hub, which stayed open
            // beneath.
            ASSERT_EQ(Front(), &hub);
        }
        hub.OnPopupPanelButtonClick("close", nullptr);
        Seconds(1);
    }
}

TEST_F(SettingsPopupsTest, ClosingTellsTheTipsAndCallsBackOnceTheHubHasGone) {
    PopupHUB& hub = OpenHub();
    EXPECT_EQ(tips.heard, std::vector<std::string>{"HUB open"});
    // Help and feedback each reach the support service once, hence the size of 2. The unknown tag
    // is only logged, and none of the three closes the hub.
    hub.OnPopupPanelButtonClick("help", nullptr);
    hub.OnPopupPanelButtonClick("feedback", nullptr);
    hub.OnPopupPanelButtonClick("nothing", nullptr);
    EXPECT_EQ(support->shown.size(), 2u);
    EXPECT_TRUE(Logged("<Unhandled> OnPopupPanelButtonClick:\nnothing"));

    // Two taps with no frame between them: the second must be ignored, or the callback would run
    // twice and the tips would hear "HUB close" again.
    hub.OnPopupPanelButtonClick("close", nullptr);
    hub.OnPopupPanelButtonClick("close", nullptr);
    EXPECT_EQ(closed, 0) << "the callback waits until the hub has gone";
    Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tips.heard, (std::vector<std::string>{"HUB open", "HUB close"}));
    EXPECT_EQ(Front(), nullptr);
}

TEST_F(SettingsPopupsTest, ASignInOutcomeClosesTheSignInAndTheHubAndReloadsTheHome) {
    PopupHUB& hub = OpenHub();
    // Shown beforehand so that the check after the sign-in has something to prove: the outcome
    // must take the loading screen away.
    App::ShowLoading(true);
    hub.OnPopupPanelButtonClick("signin", nullptr);
    Seconds(1);
    ASSERT_NE(dynamic_cast<PopupSignin*>(Front()), nullptr);

    CoreNetwork::OnSocialConnect().Raise();
    CoreNetwork::OnSocialConnect().Raise();  // heard once: the hub has left the event
    Seconds(1);
    EXPECT_EQ(Front(), nullptr);
    EXPECT_FALSE(App::IsLoading());
    EXPECT_EQ(closed, 0) << "the home reloads instead of calling back";
    // Longer than the wait for a popup, to give the home scene time to load.
    Seconds(4);
    EXPECT_EQ(world.ActiveScene().Name(), Constants::SCENE_LIBRARY);
}

TEST_F(SettingsPopupsTest, TheEpisodeSettingsSaveOnTheWayBackOrOutToTheBooksPreview) {
    OpenSaveGate();
    const auto savedFile = host.DataFolder() / "Data/savegame.dat";
    // With the file gone, StoredProfile can become true only through a new save.
    std::filesystem::remove(savedFile);
    Profile().GemsAdd(5, "TEST");  // a change, which the save writes
    ASSERT_FALSE(StoredProfile());
    OpenSettings().OnPopupPanelButtonClick(" Close", nullptr);
    EXPECT_TRUE(StoredProfile());
    // The save is done within the tap itself, while the callback comes only after the popup has
    // had time to go.
    EXPECT_EQ(closed, 0);
    Seconds(1);
    EXPECT_EQ(closed, 1);

    // The first half left a saved file, so the file is removed and the profile changed again;
    // otherwise the check after the exit would prove nothing.
    std::filesystem::remove(savedFile);
    Profile().GemsAdd(5, "TEST");
    App::SetBook("sunvara_6");
    PopupSettings& popup = OpenSettings();
    popup.OnPopupPanelButtonClick("exit", nullptr);
    popup.OnPopupPanelButtonClick("exit", nullptr);  // a second tap as it goes changes nothing
    EXPECT_TRUE(StoredProfile());
    // The current book's key is left for the home scene, which the exit leads to.
    EXPECT_EQ(RunnerLibrary::s_openBookKey, "sunvara_6");
    int exits = 0;
    // Counted by name, because other events may be in the list. Two taps on exit must still give
    // one.
    for (const auto& event : analytics->events) exits += event.name == "episode_exit" ? 1 : 0;
    EXPECT_EQ(exits, 1);
    Seconds(4);
    EXPECT_EQ(world.ActiveScene().Name(), Constants::SCENE_LIBRARY);
    // A total over both popups: one from the closing above and one from this exit, which calls
    // back as well as changing the scene.
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace core::testing
