// The home's requests to play: the ticket gate, the released check, a book's content fetched before it plays, the
// restart popup playing on, and what each leaves behind: the story scene asked for and the episode record filled,
// or nothing opened, the overlay closed and the preview free again. Also the way back home, and a home started
// without its catalogue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "core/time/NetworkTime.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/popups/PopupNarrativeReset.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view RESOURCES = "assets/1 sunvara/resources/";

// "sunvara_4": seven of nine episodes out, volume I holding 1 to 3 and volume II 4 to 7. "sunvara_8": a story
// scene of its own and content downloaded on demand. "Sunvara_3" is listed with a capital letter, so never found.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_4": {"name": "Summer", "episodes": 7, "episodesTotal": 9, "order": 1, "volumes": [
        {"name": "I", "episodes": [["E1"], ["E2"], ["E3"]]},
        {"name": "II", "episodes": [["E4"], ["E5"], ["E6"], ["E7"]]}]},
    "sunvara_8": {"name": "Harbour", "episodes": 2, "episodesTotal": 2, "order": 2, "scene": "7_Harbour",
        "assets": ["story"]},
    "Sunvara_3": {"episodes": 1, "episodesTotal": 1, "order": 3}}}}})";

// It lists no assets in the catalogue and plays without any download. The other book lists the tag
// story, so its content counts as there only with the marker file of that name.
constexpr std::string_view BOOK = "sunvara_4";
constexpr std::string_view DOWNLOADED = "sunvara_8";

// An unset label reads as a text no test expects, so the comparison fails instead of following an
// empty reference.
std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
    return label ? label->GetText() : "<none>";
}

// The home cut down to its runner and preview. A test sends a request through Play or OnGameEvent
// and reads the outcome from the screen loader, the story's shared parameters, the profile and the
// front popup. No downloader exists until a test calls manager(), and the store is a recorder
// whose closing a test performs by running the kept callback.
class RunnerLibraryPlayTest : public DeliveryTest {
protected:
    RunnerLibraryPlayTest() {
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        DeploymentAccessor::Current().environment.Variables.items.push_back({"LIBRARY_FILE_NAME", "library"});
        world.SetSceneFiller([](engine::Scene&) { return true; });

        // The catalogue is there before the home starts, as the launch leaves it.
        App::Startup();
        App::Library()->Load(CATALOGUE);
        BuildHome();
        Frames(1);
        game = App::GetGame();
        NarrativeCanvas::sharedParams = {};
        Game::GetOutlets().showStore = [this](std::function<void()> onClose) {
            storeCalls.push_back(std::move(onClose));
        };
    }
    ~RunnerLibraryPlayTest() override {
        // The outlet outlives the fixture and its function holds this object, so left in place it
        // would write to a storeCalls already destroyed.
        Game::GetOutlets().showStore = nullptr;
        NarrativeCanvas::sharedParams = {};
    }

    // The runner and its preview, in place of the home scene's; they start in the next frame.
    void BuildHome() {
        engine::Object& home = engine::Object::Create("Library");
        runner = &home.AddComponent<RunnerLibrary>();
        preview = &engine::Object::Create("BookPreview", &home).AddComponent<BookPreviewCanvasUI>();
        // The preview is linked before the runner's first frame. As a child of the home it goes
        // with the runner's object, so a test that destroys that object must build a home again
        // before using either pointer.
        runner->bookPreviewCanvas = preview;
    }
    // The key has to be one the catalogue finds: sunvara_8 will do, Sunvara_3 will not.
    LibraryData::Book& Book(std::string_view key) { return *App::Library()->GetBook(key); }

