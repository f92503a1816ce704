/*
 * Exercises the book catalogue with a small one of two shelves: loading, look-ups, episode
 * numbering, covers, downloads, and what each answers when something is missing. The fixture puts
 * Game, Marovans and LibraryData on one root object. Tests fill the catalogue either directly from
 * text or through Init, which reads the content file. Blurbs, completion and the episode code then
 * depend on the playing episode kept in Game, and asking for a book's information registers its
 * cast in Marovans.
 */
#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteLibrary.h"
#include "home/library/BookCharacterCard.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

// Two shelves; the second book of the first is listed with a capital letter and so cannot be found.
constexpr std::string_view CATALOGUE = R"({
  "info": {"version": "7", "info": "test"},
  "groups": {
    "top": {"order": 2, "tileSize": 3, "name": {"en": "Top"}, "books": {
      "sunvara_12": {"episodes": 4, "episodesTotal": 10, "order": 1, "name": "Twelve", "tags": ["A", "B"],
        "volumes": [{"name": "V1", "resume": "first", "episodes": [["E1", "one"], ["E2", "two"], ["E3"]]},
                    {"name": "V2", "resume": "second", "episodes": [["E4", "four"], ["E5", "five"]]}]},
      "Sunvara_3": {"episodes": 1, "episodesTotal": 1}}},
    "more": {"order": 1, "books": {
      "extra": {"episodes": 2, "episodesTotal": 3, "order": 2, "finished": "done",
        "volumes": [{"name": "Only", "episodes": [["X1", "x"], ["X2", "y"]]}]},
      "odd_x": {"order": -1, "assets": ["pack_a", "pack_b"]}}}
  }})";

class LibraryDataTest : public CoreTest {
protected:
    LibraryDataTest() {
        // Init builds its path from this variable: the value library leads to books/library, as
        // the first test reads in the log.
        DeploymentAccessor::Current().environment.Variables.items.push_back({"LIBRARY_FILE_NAME", "library"});
        AddContent("Data/savegame.json", R"({"library":{}})");
    }
    // Skips the content file, so a test that needs only the records does not have to add one.
    void LoadCatalogue() { catalogue.Load(CATALOGUE); }

    // Declaration order is initialization order, so root must come before the components added to
    // it.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& cast = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
};

// Goes through an absent, a broken and a good file on the same object, which shows that a failed
// Init can simply be repeated.
TEST_F(LibraryDataTest, LoadingReportsAMissingOrBrokenCatalogueAndLooksUpLowerCaseKeys) {
    EXPECT_FALSE(catalogue.Init());
    EXPECT_TRUE(Logged("Missing library `books/library`"));
    AddContent("books/library.json", "{ not json");
    EXPECT_FALSE(catalogue.Init());
    EXPECT_TRUE(Logged("ERROR LOADING LIBRARY: "));
    // A catalogue that could not be parsed leaves nothing behind, not even its info block.
    EXPECT_EQ(catalogue.GetFileInfo(), nullptr);

    AddContent("books/library.json", CATALOGUE);
    ASSERT_TRUE(catalogue.Init());
    EXPECT_TRUE(catalogue.Initialized());
    EXPECT_EQ(App::Library(), &catalogue);
    EXPECT_TRUE(Logged("-- LIBRARY DATA -- Loaded Version 7 (test)"));
    // The asked key is lower-cased before the look-up, so capitals in the question do no harm.
    EXPECT_EQ(catalogue.GetBook("SUNVARA_12")->key, "sunvara_12");
    EXPECT_EQ(catalogue.GetBook("sunvara_3"), nullptr) << "the file's own key is not lower-cased for look-ups";
    EXPECT_EQ(catalogue.GetBook(std::nullopt), nullptr);
    EXPECT_TRUE(Logged("INVALID BOOK IN 'GetBook'!"));
    EXPECT_EQ(catalogue.GetBookGroup("TOP")->GetName(), "Top");
    // A shelf without a name answers with a question mark and its key.
    EXPECT_EQ(catalogue.GetBookGroup("more")->GetName(), "?more");
    // Sorting is by ascending order value: the shelf more has 1 and top has 2. Within more, odd_x
    // with -1 comes before extra with 2.
    EXPECT_EQ(catalogue.GetSortedBooksGroups().front()->key, "more");
    EXPECT_EQ(catalogue.GetBookGroup("more")->GetSortedBooks().front()->key, "odd_x");
    // This list keeps the order of the file and ignores the order values. The keys in the records
    // are lower-cased, so sunvara_3 is listed although GetBook cannot find it.
    EXPECT_EQ(catalogue.GetAllBookKeys(), (std::vector<std::string>{"sunvara_12", "sunvara_3", "extra", "odd_x"}));

    catalogue.Unload();
    EXPECT_FALSE(catalogue.Initialized());
    EXPECT_EQ(catalogue.GetBook("sunvara_12"), nullptr);
}

