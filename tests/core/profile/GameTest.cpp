/*
 * Takes the profile through loading, changing, saving and uploading, and through the ways each of
 * these can fail. A test lays down its content and files first and calls StartProfile afterwards,
 * because the profile reads them as it starts. Changes then wait in two places: dirty stands until
 * a write to disk succeeds, and dictToUpload keeps its paths until the saveCloud outlet accepts
 * them. The disk also needs an open save gate and a valid pass phrase. Uploads happen in later
 * frames, so tests run Frames, at 60 to the second, before they look for one.
 */
#include <filesystem>

#include "base/Files.h"
#include "core/app/App.h"
#include "core/profile/ABTests.h"
#include "core/util/Util.h"
#include "engine/host/Preferences.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

using GameTest = ProfileTest;

TEST_F(GameTest, NothingIsWrittenBeforeTheSaveGateOpensAndTheFirstSaveAfterWritesEverything) {
    AddDefaultProfile();
    Game& game = StartProfile();
    ASSERT_TRUE(game.isDataReady);
    game.SetGems(55);
    for (int i = 0; i < 3; ++i) game.Save(true, true);
    // 120 frames are two seconds, longer than the one-second wait of an upload, so work put off to
    // a later frame would have shown itself by now.
    Frames(120);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(game.dirty);
    // The upload queue fills as soon as a value is set; it does not wait for a save that works.
    EXPECT_EQ(game.dictToUpload.at("/status/gems"), "55");

    OpenSaveGate();
    // No value is set again after the gate opens, so the 55 in the file comes from the change that
    // the three refused saves left pending.
    game.Save(false, true);
    EXPECT_FALSE(game.dirty);
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored) << "the file is enciphered with the pass phrase";
    EXPECT_EQ((*stored)["status"]["gems"].AsString(), "55");
    // The summary joins its fields with semicolons: 55 gems, then after the second field 0 games
    // played, the last book sunvara_4 and that book's ticket mark 1.
    EXPECT_EQ((*stored)["progress"]["summary"].AsString(), "55;2;0;sunvara_4;1");
    EXPECT_EQ((*stored)["progress"]["timestamp"].AsString(), std::to_string(host.NowSeconds()));
    EXPECT_FALSE(base::ReadFile(SaveFile())->starts_with("{")) << "never plain";
}

TEST_F(GameTest, AProfileSurvivesARestartOrAKilledSaveAndTheCreationStampIsWrittenOnce) {
    AddDefaultProfile();
    OpenSaveGate();
    {
        Game& game = StartProfile();
        game.PlayerNameSet("sunvara_6", "Alex");
        game.Save(false, true);
        EXPECT_EQ(game.CreationTS(), std::to_string(host.NowSeconds()));
        EXPECT_TRUE(Logged("--- Creation timestamp saved: "));
        // The first profile is destroyed and given a frame to go before the second starts, so that
        // the second has to take its values from the disk.
        engine::Destroy(game.GetObject());
        Frames(1);
    }
    // A save killed midway leaves its temporary file beside the intact one.
    WriteStored("savegame.dat.partial-Zq81Lx", base::ReadFile(SaveFile())->substr(0, 40));
    // The clock moves on by 60,000 ms. A creation stamp written again by the second save would
    // equal the new time, while the kept one lies 60 seconds behind it.
    host.Advance(60'000);
    Game& again = StartProfile();
    EXPECT_EQ(again.PlayerNameGet("sunvara_6"), "Alex");
    again.SetGems(3);
    again.Save(false, true);
    EXPECT_EQ(again.CreationTS(), std::to_string(host.NowSeconds() - 60)) << "kept from the first save";
}

TEST_F(GameTest, AFailedWriteKeepsTheChangePendingForTheNextSave) {
    AddDefaultProfile();
    OpenSaveGate();
    Game& game = StartProfile();
    std::filesystem::create_directories(SaveFile());  // a folder where the file belongs: the write fails
    game.SetGems(7);
    game.Save(false, true);
    EXPECT_TRUE(game.dirty);
    EXPECT_TRUE(Logged("Error saving at:"));

    std::filesystem::remove_all(SaveFile());
    // Nothing is changed between the two saves, so the 7 can reach the file only if the failed
    // save left dirty set.
    game.Save(false, false);
    ASSERT_TRUE(StoredProfile());
    EXPECT_EQ((*StoredProfile())["status"]["gems"].AsString(), "7");
    EXPECT_FALSE(game.dirty);
}

TEST_F(GameTest, AMissingOrMalformedPassPhraseEnciphersNothing) {
    AddDefaultProfile();
    OpenSaveGate();
    Game& game = StartProfile();
    // Any file written during the start is removed, so one found inside the loop could only come
    // from a save with a bad phrase.
    std::filesystem::remove(SaveFile());
    // The phrases fail in different ways: one is empty, one has 9 characters, and the last has the
    // full 32 but ends in a sign that is neither letter nor digit.
    for (const char* phrase : {"", "tooShort1", "Sunvara0Test1Phrase2For3Saves45!"}) {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", phrase);
        game.SetGems(7);
        game.Save(false, true);
        EXPECT_TRUE(game.dirty) << phrase;
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << phrase;
    }
    EXPECT_TRUE(Logged("Savegame not saved: there is no valid pass phrase"));
    // A refused phrase must not reach the log. Only the short one is searched for, since an empty
    // text would be found in every line.
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find("tooShort1"), std::string::npos) << line;
    }

    // The phrase is read again when saving, so a profile that started with a valid one recovers in
    // the same run and writes the change still pending.
    host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
    game.Save(false, false);
    ASSERT_TRUE(StoredProfile());
    EXPECT_EQ((*StoredProfile())["status"]["gems"].AsString(), "7");
}

