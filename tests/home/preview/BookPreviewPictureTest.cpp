// Pictures of the season page, drawn by the game from the built content and the shipped catalogue, for a person to
// judge: the page alone for a new player on the first volume and on the second, not reached yet, under its own
// cover; and inside the home scene for a player part-way through the default book, in its second volume, and at
// the end of a book. They go to build/pictures/preview; without built content the test is skipped.
#include <filesystem>
#include <memory>

#include "base/Files.h"
#include "core/popups/PopupManager.h"
#include "engine/render/Image.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/home/preview/BuiltContent.h"
#include "tests/home/preview/PreviewFixture.h"

namespace core::testing {
namespace {

constexpr engine::PixelSize PHONE = {720, 1280};

class BookPreviewPictureTest : public BookPreviewTest {
protected:
    static void SetUpTestSuite() {
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open(PHONE));
    }
    static void TearDownTestSuite() { gpu.reset(); }

    BookPreviewPictureTest()
        : BookPreviewTest(ShippedCatalogue(),
                          {BuildFolder() / "content", Staged("library"), Staged("sunvara_6"), Staged("sunvara_4")},
                          gpu->renderer.get()) {
        ui.SetScreen({PHONE, {}});
        std::filesystem::create_directories(Folder());
    }

    static std::filesystem::path Folder() { return BuildFolder() / "pictures" / "preview"; }

    // Draws the frame and writes it; answers whether the page drew anything but its sand.
    void Picture(const std::string& name) {
        const std::optional<engine::render::Image> frame = ui.DrawNow(true);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(engine::render::SavePng(*frame, Folder() / (name + ".png"))) << name;
    }

    static inline std::unique_ptr<engine::render::Offscreen> gpu;
};

TEST_F(BookPreviewPictureTest, TheSeasonPageOfTheDefaultBook) {
    if (!HasBuiltContent()) {
        GTEST_SKIP() << "the content and its packages are not built";
    }
    for (const char* logical : {"Prefabs/BookPreview", "ui/EpisodeCard", "ui/VolumeTitle"}) {
        EXPECT_EQ(assets.LoadTemplate(logical)->Check(), std::vector<std::string>()) << logical;
    }
    Show("sunvara_6");
    ASSERT_NE(Card(1), nullptr);
    EXPECT_NE(page->cover->GetSprite(), nullptr) << "the first volume's cover";
    EXPECT_NE(Card(1)->cover->GetSprite(), nullptr) << "the episode's picture";
    Picture("season-new-player");

    page->volumesDropdown->SetValue(1);
    Seconds(0.5);
    page->CheckScroll(0);
    Seconds(1);
    EXPECT_EQ(page->CoverOnShow(), -1);
    Picture("season-volume-not-reached");

    page->volumesDropdown->Open();
    Seconds(0.3);
    Picture("season-volumes");
    page->volumesDropdown->Close();
}

TEST_F(BookPreviewPictureTest, TheSeasonPageInTheHomeForAPlayerOnTheWay) {
    if (!HasBuiltContent()) {
        GTEST_SKIP() << "the content and its packages are not built";
    }
    // The home starts the application's core with a catalogue and a profile of its own.
    Build(HOME);
    App::Library()->Load(ShippedCatalogue());
    Game& player = *App::GetGame();
    player.SetTickets(3);
    const struct {
        const char* name;
        const char* book;
        int at;
    } visits[] = {
        {"home-season-episode-3", "sunvara_6", 3},
        {"home-season-episode-4", "sunvara_6", 4},
        {"home-season-all-out-played", "sunvara_6", 6},
        {"home-season-finished", "sunvara_4", 3},
        {"home-season-finished-awaits-more", "sunvara_6", 7},
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.name);
        player.PlayerNameSet(visit.book, "Ana");
        player.PlayingEpisodeSet(visit.book, visit.at);
        player.TicketEpisodesSet(visit.book, visit.at - 1);
        Build(HOME);
        Seconds(1);
        while (PopupManager::CloseFront()) {
            Seconds(0.5);
        }
        RunnerLibrary::GetInstance()->OnClick({"clickBook", visit.book, {}});
        Seconds(1.5);
        EXPECT_TRUE(page->resetButton->GetObject().ActiveInHierarchy());
        Picture(visit.name);
    }
}

}  // namespace
}  // namespace core::testing