// Callers may ask before the catalogue is loaded or after it is unloaded, so each kind of answer
// has to be empty instead of failing.
TEST_F(LibraryDataTest, WithoutACatalogueEveryLookUpAnswersEmpty) {
    EXPECT_EQ(catalogue.GetBookGroup("top"), nullptr);
    EXPECT_TRUE(catalogue.GetSortedBooksGroups().empty());
    EXPECT_TRUE(catalogue.GetAllBooks().empty());
    EXPECT_EQ(catalogue.GetBookByID(12), nullptr);
    EXPECT_EQ(catalogue.GetBookInfo("sunvara_6"), nullptr);
    EXPECT_EQ(catalogue.GetEpisodeResume("sunvara_12"), "");
    EXPECT_FALSE(catalogue.IsBookCompleted("sunvara_12"));
    // With no books to go through, the deletion still has to reach its end and log it.
    game.DeleteAutosaves();
    EXPECT_TRUE(Logged("Delete old Autosaves: Completed"));
}

// In sunvara_12 the part after the underscore is 12. The key extra has no underscore and odd_x has
// no number after it, so both get -1.
TEST_F(LibraryDataTest, BookIdsComeFromTheNumberAfterTheFirstUnderscore) {
    LoadCatalogue();
    const struct {
        const char* key;
        int id;
    } cases[] = {{"sunvara_12", 12}, {"extra", -1}, {"odd_x", -1}};
    for (const auto& test : cases) {
        EXPECT_EQ(catalogue.GetBook(test.key)->GetID(), test.id) << test.key;
    }
    // -1 is shared by each book without a number, so looking it up gives the first in catalogue
    // order and not a particular book.
    EXPECT_EQ(catalogue.GetBookByID(-1)->key, "extra") << "the first such book";
    EXPECT_EQ(catalogue.GetBookByID(12)->key, "sunvara_12");
}

// Episodes count from 1 through the volumes: V1 holds 1 to 3 and V2 holds 4 and 5. That makes 0
// and 6 the nearest numbers outside the range.
TEST_F(LibraryDataTest, TheEpisodeIndexNumbersEpisodesAcrossVolumes) {
    LoadCatalogue();
    const LibraryData::BookPtr book = catalogue.GetBook("sunvara_12");
    EXPECT_EQ(book->GetEpisodeInfo(0), nullptr);
    EXPECT_EQ(book->GetEpisodeInfo(6), nullptr);
    const auto fourth = book->GetEpisodeInfo(4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->volume->ID, 2);
    EXPECT_EQ(fourth->volume->firstEpisodeID, 4);
    // Inside a volume the index starts at 0, so it is the episode number less the volume's first:
    // 4 - 4 = 0.
    EXPECT_EQ(fourth->volumeEpisodeID, 0);
    // E3 is listed with a title only, and the missing text reads as empty.
    EXPECT_EQ(book->GetEpisodeInfo(3)->resume, "");
    // The count comes from the volume lists, 3 + 2 = 5, and not from the catalogue's episodes
    // value, which is 4 for this book.
    EXPECT_TRUE(Logged("-- CACHE Book#12: Episode Volume Cache Completed. Found 5 episodes, 2 volumes --"));
    EXPECT_EQ(book->GetTags(), "A · B");
    EXPECT_EQ(catalogue.GetBook("extra")->GetTags(), "");
    EXPECT_EQ(book->GetBookScene(), "6_Narrative");
    // The ending _CTS is added only when the name does not have it yet, so both spellings below
    // give a path with a single one.
    EXPECT_EQ(book->GetPathCutscene("Intro"), "Books/BooksData/sunvara_12/Cutscenes/Intro_CTS");
    EXPECT_EQ(book->GetPathCutscene("Kiss_CTS"), "Books/BooksData/sunvara_12/Cutscenes/Kiss_CTS");
    EXPECT_EQ(book->ToString(), "<b>sunvara_12</b> (Twelve)");
}

