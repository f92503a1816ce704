/*
 * Runs the application core in a fake host and checks its book, file, version, capture and restart
 * behaviour. Most tests use the shared fixture, which gives each of them a new host, world and
 * content folder and collects the log lines they check. The core is reached through static
 * functions, so its state has to start afresh with each world, and the last test proves that by
 * running two worlds in turn. File tests compare what the core reports with what really lies on
 * disk.
 */
#include "base/Files.h"
#include "core/app/App.h"
#include "core/app/CoreEvent.h"
#include "core/config/Config.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "home/library/LibraryData.h"
#include "sdk/Services.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

using AppTest = CoreTest;

TEST_F(AppTest, TheCurrentBookStartsAtSeasonFourAndItsNumberFollowsTheFirstUnderscore) {
    EXPECT_EQ(App::Book(), "sunvara_4");
    EXPECT_EQ(App::BookIntId(), 4);
    // The number is read after the first underscore and ends at the first character that is no
    // digit: "sunvara_4_x" gives 4. A key without digits there gives -1.
    const struct {
        std::string_view key;
        int id;
    } cases[] = {{"sunvara_12", 12}, {"sunvara", -1},    {"sunvara_", -1},
                 {"sunvara_x", -1},  {"sunvara_4_x", 4}, {"", -1}};
    for (const auto& test : cases) {
        App::SetBook(std::string(test.key));
        EXPECT_EQ(App::BookIntId(), test.id) << test.key;
        // The catalogue has its own way of getting the number from a key, and the two have to
        // agree or a book would be known by two numbers.
        LibraryData::Book book;
        book.key = test.key;
        EXPECT_EQ(book.GetID(), test.id) << "the catalogue agrees on " << test.key;
    }
}

TEST_F(AppTest, FilesLiveUnderTheDataFolderAndEmptySubfoldersAreSkipped) {
    EXPECT_TRUE(App::SaveText("savegame.dat", {"Data", "Deep"}, "stored"));
    EXPECT_EQ(App::LoadText("savegame.dat", {"Data", "Deep"}), "stored");
    EXPECT_TRUE(std::filesystem::exists(host.DataFolder() / "Data/Deep/savegame.dat"));
    // The empty subfolder is dropped from the path but reported in the log, where it shows as the
    // gap between two commas.
    EXPECT_EQ(App::GetPersistentPath("a.json", {"Data", "", "X"}), host.DataFolder() / "Data/X/a.json");
    EXPECT_TRUE(Logged("Empty or null subfolder: [Data, , X]"));
    // Resource paths are relative and carry no extension, unlike the paths of stored files.
    EXPECT_EQ(App::GetResourcesPath("savegame.dat", {"Data"}), "Data/savegame");

    // Deleting an empty name, a missing file or a folder returns false. The last check of this
    // test shows that none of these logs an error.
    EXPECT_FALSE(App::DeleteFile("", {"Data"}));
    EXPECT_FALSE(App::DeleteFile("missing.dat", {"Data"}));
    EXPECT_FALSE(App::DeleteFile("Deep", {"Data"})) << "a folder is no file";
    EXPECT_TRUE(std::filesystem::is_directory(host.DataFolder() / "Data/Deep"));
    EXPECT_TRUE(App::DeleteFile("savegame.dat", {"Data", "Deep"}));
    EXPECT_EQ(App::LoadText("savegame.dat", {"Data", "Deep"}), std::nullopt);
    EXPECT_FALSE(Logged("Error deleteing"));
}

