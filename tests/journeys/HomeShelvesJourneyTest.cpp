// The home scene on a narrow, a common and a wide phone: the scene and its kit pass the content checks, the
// shelves are built from the real catalogue as the home runner builds them, the footer's tabs and the banners answer
// taps, and a picture of each goes to build/pictures/home.
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "home/banners/BannersUI.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryBookUI.h"
#include "home/shelves/LibraryFooterUI.h"
#include "services/content/DownloadManager.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path Pictures() {
    return JourneyPictures("home");
}

// Fetches every package, as a player who has opened every book has.
struct EveryBook : core::DownloadManager::IDownload {
    void OnFinishDownload(core::DownloadManager::Error err) override {
        finished = true;
        failed = err != core::DownloadManager::Error::None;
    }
    void OnNeedsDownload(int) override { core::DownloadManager::Instance()->DoDownload(); }
    void OnCompletedLoadPackage(const std::string&) override {}
    bool IsPackageNeededNow(const std::string&) override { return true; }
    bool finished = false;
    bool failed = false;
};

class HomeShelvesJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    HomeShelvesJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }

    void Picture(std::string_view name) {
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }

    // Taps the home's banner that shows that picture, where a player would.
    void TapBanner(const core::RunnerLibrary& runner, std::string_view picture) {
        for (const core::BannersUI* tile : runner.bannersGrid->GetObject().GetComponentsInChildren<core::BannersUI>()) {
            const auto& sprite = tile->banner->GetSprite();
            if (tile->GetObject().ActiveInHierarchy() && sprite && sprite->path.find(picture) != std::string::npos) {
                const engine::Vec2 pixel =
                    engine::ui::WorldToScreen(session->GetEngine().GetInterface().GetScreen(),
                                              tile->GetObject().GetTransform().WorldBounds().Center());
                Run("tap " + std::to_string(std::lround(pixel.x)) + " " + std::to_string(std::lround(pixel.y)));
                return;
            }
        }
        ADD_FAILURE() << "no banner shows " << picture;
    }
};

TEST_P(HomeShelvesJourney, TheShelvesShowTheCatalogueAndTheFooterFollowsTheTabs) {
    Launch();
    Run("until 6_Narrative");
    session->GetEngine().LoadScene(std::string(HOME));
    Run("wait 1");
    ASSERT_EQ(Scene(), HOME);
    for (const char* logical : {"scenes/2_MyLibrary", "ui/Shelf", "ui/BookTile", "ui/FooterTab"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    Run("wait 1");
    // Books not yet downloaded show the covers the catalogue ships.
    Picture("home-before-downloads");

    EveryBook client;
    ASSERT_TRUE(core::DownloadManager::Instance()->Open(&client, true));
    for (int i = 0; i < 120 && !client.finished; ++i) {
        Run("wait 0.5");
    }
    ASSERT_TRUE(client.finished && !client.failed);
    session->GetEngine().LoadScene(std::string(HOME));
    Run("wait 1");
    runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    Run("wait 1");
    Picture("home");
    std::vector<std::string> tiles;
    for (const core::LibraryBookUI* tile :
         runner->verticalGroup->GetObject().GetComponentsInChildren<core::LibraryBookUI>()) {
        tiles.push_back(tile->BookKey());
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"sunvara_6", "sunvara_4", "sunvara_5"}))
        << "shelf after shelf, in order";

    // The footer starts on its home tab and moves to the one tapped; tapping it again changes nothing.
    core::LibraryFooterUI& footer = *runner->footerUI;
    EXPECT_EQ(footer.CurrentSelected(), "home");
    EXPECT_FALSE(footer.Transitioning);
    Run("tap Inbox");
    Run("wait 0.5");
    EXPECT_EQ(footer.CurrentSelected(), "inbox");
    EXPECT_FALSE(footer.Transitioning);
    Picture("home-inbox-tab");
    Run("tap Inbox");
    Run("tap Home");
    Run("wait 0.5");
    EXPECT_EQ(footer.CurrentSelected(), "home");

    // Scrolled down, the last shelf and the footer's shadow over it.
    const int height = GetParam().size.height;
    Run("drag 200 " + std::to_string(height * 3 / 4) + " 200 " + std::to_string(height / 5));
    Run("wait 1.5");
    Picture("home-scrolled");

    // A season's banner opens that book; the store's banner switches the footer to the store.
    const auto& opened = runner->bookPreviewCanvas->currentBook;
    ASSERT_TRUE(opened == nullptr || opened->key != "sunvara_6");
    TapBanner(*runner, "banner_sunvara_6");
    Run("wait 1");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->key, "sunvara_6");
    EXPECT_TRUE(runner->bookPreviewCanvas->GetObject().ActiveInHierarchy()) << "the book's page slides in";
    EXPECT_EQ(footer.CurrentSelected(), "season");
    // The highlight sits under the chosen tab (a name shared with the pages above the footer once led it astray).
    ASSERT_TRUE(footer.selection);
    EXPECT_NEAR(footer.selection->GetTransform().WorldPosition().x,
                footer.GetFooterItem("season")->rcButton->GetTransform().WorldPosition().x, 2);
    Picture("home-season-banner");
    Run("tap Home");
    Run("wait 1");
    TapBanner(*runner, "banner_store");
    Run("wait 0.5");
    EXPECT_EQ(footer.CurrentSelected(), "store");
    Picture("home-store-banner");
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeShelvesJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
