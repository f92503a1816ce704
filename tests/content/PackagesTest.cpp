/*
 * Builds small source trees into content packages and checks what lands in the output folder. A
 * fixture writes a deployment config and two packages, runs the builder with separate output and
 * staging folders, and remembers the package set named by the last good build. The helpers find
 * package files through that remembered set, so a test has to build successfully before it opens a
 * package or the manifest. The tests then change the sources, the staged files or the output lock
 * and build again, comparing hashes, boot files and leftovers between builds.
 */
#include <chrono>
#include <future>
#include <optional>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageManifest.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Packages.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// {PLATFORM} is filled in when the boot files are written, giving boot_Android.json and
// boot_iOS.json, while {BACKEND} stays as it is in the address inside them.
constexpr const char* DEPLOYMENTS = R"({"Version": "1.0", "Deployments": {
    "local": {"Environment": {"SERVERDATA_URL": "{BACKEND}/content", "BUNDLES_BUCKET": "bucket",
                              "BUNDLES_JSON_FILE": "boot_{PLATFORM}.json"}, "Flags": []}}})";

class PackagesTest : public ::testing::Test {
protected:
    // The smallest source that builds: one deployment and two packages, of which game/sunvara_4
    // depends on game/library. The asset counts, orders and names expected below follow from these
    // four files.
    void SetUp() override {
        source.Write("builtin/build/DeploymentConfig.json", DEPLOYMENTS);
        source.Write("packages/game/library/builtin/Books/Library.json", R"({"groups": {}})");
        source.Write("packages/game/sunvara_4/builtin/Books/BooksData/sunvara_4/sunvara_4.json", "{}");
        source.Write("packages/game/sunvara_4/package.json", R"({"dependencies": ["game/library"]})");
    }
    // A failed build leaves set alone, so PackageFile keeps pointing at the last set that was
    // completed.
    PackagesReport BuildNow() {
        PackagesReport report = BuildPackages(source.Path(), out.Path(), staging.Path(), {2, "stamp"});
        if (report.Ok()) set = report.set;
        return report;
    }
    fs::path PackageFile(const std::string& name) const { return out.Path() / set / PACKAGE_PLATFORM / name; }
    // The last segment of the boot file's address: the package-set version the game shows.
    std::string BootVersion() const {
        // A missing boot file is read as an empty object. The search for the last slash then works
        // on the text after it: "{BACKEND}/content/ab12cd34" gives "ab12cd34". Without a slash,
        // npos + 1 wraps round to 0 and the whole text comes back.
        const std::string url =
            base::Json::Parse(base::ReadFile(out.Path() / "bucket/boot_Android.json").value_or("{}")).GetString("URL");
        return url.substr(url.rfind('/') + 1);
    }
    // A package that does not open is recorded as a failure, yet the test goes on with an empty
    // list, because EXPECT does not leave the function.
    std::vector<std::string> FilesOf(const std::string& name) const {
        std::string error;
        const auto package = engine::Package::Open(name, PackageFile(name), error);
        EXPECT_TRUE(package) << error;
        return package ? package->Files() : std::vector<std::string>{};
    }
    // The manifest is itself a package, stored in the platform's folder under the platform's own
    // name. If it cannot be opened or loaded, an empty manifest is returned and the comparisons
    // that follow fail.
    engine::PackageManifest ReadManifest() const {
        std::string error;
        const auto package = engine::Package::Open("manifest", PackageFile(std::string(PACKAGE_PLATFORM)), error);
        EXPECT_TRUE(package) << error;
        return package ? engine::PackageManifest::Load(*package).value_or(engine::PackageManifest())
                       : engine::PackageManifest();
    }

    // Empty until the first good build, so paths from PackageFile mean nothing before then.
    std::string set;  // of the last good build
    base::testing::TemporaryFolder source;
    base::testing::TemporaryFolder out;
    base::testing::TemporaryFolder staging;
};

TEST_F(PackagesTest, EachFolderBecomesAPackageOfLowerCaseAssetsUnderTheResourcesRoot) {
    const PackagesReport report = BuildNow();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list of problems.
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    // The manifest package is not counted: these are game/library and game/sunvara_4.
    EXPECT_EQ(report.packages, 2);
    std::string error;
    const auto book = engine::Package::Open("book", PackageFile("game/sunvara_4"), error);
    ASSERT_TRUE(book) << error;
    // The "builtin" part of the source path gives way to the resources root and the rest is put in
    // lower case. The package.json beside it is a description, so it is not listed as an asset.
    EXPECT_EQ(book->Files(),
              std::vector<std::string>{"assets/1 sunvara/resources/books/booksdata/sunvara_4/sunvara_4.json"});

    const engine::PackageManifest manifest = ReadManifest();
    EXPECT_EQ(manifest.Names(), (std::vector<std::string>{"game/library", "game/sunvara_4"}));
    // The hash in the manifest is that of the finished package file, so it can be checked against
    // the file as it lies on disk.
    EXPECT_EQ(manifest.HashOf("game/sunvara_4"), engine::ContentHash::OfFile(PackageFile("game/sunvara_4")));
    EXPECT_EQ(manifest.DependenciesOf("game/sunvara_4"), std::vector<std::string>{"game/library"});
}