    // The scene the story was asked to open in, or "" when none was; forgets it for the next request.
    struct Opened {
        std::string scene;
        bool manualFadeOut = false;
        NarrativeCanvasParams params;
    };
    Opened TakeOpened() {
        Opened opened;
        if (const ScreenLoader* loader = ScreenLoader::IsOpen()) {
            // Everything is copied out before CloseNow and the reset, because the loader and the
            // shared parameters are the originals. Closing it also lets IsOpen tell the next
            // request from this one.
            opened = {loader->sceneName, loader->manualFadeOut, NarrativeCanvas::sharedParams};
            ScreenLoader::CloseNow();
        }
        NarrativeCanvas::sharedParams = {};
        return opened;
    }
    // Takes the opened scene, so it can be checked once per request. The book and episode have to
    // agree in the story's parameters, the app, the profile and the catalogue entry; the default
    // scene serves a book whose entry names none, while sunvara_8 names 7_Harbour.
    void ExpectEpisodeOpened(std::string_view book, int episode, std::string_view scene = "6_Narrative") {
        const Opened opened = TakeOpened();
        EXPECT_EQ(opened.scene, scene);
        EXPECT_TRUE(opened.manualFadeOut) << "the story player fades the transition out itself";
        EXPECT_EQ(opened.params.bookKey, book);
        EXPECT_EQ(opened.params.episodeID, episode);
        EXPECT_EQ(App::Book(), book);
        EXPECT_EQ(game->BookLast(), book);
        EXPECT_EQ(Book(book).currentEpisode, episode) << "the story player counts the episode it is told of";
    }

    Popup* Front() const { return PopupManager::Instance() ? PopupManager::Instance()->FrontPopup() : nullptr; }
    std::string FrontName() const { return PopupManager::FrontPopupName().value_or(""); }
    void CloseFront() {
        Seconds(0.5);
        PopupManager::CloseFront();
        Seconds(1);
    }
    void Answer(std::string_view tag) {
        // Time for the question to come in. The name check below then stops the helper before
        // Front() is dereferenced with no question up.
        Seconds(0.5);
        ASSERT_EQ(FrontName(), "PopupQuestion");
        Front()->OnPopupPanelButtonClick(std::string(tag), nullptr);
        Seconds(1);
    }

    // Without its marker, the downloaded book's content still counts as incomplete.
    void PublishBooks(bool withMarker = true) {
        std::vector<engine::PackageEntry> downloaded{
            Asset(std::string(RESOURCES) + "Books/BooksData/sunvara_8/sunvara_8.json", R"({"key": 8})")};
        if (withMarker) {
            // The marker's name is the tag from the book's assets list: story gives
            // downloadTags/story.txt.
            downloaded.push_back(
                Asset(std::string(RESOURCES) + "Books/BooksData/sunvara_8/downloadTags/story.txt", "1"));
        }
        // The package of sunvara_4 is published as well, so that the server's count of requests
        // can tell whether it was fetched along with another book.
        Publish({{"game/library", {Asset(std::string(RESOURCES) + "Books/library.json", std::string(CATALOGUE))}},
                 {"game/sunvara_8", downloaded},
                 {"game/sunvara_4",
                  {Asset(std::string(RESOURCES) + "Books/BooksData/sunvara_4/sunvara_4.json", R"({"key": 4})")}}});
    }
    // Asks for the second episode of the downloaded book, whose download leaves it incomplete: the network error
    // shows and nothing is played or spent.
    void ExpectDownloadFailure(std::string_view logged) {
        // Needs a downloader from manager() beforehand: without one the request fails at once and
        // is not kept as the pending download expected below.
        const int tickets = game->Tickets();
        // Stands for a preview whose button has been pressed, so that the check for false shows
        // the failure has freed it.
        preview->Opening = true;
        runner->OnGameEvent("continueBook", std::string(DOWNLOADED), "2");
        ASSERT_TRUE(runner->PendingDownload());
        EXPECT_EQ(runner->PendingDownload()->eventName, "continueBook");
        ASSERT_TRUE(RunUntil([&] { return !FrontName().empty(); }));
        EXPECT_TRUE(Logged(logged));
        EXPECT_EQ(FrontName(), "PopupInfo");
        EXPECT_FALSE(preview->Opening);
        EXPECT_FALSE(runner->PendingDownload());
        EXPECT_EQ(TakeOpened().scene, "");
        EXPECT_EQ(game->Tickets(), tickets);
        CloseFront();
    }

    RunnerLibrary* runner = nullptr;
    BookPreviewCanvasUI* preview = nullptr;
    Game* game = nullptr;
    std::vector<std::function<void()>> storeCalls;
};

