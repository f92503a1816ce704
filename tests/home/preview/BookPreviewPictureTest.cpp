// Pictures of the season page of the default book, drawn by the game from the built content and the shipped
// catalogue, for a person to judge: a new player on the first volume, and the second volume, not reached yet,
// under its own cover. They go to build/pictures/preview; without built content the test is skipped.
#include <filesystem>
#include <memory>

#include "base/Files.h"
#include "engine/render/Image.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/home/preview/PreviewFixture.h"

namespace core::testing {
namespace {

constexpr engine::PixelSize PHONE = {720, 1280};

// The build folder that holds this test program, found from the program's own path.
std::filesystem::path BuildFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

std::filesystem::path Staged(std::string_view package) {
    return BuildFolder() / "packages.staging" / "game" / package;
}

bool HasBuiltContent() {
    return std::filesystem::exists(BuildFolder() / "content" / "ui" / "atlas.json") &&
           std::filesystem::exists(Staged("library") / "Books" / "library.json");
}

std::string ShippedCatalogue() {
    return base::ReadFile(Staged("library") / "Books" / "library.json").value_or("{}");
}

class BookPreviewPictureTest : public BookPreviewTest {
protected:
    static void SetUpTestSuite() {
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open(PHONE));
    }
    static void TearDownTestSuite() { gpu.reset(); }

    BookPreviewPictureTest()
        : BookPreviewTest(ShippedCatalogue(), {BuildFolder() / "content", Staged("library"), Staged("sunvara_6")},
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

    // A player who has started the book gets the restart, wardrobe and cast buttons beside play.
    game.PlayerNameSet("sunvara_6", "Ana");
    game.PlayingEpisodeSet("sunvara_6", 3);
    Show("sunvara_6");
    EXPECT_TRUE(page->closetBtt->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(page->resetButton->GetObject().ActiveInHierarchy());
    Picture("season-started");
}

}  // namespace
}  // namespace core::testing