TEST_F(AppTest, NamesThatWouldLeaveTheDataFolderFailTheOrdinaryWay) {
    const auto outside = host.Root() / "outside.txt";
    // The file really exists, so a path that got out of the data folder would load its text
    // instead of failing merely because nothing is there.
    ASSERT_TRUE(base::WriteFileAtomic(outside, "secret"));
    // The ways out tried here are a parent step in the name, one as a subfolder, two steps that
    // climb back through "Data", and absolute paths as name and as subfolder.
    const struct {
        std::string fileName;
        Subfolders subfolders;
    } cases[] = {
        {"../outside.txt", {}}, {"outside.txt", {".."}}, {"outside.txt", {"Data", "../.."}},
        {outside.string(), {}}, {"x.txt", {"/tmp"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(App::GetPersistentPath(test.fileName, test.subfolders), std::nullopt) << test.fileName;
        EXPECT_EQ(App::LoadText(test.fileName, test.subfolders), std::nullopt) << test.fileName;
        EXPECT_FALSE(App::SaveText(test.fileName, test.subfolders, "overwritten")) << test.fileName;
        EXPECT_FALSE(App::DeleteFile(test.fileName, test.subfolders)) << test.fileName;
    }
    // Reading it back shows that neither the save nor the delete reached the file.
    EXPECT_EQ(base::ReadFile(outside), "secret");
    EXPECT_EQ(App::PlayerScreenshotsPath("../sunvara_6"), std::nullopt);
    // The result is text that ends in a slash, so a file name can be added to it directly.
    EXPECT_EQ(App::PlayerScreenshotsPath("sunvara_6"),
              host.DataFolder().string() + "/Books/BooksData/sunvara_6/SnapshotsHD/");
}

TEST_F(AppTest, BundledTextFallsBackToTheBuiltInResourceWithoutItsExtension) {
    // The resource is a .json file while the calls below ask for .dat: the extension is dropped
    // before the lookup, so both lead to "Data/savegame".
    AddContent("Data/savegame.json", R"({"default": true})");
    EXPECT_EQ(App::LoadTextBundled("savegame.dat", {"Data"}), R"({"default": true})");
    ASSERT_TRUE(App::SaveText("savegame.dat", {"Data"}, ""));
    EXPECT_EQ(App::LoadTextBundled("savegame.dat", {"Data"}), R"({"default": true})") << "an empty file counts as none";
    ASSERT_TRUE(App::SaveText("savegame.dat", {"Data"}, "mine"));
    EXPECT_EQ(App::LoadTextBundled("savegame.dat", {"Data"}), "mine");
    // The last argument passes over the stored file even though it now has content.
    EXPECT_EQ(App::LoadTextBundled("savegame.dat", {"Data"}, true), R"({"default": true})");
    EXPECT_EQ(App::LoadTextBundled("nothing.json", {"Data"}), std::nullopt);
    EXPECT_TRUE(Logged("Error loading from resources: Data/nothing"));
}

TEST_F(AppTest, ScreenClassesHaveInclusiveBounds) {
    // Classes go by width divided by height. 9:16 is 0.5625 and 3:4 is 0.75, each right on a named
    // class, while 4:5 is 0.8 and falls outside them all.
    const struct {
        double width, height;
        AspectRatio expected;
    } cases[] = {{9, 16, AspectRatio::fullHD_916}, {5, 8, AspectRatio::SuperWide_12},
                 {3, 4, AspectRatio::iPad_34},     {1, 2, AspectRatio::SuperWide_12},
                 {4, 5, AspectRatio::None},        {9, 19.5, AspectRatio::SuperWide_12}};
    for (const auto& test : cases) {
        EXPECT_EQ(App::AspectRatioOf(test.width, test.height), test.expected) << test.width << ":" << test.height;
    }
}

TEST_F(AppTest, TheVersionLabelCarriesTheBuildAndTheDatabaseEnvironment) {
    host.SetApplicationVersion("1.4.2");
    // Without app_build.txt the label ends after the first number, and no empty "b" part is shown.
    EXPECT_EQ(App::getVersionString(false), "v1.4.2 ab 701");
    AddContent("app_build.txt", "2207");
    EXPECT_EQ(App::getVersionString(true), "v1.4.2 ab 701\nb 2207");
    // The full label reads the environment's variables at the time of the call, so adding one here
    // is enough to have its value appended.
    DeploymentAccessor::Current().environment.Variables.items.push_back({"DATABASE_ENV", "production"});
    EXPECT_EQ(App::getVersionFullString(false), "v1.4.2 ab 701 b 2207 production");
}

TEST_F(AppTest, CharacterPicturesAreCapturedOnlyForTheirBookAndOnlyWhenMissingOrForced) {
    const auto folder = host.DataFolder() / "Books/BooksData/sunvara_6/SnapshotsHD";
    // Counts the capture objects at the root of both the active and the kept scene, as one may be
    // placed in either. Empty root entries are skipped.
    const auto captures = [&] {
        int count = 0;
        for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
            for (const auto& root : scene->Roots()) {
                count += root && root->Name() == "Capture" ? 1 : 0;
            }
        }
        return count;
    };
    int done = 0;
    App::CreateScreenshots("sunvara_6", false, [&] { ++done; });
    // The callback still runs, so a caller waiting for the pictures can go on.
    EXPECT_EQ(done, 1) << "without the book's capture template there is nothing to capture";

    // With no character to capture, a capture completes as it starts.
    const std::string_view capture = R"(<object name="Capture"><CaptureAvatarScreen/></object>)";
    AddContent("Books/BooksData/sunvara_6/Prefabs/CaptureAvatarScreens.xml", capture);
    AddContent("Books/BooksData/sunvara_4/Prefabs/CaptureAvatarScreens.xml", capture);
    std::filesystem::create_directories(folder);
    // A file that is no picture must not count as an existing capture, or the unforced case below
    // would be skipped.
    ASSERT_TRUE(base::WriteFileAtomic(folder / "notes.txt", "x"));
    // sunvara_4 has a capture template too, so it is the book that rules it out. Forcing does not
    // lift that rule: an empty key, another case and a path are refused although force is set.
    const struct {
        std::string_view book;
        bool force;
        bool captured;
    } cases[] = {{"sunvara_4", false, false},
                 {"sunvara_6", false, true},
                 {"", true, false},
                 {"Sunvara_6", true, false},
                 {"../sunvara_6", true, false}};
    for (const auto& test : cases) {
        done = 0;
        // Earlier captures stay in the scenes, so the cases compare the change in the count and
        // not the count itself.
        const int before = captures();
        App::CreateScreenshots(test.book, test.force, [&] { ++done; });
        EXPECT_EQ(captures() - before, test.captured ? 1 : 0) << test.book;
        // The callback runs exactly once whether or not anything was captured.
        EXPECT_EQ(done, 1) << test.book;
    }
    // The extension is in upper case and still has to be recognised as a picture.
    ASSERT_TRUE(base::WriteFileAtomic(folder / "nolan_PIC.PNG", "x"));
    const int before = captures();
    // An empty callback is accepted, both when the capture is skipped and when it is forced.
    App::CreateScreenshots("sunvara_6", false, nullptr);
    EXPECT_EQ(captures(), before) << "a picture is there already";
    App::CreateScreenshots("sunvara_6", true, nullptr);
    EXPECT_EQ(captures(), before + 1) << "forced";
}

TEST_F(AppTest, TwentyLevelsMakeADayAndTextsNeedATable) {
    // Days and levels count from 1: level 20 is the last of day 1, and level 21 is the first of
    // day 2.
    EXPECT_EQ(App::GetDayFromGameLevel(20), 1);
    EXPECT_EQ(App::GetDayFromGameLevel(21), 2);
    EXPECT_EQ(App::GetDayLevelFromGameLevel(20), 20);
    EXPECT_EQ(App::GetDayLevelFromGameLevel(21), 1);
    // Without a loaded language table a text comes back as its key behind two asterisks, which
    // makes a missing text visible on screen.
    EXPECT_EQ(App::T("yes"), "**yes");
    EXPECT_FALSE(App::HasTextKey("yes"));
    EXPECT_FALSE(App::LoadLanguage());
    EXPECT_FALSE(App::IsDebugMode());
    App::SetDebugMode(true);
    EXPECT_TRUE(App::IsDebugMode());
    host.SetNetworkReachable(false);
    EXPECT_FALSE(App::Internet());
}

TEST_F(AppTest, NothingIsSharedBeforeTheProfileExists) {
    auto installed = std::make_unique<RecordingShare>();
    // Ownership passes to the services in the next line. The reference stays valid because the
    // object itself does not move.
    const RecordingShare& share = *installed;
    sdk::GetServices().share = std::move(installed);
    App::ShareApp();
    EXPECT_TRUE(share.shared.empty());
    // Sharing too early does nothing at all, not even a log line.
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

TEST_F(AppTest, AnEventPrintsItsNameCodeAndSender) {
    engine::Object& button = engine::Object::Create("PlayButton");
    // The spaces and braces around the sender are part of the expected text, so the comparison is
    // exact.
    EXPECT_EQ((CoreEvent{"play", "sunvara_6", &button}).ToString(),
              "EventName [<color=cyan>play</color>] Code [<color=cyan>sunvara_6</color>] "
              "Sender[< color = cyan >{ PlayButton}</ color >]");
    // Without a sender that part is left out and the text ends in a space, while an empty code
    // still gets its brackets.
    EXPECT_EQ((CoreEvent{"showStore", "", nullptr}).ToString(),
              "EventName [<color=cyan>showStore</color>] Code [<color=cyan></color>] ");
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

// Uses the host directly instead of the fixture, since the fixture already holds a world and this
// test needs two, one after the other.
TEST(AppRestartTest, EachRunOfTheGameStartsFromFreshState) {
    engine::FakeHost host;
    {
        // The block ends the first world before the second is made, as when the game is closed and
        // started again on the same device.
        engine::World first(host);
        App::SetBook("sunvara_7");
        App::SetDebugMode(true);
        Config::UpdateConfigRemote(R"({"Lives": {"maxLives": 5}})");
        DeploymentAccessor::Current().environment = DeploymentEnvironment::Empty();
        // Shows that the remote config was really taken, so that its absence in the second world
        // means it was reset.
        ASSERT_TRUE(Config::HasRemoteConfig());
    }
    engine::World second(host);
    EXPECT_EQ(App::Book(), "sunvara_4");
    EXPECT_FALSE(App::IsDebugMode());
    EXPECT_FALSE(Config::HasRemoteConfig());
    EXPECT_FALSE(DeploymentAccessor::Current().environment.IsValid());
}

}  // namespace
}  // namespace core::testing