TEST_F(RunnerLibraryPlayTest, AnEpisodeAfterTheFirstCostsOneTicketTheFirstTimeItIsPlayed) {
    // Episodes up to the mark are free. At 3, episodes 1 to 3 cost nothing, while 4 takes one
    // ticket, 2 to 1, and moves the mark to 4.
    game->TicketEpisodesSet(BOOK, 3);
    const struct Step {
        const char* what;
        int episode;
        int tickets;
        bool infiniteLives;
        bool opens;
        int ticketsAfter;
        int markAfter;
    } steps[] = {
        {"the first episode is free", 1, 0, false, true, 0, 3},
        {"below the mark is free", 2, 0, false, true, 0, 3},
        {"the mark's own episode is free", 3, 0, false, true, 0, 3},
        {"the next one costs a ticket", 4, 2, false, true, 1, 4},
        {"and is free when played again", 4, 1, false, true, 1, 4},
        {"infinite lives keep the balance, the mark still rises", 5, 1, true, true, 1, 5},
        {"without tickets nothing opens", 6, 0, false, false, 0, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Setting the lives' end refills the tickets, so it comes first.
        game->SetInfiniteTicketsTS(step.infiniteLives ? NetworkTime::NowTS() + 3600 : 0);
        game->SetTickets(step.tickets);
        runner->Play(std::string(BOOK), step.episode);
        if (step.opens) {
            ExpectEpisodeOpened(BOOK, step.episode);
        } else {
            EXPECT_EQ(TakeOpened().scene, "");
        }
        EXPECT_EQ(game->Tickets(), step.ticketsAfter);
        EXPECT_EQ(game->TicketEpisodesGet(BOOK), step.markAfter);
    }
    EXPECT_TRUE(Logged("- CONSUME TICKET TO UNLOCK EPISODE sunvara_4.4"));
    const std::vector<std::string> events = analytics->Names();
    // Of the seven steps the last alone runs out: episode 6 is past the mark of 5 with no ticket
    // and no infinite lives.
    EXPECT_EQ(std::count(events.begin(), events.end(), "be_out_of_tickets"), 1);
    Seconds(0.5);
    ASSERT_EQ(FrontName(), "PopupQuestion");
    const auto* question = dynamic_cast<PopupQuestion*>(Front());
    EXPECT_EQ(TextOf(question->title), "Out of tickets");
    EXPECT_TRUE(storeCalls.empty()) << "the store waits for the player's yes";
}

TEST_F(RunnerLibraryPlayTest, TheStoreClosingSpendsABoughtTicketAndOpensTheEpisodeOnlyWhileTheHomeIsThere) {
    game->TicketEpisodesSet(BOOK, 4);
    game->SetTickets(0);

    runner->Play(std::string(BOOK), 5);
    Answer("no");
    EXPECT_TRUE(storeCalls.empty()) << "no leaves the player at home";

    runner->Play(std::string(BOOK), 5);
    Answer("yes");
    ASSERT_EQ(storeCalls.size(), 1u);
    // The purchase is played by setting the balance while the store is open. Its closing then
    // spends one, 3 to 2, and raises the mark to 5.
    game->SetTickets(3);
    storeCalls.back()();
    ExpectEpisodeOpened(BOOK, 5);
    EXPECT_EQ(game->Tickets(), 2);
    EXPECT_EQ(game->TicketEpisodesGet(BOOK), 5);

    game->SetTickets(0);
    runner->Play(std::string(BOOK), 6);
    Answer("yes");
    ASSERT_EQ(storeCalls.size(), 2u);
    // The store closes with nothing bought, so the ticket is tried again at a balance of 0 and
    // episode 6 stays shut.
    storeCalls.back()();
    EXPECT_TRUE(Logged("! UNABLE TO CONSUME TICKET TO UNLOCK EPISODE sunvara_4.6"));
    EXPECT_EQ(TakeOpened().scene, "");
    EXPECT_EQ(game->TicketEpisodesGet(BOOK), 5);

    runner->Play(std::string(BOOK), 6);
    Answer("yes");
    ASSERT_EQ(storeCalls.size(), 3u);
    // The kept callback outlives the runner. The tickets set afterwards rule out an empty balance
    // as the reason nothing opens.
    engine::Destroy(runner->GetObject());
    Frames(1);
    game->SetTickets(3);
    storeCalls.back()();
    EXPECT_EQ(TakeOpened().scene, "") << "a store closed after the home has gone opens nothing";
    EXPECT_EQ(game->Tickets(), 3);
}

TEST_F(RunnerLibraryPlayTest, GoingHomeAsksForThePreviewOnlyWhileTheBookHasReleasedEpisodesLeft) {
    // Book 4 stands for sunvara_4. After episode 6 of 7 one is left, so the preview is asked for;
    // after 7 none is, and 77 matches no catalogue entry.
    const struct Case {
        int bookID;
        int currentEpisode;  // of sunvara_4, seven episodes out
        std::optional<std::string> preview;
    } cases[] = {{4, 6, "sunvara_4"}, {4, 7, std::nullopt}, {77, 1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bookID) + " " + std::to_string(c.currentEpisode));
        Book(BOOK).currentEpisode = c.currentEpisode;
        // An old key is put in first, so an empty result shows that Open clears it and does not
        // merely leave it alone.
        RunnerLibrary::s_openBookKey = "sunvara_8";
        RunnerLibrary::Open(c.bookID);
        EXPECT_EQ(RunnerLibrary::s_openBookKey, c.preview);
        const ScreenLoader* loader = ScreenLoader::IsOpen();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->sceneName, "2_MyLibrary");
        EXPECT_FALSE(loader->manualFadeOut);
        ScreenLoader::CloseNow();
    }
    RunnerLibrary::CleanInstance();
}