TEST_F(LibraryDataTest, BlurbsAndCompletionFollowThePlayingEpisodeAndAnswerEmptyForWhatIsMissing) {
    LoadCatalogue();
    game.PlayingEpisodeSet("sunvara_12", 2);
    // With no episode given, the one being played decides, here 2. The volume call below names
    // episode 5, and so answers with V2 even though the player is still in V1.
    EXPECT_EQ(catalogue.GetEpisodeResume("sunvara_12"), "<color=#3C91DC><b>E2</b></color>\ntwo");
    EXPECT_EQ(catalogue.GetVolumeResume("sunvara_12", 5), "<color=#3C91DC><b>V2</b></color>\nsecond");
    // The total is 10, and playing episode 10 means it is not finished yet. Only 11, one past the
    // total, counts as completed.
    game.PlayingEpisodeSet("sunvara_12", 10);
    EXPECT_FALSE(catalogue.IsBookCompleted("sunvara_12"));
    game.PlayingEpisodeSet("sunvara_12", 11);
    EXPECT_TRUE(catalogue.IsBookCompleted("sunvara_12"));

    game.PlayingEpisodeSet("extra", 3);  // both released episodes played, the third not yet listed
    EXPECT_EQ(catalogue.GetEpisodeResume("extra"), "");
    EXPECT_EQ(catalogue.GetVolumeResume("extra"), "");
    // One past the total of 3, so the book is completed and its finished text is the answer. At 3
    // it was neither listed nor completed, which gave the empty blurb above.
    game.PlayingEpisodeSet("extra", 4);
    EXPECT_EQ(catalogue.GetEpisodeResume("extra"), "done");
    EXPECT_EQ(catalogue.GetEpisodeResume("missing"), "");
    EXPECT_EQ(catalogue.GetVolumeResume("missing"), "");
    EXPECT_FALSE(catalogue.IsBookCompleted("missing"));
}

// Records are handed out as shared pointers, so code holding one may outlive a reload of the
// catalogue.
TEST_F(LibraryDataTest, ARecordHeldAcrossAReloadStaysValid) {
    LoadCatalogue();
    const LibraryData::BookPtr held = catalogue.GetBook("sunvara_12");
    const auto episode = held->GetEpisodeInfo(1);
    held->currentEpisode = 3;
    EXPECT_EQ(catalogue.GetBook("sunvara_12")->currentEpisode, 3) << "shared, not copied";
    // Reloading puts new records in place and unloading drops them. The held pointers keep the old
    // ones alive, including the volume that the episode refers to.
    LoadCatalogue();
    catalogue.Unload();
    EXPECT_EQ(held->name, "Twelve");
    EXPECT_EQ(episode->volume->name, "V1");
}