TEST_F(GameTest, ABurstOfSavesUploadsOnceASecondAfterTheLastAndARefusedUploadKeepsItsQueue) {
    AddDefaultProfile();
    OpenSaveGate();
    std::vector<Game::UploadQueue> uploads;
    bool accept = false;
    Game::GetOutlets().saveCloud = [&](const Game::UploadQueue& paths) {
        uploads.push_back(paths);
        return accept;
    };
    Game& game = StartProfile();
    // Starting with the gate open can save and upload by itself; that is dropped so that only the
    // burst below is counted.
    uploads.clear();
    for (int i = 0; i < 3; ++i) {
        game.SetInt("Gems", 10 + i, &game.status(), "/status/Gems");
        game.Save(false, true);
        Frames(24);  // 0.4 s
    }
    // The three rounds took 72 frames, or 1.2 seconds. A wait counted from the first save would
    // have ended by now, so each save must start the second over again.
    EXPECT_TRUE(uploads.empty());
    // With the 24 frames after the last save this makes 64, just past the second.
    Frames(40);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].at("/status/gems"), "12") << "paths are lower case; the last value wins";
    EXPECT_TRUE(uploads[0].contains("/progress/timestamp"));
    EXPECT_TRUE(uploads[0].contains("/progress/summary"));
    EXPECT_TRUE(game.dictToUpload.contains("/status/gems")) << "refused: kept for the next upload";

    accept = true;
    // The new path joins the refused ones in the queue, so the next upload carries both, and only
    // its acceptance empties the queue.
    game.SetTicketsOriginTS(5);
    game.Save(false, true);
    Frames(70);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].at("/status/ticketsorigin"), "5");
    EXPECT_TRUE(uploads[1].contains("/status/gems"));
    EXPECT_TRUE(game.dictToUpload.empty());
}

