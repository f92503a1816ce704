// The sign-in popup and the cloud question driven by taps through the real engine and hit test, with the desktop
// services the game installs (the simulated social login against the local backend), and a picture of each screen
// for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "services/cloud/FirebaseManager.h"
#include "services/consent/UserConsent.h"
#include "services/social/FacebookManager.h"
#include "services/social/GPGSManager.h"
#include "tests/support/PageJourney.h"
#include "tests/support/PhoneShapes.h"
#include "tools/drive/Session.h"

namespace core::testing {
namespace {

// Leaves the screen size to PageJourney's default; the other phone shapes are covered by
// FrontsOnAPhone.
class FrontsPopupsJourney : public drive::testing::PageJourney {
protected:
    FrontsPopupsJourney() : PageJourney(FRONTS_CONTENT, "fronts", FRONTS_SHOTS) {}
};

// The same page on each phone, for the pictures of every popup side by side.
class FrontsOnAPhone : public drive::testing::PageJourney,
                       public ::testing::WithParamInterface<engine::testing::Shape> {
protected:
    // GetParam can be used here because googletest sets the parameter before it constructs the
    // fixture.
    FrontsOnAPhone() : PageJourney(FRONTS_CONTENT, "fronts", FRONTS_SHOTS, GetParam().size) {}
    // The shape's name is appended so that the phones do not share one file name for the same
    // screen.
    void Picture(const std::string& name) { Shot(name + "-" + std::string(GetParam().name)); }
};

TEST_F(FrontsPopupsJourney, EveryTemplateChecks) {
    engine::Assets& assets = session->GetEngine().GetAssets();
    for (const char* logical : {"Popups/PopupSignin", "Popups/PopupCloud", "Popups/PopupCloudSide", "scenes/fronts"}) {
        // The ASSERT that follows ends the test on a failed load, since found is dereferenced
        // right after it. An empty list from Check means the template has no complaints.
        const auto found = assets.LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }
}

// The three rounds share one session and depend on their order: the first signs in, the second
// needs that login to sign out, and the third starts signed out and fails for lack of a network.
TEST_F(FrontsPopupsJourney, TheSignInPopupLogsInAndOutAndClosesOnEveryOutcome) {
    Open("SigninButton", "PopupSignin");
    EXPECT_TRUE(Shows("Social network"));
    EXPECT_TRUE(Shows("Games service"));
    EXPECT_FALSE(Shows("Device account")) << "no device-account sign-in on this platform";
    Shot("signin");

    Run("tap Social");
    Run("wait 0.3");
    EXPECT_TRUE(Shows("Simulated sign-in"));
    Shot("signin-account-picker");
    Run("tap Log in as Alex");
    // Waits for the line the bench writes from the popup's close callback. The further 0.7 seconds
    // let the popup leave the screen before Popup() is read.
    Run("until Sign-in closed");
    Run("wait 0.7");
    EXPECT_EQ(Popup(), "") << "closed on the announced outcome";
    EXPECT_TRUE(FacebookManager::IsLogged());

    Open("SigninButton", "PopupSignin");
    EXPECT_TRUE(Shows("Sign out"));
    Shot("signin-signed-in");
    // The same button that logged in now logs out, because an account is already signed in.
    Answer("Social");
    EXPECT_EQ(Popup(), "") << "signing out needs no question";
    EXPECT_FALSE(FacebookManager::IsLogged());

    Open("SigninButton", "PopupSignin");
    // Cut only after the popup is open, so it is the tap on Games that meets the missing network.
    // PopupInfo then lies on top, and "Ok" uncovers the sign-in again.
    Run("network off");
    Run("tap Games");
    Run("wait 0.6");
    EXPECT_EQ(Popup(), "PopupInfo") << "no network: the message, and the sign-in stays behind it";
    Shot("signin-offline");
    Answer("Ok");
    EXPECT_EQ(Popup(), "PopupSignin");
    Run("network on");
    Answer("Close");
    EXPECT_EQ(Popup(), "");
}

TEST_F(FrontsPopupsJourney, TheSignInsLinkThePickedAccountsToThePlayerOnTheBackend) {
    // Linking needs a player on the backend, so consent and the backend's start come first. The
    // ASSERT below ends the test if there is no connection, as the later taps would then prove
    // nothing about links.
    UserConsent::TryAcceptLegalTerms();
    FirebaseManager::Instance()->OnTransparencyChecked();
    Run("wait 3");
    ASSERT_TRUE(FirebaseManager::IsRunningandConnected());
    Open("SigninButton", "PopupSignin");
    Run("tap Social");
    Run("wait 0.3");
    Run("tap Log in as Sam");
    Run("until Sign-in closed");
    Run("wait 0.7");

    Open("SigninButton", "PopupSignin");
    Run("tap Games");
    Run("wait 0.3");
    Run("tap Sign in as Sam");
    Run("wait 1.5");
    EXPECT_EQ(Popup(), "") << "closed on the link's outcome";
    EXPECT_TRUE(GPGSManager::IsLogged());
    const auto providers = FirebaseManager::GetAuthProviders();
    ASSERT_TRUE(providers.has_value());
    // Exactly these two, in either order: the second link must add to the first and not replace
    // it.
    EXPECT_THAT(*providers, ::testing::UnorderedElementsAre("facebook.com", "playgames.google.com"));
}

TEST_F(FrontsPopupsJourney, TheCloudQuestionShowsBothSavesAndAsksBeforeEitherWins) {
    Open("CloudButton", "PopupCloud");
    // These texts come from the bench's sample summary "1250;2;5;sunvara_4;3": 1250 gems become
    // "1,250", the key sunvara_4 becomes "Season 4", and the final 3 is the episode count.
    EXPECT_TRUE(Shows("1,250")) << "the cloud's gems with thousands separators";
    EXPECT_TRUE(Shows("Season 4"));
    EXPECT_TRUE(Shows("3 episodes played"));
    Shot("cloud");
    // A tap at a point, not on a named button, must not dismiss the question, since neither save
    // has been chosen yet.
    Answer("20 20");
    EXPECT_EQ(Popup(), "PopupCloud") << "it waits for a choice";

    Answer("GetCloud");
    EXPECT_EQ(Popup(), "PopupQuestion");
    EXPECT_TRUE(Shows("replaced by the cloud save"));
    Shot("cloud-confirm");
    Answer("No");
    EXPECT_EQ(Popup(), "PopupCloud") << "no keeps the question";

    // Keeping the local save asks for confirmation as well. Only after "Yes" does the bench's
    // callback write "Kept this device".
    Answer("KeepLocal");
    Answer("Yes");
    Run("wait 0.5");
    EXPECT_EQ(Popup(), "");
    EXPECT_TRUE(Shows("Kept this device"));
}

// Walks through each screen mainly to take its picture, so the layout is judged by eye. The taps
// still have to find their buttons on every shape, and the login as Alex is needed for the
// signed-in picture.
TEST_P(FrontsOnAPhone, EveryPopupFitsThePhone) {
    Open("SigninButton", "PopupSignin");
    Picture("signin");
    Run("tap Social");
    Run("wait 0.3");
    Picture("signin-account-picker");
    Run("tap Log in as Alex");
    Run("until Sign-in closed");
    Run("wait 0.7");
    Open("SigninButton", "PopupSignin");
    Picture("signin-signed-in");
    Answer("Close");

    Open("CloudButton", "PopupCloud");
    Picture("cloud");
    Answer("GetCloud");
    Picture("cloud-confirm");
    Answer("No");
    EXPECT_EQ(Popup(), "PopupCloud");
}

// The generator names each test after its shape instead of an index. googletest accepts only
// letters, digits and underscores there and needs the names to be unique, so a new entry in SHAPES
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Phones, FrontsOnAPhone, ::testing::ValuesIn(engine::testing::SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core::testing