// Each step supplies what the last check found missing: the book's information, then the second
// marker, then some content for that marker. The answer is worked out anew on each call, so it
// changes as soon as the files are there.
TEST_F(LibraryDataTest, ABookNeedsADownloadUntilItsInformationAndEveryMarkerArePresent) {
    LoadCatalogue();
    const LibraryData::BookPtr book = catalogue.GetBook("odd_x");
    EXPECT_FALSE(catalogue.GetBook("extra")->CheckRequireDownload()) << "no assets, even without information";
    EXPECT_TRUE(book->CheckRequireDownload());
    EXPECT_TRUE(Logged("! NOT FOUND Downloable book file odd_x"));
    AddContent("Books/BooksData/odd_x/odd_x.json", "{}");
    AddContent("Books/BooksData/odd_x/downloadTags/pack_a.txt", "1");
    EXPECT_TRUE(book->CheckRequireDownload());
    EXPECT_TRUE(Logged("! NOT FOUND Downloable book file Books/BooksData/odd_x/downloadTags/pack_b"));
    // An empty marker counts as not downloaded, just like an absent one.
    AddContent("Books/BooksData/odd_x/downloadTags/pack_b.txt", "");
    EXPECT_TRUE(book->CheckRequireDownload());
    EXPECT_TRUE(Logged("! EMPTY DATA in Downloable book file"));
    AddContent("Books/BooksData/odd_x/downloadTags/pack_b.txt", "1");
    EXPECT_FALSE(book->CheckRequireDownload());
}

TEST_F(LibraryDataTest, BookInformationIsCachedRegistersItsCastAndIsLookedForAgainUntilFound) {
    LoadCatalogue();
    // The failure is not remembered: the same book is found further down, once its file has been
    // added. The capital letter in the key is lowered for the path too.
    EXPECT_EQ(catalogue.GetBookInfo("Sunvara_12"), nullptr);
    EXPECT_TRUE(Logged("GetBookInfo - Not found file: Books/BooksData/sunvara_12/sunvara_12"));
    AddContent("Books/BooksData/sunvara_12/sunvara_12.json",
               R"({"tag":"s12","modules":["m1"],"avatarsInfo":[{"name":"Vera","traits":{"female":true}},null,3,"x"],
                   "closetPrices":{"hair.2":15},"closetEvents":{"e":{"startTS":5,"endTS":9,"items":["hair.2"]}},
                   "closetConfig":{"defaultSection":"hair","unlocks":{"partywear":2}}})");
    const std::shared_ptr<BookInfo> info = catalogue.GetBookInfo("sunvara_12");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->modules, std::vector<std::string>{"m1"});
    EXPECT_EQ(info->avatarsInfo.size(), 1u) << "entries that are not objects are skipped";
    EXPECT_EQ(*info->closetPrices->Find(std::string_view("hair.2")), 15);
    EXPECT_EQ(*info->closetConfig.unlocks.Find(std::string_view("partywear")), 2);
    // Nothing here registers the character by hand; loading the book's information did it. The
    // look-up ignores case, as the file says Vera.
    EXPECT_TRUE(cast.GetByNameNoLog("vera"));
    // The same pointer shows that the answer came from the cache and was not parsed again.
    EXPECT_EQ(catalogue.GetBookInfo("sunvara_12"), info);

    catalogue.ResetBooksCache();
    EXPECT_TRUE(Logged("-- RESET BOOKS/CLOSET CACHE --"));
    // The test still holds the old record, so its address cannot be reused, and a different
    // pointer proves that a new one was built.
    EXPECT_NE(catalogue.GetBookInfo("sunvara_12"), info);
    EXPECT_EQ(info->tag, "s12") << "the old record stays valid";

    // Valid JSON but an array, while the information has to be an object, so it is turned down
    // with a message of its own.
    AddContent("Books/BooksData/extra/extra.json", "[1, 2]");
    EXPECT_EQ(catalogue.GetBookInfo("extra"), nullptr);
    EXPECT_TRUE(Logged("GetBookInfo - Invalid file: Books/BooksData/extra/extra"));
}