TEST_F(RunnerLibraryPlayTest, ContinuingRefusesUnreleasedEpisodesAndReadsAnythingElseAsEpisodeOne) {
    // A mark above the episodes asked for keeps tickets out of this test, so a refusal is due to
    // the release check.
    game->TicketEpisodesSet(BOOK, 9);
    const struct Case {
        const char* data;
        int opens;  // 0: the unreleased popup instead
    } cases[] = {{"8", 0}, {"7", 7}, {" 2 ", 2}, {"", 1}, {"two", 1}};
    // 7 is the last released episode and opens, 8 is refused. Blanks around a number are dropped,
    // and an empty or unreadable text opens episode 1; the unreadable one is logged too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        runner->OnGameEvent("continueBook", std::string(BOOK), c.data);
        if (c.opens > 0) {
            ExpectEpisodeOpened(BOOK, c.opens);
            continue;
        }
        EXPECT_EQ(TakeOpened().scene, "");
        EXPECT_TRUE(Logged("Unreleased Episode ID 8 (7 Released)"));
        Seconds(0.5);
        const auto* info = dynamic_cast<PopupInfo*>(Front());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(TextOf(info->title), "Episode 8");
        EXPECT_EQ(TextOf(info->body), App::T("episodeUnreleased"));
        CloseFront();
    }
    EXPECT_TRUE(Logged("the episode \"two\" is not a number"));
}

TEST_F(RunnerLibraryPlayTest, ARequestForABookTheCatalogueLacksClosesTheOverlayAndFreesThePreview) {
    for (const char* event :
         {"playNewBookGeneric", "continueBook", "resetBook", "openPreview", "openCharacters", "openCloset"}) {
        for (const char* book : {"sunvara_77", "Sunvara_3"}) {
            SCOPED_TRACE(std::string(event) + " " + book);
            App::ShowLoading(true);
            // Overlay and flag are put up again for each pair, so the checks below show that this
            // very request took them down.
            preview->Opening = true;
            runner->OnGameEvent(event, book, "2");
            Seconds(0.5);
            EXPECT_FALSE(App::IsLoading());
            EXPECT_FALSE(preview->Opening);
            EXPECT_EQ(TakeOpened().scene, "");
            EXPECT_EQ(FrontName(), "");
            EXPECT_FALSE(runner->PendingDownload());
        }
    }
    EXPECT_TRUE(Logged("OnGameEvent: resetBook names the book sunvara_77, which the catalogue lacks"));
}

TEST_F(RunnerLibraryPlayTest, WithoutADownloaderABookWithoutItsContentShowsTheNetworkError) {
    preview->Opening = true;
    // Episode 1 needs no ticket, so the missing content is what stops it. Nothing has called
    // manager() here, and the request is dropped, not kept for later.
    runner->OnGameEvent("continueBook", std::string(DOWNLOADED), "1");
    EXPECT_TRUE(Logged("NOT FOUND DOWNLOADER!"));
    EXPECT_FALSE(preview->Opening);
    EXPECT_FALSE(runner->PendingDownload());
    Seconds(0.5);
    const auto* info = dynamic_cast<PopupInfo*>(Front());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->title), App::T("networkError"));
    EXPECT_EQ(TakeOpened().scene, "");
}

