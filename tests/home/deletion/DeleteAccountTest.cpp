// The account deletion popup over a started game core with fake backend services: the two confirmations, the
// reauthentication each kind of account needs, what is left on the backend and on the device after each outcome,
// and the buttons that must not stop a deletion under way.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/popups/PopupManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "home/deletion/PopupDeleteAccount.h"
#include "home/settings/PopupHUB.h"
#include "services/social/FacebookManager.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

// The credential is written as provider and token, and the line below repeats it as it appears in
// the list of accounts calls, so the two must change together.
constexpr std::string_view SOCIAL_CREDENTIAL = "facebook:token-alex";
constexpr std::string_view SOCIAL_LINK = "link facebook:token-alex";

// Starts each test with a signed-in player whose data exists in the cloud, in the stored profile
// and in the preferences, so that a deletion has something to remove in each place and a failed
// one has something to leave alone.
class DeleteAccountTest : public FrontsTest {
protected:
    DeleteAccountTest() {
        OpenSaveGate();
        StartBackend();
        if (FacebookManager* front = App::Facebook()) front->Init();
        Seconds(0.5);
        // Read only after the backend has had half a second to sign in. The id names the player's
        // node in the database, which NodeKept looks up.
        uid = FirebaseManager::PlayerId();
        // The node and the profile get the same 40 gems, so the two sides agree before the
        // deletion begins.
        Database().root[uid]["progress"]["gems"] = base::Json(40);
        Profile().SetGems(40);
        Profile().Save(true, true);
        preferences.SetInt("TC_ACCEPTED", 1);
        preferences.Save();
        Seconds(3);  // the save's upload has gone: a removal asked while a request is in flight is refused
    }

    // The cast is unchecked and holds only as long as the database service in use is a
    // FakeDatabase.
    static FakeDatabase& Database() { return static_cast<FakeDatabase&>(*sdk::GetServices().database); }
    // The social login linked to the signed-in player, as a sign-in from the account popup leaves it.
    void LinkSocialAccount() {
        // The owner entry ties the credential to this player, and the provider id is what makes
        // the deletion ask for a new login. With the provider list left alone the account is
        // treated as anonymous.
        accounts->owners[std::string(SOCIAL_CREDENTIAL)] = uid;
        accounts->current->providerIds.emplace_back("facebook.com");
    }