// A build killed before its renames leaves temporary files among the staged ones; they are no assets.
TEST_F(PackagesTest, AKilledBuildsTemporaryFilesStayOutOfThePackage) {
    ASSERT_TRUE(BuildNow().Ok());
    const std::vector<std::string> whole = FilesOf("game/sunvara_4");
    // The staged tree drops the "builtin" part, so this lies right beside the staged copy of
    // sunvara_4.json.
    const fs::path stray = staging.Path() / "game/sunvara_4/Books/BooksData/sunvara_4/sunvara_4.json.partial-Ab12Cd";
    ASSERT_TRUE(base::WriteFileAtomic(stray, "{\"half"));
    ASSERT_TRUE(BuildNow().Ok());
    EXPECT_EQ(FilesOf("game/sunvara_4"), whole);
    // The next build also clears the stray file from staging, besides leaving it out of the
    // package.
    EXPECT_FALSE(fs::exists(stray));
}

// Two builds of one folder at once (two build tools run over one build tree) take turns: neither zips the files
// the other is replacing, and the set they leave is whole.
TEST_F(PackagesTest, TwoBuildsOfOneFolderTakeTurns) {
    // Held in an optional so that the lock can be released in the middle of the test.
    std::optional<OutputLock> other(std::in_place, out.Path());
    auto waiting = std::async(std::launch::async, [this] { return BuildNow(); });
    // A timeout is the wanted result here: the other thread has not finished its build while this
    // one holds the lock.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "a build waits while another holds its folder";
    // This has to come before get(), which would otherwise wait for a build that waits for this
    // thread's lock.
    other.reset();
    const PackagesReport after = waiting.get();
    ASSERT_TRUE(after.Ok()) << after.problems.front().ToString();

    // These builds call BuildPackages directly, because BuildNow writes the set member and two
    // threads would then write it at once.
    for (int round = 0; round < 3; ++round) {
        auto first = std::async(std::launch::async, [this] {
            return BuildPackages(source.Path(), out.Path(), staging.Path(), {2, "stamp"});
        });
        const PackagesReport second = BuildPackages(source.Path(), out.Path(), staging.Path(), {2, "stamp"});
        const PackagesReport firstReport = first.get();
        ASSERT_TRUE(firstReport.Ok()) << firstReport.problems.front().ToString();
        ASSERT_TRUE(second.Ok()) << second.problems.front().ToString();
        // Unchanged sources give the same set name, so the member set still leads ReadManifest to
        // the right folder.
        EXPECT_EQ(firstReport.set, after.set);
    }
    EXPECT_EQ(ReadManifest().Names(), (std::vector<std::string>{"game/library", "game/sunvara_4"}));
    EXPECT_FALSE(fs::exists(out.Path() / ".incoming"));
}

TEST_F(PackagesTest, BothPlatformsBootFilesListTheSamePackagesAtTheDeploymentsAddress) {
    ASSERT_TRUE(BuildNow().Ok());
    const auto android = base::ReadFile(out.Path() / "bucket/boot_Android.json");
    const auto ios = base::ReadFile(out.Path() / "bucket/boot_iOS.json");
    ASSERT_TRUE(android && ios);
    EXPECT_EQ(*android, *ios);
    const base::Json boot = base::Json::Parse(*android);
    // The deployment's SERVERDATA_URL is followed by the set name, which makes the address change
    // whenever the set does.
    EXPECT_EQ(boot.GetString("URL"), "{BACKEND}/content/" + set);
    EXPECT_EQ(set.size(), 8u);
    ASSERT_EQ(boot["assets"].Size(), 2u);
    // The entries follow the order of the names, so game/library comes at index 0.
    EXPECT_EQ(boot["assets"][1].GetString("file"), "game/sunvara_4");
    // The package holds a single two-byte file and is still listed with a size of 1, not 0.
    EXPECT_EQ(boot["assets"][1].GetInt("kb"), 1);
}