TEST_F(RunnerLibraryPlayTest, WithoutACatalogueTheHomeFetchesItOrSaysItCannotConnect) {
    PublishBooks();
    App::Library()->Unload();
    // The case without a downloader comes first, because manager() leaves one in place for the
    // rest of the test.
    for (const bool downloader : {false, true}) {
        SCOPED_TRACE(downloader ? "with a downloader" : "without one");
        if (downloader) {
            manager();
        }
        engine::Destroy(runner->GetObject());
        BuildHome();
        // Set before the frame in which the new home starts, since that is when it looks for the
        // catalogue.
        preview->Opening = true;
        Frames(1);
        if (downloader) {
            EXPECT_TRUE(RunUntil([this] { return Logged("Needs Download:"); })) << "the home is the download's client";
            EXPECT_EQ(FrontName(), "");
        } else {
            EXPECT_TRUE(Logged("NOT FOUND DOWNLOADER!"));
            EXPECT_FALSE(preview->Opening);
            Seconds(0.5);
            EXPECT_EQ(FrontName(), "PopupInfo");
            CloseFront();
        }
    }
}

TEST_F(RunnerLibraryPlayTest, ABookWithoutItsContentIsDownloadedAndThenPlayed) {
    manager();
    game->SetTickets(2);

    // No package set is published yet.
    ExpectDownloadFailure("DOWNLOADER ERROR:  Download Finish: UnableToDownload");

    PublishBooks();
    runner->OnGameEvent("continueBook", std::string(DOWNLOADED), "2");
    const struct {
        const char* package;
        bool needed;
    } packages[] = {{"", false},
                    {"game/library", true},
                    {"game/sunvara_8", true},
                    {"GAME/Sunvara_8/pictures", true},
                    {"game/sunvara_4", false}};
    // Asked while the download is pending: the catalogue and the pending book's packages are
    // needed, whatever the case of their letters and a subfolder included, but not another book's
    // or an empty name.
    for (const auto& p : packages) {
        EXPECT_EQ(runner->IsPackageNeededNow(p.package), p.needed) << p.package;
    }
    ASSERT_TRUE(RunUntil([] { return ScreenLoader::IsOpen() != nullptr; }));
    ExpectEpisodeOpened(DOWNLOADED, 2, "7_Harbour");
    EXPECT_EQ(game->Tickets(), 1) << "the second episode's ticket, spent once the content is there";
    EXPECT_EQ(server.Requests(PackagePath("game/sunvara_4")), 0) << "another book's content is not fetched";
    EXPECT_FALSE(App::IsLoading());
}

TEST_F(RunnerLibraryPlayTest, ABookStillIncompleteOnceItsPackagesAreInShowsTheNetworkError) {
    PublishBooks(false);
    manager();
    game->SetTickets(2);
    // The packages arrive, so the downloader's own error is None; the missing story marker is what
    // keeps the book from playing.
    ExpectDownloadFailure("DOWNLOADER ERROR:  Can't load files: None");
}

TEST_F(RunnerLibraryPlayTest, TheNewContentEndingReloadsTheHomeAndClosesTheOverlayOfARefusedRequest) {
    PublishBooks();
    manager();
    // A changed value in the loaded catalogue: an entry read afresh starts at episode 1, so a 5
    // found later would mean the old one was kept.
    Book(BOOK).currentEpisode = 5;
    runner->DownloadNewContent(std::string(BOOK));
    ASSERT_TRUE(RunUntil([this] { return Logged("Needs Download:"); }));
    // A request for missing content while the packages come in is refused by the busy downloader, and leaves
    // the overlay up.
    App::ShowLoading(true);
    ASSERT_TRUE(RunUntil([] { return ScreenLoader::IsOpen() != nullptr; }));
    const ScreenLoader* loader = ScreenLoader::IsOpen();
    EXPECT_EQ(loader->sceneName, "2_MyLibrary");
    EXPECT_FALSE(loader->manualFadeOut);
    Seconds(0.1);
    EXPECT_FALSE(App::IsLoading());
    EXPECT_EQ(Book(BOOK).currentEpisode, 1) << "the catalogue was read again";
    EXPECT_EQ(server.Requests(PackagePath("game/sunvara_4")), 1) << "with the book's own packages";
}

