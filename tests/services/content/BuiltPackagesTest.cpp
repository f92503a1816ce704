/*
 * Loads the library catalogue and one book from the packages of the content build, delivered by
 * the test's own content server. The fixture copies the built set into the served folder and
 * publishes its boot file with the address changed to that server. The catalogue is initialised
 * once before the download, where it must fail, and again afterwards.
 */
#include "avatars/cast/Marovans.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "home/library/LibraryData.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

// The Android boot file of one of the deployments' buckets; they all list the same packages.
std::filesystem::path AnyBootFile(const std::filesystem::path& built) {
    // Directory order is unspecified, so which bucket is found may vary.
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        if (std::filesystem::exists(entry.path() / "boot_Android.json")) return entry.path() / "boot_Android.json";
    }
    return {};
}

// The game's own packages, as the content build made them, served with a boot file that points at this server.
class BuiltPackagesTest : public DeliveryTest {
protected:
    BuiltPackagesTest() {
        DeploymentAccessor::Current().environment.Variables.items.push_back({"LIBRARY_FILE_NAME", "library"});
        AddContent("Data/savegame.json", R"({"library":{}})");
        const std::filesystem::path built = std::filesystem::path(SUNVARA_PACKAGES_DIR);
        // The recursive copy below creates the last folder itself but not its parents, so these
        // have to exist first.
        std::filesystem::create_directories(PackageFolder().parent_path());
        const std::filesystem::path bootFile = AnyBootFile(built);
        std::filesystem::copy(built / SetOf(bootFile) / ContentPackageManager::GetPlatformName(), PackageFolder(),
                              std::filesystem::copy_options::recursive);
        base::Json boot = base::Json::Parse(base::ReadFile(bootFile).value_or(""));
        // Only the address is replaced; the package list stays as built. The new address ends in
        // "content", matching the folder the set was copied to.
        boot.Set("URL", server.Url("content"));
        PublishBoot(boot.Dump());
    }

    // Members are initialised in declaration order, so the object must stay above the components
    // that are added to it. All of them exist before the constructor's body runs.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& cast = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
};

TEST_F(BuiltPackagesTest, TheBaseAndTheDefaultBooksPackagesBringTheCatalogueAndThatBook) {
    // This failure is what lets the later success be credited to the downloaded packages.
    EXPECT_FALSE(catalogue.Init()) << "the catalogue is not built in";

    // What the launch asks for: the base packages and the default book's.
    RecordingClient client;
    client.needed = {"game/library", "game/popups", "game/banners", "game/sunvara_4"};
    ASSERT_TRUE(Download(client));
    ASSERT_EQ(client.finished, std::vector<DownloadManager::Error>{DownloadManager::Error::None});
    EXPECT_EQ(client.offers.size(), 1u);

    ASSERT_TRUE(catalogue.Init());
    const LibraryData::BookPtr book = catalogue.GetBook("sunvara_4");
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->CheckRequireDownload());
    EXPECT_TRUE(catalogue.GetBookInfo("sunvara_4"));
    // The book is known to the catalogue even though its package is absent, so the lookup gives an
    // entry that reports the missing download.
    EXPECT_TRUE(catalogue.GetBook("sunvara_6")->CheckRequireDownload()) << "its package was not asked for";
    EXPECT_TRUE(assets.Exists("books/covers/sunvara_4/atlas", {".json"}));
    EXPECT_TRUE(assets.Exists("banners/banner_store", {".png"})) << "the banner pictures that are not built in";
}

}  // namespace
}  // namespace core::testing
