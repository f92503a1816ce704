// The launch driven through the real engine: the wait for the outside services and how a popup holds its limit,
// the games-played count, where a fresh and a returning player go, the retry popup when the first book cannot be
// had, the attribution service's start, and the development panel of a deployment chosen by the launch link.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/RunnerLaunch.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/desktop/BackendClient.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "services/content/DownloadManager.h"
#include "tests/launch/LaunchFixture.h"
#include "tests/support/PhoneShapes.h"

namespace launch::testing {
namespace {

constexpr std::string_view TIMED_OUT = "failed to initialise in time.";

core::RunnerLaunch& Runner() {
    auto* runner = core::App::Runner<core::RunnerLaunch>();
    EXPECT_NE(runner, nullptr);
    return *runner;
}

void MarkEveryServiceReady() {
    for (core::PluginTracker* tracker : Runner().PluginsToLoad()) {
        tracker->IsInitialized = true;
    }
}

class LaunchJourney : public LaunchTest {};

// The cloud backend is held from answering, so that its tracker stays pending.
TEST_F(LaunchJourney, APopupStopsTheServiceWaitFromRunningDown) {
    Launch();
    session->Services()->AccountsFaults().Set(sdk::desktop::ClientFault::Stall);
    Shot("launch");
    Run("wait 0.2");
    // The sign-in fronts told their start at once; forgetting it leaves two services that never get ready.
    Runner().FacebookPlugin().IsInitialized = false;
    Runner().GpgsPlugin().IsInitialized = false;
    EXPECT_TRUE(Shows("Loading."));
    core::PopupInfo::ShowLiteral("Hold on", "The limit does not run while this shows.");
    Run("wait 12");
    EXPECT_FALSE(Logged(TIMED_OUT)) << "ten seconds under a popup must not count";
    EXPECT_FALSE(Shows("Loading.")) << "the pill would read as a button under the popup";
    Run("tap OK");
    Run("wait 0.7");
    EXPECT_TRUE(Shows("Loading.")) << "and comes back with the wait";
    Run("wait 9");
    EXPECT_FALSE(Logged(TIMED_OUT));
    EXPECT_EQ(Scene(), "1_Launch");
    Run("wait 1.5");
    EXPECT_TRUE(Logged("Plugin `Firebase` failed to initialise in time."));
    for (const core::PluginTracker* tracker : Runner().PluginsToLoad()) {
        EXPECT_EQ(Logged("Plugin `" + tracker->Name + "` failed"), !tracker->IsInitialized) << tracker->Name;
    }
    Run("until Arrived at 6_Narrative");
}

TEST_F(LaunchJourney, ReadyServicesSkipTheWaitAndAFreshPlayerStartsTheFirstBook) {
    Launch();
    MarkEveryServiceReady();
    core::Game& game = *core::App::GetGame();
    const int played = game.GamesPlayed();
    Run("wait 0.3");
    EXPECT_TRUE(Logged("SKIP Plugins re-initialization..."));
    EXPECT_TRUE(Shows("Loading."));
    Run("until Downloading");
    Run("wait 0.05");
    EXPECT_FALSE(Shows("Loading.")) << "the bar takes the pill's place";
    Shot("launch-download");
    Run("until Arrived at 6_Narrative");
    EXPECT_TRUE(Logged("--- package needed: game/sunvara_6"));
    EXPECT_EQ(Scene(), "6_Narrative");
    EXPECT_TRUE(Logged("No Played yet. Starting default book..."));
    EXPECT_EQ(core::App::Book(), "sunvara_6");
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookID, 6);
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookKey, "sunvara_6");
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, 1);
    EXPECT_EQ(game.GamesPlayed(), played + 1);
}

// The dimmed background outlives the last popup while it fades out; the launch leaves only once it has gone. It is
// held up here with no popup, as a long fade would leave it.
TEST_F(LaunchJourney, TheLaunchLeavesOnlyOnceThePopupBackgroundHasGone) {
    Launch();
    MarkEveryServiceReady();
    Run("wait 0.1");
    core::PopupManager* popups = core::PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    engine::Object* background = popups->GetObject().Find("Background");
    ASSERT_NE(background, nullptr);
    background->SetActive(true);
    Run("wait 8");
    ASSERT_EQ(core::App::GetGame()->GamesPlayed(), 1) << "the launch has played and waits to leave";
    ASSERT_EQ(Scene(), "1_Launch");
    EXPECT_EQ(Runner().whitePanel->Alpha(), 0.0f) << "the white fade waits too";
    background->SetActive(false);
    Run("until Arrived at 6_Narrative");
}

TEST_F(LaunchJourney, APlayerWhoHasStartedTheFirstBookGoesHome) {
    Launch();
    MarkEveryServiceReady();
    core::App::GetGame()->PlayerNameSet("sunvara_6", "Rosa");
    Run("until Arrived at 2_MyLibrary");
    EXPECT_EQ(Scene(), "2_MyLibrary");
    EXPECT_EQ(core::App::GetGame()->GamesPlayed(), 1);
}