TEST_F(LibraryDataTest, TheAutosaveOfEveryCatalogueBookIsDeleted) {
    LoadCatalogue();
    // Two keys of the catalogue and one outside it, each with a local and a cloud copy. The names
    // to delete come from the catalogue, so the outsider's files are left.
    for (const char* key : {"sunvara_12", "extra", "elsewhere"}) {
        ASSERT_TRUE(App::SaveText(std::string("Autosave_") + key + ".json", {"Data"}, "{}"));
        ASSERT_TRUE(App::SaveText(std::string("Autosave_") + key + "_Cloud.json", {"Data"}, "{}"));
    }
    game.DeleteAutosaves();
    EXPECT_FALSE(App::LoadText("Autosave_sunvara_12.json", {"Data"}));
    EXPECT_FALSE(App::LoadText("Autosave_extra.json", {"Data"}));
    EXPECT_FALSE(App::LoadText("Autosave_extra_Cloud.json", {"Data"})) << "the cloud copy goes with it";
    EXPECT_TRUE(App::LoadText("Autosave_elsewhere.json", {"Data"})) << "not a catalogue book";
    EXPECT_TRUE(Logged("Delete old Autosaves: Completed"));

    ASSERT_TRUE(App::SaveText("Autosave_extra.json", {"Data"}, "{}"));
    // The general wipe has to reach the autosaves as well, so one is written again for it to find.
    Util::DeleteLocalData();
    EXPECT_FALSE(App::LoadText("Autosave_extra.json", {"Data"})) << "the local-data wipe deletes autosaves too";
    EXPECT_TRUE(Logged("--- DeleteLocalData: starting sign out from social networks"));
}

// Covers a profile in which the book has moved on to episode 2 while the player's name was never
// stored.
TEST_F(LibraryDataTest, TheDefaultBookAtItsSecondEpisodeWithoutAPlayerNameGoesBackToTheFirst) {
    AddContent("books/library.json", R"({"groups":{"g":{"books":{"sunvara_6":{"episodes":5}}}}})");
    ASSERT_TRUE(catalogue.Init());
    game.PlayingEpisodeSet("sunvara_6", 2);
    ASSERT_TRUE(App::SaveText("Autosave_sunvara_6.json", {"Data"}, "{}"));
    game.TEST_FixMissingData("sunvara_6");
    EXPECT_TRUE(Logged("====== CHECK BOOK sunvara_6 CURRENT EPISODE 2"));
    // The episode is kept in the profile and in the catalogue's record, and both have to go back.
    // The autosave is removed with them, or it would still hold the state of the abandoned
    // episode.
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_6"), 1);
    EXPECT_EQ(catalogue.GetBook("sunvara_6")->currentEpisode, 1);
    EXPECT_FALSE(App::LoadText("Autosave_sunvara_6.json", {"Data"}));

    game.PlayingEpisodeSet("sunvara_6", 2);
    // The name is the only difference from the first half, so it alone decides whether the episode
    // is kept.
    game.PlayerNameSet("sunvara_6", "Sam");
    game.TEST_FixMissingData("sunvara_6");
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_6"), 2) << "a named player keeps the episode";
}