// A closing game runs no routine after its last frame: a save waiting for its second, and one made in that last
// frame after the close (a story starting then), go up together at the frame's end, or the cloud stays a save behind.
TEST_F(GameTest, AClosingGameUploadsWhatItSavedInItsLastFrameAtThatFramesEnd) {
    AddDefaultProfile();
    OpenSaveGate();
    std::vector<Game::UploadQueue> uploads;
    Game::GetOutlets().saveCloud = [&](const Game::UploadQueue& paths) {
        uploads.push_back(paths);
        return true;
    };
    Game& game = StartProfile();
    uploads.clear();
    game.SetInt("Gems", 50, &game.status(), "/status/Gems");
    game.Save(false, true);
    world.Quit();
    // Set after the close, so this path is in none of the earlier saves and must still join the
    // upload that was already waiting.
    game.SetFTUE_Landmark(7);
    game.Save(false, true);
    // Neither the close nor the save uploads on the spot; both changes leave in one upload when
    // the frame ends.
    EXPECT_TRUE(uploads.empty());
    Frames(1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].at("/status/gems"), "50");
    EXPECT_EQ(uploads[0].at("/status/ftue_landmark"), "7");
    EXPECT_EQ(uploads[0].at("/progress/timestamp"), game.Timestamp()) << "the cloud holds the device's last stamp";
}

TEST_F(GameTest, WithoutADefaultProfileTheDocumentIsEmptyAndEveryAccessorStillAnswers) {
    Game& game = StartProfile();
    EXPECT_FALSE(game.isDataReady);
    EXPECT_TRUE(Logged("Not found SaveGame"));
    // A null node is allowed here and reads as an empty text.
    EXPECT_EQ(game.GetString("missing", nullptr), "");
    EXPECT_EQ(game.PlayerNameGet("sunvara_6"), "");
    // With no document behind them, the 20 gems and the book sunvara_4 are defaults of the
    // accessors themselves.
    EXPECT_EQ(game.Gems(), 20);
    EXPECT_EQ(game.BookLast(), "sunvara_4");
    game.ReloadDefault();
    EXPECT_TRUE(Logged("There is NO DEFAULT SAVEGAME"));
}

TEST_F(GameTest, AnEmptyDocumentIsNeverSaved) {
    AddDefaultProfile("{}");
    OpenSaveGate();
    Game& game = StartProfile();
    EXPECT_TRUE(Logged("Savegame is empty"));
    EXPECT_TRUE(Logged("Savegame from Resources is empty"));
    // The document is emptied by hand so that the check made by Save itself is tested, apart from
    // the ones made while loading.
    game.Savegame = base::Json::Object();
    game.Save(true, true);
    EXPECT_TRUE(Logged("Savegame not saved, is empty."));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameTest, AnUnreadableProfileIsSetAsideBeforeTheDefaultReplacesIt) {
    AddDefaultProfile();
    WriteStored("savegame.dat", "not a profile at all");
    OpenSaveGate();
    Game& game = StartProfile();
    EXPECT_TRUE(game.isDataReady);
    EXPECT_EQ(base::ReadFile(host.DataFolder() / "Data/savegame.unreadable"), "not a profile at all");
    EXPECT_TRUE(Logged("Loaded Default Game"));
    ASSERT_TRUE(StoredProfile()) << "the default was written in its place";
    EXPECT_EQ((*StoredProfile())["progress"]["version"].AsString(), "1");
    EXPECT_FALSE(Logged("A routine of")) << "the save while waking uploads once the profile runs";
    int uploads = 0;
    // The outlet counts the call and accepts it, since the raised count is above zero. It is set
    // only after the start has saved, yet it still receives that save, because the upload waits
    // for running frames.
    Game::GetOutlets().saveCloud = [&](const Game::UploadQueue&) { return ++uploads > 0; };
    Frames(70);
    EXPECT_EQ(uploads, 1);
    Util::DeleteLocalData();
    EXPECT_FALSE(std::filesystem::exists(host.DataFolder() / "Data/savegame.unreadable")) << "wiped with the rest";
}

TEST_F(GameTest, ASecondUnreadableProfileKeepsTheFirstCopy) {
    AddDefaultProfile();
    WriteStored("savegame.unreadable", "the first");
    WriteStored("savegame.dat", "the second");
    OpenSaveGate();
    StartProfile();
    EXPECT_EQ(base::ReadFile(host.DataFolder() / "Data/savegame.unreadable"), "the first");
    // Copies are numbered from 2, as the first one has no number. The older copy keeps its name
    // and the newer file moves to the next free one.
    EXPECT_EQ(base::ReadFile(host.DataFolder() / "Data/savegame.unreadable.2"), "the second");
    Util::DeleteLocalData();
    for (const char* copy : {"Data/savegame.unreadable", "Data/savegame.unreadable.2"}) {
        EXPECT_FALSE(std::filesystem::exists(host.DataFolder() / copy)) << copy;
    }
}

