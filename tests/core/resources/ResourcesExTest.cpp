/*
 * Checks how resource paths written without an extension are looked up: a registered package
 * answers before the built-in content, letter case is ignored, and a path may not climb out of the
 * root. Each test writes small text files to disk, registers a folder of them as a package where
 * it needs one, and tells the two sources apart by the text that comes back. Registrations are
 * kept in static tables behind ResourcesEx, which the tests also read and change directly.
 */
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Template.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class ResourcesExTest : public CoreTest {
protected:
    // Writes the files below a folder named after the package and returns a source over that
    // folder. Registering it is left to the caller.
    std::shared_ptr<engine::FolderSource> Package(std::string name,
                                                  std::vector<std::pair<std::string, std::string>> files) {
        const auto root = host.Root() / name;
        for (const auto& [relative, text] : files) {
            // EXPECT and not ASSERT, since a fatal assertion can only return from a void function.
            EXPECT_TRUE(base::WriteFileAtomic(root / relative, text));
        }
        return std::make_shared<engine::FolderSource>(name, root);
    }
};

TEST_F(ResourcesExTest, ARegisteredPathLoadsFromItsPackageInAnyCase) {
    AddContent("Books/BooksData/sunvara_6/sunvara_6.json", "built in");
    AddContent("Popups/PopupInfo.xml", R"(<object name="PopupInfo"/>)");
    EXPECT_EQ(ResourcesEx::LoadText("Books/BooksData/sunvara_6/sunvara_6"), "built in");
    ASSERT_TRUE(ResourcesEx::Register(
        "book6", Package("book6", {{"Books/BooksData/sunvara_6/sunvara_6.json", "downloaded"},
                                   {"Books/BooksData/sunvara_6/cover.png", "not really a picture"}})));
    // The name given to Register decides, not the source's own: a second "book6" is refused and
    // the first keeps its files.
    EXPECT_FALSE(ResourcesEx::Register("book6", Package("again", {})));
    EXPECT_EQ(ResourcesEx::LoadText("books/booksdata/SUNVARA_6/sunvara_6"), "downloaded");
    EXPECT_EQ(ResourcesEx::files().at("books/booksdata/sunvara_6/sunvara_6").bundleName, "book6");

    EXPECT_EQ(ResourcesEx::LoadText("Books/BooksData/sunvara_6/cover"), std::nullopt) << "a picture is no text";
    EXPECT_TRUE(Logged("ERROR - AssetBundle Mismatch? Books/BooksData/sunvara_6/cover.png"));
    EXPECT_TRUE(ResourcesEx::Find("Books/BooksData/sunvara_6/cover", ResourcesEx::Kind::Picture));

    const auto popup = ResourcesEx::LoadTemplate("Popups/PopupInfo");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Roots().at(0).name, "PopupInfo");
}

TEST_F(ResourcesExTest, APackageNoLongerLoadedAndAResetLeaveTheBuiltInContent) {
    AddContent("Data/Languages/en.csv", "built in");
    ASSERT_TRUE(ResourcesEx::Register("base", Package("base", {{"Data/Languages/en.csv", "downloaded"}})));
    // With the bundle gone the lookup falls back to the built-in file, and the name is free to be
    // registered again.
    ResourcesEx::bundles().erase("base");
    EXPECT_EQ(ResourcesEx::LoadText("Data/Languages/en"), "built in");
    ASSERT_TRUE(ResourcesEx::Register("base", Package("base", {{"Data/Languages/en.csv", "downloaded"}})));
    EXPECT_EQ(ResourcesEx::LoadText("Data/Languages/en"), "downloaded");
    ResourcesEx::Reset();
    EXPECT_TRUE(ResourcesEx::files().empty());
    EXPECT_EQ(ResourcesEx::LoadText("Data/Languages/en"), "built in");
    EXPECT_TRUE(Logged("DOWNLOAD MANAGER - EDITOR LOAD DEBUG IS DISABLED."));
}

TEST_F(ResourcesExTest, PathsThatWouldLeaveTheRootFindNothing) {
    ASSERT_TRUE(base::WriteFileAtomic(host.Root() / "secret.txt", "secret"));
    AddContent("Data/Config.json", "{}");
    const std::string absolute = (host.Root() / "secret").string();
    // "/Data/Config" would name an existing file if its leading slash were dropped, so finding
    // nothing shows that the slash is not ignored.
    for (std::string_view path : {std::string_view("../secret"), std::string_view("Data/../../secret"),
                                  std::string_view("/Data/Config"), std::string_view(absolute)}) {
        EXPECT_EQ(ResourcesEx::LoadText(path), std::nullopt) << path;
    }
    // "." and empty segments stay inside the root and are skipped.
    EXPECT_EQ(ResourcesEx::LoadText("./Data//Config"), "{}");
}

}  // namespace
}  // namespace core::testing
