// The scenes a developer or an author opens on their own, without the launch: the download test and the portrait
// snapshot tool, each over the real services and the built content packages.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "tests/launch/LaunchFixture.h"
#include "tests/support/PhoneShapes.h"

namespace launch::testing {
namespace {

namespace fs = std::filesystem;

class DevelopmentScenesTest : public LaunchTest {
protected:
    void Open(const std::string& scene) { Launch({}, std::nullopt, scene); }

    // Lets the download test's download run, half a minute at most, until it logs its end.
    void WaitForTheDownload() {
        for (int second = 0; second < 30 && !Logged("Download Finish:"); ++second) {
            Run("wait 1");
        }
    }

    // Opens the scene on each phone in turn and runs the test's steps there, which end with the phone's name in
    // their pictures; a phone's session is gone before the next opens, and the screen shows no error.
    void OnEachPhone(const std::string& scene, const std::function<void(std::string_view phone)>& steps) {
        for (const engine::testing::Shape& shape : engine::testing::SHAPES) {
            SCOPED_TRACE(shape.name);
            windowSize = shape.size;
            Open(scene);
            steps(shape.name);
            EXPECT_TRUE(Run("screen")["errors"].Items().empty()) << Run("screen")["errors"].Dump();
            session.reset();
            lines->clear();
        }
    }
};

TEST_F(DevelopmentScenesTest, TheDownloadTestShowsTheTextVersionAndDownloadsAndEmptiesTheCache) {
    Open("testDownload");
    Run("until TEXT RESOURCE VERSION:");
    EXPECT_EQ(Scene(), "testDownload");
    Shot("download-test");

    Run("tap Download");
    WaitForTheDownload();
    EXPECT_TRUE(Logged("Download Finish:None"));
    Run("tap Clear cache");
    EXPECT_TRUE(Logged("Empty Download cache."));
    EXPECT_TRUE(Run("screen")["errors"].Items().empty()) << Run("screen")["errors"].Dump();
}

// The page on each phone, before and after a download: the card and the bar keep inside the screen.
TEST_F(DevelopmentScenesTest, TheDownloadTestIsPicturedOnEachPhone) {
    OnEachPhone("testDownload", [this](std::string_view phone) {
        Run("until TEXT RESOURCE VERSION:");
        Shot("download-test-" + std::string(phone));
        Run("tap Download");
        WaitForTheDownload();
        Run("wait 0.6");
        Shot("download-test-done-" + std::string(phone));
    });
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

engine::render::Image LoadPicture(const fs::path& file) {
    std::string error;
    std::optional<engine::render::Image> picture = engine::render::LoadImage(file, error);
    EXPECT_TRUE(picture) << file << ": " << error;
    return picture ? *picture : engine::render::Image{};
}

bool Drawn(const engine::render::Image& picture, int x, int y) {
    return picture.At(x, y)[3] >= 128;
}

// The share of the built portrait's pixels where the picture, scaled to it, is drawn and the portrait is not or the
// other way round.
double OutlineDifference(const engine::render::Image& picture, const engine::render::Image& built) {
    const int side = built.size.width;
    int differing = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int px = (2 * x + 1) * picture.size.width / (2 * side);
            const int py = (2 * y + 1) * picture.size.height / (2 * side);
            differing += Drawn(picture, px, py) != Drawn(built, x, y) ? 1 : 0;
        }
    }
    return double(differing) / (side * side);
}

// A picture framed as the built portrait of the same name is: head and shoulders filling the square, clear of the
// top and the sides, the shoulders reaching the foot, its outline the portrait's.
void ExpectFramedLikeTheBuiltPortrait(const fs::path& file, const fs::path& builtFile) {
    const engine::render::Image picture = LoadPicture(file);
    ASSERT_EQ(picture.size, (engine::PixelSize{512, 512})) << file;
    int figure = 0;
    int clearEdges = 0;
    int foot = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (picture.At(x, y)[3] == 0) continue;
            ++figure;
            clearEdges += x == 0 || y == 0 || x == 511 ? 1 : 0;
            foot += y == 511 ? 1 : 0;
        }
    }
    EXPECT_GT(figure, 512 * 512 / 4) << file << ": the figure fills the square";
    EXPECT_EQ(clearEdges, 0) << file << ": nothing of the head is cut off";
    EXPECT_GT(foot, 512 / 4) << file << ": the shoulders reach the foot";
    const engine::render::Image built = LoadPicture(builtFile);
    ASSERT_GT(built.size.width, 0) << builtFile;
    EXPECT_LT(OutlineDifference(picture, built), 0.03) << file << " against " << builtFile;
}

// The share of the pixels whose colour differs between two pictures of one size.
double ColourDifference(const engine::render::Image& one, const engine::render::Image& other) {
    int differing = 0;
    for (int y = 0; y < one.size.height; ++y) {
        for (int x = 0; x < one.size.width; ++x) {
            differing += one.At(x, y) != other.At(x, y) ? 1 : 0;
        }
    }
    return double(differing) / (one.size.width * one.size.height);
}

// The tool on each phone with a contestant chosen: the square stays between its header and its buttons.
TEST_F(DevelopmentScenesTest, TheSnapshotToolIsPicturedOnEachPhone) {
    OnEachPhone("Snapshot", [this](std::string_view phone) {
        Run("until Choose a contestant");
        Run("tap Chooser");
        Run("tap corentin");
        Run("wait 0.5");
        Shot("snapshot-tool-" + std::string(phone));
    });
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
    const fs::path built =
        app::BuiltContentFolder().parent_path() / "packages.staging/game/sunvara_5/Books/BooksData/sunvara_5/Snapshots";
    for (const char* name :
         {"corentin_ANGRY_PARTYWEAR", "corentin_HAPPY_PARTYWEAR", "corentin_SURPRISED_SLEEP", "PAINT_corentin"}) {
        ExpectFramedLikeTheBuiltPortrait(folder / (std::string(name) + ".png"), built / (std::string(name) + ".png"));
    }
    // Each expression shows on the face: the pictures of one outfit differ there, and only a little elsewhere.
    const engine::render::Image idle = LoadPicture(folder / "corentin_IDLE_PARTYWEAR.png");
    for (const char* name : {"corentin_ANGRY_PARTYWEAR", "corentin_HAPPY_PARTYWEAR", "corentin_SURPRISED_PARTYWEAR"}) {
        const double difference = ColourDifference(LoadPicture(folder / (std::string(name) + ".png")), idle);
        EXPECT_GT(difference, 0.002) << name;
        EXPECT_LT(difference, 0.1) << name;
    }
    EXPECT_TRUE(Run("screen")["errors"].Items().empty()) << Run("screen")["errors"].Dump();
}

}  // namespace
}  // namespace launch::testing