TEST_F(GameTest, AnUnreadableProfileThatCannotBeSetAsideIsNeverWrittenOver) {
    AddDefaultProfile();
    WriteStored("savegame.unreadable", "kept");
    // Takes the plain name and each number up to the limit, so no name is left for another copy.
    for (int copy = 2; copy <= base::MOST_SET_ASIDE_COPIES; ++copy) {
        WriteStored("savegame.unreadable." + std::to_string(copy), "kept");
    }
    WriteStored("savegame.dat", "not a profile at all");
    OpenSaveGate();
    Game& game = StartProfile();
    EXPECT_TRUE(Logged("Cannot set the unreadable profile aside"));
    // The default may not load here: a later save of it would destroy the only copy of the
    // player's file.
    EXPECT_FALSE(Logged("Loaded Default Game"));
    game.SetGems(5);
    game.Save(true, true);
    EXPECT_EQ(base::ReadFile(SaveFile()), "not a profile at all");
    EXPECT_TRUE(Logged("Savegame not saved: the unreadable profile could not be set aside"));
}

TEST_F(GameTest, APlainProfileOfAnEarlierVersionIsReadAndSavedEnciphered) {
    AddDefaultProfile();
    WriteStored("savegame.json", R"({"status":{"gems":"99"},"library":{}})");
    OpenSaveGate();
    Game& game = StartProfile();
    // The default profile holds no gems and would read as 20, so 99 shows that the older file was
    // chosen over it.
    EXPECT_EQ(game.Gems(), 99);
    game.Save(true, true);
    // StoredProfile deciphers savegame.dat and never looks at the plain file, so a value found
    // there has been carried over.
    ASSERT_TRUE(StoredProfile());
    EXPECT_EQ((*StoredProfile())["status"]["gems"].AsString(), "99");
}

TEST_F(GameTest, TypedAccessLowerCasesKeysAndReadsOnlyTextValues) {
    AddDefaultProfile(R"({"status":{"gems":25,"payer":"x"},"library":{}})");
    Game& game = StartProfile();
    EXPECT_EQ(game.Gems(), 20) << "a JSON number is no stored value";
    EXPECT_TRUE(Logged("Error Casting Key:gems"));
    EXPECT_EQ(game.GetString("gems", &game.status()), "") << "nor a text";
    // A text that is present but not a recognised yes counts as no.
    EXPECT_FALSE(game.Payer());

    game.SetInt("Gems", 31, &game.status(), "/Status/Gems");
    EXPECT_EQ(game.status()["gems"].AsString(), "31");
    EXPECT_EQ(game.dictToUpload.at("/status/gems"), "31");
    game.SetTicketsOriginTS(77);
    EXPECT_TRUE(game.dictToUpload.contains("/status/ticketsorigin"));

    // Cleared by hand, so that a write with an empty key can be seen to leave the profile
    // unchanged.
    game.dirty = false;
    game.SetString("", "x", &game.status());
    EXPECT_TRUE(Logged("Se está intentando guardar una clave vacía."));
    EXPECT_FALSE(game.dirty);
    game.GetBookNode("");
    // An empty book name is given a node called invalid, which keeps an empty key out of the
    // library.
    EXPECT_TRUE(game.library().Contains("invalid"));
}

TEST_F(GameTest, ANodeThatIsNoObjectIsReplacedByAnEmptyOne) {
    AddDefaultProfile(R"({"status":"broken","library":{"sunvara_4":{"closet":{"hair_id":"3"}}}})");
    Game& game = StartProfile();
    EXPECT_EQ(game.Gems(), 20);
    // The first write puts an object where the text "broken" stood; reading alone only falls back
    // to the default.
    game.SetGems(4);
    EXPECT_EQ(game.Gems(), 4);

    game.ResetField("closet", "sunvara_4");
    // The stored hair was 3, so 1 is the default showing through after the reset.
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "1");
    game.SetCloset(ClosetSection::hair, "5");
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "5");
    for (const char* node : {"closet_unlocks", "purchased_options"}) game.ResetField(node, "sunvara_4");
    game.ClosetItem_Unlock(ClosetSection::shoes, "2");
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::shoes, "2"));
}