    // Returns once a second has passed, so the popup has opened and takes buttons.
    PopupDeleteAccount& Open() {
        PopupDeleteAccount* popup = PopupDeleteAccount::Show();
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    // Both confirmations, as the player gives them.
    PopupDeleteAccount& Confirm() {
        PopupDeleteAccount& popup = Open();
        popup.OnPopupPanelButtonClick("yes", nullptr);
        Seconds(1);
        // Capitals and surrounding spaces in a tag do not matter, so this is a yes like the first.
        // No time is run afterwards: the caller gets the popup with the deletion just begun and
        // can still change how the backend answers.
        popup.OnPopupPanelButtonClick(" Yes ", nullptr);
        return popup;
    }
    // An empty string means that no popup is open.
    std::string Front() const { return PopupManager::FrontPopupName().value_or(""); }
    bool Called(std::string_view call) const {
        return std::ranges::find(accounts->calls, call) != accounts->calls.end();
    }
    bool NodeKept() const { return Database().At(uid) != nullptr; }
    // Three separate stores have to be empty: the stored profile, the preferences and the savegame
    // file.
    bool DeviceWiped() const {
        return !StoredProfile() && !preferences.HasKey("TC_ACCEPTED") &&
               !std::filesystem::exists(host.DataFolder() / "Data/savegame.dat");
    }

    std::string uid;
};

// The loop's second round also shows that closing resets the popup, since it opens at the first
// warning again.
TEST_F(DeleteAccountTest, TheFirstYesOnlyChangesTheWarningAndAnyOtherButtonClosesWithNothingDeleted) {
    for (const char* tag : {"no", "close"}) {
        SCOPED_TRACE(tag);
        PopupDeleteAccount& popup = Open();
        EXPECT_EQ(popup.body->GetText(), App::T("delete_account1"));
        const float scale = popup.buttonNoBg->GetTransform().LocalScale().x;
        EXPECT_GT(scale, 1.0f) << "the keep button pulses";
        // The small margin allows for float rounding at the peak of the pulse.
        EXPECT_LE(scale, PopupDeleteAccount::PULSE_SCALE + 0.001f);

        popup.OnPopupPanelButtonClick("yes", nullptr);
        // The times follow the fade: at 0.2 seconds the old text is less than half visible, at 0.4
        // the text has changed, and at 1.0 the new one is fully shown. Changing these durations in
        // the popup moves these checks.
        Seconds(0.2);
        EXPECT_LT(popup.container->Alpha(), 0.5f) << "the warning fades out";
        EXPECT_EQ(popup.body->GetText(), App::T("delete_account1"));
        Seconds(0.2);
        EXPECT_EQ(popup.body->GetText(), App::T("delete_account2")) << "and changes while hidden";
        Seconds(0.6);
        EXPECT_FLOAT_EQ(popup.container->Alpha(), 1.0f);
        // Step 1 is the second confirmation; nothing has been sent to the backend yet, so the
        // loading state is off.
        EXPECT_EQ(popup.step, 1);
        EXPECT_FALSE(App::IsLoading());

        popup.OnPopupPanelButtonClick(tag, nullptr);
        Seconds(1);
        EXPECT_EQ(Front(), "");
        EXPECT_FALSE(Called("delete"));
        EXPECT_TRUE(NodeKept());
        EXPECT_TRUE(StoredProfile());
        EXPECT_FALSE(world.QuitRequested());
    }
}

TEST_F(DeleteAccountTest, WithoutNetworkTheSecondYesOnlyTellsThePlayer) {
    PopupDeleteAccount& popup = Open();
    popup.OnPopupPanelButtonClick("yes", nullptr);
    Seconds(1);
    // The network goes away after the first yes, so it is the second one that meets the failure.
    host.SetNetworkReachable(false);
    popup.OnPopupPanelButtonClick("yes", nullptr);
    Seconds(1);
    EXPECT_EQ(Front(), "PopupInfo");
    EXPECT_FALSE(App::IsLoading());
    // Closing the message uncovers the deletion popup, unlike a deletion that started and failed,
    // where both close together.
    PopupManager::CloseFront();
    Seconds(1);
    EXPECT_EQ(Front(), "PopupDeleteAccount") << "the popup waits at its second confirmation";
    EXPECT_EQ(popup.step, 1);
    EXPECT_FALSE(popup.Deleting());
    EXPECT_TRUE(NodeKept());
}

// --- Each kind of account, each failure.

struct Case;

// The Arrange functions of the cases are not members of the fixture, so the protected parts they
// need are made public here. Case is only declared above because it holds Arrange, which in turn
// names this class.
class DeleteAccountCaseTest : public DeleteAccountTest, public ::testing::WithParamInterface<Case> {
public:
    using DeleteAccountTest::LinkSocialAccount;
    FakeAccounts& Accounts() { return *accounts; }
    ScriptedSocialLogin& Social() { return *social; }
    static FakeDatabase& Db() { return Database(); }
};

using Arrange = std::function<void(DeleteAccountCaseTest&)>;

struct Case {
    const char* label;
    // Before the popup opens, and right after the second yes.
    Arrange before;
    // Runs before any further time passes, so it reaches a deletion that has started but has had
    // no answer.
    Arrange afterYes;
    // True when the whole deletion went through: the user is gone, the device is wiped and the
    // game quits.
    bool deleted;
    // The accounts calls of the deletion; the backend user is deleted only when "delete" is among them.
    std::vector<std::string> calls;
    // Kept apart from deleted because the last case loses the node and still fails.
    bool nodeKept;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

// Globals of one file are initialized in the order they are defined, so these three must stay
// above CASES, which copies them.
const Arrange NOTHING = [](DeleteAccountCaseTest&) {};
const Arrange LINKED = [](DeleteAccountCaseTest& test) { test.LinkSocialAccount(); };
const Arrange ACCOUNTS_OFFLINE = [](DeleteAccountCaseTest& test) { test.Accounts().offline = true; };

// The rows follow the order of a deletion: social login, reauthentication, removal of the cloud
// data, then deletion of the user. A failure stops everything after it. When the removal fails,
// "delete" is never called and the node stays; when only the user deletion fails, the call is
// listed but the node is already gone.
const Case CASES[] = {
    {"an anonymous account needs no reauthentication", NOTHING, NOTHING, true, {"delete"}, false},
    {"a social account logs in again", LINKED, NOTHING, true, {"reauthenticate facebook:token-alex", "delete"}, false},
    {"a device account too: the social one, as this device has no such sign-in",
     [](DeleteAccountCaseTest& test) {
         test.LinkSocialAccount();
         auto& providers = test.Accounts().current->providerIds;
         // Placed in front of the social provider, so taking simply the first one listed would
         // pick a sign-in that this device cannot perform.
         providers.insert(providers.begin(), "apple.com");
     },
     NOTHING,
     true,
     {"reauthenticate facebook:token-alex", "delete"},
     false},
    {"the social login is cancelled",
     [](DeleteAccountCaseTest& test) {
         test.LinkSocialAccount();
         // An empty login account makes the scripted login end as cancelled, so no
         // reauthentication is even tried.
         test.Social().loginAccount.reset();
     },
     NOTHING,
     false,
     {},
     true},
    {"the reauthentication is refused", LINKED, ACCOUNTS_OFFLINE, false, {"reauthenticate facebook:token-alex"}, true},
    {"only another provider is linked",
     [](DeleteAccountCaseTest& test) { test.Accounts().current->providerIds.emplace_back("playgames.google.com"); },
     NOTHING,
     false,
     {},
     true},
    {"the backend is not ready",
     [](DeleteAccountCaseTest& test) { test.Accounts().current.reset(); },
     NOTHING,
     false,
     {},
     true},
    {"the cloud data removal fails",
     [](DeleteAccountCaseTest&) { DeleteAccountCaseTest::Db().failRemovals = true; },
     NOTHING,
     false,
     {},
     true},
    {"the user deletion fails once the data is gone", NOTHING, ACCOUNTS_OFFLINE, false, {"delete"}, false},
};

TEST_P(DeleteAccountCaseTest, EndsWipedAndQuitOrInAMessageWithTheDeviceUntouched) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.label);
    c.before(*this);
    PopupDeleteAccount& popup = Confirm();
    // Has to come before the Seconds call below, or the backend would already have answered.
    c.afterYes(*this);
    EXPECT_TRUE(App::IsLoading());
    Seconds(3);
    for (const char* call : {"reauthenticate facebook:token-alex", "delete"}) {
        // Checked both ways: a listed call must have been made and an unlisted one must not. For
        // the cancelled login the list is empty, so neither may appear. Order and repetition are
        // not compared.
        EXPECT_EQ(Called(call), std::ranges::find(c.calls, call) != c.calls.end()) << call;
    }
    EXPECT_EQ(NodeKept(), c.nodeKept);
    if (c.deleted) {
        EXPECT_FALSE(accounts->current) << "the backend user is gone";
        EXPECT_TRUE(world.QuitRequested());
        EXPECT_TRUE(DeviceWiped());
        // What the closing game still does to its profile is written nowhere.
        Profile().SetGems(99);
        Profile().Save(true, true);
        Seconds(1);
        preferences.Save();
        EXPECT_TRUE(DeviceWiped());
        EXPECT_FALSE(NodeKept()) << "nor to the cloud";
        return;
    }
    EXPECT_FALSE(world.QuitRequested());
    EXPECT_FALSE(App::IsLoading()) << "the message can be answered";
    EXPECT_EQ(Front(), "PopupInfo");
    EXPECT_FALSE(popup.Deleting());
    // Answering the message is what closes the deletion popup too, so the player starts again from
    // the first warning.
    PopupManager::Instance()->FrontPopup()->OnPopupPanelButtonClick("ok", nullptr);
    Seconds(1);
    EXPECT_EQ(Front(), "") << "the deletion popup closes with the message";
    EXPECT_TRUE(StoredProfile());
    EXPECT_TRUE(preferences.HasKey("TC_ACCEPTED"));
}