// Cover numbers are taken as given, whereas episode and volume indexes start at 0 and are raised
// by one for the file name.
TEST_F(LibraryDataTest, CoversAreNumberedFromOneAndFallBackToTheLargeCover) {
    const engine::render::Image pixel{{1, 1}, {255, 255, 255, 255}};
    for (const char* name : {"tile3", "tile1", "ep_00", "ep_12", "vol_01", "ep_2_3"}) {
        const auto file = ContentFolder() / "Books/Covers/bk" / (std::string(name) + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::render::SavePng(pixel, file));
    }
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    engine::ui::SpriteLibrary sprites(assets);
    EXPECT_EQ(catalogue.GetCover("bk", 1), sprites.Find("Books/Covers/bk/tile1"));
    // An index of -1 becomes 00 and 11 becomes 12, padded to two digits. With a volume and an
    // episode given, 1 and 2 become ep_2_3, without padding.
    EXPECT_EQ(catalogue.GetEpisodeCover("bk", -1), sprites.Find("Books/Covers/bk/ep_00"));
    EXPECT_EQ(catalogue.GetEpisodeCover("bk", 11), sprites.Find("Books/Covers/bk/ep_12"));
    EXPECT_EQ(catalogue.GetVolumeCover("bk", 0), sprites.Find("Books/Covers/bk/vol_01"));
    EXPECT_EQ(catalogue.GetEpisodeCover("bk", 1, 2), sprites.Find("Books/Covers/bk/ep_2_3"));

    const auto large = sprites.Find("Books/Covers/bk/tile3");
    ASSERT_TRUE(large);
    // There is no vol_00, so the miss is logged and the large cover tile3 is used. The same
    // happens for episode index 4, whose ep_05 does not exist.
    EXPECT_EQ(catalogue.GetVolumeCover("bk", -1), large);
    EXPECT_TRUE(Logged("UNABLE TO FIND VOLUME COVER 'bk' PATH:Books/Covers/bk/vol_00"));
    EXPECT_EQ(catalogue.GetEpisodeCover("bk", 4), large);
    EXPECT_TRUE(Logged("UNABLE TO FIND FULL-EPISODE COVER 'bk' PATH:Books/Covers/bk/ep_05"));
    // GetCover itself has no fallback: a missing tile gives null, so its callers have to expect
    // that.
    EXPECT_EQ(catalogue.GetCover("bk", 0), nullptr);
    EXPECT_TRUE(Logged("UNABLE TO FIND BOOK COVER 'bk' PATH:Books/Covers/bk/tile0"));
}

TEST_F(LibraryDataTest, AVillaMapFaceIsTheBooksOwnThenTheCapturedOneOfTheCurrentBookThenTheFallback) {
    // Each picture gets a different width, so the width of the sprite found tells which file it
    // came from.
    const auto picture = [](int width) {
        return engine::render::Image{{width, 1}, std::vector<std::uint8_t>(std::size_t(width) * 4, 255)};
    };
    const auto navigation = ContentFolder() / "Books/BooksData/sunvara_6/Navigation";
    const auto captured = host.DataFolder() / "Books/BooksData/sunvara_6/SnapshotsHD";
    std::filesystem::create_directories(navigation);
    std::filesystem::create_directories(captured);
    // The name with a leading underscore is the fallback, 2 wide. The captured picture, 3 wide,
    // lies in the data folder under a lower-case name.
    ASSERT_TRUE(engine::render::SavePng(picture(2), navigation / "_NOLAN_Nav.png"));
    ASSERT_TRUE(engine::render::SavePng(picture(3), captured / "nolan_Nav.png"));
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    engine::ui::SpriteLibrary sprites(assets);
    LibraryData::Book book;
    book.key = "sunvara_6";
    // Returns 0 when no face is found, which none of the pictures has as its width.
    const auto width = [&] {
        const auto face = book.GetCharacterNavigation("NOLAN_Nav");
        return face ? face->size.x : 0.0f;
    };

    // The record asked is sunvara_6 but the current book is another, so the captured folder is
    // passed over and the fallback answers.
    App::SetBook("sunvara_5");
    EXPECT_EQ(width(), 2) << "the pictures captured for another book are not looked at";
    App::SetBook("sunvara_6");
    EXPECT_EQ(width(), 3) << "the upper-case key finds the captured picture";
    ASSERT_TRUE(engine::render::SavePng(picture(4), navigation / "NOLAN_Nav.png"));
    // The folder is mounted again after the book's own picture has been written, and that one, 4
    // wide, now wins over the captured one.
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    EXPECT_EQ(width(), 4);
    EXPECT_EQ(book.GetCharacterNavigation("ghost"), nullptr);
    // The message names the path with the underscore, the last one tried.
    EXPECT_TRUE(Logged("NAVIGATION - Not found character Icon: Books/BooksData/sunvara_6/Navigation/_ghost"));
}