TEST_F(GameTest, LoadingRepairsEmptyBookKeysLegacyWardrobeKeysAndDropsLevels) {
    AddDefaultProfile(R"({"levels":{"a":"1"},"library":{"":{"name":"x"},
        "sunvara_4":{"closet_unlocks":{"hair.2":"15"}},"sunvara_5":{"closet_used":{"shoes.1":"1"}}}})");
    Game& game = StartProfile();
    EXPECT_TRUE(Logged("!!!!! CORRUPT SAVEGAME - LIBRARY WITH EMPTY ITEM (library)"));
    // The book without a name is dropped with its contents. Wardrobe keys are only renamed, from
    // hair.2 to hair@2, and keep their values.
    EXPECT_FALSE(game.library().Contains(""));
    EXPECT_FALSE(game.Savegame.Contains("levels"));
    EXPECT_EQ(game.GetBookNode("sunvara_4")["closet_unlocks"].GetString("hair@2"), "15");
    EXPECT_EQ(game.GetBookNode("sunvara_5")["closet_used"].GetString("shoes@1"), "1");
}

TEST_F(GameTest, TheServerABGroupIsStoredWhenGiven) {
    AddDefaultProfile();
    Game& game = StartProfile();
    game.OnLoaded(std::string_view());
    // An empty group from the server is not an assignment and leaves the stored one empty.
    EXPECT_EQ(game.test_ab(), "");
    game.OnLoaded(std::string_view("groupB"));
    EXPECT_EQ(game.test_ab(), "groupB");
    EXPECT_TRUE(Logged("| ServerAB: groupB | LocalAB: "));
}

TEST_F(GameTest, SettingsUseStoredPreferencesWhereAnyNonZeroValueIsOff) {
    std::vector<bool> heard;
    Game::OnMusicChange().Subscribe([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(Game::Music());
    Game::SetMusic(false);
    EXPECT_EQ(preferences.GetInt("QORM2_Sound_Music"), -1);
    // One entry means that the change was announced once and that reading the setting announced
    // nothing.
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Off is written as -1, but a stored 1 must read as off too; only zero or a missing value
    // means on.
    preferences.SetInt("QORM2_Sound_FX", 1);
    EXPECT_FALSE(Game::Fx());
    Game::SetNotifications(true);
    EXPECT_TRUE(Game::Notifications());
    Game::SetRateUsPopupSeen(true);
    EXPECT_TRUE(Game::RateUsPopupSeen());
}

TEST_F(GameTest, ThePlatformIsAndroidUnlessTheHostIsIos) {
    EXPECT_EQ(Game::Platform(), Game::SupportedPlatforms::Android);
    // The host is asked at each call, so the change shows without a new profile.
    host.SetPlatform(engine::Platform::Ios);
    EXPECT_EQ(Game::Platform(), Game::SupportedPlatforms::iOS);
    EXPECT_EQ(Game::PlatformName(), "iOS");
}

TEST_F(GameTest, AnUnreadableTimestampCountsAsNever) {
    AddDefaultProfile(R"({"progress":{"timestamp":"12x"},"library":{}})");
    Game& game = StartProfile();
    // The whole text has to be a number: the 12 in front of the x is not used, and 0 stands for
    // never.
    EXPECT_EQ(game.TimestampLong(), 0);
    EXPECT_TRUE(Logged("Error parsing Timestamp 12x: "));
    game.SetTimestamp("1700000000");
    EXPECT_EQ(game.TimestampLong(), 1700000000);
}

TEST_F(GameTest, WithoutACatalogueNoAutosaveIsDeleted) {
    AddDefaultProfile();
    Game& game = StartProfile();
    game.DeleteAutosaves();
    // The fixture has no App.Library, so the call has to notice that and end with this line.
    EXPECT_TRUE(Logged("--- DeleteAutosaves App.Library is null"));
}

}  // namespace
}  // namespace core::testing