// GoogleTest allows only letters, digits and underscores in these names, and the labels are
// sentences, so the index is used: the third row runs as Case2.
INSTANTIATE_TEST_SUITE_P(Accounts, DeleteAccountCaseTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(DeleteAccountTest, NoButtonNorTheBackKeyStopsADeletionUnderWay) {
    // The removal now stays unanswered until Release, which keeps the deletion under way for as
    // long as the test needs.
    Database().hold = true;
    PopupDeleteAccount& popup = Confirm();
    Seconds(1);
    EXPECT_TRUE(popup.Deleting());
    PopupManager::CloseFront();  // the back key, or a tap outside
    for (const char* tag : {"close", "no", "yes"}) popup.OnPopupPanelButtonClick(tag, nullptr);
    Seconds(1);
    EXPECT_EQ(Front(), "PopupDeleteAccount");
    EXPECT_EQ(std::ranges::count(Database().calls, "remove " + uid), 1) << "one removal, however often yes is tapped";

    // The answer lets the same deletion run to its end; the ignored buttons have neither cancelled
    // nor restarted it.
    Database().Release();
    Seconds(2);
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(DeviceWiped());
    EXPECT_FALSE(NodeKept());
}

// The login that proves who the player is must not link the account again: a backend refuses a provider the user
// already has, and the link's failure would sign in anew and reconcile while the account is being deleted, and its
// outcome would make the hub underneath reload the home scene.
TEST_F(DeleteAccountTest, ASocialAccountDeletedFromTheHubSignsInAgainWithoutLinkingWhileTheHubWaits) {
    LinkSocialAccount();
    // A Ref turns empty when its object is destroyed, so the check further down can tell whether
    // the hub is still there.
    const engine::Ref<PopupHUB> hub(*PopupHUB::Show());
    Seconds(1);
    hub->OnPopupPanelButtonClick("delete_account", nullptr);
    Seconds(1);
    auto* popup = dynamic_cast<PopupDeleteAccount*>(PopupManager::Instance()->FrontPopup());
    ASSERT_NE(popup, nullptr);
    // Set before the second yes, so the hub is observed while the deletion waits for the database.
    Database().hold = true;
    // Counted beforehand, because only an outcome announced during the deletion matters.
    const int connects = SocialConnects();
    popup->OnPopupPanelButtonClick("yes", nullptr);
    Seconds(1);
    popup->OnPopupPanelButtonClick("yes", nullptr);
    Seconds(2);
    EXPECT_TRUE(Called("reauthenticate facebook:token-alex"));
    EXPECT_FALSE(Called(SOCIAL_LINK));
    EXPECT_EQ(SocialConnects(), connects) << "no sign-in outcome is announced";
    EXPECT_TRUE(hub) << "the hub waits under the deletion";
    EXPECT_TRUE(App::IsLoading());

    Database().Release();
    Seconds(2);
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(DeviceWiped());
}

// A deletion logs in without linking. This shows that the exception ends with the deletion, even
// when it fails, and that an ordinary sign-in links again.
TEST_F(DeleteAccountTest, AfterAFailedDeletionTheNextSocialSignInLinksAsBefore) {
    LinkSocialAccount();
    social->loginAccount.reset();
    Confirm();
    Seconds(2);
    ASSERT_EQ(Front(), "PopupInfo") << "the cancelled login ends the deletion";
    // The login works again from here; the earlier one was cancelled by the empty account.
    social->loginAccount = "alex";
    FacebookManager::LogIn();
    Seconds(2);
    EXPECT_TRUE(Called(SOCIAL_LINK));
}

}  // namespace
}  // namespace core::testing
