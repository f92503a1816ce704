/*
 * Checks how asset paths are looked up across mounted folders. Each test starts from files written
 * to a temporary folder, with the built-in source mounted; the package source is mounted only
 * where precedence is tested. Lookups go through normalised paths, so files that differ in case or
 * extension can stand for the same asset.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(builtin / "Data" / "savegame.json", "built-in");
        Write(builtin / "Popups" / "PopupIn.clip.xml", "<clip/>");
        Write(builtin / "ui" / "Button.xml", "<object/>");
        // Differs from the built-in save in case and extension, yet shares its logical path
        // data/savegame, so it can override it.
        Write(package / "data" / "SAVEGAME.txt", "downloaded");
        // Lies beside the mounted folder, so a path that climbed out would find a real file.
        Write(root / "outside.txt", "secret");
        assets.Mount(std::make_shared<FolderSource>("builtin", builtin));
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    const base::testing::TemporaryFolder root{"sunvara-assets"};
    // Built from root, which must stay declared above it.
    std::filesystem::path builtin = root / "builtin";
    std::filesystem::path package = root / "package";
    Assets assets;
};

TEST_F(AssetsTest, LogicalPathsIgnoreCaseAndExtension) {
    EXPECT_EQ(assets.ReadText("data/SaveGame"), "built-in");
    const auto clip = assets.Find("POPUPS/popupin", {".clip.xml"});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->relative, "Popups/PopupIn.clip.xml");
    EXPECT_FALSE(assets.Find("Popups/PopupIn", {".png"}));
}

TEST_F(AssetsTest, ALaterMountWinsUntilItIsUnmounted) {
    assets.Mount(std::make_shared<FolderSource>("package", package));
    EXPECT_EQ(assets.ReadText("Data/savegame"), "downloaded");
    assets.Unmount("package");
    EXPECT_EQ(assets.ReadText("Data/savegame"), "built-in");
}

TEST_F(AssetsTest, NoPathLeavesItsRoot) {
    for (const char* path : {"../outside", "Data/../../outside", "/etc/passwd", "", "..", "ui/..\\..\\outside"}) {
        EXPECT_FALSE(assets.ReadText(path)) << path;
    }
    EXPECT_EQ(Assets::Normalise("ui//./Button"), "ui/button");
}

}  // namespace
}  // namespace engine