TEST_F(LibraryDataTest, AClosetEventIsActiveStrictlyBetweenItsBounds) {
    // Two of the cases sit exactly on a bound, so the host's clock must not move on between this
    // reading and the checks.
    const std::int64_t now = host.NowSeconds();
    const struct {
        std::int64_t start;
        std::int64_t end;
        bool active;
    } cases[] = {{now - 1, now + 1, true}, {now, now + 10, false}, {now - 10, now, false}};
    for (const auto& test : cases) {
        BookInfo::ClosetEvent event;
        event.startTS = test.start;
        event.endTS = test.end;
        EXPECT_EQ(event.IsActive(), test.active) << test.start - now << " " << test.end - now;
    }
}

TEST_F(LibraryDataTest, CharacterCardsPackAndUnpack) {
    // Spaces around each field are trimmed and the key is lower-cased. The empty field between two
    // semicolons is kept, so the lines after it do not move up.
    const BookCharacterCard card = BookCharacterCard::CreateFromCSV(" Rosa ; likes sailing ;; hates rain ");
    EXPECT_EQ(card.keyName, "rosa");
    EXPECT_EQ(card.lines, (std::vector<std::string>{"likes sailing", "", "hates rain"}));
    // There are three lines, so the valid indexes are 0 to 2, and one outside them on either side
    // reads as empty.
    EXPECT_EQ(card.GetLine(3), "");
    EXPECT_EQ(card.GetLine(-1), "");
    EXPECT_EQ(card.GetPack(), "rosa;likes sailing;;hates rain");

    const BookCharacterCard bare = BookCharacterCard::CreateFromCSV(" Dario ");
    EXPECT_TRUE(bare.lines.empty());
    // The separator is written even when there are no lines. Reading that pack back therefore
    // gives one empty line instead of none, so a bare card does not survive the round trip
    // unchanged.
    EXPECT_EQ(bare.GetPack(), "dario;");
    EXPECT_EQ(BookCharacterCard::CreateFromCSV(bare.GetPack()).lines, std::vector<std::string>{""});
    EXPECT_EQ(BookCharacterCard::CreateFromJSON(R"({"keyName":"ines","lines":["a"]})")->GetPack(), "ines;a");
    EXPECT_FALSE(BookCharacterCard::CreateFromJSON("oops"));
}

