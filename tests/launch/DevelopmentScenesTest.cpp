// The scenes a developer or an author opens on their own, without the launch: the download test and the portrait
// snapshot tool, each over the real services and the built content packages.
#include <filesystem>

#include "engine/render/Image.h"
#include "tests/launch/LaunchFixture.h"

namespace launch::testing {
namespace {

namespace fs = std::filesystem;

class DevelopmentScenesTest : public LaunchTest {
protected:
    void Open(const std::string& scene) { Launch({}, std::nullopt, scene); }
};

TEST_F(DevelopmentScenesTest, TheDownloadTestShowsTheTextVersionAndDownloadsAndEmptiesTheCache) {
    Open("testDownload");
    Run("until TEXT RESOURCE VERSION:");
    EXPECT_EQ(Scene(), "testDownload");
    Shot("download-test");

    Run("tap Download");
    for (int second = 0; second < 30 && !Logged("Download Finish:"); ++second) {
        Run("wait 1");
    }
    EXPECT_TRUE(Logged("Download Finish:None"));
    Run("tap Clear cache");
    EXPECT_TRUE(Logged("Empty Download cache."));
    EXPECT_TRUE(Run("screen")["errors"].Items().empty()) << Run("screen")["errors"].Dump();
}

// The working directory for the life of the value.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~WorkingDirectory() { fs::current_path(previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous;
};

// A picture drawn whole: transparent along every edge, the figure somewhere inside.
void ExpectWholeFigure(const fs::path& file) {
    std::string error;
    const std::optional<engine::render::Image> picture = engine::render::LoadImage(file, error);
    ASSERT_TRUE(picture) << file << ": " << error;
    ASSERT_EQ(picture->size, (engine::PixelSize{512, 512})) << file;
    int figure = 0;
    int edge = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (picture->At(x, y)[3] == 0) continue;
            ++figure;
            if (x == 0 || y == 0 || x == 511 || y == 511) ++edge;
        }
    }
    EXPECT_GT(figure, 512 * 512 / 20) << file << ": the figure shows";
    EXPECT_EQ(edge, 0) << file << ": nothing of it is cut off";
}

TEST_F(DevelopmentScenesTest, TheSnapshotToolWritesTheTestBooksPicturesIntoTheAuthoringProject) {
    // A relative output folder is taken from the working directory, the authoring project's root.
    const fs::path project = DataFolder() / "project";
    fs::create_directories(project);
    const WorkingDirectory inProject(project);

    Open("Snapshot");
    Run("until Choose a contestant");
    Run("tap Chooser");
    Run("tap corentin");
    Run("wait 0.5");
    Shot("snapshot-tool");
    Run("tap Snapshot");
    Run("wait 8");
    Run("tap Overlay");
    Run("wait 1");

    const fs::path folder = project / "Assets/-- SunvaraNR/Resources/Narrative/Avatars/Snapshots";
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        written += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(written, 29u) << "the full set and the overlay picture";
    for (const char* name :
         {"corentin_ANGRY_FINALE", "corentin_HAPPY_PARTYWEAR", "corentin_SURPRISED_SLEEP", "PAINT_corentin"}) {
        ExpectWholeFigure(folder / (std::string(name) + ".png"));
    }
    EXPECT_TRUE(Run("screen")["errors"].Items().empty()) << Run("screen")["errors"].Dump();
}

}  // namespace
}  // namespace launch::testing
