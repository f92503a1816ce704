// The testers' way into a story: under the development deployment the home shows a "QA" chip that opens the
// navigation panel on the current book; the tester picks sunvara_5 and its test script, plays it, and the story scene
// opens on it in QA mode once the book's content has downloaded. Under production the chip is nowhere. Pictures of the
// home and of the panel go to build/pictures/qa.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "avatars/wardrobe/ClosetManager.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view DEV_LINK = "sunvara://open?deployment=dev";

class QaNavigationJourney : public PhoneJourney {
protected:
    QaNavigationJourney() : PhoneJourney("qa") {}

    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.6");
    }
};

TEST_P(QaNavigationJourney, TheHomeChipOpensThePanelThatPlaysTheTestEpisodeInQaMode) {
    launchLink = DEV_LINK;
    LaunchHomeAfterTheFirstEpisode();
    Picture("home");
    // The book's page makes it the current book, on which the panel then opens.
    Tap("Continue");
    ASSERT_EQ(core::App::Book(), "sunvara_6");
    Tap("QA");
    ASSERT_EQ(Popup().value_or(""), "PopupDebugNavigation");
    Picture("panel");
    EXPECT_EQ(core::App::Book(), "sunvara_6");
    EXPECT_TRUE(Shows("sunvara_6")) << "the book dropdown opens on the current book";

    Tap("sunvara_6");
    Picture("panel-books");
    Tap("sunvara_5");
    EXPECT_EQ(core::App::Book(), "sunvara_5");
    Tap("Episode 01");
    Tap("TEST");
    Picture("panel-test");
    Tap("Play");
    Run("until " + std::string(STORY));
    EXPECT_EQ(Scene(), STORY);
    const core::NarrativeCanvasParams& played = core::NarrativeCanvas::sharedParams;
    EXPECT_EQ(played.bookKey, "sunvara_5");
    EXPECT_EQ(played.episodeID, 0);
    EXPECT_TRUE(played.qaMode);
    EXPECT_FALSE(core::PopupManager::ShowingPopup()) << "the panel has closed";
}

TEST_P(QaNavigationJourney, OneTapOnWardrobeOpensItStraightFromHome) {
    launchLink = DEV_LINK;
    LaunchHomeAfterTheFirstEpisode();
    Tap("QA");
    ASSERT_EQ(Popup().value_or(""), "PopupDebugNavigation");
    // The panel opens on the current book, which the home has not set; the tester picks another.
    Tap(core::App::Book());
    Tap("sunvara_6");
    Tap("Wardrobe");
    EXPECT_TRUE(Until(core::ClosetManager::IsOpen));
    EXPECT_EQ(core::App::Book(), "sunvara_6") << "the wardrobe of the book chosen in the panel";
}

TEST_P(QaNavigationJourney, UnderProductionTheHomeHasNoQaChip) {
    LaunchHomeAfterTheFirstEpisode();
    EXPECT_EQ(Scene(), HOME);
    EXPECT_FALSE(Shows("QA"));
}

INSTANTIATE_TEST_SUITE_P(Phones, QaNavigationJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