// The ad service reports its start on the frame after the start-up, before the launch scene's components start;
// the attribution front hears the transparency check all the same and starts its service once the backend has its id.
TEST_F(LaunchJourney, TheLaunchStartsTheAttributionService) {
    Launch();
    const auto* front = core::App::main()->GetObject().GetComponentInChildren<core::AppsFlyerWrapper>(true);
    ASSERT_NE(front, nullptr);
    for (int tries = 0; tries < 30 && !front->IsStarted(); ++tries) {
        Run("wait 0.5");
    }
    EXPECT_TRUE(Logged("--- AppsFlyerWrapper OnTransparencyChecked"));
    EXPECT_TRUE(front->IsStarted());
}

TEST_F(LaunchJourney, AFirstBookThatCannotBeHadEndsAtTheRetryPopupAgainAndAgain) {
    Launch();
    MarkEveryServiceReady();
    session->GetEngine().GetPreferences().SetString("QORM2_Default_Book", "sunvara_99");
    Run("until Content download");
    EXPECT_TRUE(Shows("Please check your internet connection and try again."));
    Run("wait 0.6");
    Shot("launch-retry");
    Run("tap OK");
    Run("wait 1");
    EXPECT_FALSE(Shows("Content download"));
    Run("until Content download");
    EXPECT_EQ(Scene(), "1_Launch");
    EXPECT_EQ(core::App::GetGame()->GamesPlayed(), 0) << "a launch that never plays counts no game";
}

// A client that never answers the offer keeps its pass open.
class SilentClient : public core::DownloadManager::IDownload {
public:
    void OnFinishDownload(core::DownloadManager::Error) override {}
    void OnNeedsDownload(int) override {}
    void OnCompletedLoadPackage(const std::string&) override {}
    bool IsPackageNeededNow(const std::string&) override { return true; }
};

// Each retry stops the pass that held the downloader, so a tap of OK after the second refusal gets through.
TEST_F(LaunchJourney, APreloadTheDownloaderRefusesEndsAtTheRetryPopupAndTheRetryGetsThrough) {
    Launch();
    MarkEveryServiceReady();
    SilentClient other;
    ASSERT_TRUE(core::DownloadManager::Ensure().Open(&other, false));
    Run("until Content download");
    EXPECT_TRUE(Logged("Can't Start Download Now. Pending process..."));
    ASSERT_TRUE(core::DownloadManager::Ensure().Open(&other, false)) << "the retry stopped the other pass";
    Run("tap OK");
    Run("wait 1");
    Run("until Content download");
    Run("tap OK");
    Run("until Arrived at 6_Narrative");
    EXPECT_EQ(Scene(), "6_Narrative");
}

TEST_F(LaunchJourney, AFirstLaunchWithNoServerEndsAtTheRetryPopup) {
    Launch({}, "http://127.0.0.1:9");
    MarkEveryServiceReady();
    Run("until Content download");
    EXPECT_EQ(Scene(), "1_Launch");
    EXPECT_EQ(core::App::GetGame()->GamesPlayed(), 0);
}

TEST_F(LaunchJourney, TheLaunchLinkChoosesTheDeploymentAndItsDevelopmentPanel) {
    Launch("sunvara://open?deployment=dev");
    Run("wait 0.2");
    EXPECT_EQ(core::DeploymentAccessor::Current().environment.EnvironmentId, "dev");
    EXPECT_TRUE(Shows("Remote configuration"));
    Shot("launch-dev");
    session.reset();
    Launch();
    Run("wait 0.2");
    EXPECT_EQ(core::DeploymentAccessor::Current().environment.EnvironmentId, "production");
    EXPECT_FALSE(Shows("Remote configuration"));
}

// The launch's three faces on each phone: the waiting pill, the download bar and the retry popup.
class LaunchOnAPhone : public LaunchTest, public ::testing::WithParamInterface<engine::testing::Shape> {
protected:
    LaunchOnAPhone() { windowSize = GetParam().size; }
    void Picture(std::string_view name) { Shot(std::string(name) + "-" + std::string(GetParam().name)); }
};

TEST_P(LaunchOnAPhone, TheWaitTheDownloadAndTheRetryFitThePhone) {
    Launch();
    Run("wait 0.3");
    ASSERT_TRUE(Shows("Loading."));
    Picture("waiting");
    MarkEveryServiceReady();
    Run("until Downloading");
    Run("wait 0.05");
    Picture("downloading");

    session.reset();
    std::filesystem::remove_all(DataFolder());
    Launch();
    MarkEveryServiceReady();
    session->GetEngine().GetPreferences().SetString("QORM2_Default_Book", "sunvara_99");
    Run("until Content download");
    Run("wait 0.6");
    Picture("retry");
}

INSTANTIATE_TEST_SUITE_P(Phones, LaunchOnAPhone, ::testing::ValuesIn(engine::testing::SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace launch::testing