TEST_F(RunnerLibraryPlayTest, NewContentTakenWhileABookDownloadsLeavesThatBooksRequestToPlay) {
    PublishBooks();
    manager();
    game->SetTickets(2);
    runner->OnGameEvent("continueBook", std::string(DOWNLOADED), "2");
    ASSERT_TRUE(RunUntil([this] { return Logged("Needs Download:"); }));
    // The downloader is already busy with sunvara_8. The refused call must not replace the pending
    // request, or the book would arrive and nothing would play it.
    runner->DownloadNewContent(std::string(BOOK));
    ASSERT_TRUE(runner->PendingDownload()) << "the busy downloader refuses the new content";
    EXPECT_EQ(runner->PendingDownload()->eventName, "continueBook");
    ASSERT_TRUE(RunUntil([] { return ScreenLoader::IsOpen() != nullptr; }));
    ExpectEpisodeOpened(DOWNLOADED, 2, "7_Harbour");
}

TEST_F(RunnerLibraryPlayTest, ARestartPlaysOnFromTheEpisodeItPutsTheBookAtSoThatItAdvances) {
    const struct Case {
        const char* what;
        void (PopupNarrativeReset::*restart)();
        int opens;
    } cases[] = {
        {"a paid volume restart", &PopupNarrativeReset::RestartVolume, 4},
        {"a season restart", &PopupNarrativeReset::RestartSeason, 1},
    };
    // From episode 6 the volume restart goes back to 4, the first of volume II, and the season
    // restart to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first restart moves these values, so the book is put back at episode 6 for the
        // second.
        game->PlayingEpisodeSet(BOOK, 6);
        game->TicketEpisodesSet(BOOK, 6);
        game->SetTickets(2);
        Book(BOOK).currentEpisode = 6;
        App::SetBook(std::string(BOOK));
        runner->OnGameEvent("resetBook", std::string(BOOK), "");
        Seconds(0.5);
        auto* popup = dynamic_cast<PopupNarrativeReset*>(Front());
        ASSERT_NE(popup, nullptr);
        (popup->*c.restart)();
        ASSERT_TRUE(RunUntil([] { return ScreenLoader::IsOpen() != nullptr; }));
        ExpectEpisodeOpened(BOOK, c.opens);
        EXPECT_EQ(game->PlayingEpisodeGet(BOOK), c.opens) << "so finishing it counts";
    }
}

TEST_F(RunnerLibraryPlayTest, TheWardrobeOpensBehindTheOverlayAndTheStoreWithoutACallback) {
    // The wardrobe opens after a short delay, with the overlay up from the request until then.
    runner->OnGameEvent("openCloset", std::string(BOOK), "");
    EXPECT_TRUE(App::IsLoading());
    Seconds(0.5);
    EXPECT_FALSE(App::IsLoading());
    EXPECT_TRUE(Logged("Delay Open Closet..."));

    App::ShowLoading(true);
    runner->OnGameEvent("openStore", "", "");
    ASSERT_EQ(storeCalls.size(), 1u);
    // The home passes an empty function, which tests as false: nothing is to follow the store's
    // closing.
    EXPECT_FALSE(storeCalls.front());
    Seconds(0.5);
    EXPECT_FALSE(App::IsLoading());

    // An event the runner does not know is logged with its book and opens nothing.
    runner->OnGameEvent("somethingElse", std::string(BOOK), "");
    EXPECT_TRUE(Logged("OnGameEvent: somethingElse, Book: sunvara_4"));
    EXPECT_EQ(TakeOpened().scene, "");
}

TEST_F(RunnerLibraryPlayTest, AHomeLeftBeforeItsWardrobeOpensTakesDownItsOverlay) {
    runner->OnGameEvent("openCloset", std::string(BOOK), "");
    ASSERT_TRUE(App::IsLoading());
    // Half a second would have been enough for the wardrobe to open. The home goes before that, so
    // the delayed step can no longer take the overlay down and the runner's end has to.
    engine::Destroy(runner->GetObject());
    Seconds(0.5);
    EXPECT_FALSE(App::IsLoading()) << "the overlay outlives the home that put it up";
}

}  // namespace
}  // namespace core::testing