// Reads the real content folder, so adding an episode or a cast member to a sample book means
// changing the numbers here.
TEST_F(LibraryDataTest, TheBuiltInCatalogueHoldsTheSampleBooksWithTheirCasts) {
    const std::filesystem::path content = std::filesystem::path(SUNVARA_SOURCE_DIR) / "content";
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", content / "builtin"));
    // The books arrive in content packages; their sources stand in for the downloaded packages.
    for (const char* package : {"library", "sunvara_4", "sunvara_5", "sunvara_6"}) {
        assets.Mount(
            std::make_shared<engine::FolderSource>(package, content / "packages" / "game" / package / "builtin"));
    }
    ASSERT_TRUE(catalogue.Init());
    // For each book: the episodes released, the episodes planned and the size of its cast.
    const struct {
        const char* key;
        int released;
        int total;
        std::size_t cast;
    } books[] = {{"sunvara_6", 5, 6, 6}, {"sunvara_4", 2, 2, 4}, {"sunvara_5", 1, 1, 3}};
    for (const auto& test : books) {
        const LibraryData::BookPtr book = catalogue.GetBook(test.key);
        ASSERT_TRUE(book) << test.key;
        EXPECT_EQ(book->GetEpisodesReleased(), test.released) << test.key;
        EXPECT_EQ(book->GetEpisodesTotal(), test.total) << test.key;
        // The last released episode must be described in a volume, or its blurb and cover would
        // have nothing to draw on.
        ASSERT_TRUE(book->GetEpisodeInfo(test.released)) << test.key;
        const auto info = catalogue.GetBookInfo(test.key);
        ASSERT_TRUE(info) << test.key;
        EXPECT_EQ(info->avatarsInfo.size(), test.cast) << test.key;
    }
    EXPECT_EQ(catalogue.GetBook("sunvara_6")->volumes.size(), 2u);
    // The loop above registered 6 + 4 + 3 = 13 characters. A name used in two books would leave
    // fewer.
    EXPECT_EQ(cast.definition.list.size(), 13u) << "every name is its own";
    EXPECT_EQ(cast.GetGroupList("girls").size(), 7u);

    game.ReloadDefault();
    EXPECT_NE(game.Savegame["progress"].GetString("version"), "0");
    // These values have to be absent, not zero, in the default profile.
    EXPECT_FALSE(game.Savegame["progress"].Contains("timestamp"));
    EXPECT_FALSE(game.Savegame["status"].Contains("gems"));
    EXPECT_FALSE(game.Savegame["status"].Contains("tickets"));
}

}  // namespace
// The unnamed namespace has closed, but its fixture can still be used in the rest of this file.
TEST_F(LibraryDataTest, TheEpisodeCodeNamesBookVolumeAndEpisodeWithinItsVolume) {
    EXPECT_EQ(App::GetEpisodeName(), "S00_V00_E00") << "no catalogue";
    LoadCatalogue();
    game.SetBookLast("sunvara_12");
    const struct {
        int playing;
        std::string_view code;
    } cases[] = {
        {1, "S12_V01_E01"}, {3, "S12_V01_E03"}, {4, "S12_V02_E01"},  // the first episode of the second volume
        {5, "S12_V02_E02"}, {6, "S12_V00_E00"},                      // past the last episode
    };
    for (const auto& test : cases) {
        game.PlayingEpisodeSet("sunvara_12", test.playing);
        EXPECT_EQ(App::GetEpisodeName(), test.code) << test.playing;
    }
    EXPECT_TRUE(Logged("Unable to get Episode Name..."));
    // The key ends in a number, yet the code takes it only from a book in the catalogue, so each
    // part is 00.
    game.SetBookLast("unknown_4");
    EXPECT_EQ(App::GetEpisodeName(), "S00_V00_E00");
}

TEST_F(LibraryDataTest, TheFirstLaunchTakesTheConfiguredFirstBookWhenTheCatalogueHasIt) {
    // Lets the scene load without any content for it.
    world.SetSceneFiller([](engine::Scene&) { return true; });
    // Loading a scene would otherwise destroy the root, and the fixture's references to its
    // components would dangle.
    world.KeepAcrossScenes(root);
    world.LoadScene("1_Launch");
    Frames(1);
    Config::UpdateConfigRemote(R"({"Misc": {"defaultBook": "sunvara_12"}})");
    EXPECT_EQ(Config::DefaultBook(), "sunvara_6") << "without a catalogue";
    // The choice is stored in the preferences and would answer the next question too, so it is
    // removed between the steps.
    preferences.DeleteKey("QORM2_Default_Book");

    AddContent("books/library.json", CATALOGUE);
    ASSERT_TRUE(catalogue.Init());
    // The catalogue now has the configured book, so the count of games played is the only thing
    // left that prevents its use.
    game.SetGamesPlayed(1);
    EXPECT_EQ(Config::DefaultBook(), "sunvara_6") << "not the first launch";
    preferences.DeleteKey("QORM2_Default_Book");

    game.SetGamesPlayed(0);
    EXPECT_EQ(Config::DefaultBook(), "sunvara_12");
    // The choice is also written to the profile as the last book.
    EXPECT_EQ(game.BookLast(), "sunvara_12");
    EXPECT_TRUE(Logged("--- Config DefaultBook: sunvara_12"));
    // A later configuration names another book that the catalogue has, but the stored key was not
    // deleted this time and takes precedence.
    Config::UpdateConfigRemote(R"({"Misc": {"defaultBook": "extra"}})");
    EXPECT_EQ(Config::DefaultBook(), "sunvara_12") << "the stored choice answers from then on";
}

}  // namespace core::testing