TEST_F(PackagesTest, UnchangedSourcesGiveTheSameHashesAndAChangeMovesOnlyItsPackage) {
    ASSERT_TRUE(BuildNow().Ok());
    const engine::PackageManifest first = ReadManifest();
    // With the staged files gone the second build has to produce them anew, so equal hashes show
    // that the result depends on the sources and not on when they were staged.
    fs::remove_all(staging.Path());
    // Read now, since a later build with other content overwrites the boot file.
    const std::string firstSet = BootVersion();
    ASSERT_TRUE(BuildNow().Ok());
    EXPECT_EQ(ReadManifest().ToJson(), first.ToJson());
    EXPECT_EQ(BootVersion(), firstSet);

    source.Write("packages/game/sunvara_4/builtin/Books/BooksData/sunvara_4/sunvara_4.json", R"({"changed": 1})");
    ASSERT_TRUE(BuildNow().Ok());
    const engine::PackageManifest changed = ReadManifest();
    // The library did not change, so its hash has to stay although the set around it gets a new
    // name.
    EXPECT_EQ(changed.HashOf("game/library"), first.HashOf("game/library"));
    EXPECT_NE(changed.HashOf("game/sunvara_4"), first.HashOf("game/sunvara_4"));
    EXPECT_NE(BootVersion(), firstSet);
    EXPECT_EQ(BootVersion(), set);
    EXPECT_FALSE(fs::exists(out.Path() / firstSet)) << "the earlier set is removed";
    EXPECT_TRUE(fs::exists(out.Path() / "bucket/boot_iOS.json"));
}

TEST_F(PackagesTest, APackageWhoseSourceIsGoneIsRemovedAndFaultsAreReported) {
    ASSERT_TRUE(BuildNow().Ok());
    fs::remove_all(source.Path() / "packages/game/sunvara_4");
    ASSERT_TRUE(BuildNow().Ok());
    EXPECT_FALSE(fs::exists(PackageFile("game/sunvara_4")));
    EXPECT_EQ(ReadManifest().Names(), std::vector<std::string>{"game/library"});

    // This is valid JSON but an array, where a package description has to be an object.
    source.Write("packages/game/library/package.json", "[]");
    const PackagesReport bad = BuildNow();
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.problems.front().ToString().find("package.json"), std::string::npos);

    // Makes the description valid again, so that the deployment is the one fault left for the next
    // build.
    source.Write("packages/game/library/package.json", "{\"dependencies\": []}");
    source.Write("builtin/build/DeploymentConfig.json",
                 R"({"Deployments": {"x": {"Environment": {"BUNDLES_BUCKET": "../up", "BUNDLES_JSON_FILE": "b"}}}})");
    EXPECT_FALSE(BuildNow().Ok());
    // The bucket "../up" would put the boot file beside the output folder. The build has to refuse
    // it without creating anything there.
    EXPECT_FALSE(fs::exists(out.Path().parent_path() / "up"));
}

// A popup design that arrives in a package is built from the kit of the content it is laid over.
TEST_F(PackagesTest, APackagesTemplatesMayUseTheBuiltInTemplatesPicturesAndTheme) {
    // The popup package holds none of these itself: its template takes the dialog, the dot picture
    // and the coral colour from the main content.
    source.Write("builtin/ui/Theme.xml", R"(<theme><color name="coral" value="#FF4F7B"/></theme>)");
    source.Write("builtin/ui/Dialog.xml", R"(<object name="Dialog"><Image/></object>)");
    source.Write("art/ui/dot.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2"/></svg>)");
    source.Write("packages/game/popups/builtin/popups/Gift.xml",
                 R"(<object name="Gift"><object name="Panel" use="ui/Dialog"><Image sprite="ui/dot" color="@coral"/>)"
                 R"(</object></object>)");
    const PackagesReport built = BuildNow();
    ASSERT_TRUE(built.Ok()) << built.problems.front().ToString();
    EXPECT_TRUE(fs::exists(PackageFile("game/popups")));

    // Everything else stays as in the good build, so the unknown template name is what makes this
    // one fail.
    source.Write("packages/game/popups/builtin/popups/Gift.xml",
                 R"(<object name="Gift"><object name="Panel" use="ui/Nothing"/></object>)");
    const PackagesReport bad = BuildNow();
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.problems.front().ToString().find("ui/Nothing"), std::string::npos);
}

TEST_F(PackagesTest, TheBannerPackagesPicturesAreServedByNameBesideTheSets) {
    source.Write("packages/game/banners/art/banners/promo.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="2"><rect width="8" height="2"/></svg>)");
    ASSERT_TRUE(BuildNow().Ok());
    // The picture lies outside the set folder, so its address stays the same when the set name
    // changes. It is still packed into its own package as well.
    EXPECT_TRUE(fs::exists(out.Path() / "banners/promo.png"));
    EXPECT_TRUE(fs::exists(PackageFile("game/banners")));

    fs::remove_all(source.Path() / "packages/game/banners");
    ASSERT_TRUE(BuildNow().Ok());
    EXPECT_FALSE(fs::exists(out.Path() / "banners/promo.png")) << "a picture whose source is gone is no longer served";
}

}  // namespace
}  // namespace content
