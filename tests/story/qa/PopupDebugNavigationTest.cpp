// The testers' navigation panel and its buttons: the book and episode it opens on, the episode list, the QA play of
// the chosen episode through the downloader (and nothing played once the panel is gone), the test screens, and the
// resets with their questions.
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/daily/DailyPrizes.h"
#include "engine/assets/PackageCache.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "player/autosave/RuntimeProgress.h"
#include "player/canvas/NarrativeCanvas.h"
#include "services/content/DownloadManager.h"
#include "story/qa/DebugNavigation.h"
#include "story/qa/PopupDebugNavigation.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

using ::testing::ElementsAre;

// The panel lists sunvara_4 to sunvara_7; this catalogue has only 5 and 6.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_5": {"name": "Five", "episodes": 2, "episodesTotal": 4, "order": 1},
    "sunvara_6": {"name": "Six", "episodes": 3, "episodesTotal": 6, "order": 2}}}}})";

// The base fixture supplies the world, the host and the log. The members below are built in
// declaration order before the constructor body runs, so the body can already use the core object,
// the game and the catalogue.
class PopupDebugNavigationTest : public PopupTest {
protected:
    PopupDebugNavigationTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        world.KeepAcrossScenes(coreRoot);
        catalogue.Load(CATALOGUE);
        // The language component has to be in place before LoadLanguage. The reset tests compare
        // translated titles and bodies word for word.
        App::State()._language = &coreRoot.AddComponent<Language>();
        App::LoadLanguage();
        Manager();
        // Book 6 is the second entry of the pruned list, so a panel that ignored the current book
        // and took the first entry would be noticed.
        App::SetBook("sunvara_6");
        // The play parameters are static and outlive a test. Without this reset, a play in one
        // test would leave qaMode set for the test that expects nothing to be played.
        NarrativeCanvas::sharedParams = {};
    }
    // A test that plays an episode leaves the loading screen open, and it is reached through
    // static calls, so it is closed here before the next test looks at it.
    ~PopupDebugNavigationTest() override { ScreenLoader::CloseNow(); }

    // The hide callback adds to the shared counter, so hidden counts closings over the panels a
    // test opens this way. The second that follows lets the opening finish before the panel is
    // used.
    PopupDebugNavigation& Open() {
        PopupDebugNavigation* popup = PopupDebugNavigation::Show([this] { ++hidden; });
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    template <class T>
    T* Front() const {
        // Null means either that no popup is in front or that the front one is of another type, so
        // a non-null result also proves which kind is on top.
        return dynamic_cast<T*>(PopupManager::Instance()->FrontPopup());
    }
    // The front message's title and body.
    std::pair<std::string, std::string> Message() const {
        const auto* info = Front<PopupInfo>();
        // An empty pair turns a missing message into a failed comparison instead of a null
        // dereference.
        if (info == nullptr) return {};
        return {info->title->GetText(), info->body->GetText()};
    }
    // Works as Message does, but for the yes/no popup. A plain message in front gives an empty
    // pair here.
    std::pair<std::string, std::string> Question() const {
        const auto* question = Front<PopupQuestion>();
        if (question == nullptr) return {};
        return {question->title->GetText(), question->body->GetText()};
    }
    void Answer(const std::string& tag) {
        // Hands the button's tag straight to the popup's handler, so no button has to be found or
        // drawn. A popup must be in front, as the pointer is used unchecked.
        Front<Popup>()->OnPopupPanelButtonClick(tag, nullptr);
        Seconds(1);
    }
    std::string Autosave() const { return RuntimeProgress::GetAutoSaveName("sunvara_6"); }

    // Must stay declared above game and catalogue, whose initialisers add components to it.
    engine::Object& coreRoot = engine::Object::Create("CoreInstance");
    Game& game = coreRoot.AddComponent<Game>();
    LibraryData& catalogue = coreRoot.AddComponent<LibraryData>();
    int hidden = 0;
};

TEST_F(PopupDebugNavigationTest, OpensPrunedOnTheCurrentBookAndTheLastEpisodeChosen) {
    // The last choice is shared by successive panels and holds lower-case keys: "episode 02" has
    // to match the option shown as "Episode 02", at index 1.
    PopupDebugNavigation::Last().s_episodeKey = "episode 02";
    PopupDebugNavigation& popup = Open();
    // Of the panel's four books the catalogue lacks sunvara_4 and sunvara_7. Two remain, and the
    // current book stands at index 1.
    EXPECT_THAT(popup.BookDrop->Options(), ElementsAre("sunvara_5", "sunvara_6"));
    EXPECT_EQ(popup.BookDrop->Value(), 1);
    EXPECT_EQ(App::Book(), "sunvara_6") << "the current book is kept, not switched to the list's first";
    // The list is built from the released count, 3 for book 6, and not from the planned total of
    // 6. The TEST entry comes after the released ones.
    EXPECT_THAT(popup.EpisodeDrop->Options(), ElementsAre("Episode 01", "Episode 02", "Episode 03", "TEST"));
    EXPECT_EQ(popup.EpisodeDrop->Value(), 1);

    // A choice made in the panel is where the next one opens; the importer's mode is stored as the player sets it.
    popup.EpisodeDrop->SetValue(3);
    popup._importer->SetValue(2);
    // Entry 3 is TEST, and its key is kept in lower case.
    EXPECT_EQ(PopupDebugNavigation::Last().s_episodeKey, "test");
    EXPECT_TRUE(Logged("Changed Episode to BOOK-sunvara_6 EP-test"));
    popup.OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(preferences.GetInt(Constants::PREFS_NARRATIVE_IMPORTER, 0), 2);

    PopupDebugNavigation& again = Open();
    // Compares the text at the chosen index, so the check is on the restored entry itself and not
    // on a position.
    EXPECT_EQ(again.EpisodeDrop->Options()[again.EpisodeDrop->Value()], "TEST");
    EXPECT_EQ(again._importer->Value(), 2);
    EXPECT_FALSE(again.AchievementDrop->Options().empty());
    EXPECT_EQ(again.AchievementDrop->Options().front(), "catchemall") << "every quest category but none";
}

TEST_F(PopupDebugNavigationTest, EpisodeListFollowsTheBookAndABookMissingFromTheCatalogueIsReported) {
    App::SetBook("sunvara_9");  // in no list: the first entry is taken
    PopupDebugNavigation& popup = Open();
    EXPECT_EQ(App::Book(), "sunvara_5");
    // Book 5 has two released episodes, so TEST moves up to index 2.
    EXPECT_THAT(popup.EpisodeDrop->Options(), ElementsAre("Episode 01", "Episode 02", "TEST"));
    EXPECT_TRUE(Logged("Book sunvara_5, Released Episodes 2"));

    // Choosing a book in the list also makes it the current one and rebuilds the episodes: three
    // released and TEST make four, with the first selected.
    popup.BookDrop->SetValue(1);
    EXPECT_EQ(App::Book(), "sunvara_6");
    EXPECT_EQ(popup.EpisodeDrop->Options().size(), 4u);
    EXPECT_EQ(popup.EpisodeDrop->Value(), 0);

    // Puts in a book the catalogue does not know. The capital letter matters too: the message
    // names sunvara_8, so the key is lowered before it is used.
    popup.BookDrop->SetOptions({"Sunvara_8"});
    popup.UpdateEpisodeList(0);
    Seconds(1);
    EXPECT_EQ(Message(), std::make_pair(std::string("DEBUG"), std::string("Book sunvara_8 not found")));
    // A failed look-up leaves both the current book and the episode list as they were for book 6.
    EXPECT_EQ(App::Book(), "sunvara_6");
    EXPECT_EQ(popup.EpisodeDrop->Options().size(), 4u);
}

TEST_F(PopupDebugNavigationTest, AsADownloadClientItNeedsTheBasePackagesAndTheCurrentBooksAndTakesEveryOffer) {
    PopupDebugNavigation& popup = Open();
    App::SetBook("Sunvara_5");
    struct Case {
        const char* package;
        bool needed;
    };
    // The comparison ignores case on both sides: the book is set as Sunvara_5 and one package is
    // in capitals. A path below the book's package counts as part of it, while the bare name
    // without the game/ prefix does not match.
    for (const Case& c : {Case{"game/sunvara_5", true}, Case{"GAME/SUNVARA_5/pictures", true},
                          Case{"game/library", true}, Case{"game/sunvara_6", false}, Case{"sunvara_5", false}}) {
        EXPECT_EQ(popup.IsPackageNeededNow(c.package), c.needed) << c.package;
    }
    popup.OnNeedsDownload(12);
    EXPECT_TRUE(Logged("DEBUG - Needs Download:12 KB"));
}

TEST_F(PopupDebugNavigationTest, WithoutTheDownloaderItSaysSoAndReopens) {
    // Unlike the two tests that follow, this one never calls Ensure, so the panel finds no
    // downloader to ask.
    Open().TestEpisode();
    Seconds(1);
    EXPECT_EQ(Message(), std::make_pair(std::string("DEBUG"), std::string("Unable to find DownloadManager...")));
    Answer("ok");
    EXPECT_NE(Front<PopupDebugNavigation>(), nullptr);
}

// The download ends in failure here (no content server): the episode plays all the same.
TEST_F(PopupDebugNavigationTest, TestPlaysEpisodeZeroOfTheChosenBookInQaModeOnceTheDownloadEnds) {
    DownloadManager::Ensure();
    PopupDebugNavigation& popup = Open();
    // Entry 0 is sunvara_5, a change from the current book 6, and entry 2 of its list is TEST. The
    // play below must therefore take its book from the panel's choice.
    popup.BookDrop->SetValue(0);
    popup.EpisodeDrop->SetValue(2);
    popup.TestEpisode();
    Seconds(2);
    const NarrativeCanvasParams& played = NarrativeCanvas::sharedParams;
    // The numeric book ID is the number in the key, sunvara_5 giving 5, and TEST is played as
    // episode 0.
    EXPECT_EQ(played.bookID, 5);
    EXPECT_EQ(played.episodeID, 0);
    EXPECT_TRUE(played.qaMode);
    EXPECT_EQ(App::Book(), "sunvara_5");
    // The catalogue's own record of the book is moved to episode 0 as well, beside the play
    // parameters.
    EXPECT_EQ(catalogue.GetBook(std::string_view("sunvara_5"))->currentEpisode, 0);
    EXPECT_NE(ScreenLoader::IsOpen(), nullptr);
    EXPECT_EQ(PopupDebugNavigation::Last().s_bookKey, "sunvara_5");
    EXPECT_EQ(PopupDebugNavigation::Last().s_episodeKey, "test");
    EXPECT_EQ(hidden, 1);
}

TEST_F(PopupDebugNavigationTest, APanelClosedOrGoneBeforeTheDownloadEndsPlaysNothing) {
    DownloadManager::Ensure();
    // The two rounds leave the panel by different ways: the first through its close button, the
    // second by destroying its object, which does not go through the button handler.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        PopupDebugNavigation& popup = Open();
        popup.EpisodeDrop->SetValue(1);
        popup.TestEpisode();
        if (destroyed) {
            engine::Destroy(popup.GetObject());
            world.Step(FRAME);  // gone before the downloader hears back from the network
        } else {
            popup.OnPopupPanelButtonClick("close", nullptr);
        }
        Seconds(2);
        // Without this line the checks below could pass merely because the download was still
        // running.
        EXPECT_TRUE(Logged("UnableToDownload")) << "the download has ended";
        // The fixture cleared the parameters, so qaMode would be true here only if an episode had
        // been started.
        EXPECT_FALSE(NarrativeCanvas::sharedParams.qaMode);
        EXPECT_EQ(ScreenLoader::IsOpen(), nullptr);
        EXPECT_FALSE(PopupManager::ShowingPopup());
    }
}

TEST_F(PopupDebugNavigationTest, TestScreensCloseThePanelAndTheirCallbacksKeepTheHiddenObjects) {
    // Both objects exist before the panel opens, so that it has something to hide and later to
    // show again.
    engine::Object& home = engine::Object::Create("HomePage");
    engine::Object& chrome = engine::Object::Create("Chrome");
    // The daily reward reset further down reads the prize calendar through this component's
    // instance.
    coreRoot.AddComponent<DailyPrizes>();

    // No creation screen can open here: it answers at once, and the home comes back under a new panel.
    Open().OnTestPopup("Creation");
    EXPECT_TRUE(Logged("No player avatar to create for sunvara_6"));
    Seconds(1);
    EXPECT_TRUE(home.ActiveSelf());
    EXPECT_TRUE(chrome.ActiveSelf());
    // The creation screen's first-visit tip came up over the new panel.
    PopupManager::Done(PopupManager::Instance()->FrontPopup());
    Seconds(1);
    // Stops the test here if the panel has not returned, as the calls below use the pointer
    // without a check.
    ASSERT_NE(Front<PopupDebugNavigation>(), nullptr);
    EXPECT_EQ(PopupDebugNavigation::Last().s_bookKey, "sunvara_6");

    // The message outlives the panel, whose objects its close still shows again.
    ASSERT_TRUE(App::SaveText(Autosave(), {std::string(RuntimeProgress::FOLDER)}, "{}"));
    Front<PopupDebugNavigation>()->OnTestPopup("clearautosave");
    Seconds(1);
    EXPECT_FALSE(App::LoadText(Autosave(), {std::string(RuntimeProgress::FOLDER)}));
    EXPECT_EQ(Message(), std::make_pair(std::string("DEBUG"), std::string("Autosaved Deleted")));
    // Hidden by hand so that the next check can pass only if closing the message shows the home
    // again.
    home.SetActive(false);
    Answer("ok");
    EXPECT_TRUE(home.ActiveSelf());
    ASSERT_NE(Front<PopupDebugNavigation>(), nullptr);

    Front<PopupDebugNavigation>()->OnTestPopup("forcedailyreward");
    Seconds(1);
    // The claim time goes back to zero at once, while the quit waits until the message has been
    // answered.
    EXPECT_EQ(DailyPrizes::Instance()->Calendar()->lastClaimTS, 0);
    EXPECT_EQ(Message(), std::make_pair(std::string("DEBUG"), std::string("Restart requied")));
    Answer("ok");
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(PopupDebugNavigationTest, ResetsAskFirstAndYesDoesWhatEachSays) {
    // The folder is that of book 7, the season named in the question, although the current book is
    // 6.
    const std::string pictures = *App::PlayerScreenshotsPath("sunvara_7");
    ASSERT_TRUE(base::WriteFileAtomic(std::filesystem::path(pictures) / "ANNA_PIC.png", "png"));
    // Both values go under the current book's node, where the purchase reset has to clear them.
    // Seeded values make the empty strings read back below meaningful.
    game.SetString("closet", "top", &game.GetBookNode("sunvara_6"));
    game.SetString("purchased_options", "a", &game.GetBookNode("sunvara_6"));

    Open().OnResetPurchases();
    Seconds(1);
    EXPECT_EQ(Question().first, "Reset Purchases");
    Answer("yes");
    EXPECT_EQ(game.GetString("closet", &game.GetBookNode("sunvara_6")), "");
    EXPECT_EQ(game.GetString("purchased_options", &game.GetBookNode("sunvara_6")), "");

    Front<PopupDebugNavigation>()->DeletePlayerScreenshots();
    Seconds(1);
    EXPECT_EQ(Question().second, "Do you want to delete existing season 7 player screenshots?");
    // "No" must leave the folder alone. The panel is in front again afterwards, so the same reset
    // can be asked for a second time.
    Answer("no");
    EXPECT_TRUE(std::filesystem::exists(pictures));
    Front<PopupDebugNavigation>()->DeletePlayerScreenshots();
    Seconds(1);
    Answer("yes");
    // The folder itself is gone, not just the picture placed in it.
    EXPECT_FALSE(std::filesystem::exists(pictures));
    EXPECT_TRUE(Logged("--- Season 7 player screenshots deleted!"));

    // The translated question shows its own words: its texts have their rows.
    game.Save(false, true);
    Front<PopupDebugNavigation>()->ResetProgress();
    Seconds(1);
    EXPECT_EQ(Question(),
              std::make_pair(std::string("Delete Progress"),
                             std::string("Do you want to delete your progress (the app will be shut down)?")));
    // The deletion has to hold through the shutdown too, so the file is looked for only after the
    // quit has been requested and one more frame has run.
    Answer("yes");
    EXPECT_TRUE(world.QuitRequested());
    world.Step(FRAME);  // the quit itself writes nothing back
    EXPECT_FALSE(
        std::filesystem::exists(host.DataFolder() / std::string(Game::SAVE_FOLDER) / std::string(Game::SAVE_FILE)));
}

TEST_F(PopupDebugNavigationTest, CacheResetEmptiesThePackageCacheAndQuitsOnClose) {
    const engine::PackageCache cache = engine::PackageCache::OfHost(host);
    // Plants a file below the cache root, as its absence afterwards is what proves the emptying.
    ASSERT_TRUE(base::WriteFileAtomic(cache.Root() / "game" / "copy", "bytes"));
    Open().ResetAssetsBundleCache();
    Seconds(1);
    EXPECT_TRUE(Logged("Caching Path: " + cache.Root().string()));
    EXPECT_FALSE(std::filesystem::exists(cache.Root() / "game" / "copy"));
    EXPECT_EQ(Message(), std::make_pair(std::string("DEBUG"), std::string("Assets Bundles Cache Clear")));
    // Dismissing the message is enough to quit; no "ok" is needed.
    Answer("close");
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(PopupDebugNavigationTest, AGiftDesignNeedsAName) {
    PopupDebugNavigation& popup = Open();
    // Nothing has been typed into the name field, and both complaints are expected from this
    // single call.
    popup.TestPopup();
    EXPECT_TRUE(Logged("You have to enter a popup name"));
    EXPECT_TRUE(Logged("Prefab name not valid: "));
}

TEST_F(PopupDebugNavigationTest, TheButtonsShowOnlyInDebugModeAndOpenThePanel) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "production");
        // The mode is set before the objects are made, because the components decide on their
        // first frame whether to stay visible.
        App::SetDebugMode(debug);
        engine::Object& chip = engine::Object::Create("DebugNavigation");
        auto& button = chip.AddComponent<engine::ui::Button>();
        // The button is wired before that first frame, so the component has it by the time the
        // click is raised below.
        chip.AddComponent<DebugNavigation>().m_myButton = engine::Ref<engine::ui::Button>(button);
        engine::Object& spare = engine::Object::Create("DebugLibrary");
        spare.AddComponent<DebugLibrary>();
        Frames(1);
        EXPECT_EQ(chip.ActiveSelf(), debug);
        // This second object stays hidden in both rounds, debug mode included.
        EXPECT_FALSE(spare.ActiveSelf());
        if (debug) {
            button.onClick.Raise();
            Seconds(1);
            EXPECT_NE(Front<PopupDebugNavigation>(), nullptr);
        }
        // Removes this round's objects so that the next one starts with its own pair alone.
        engine::Destroy(chip);
        engine::Destroy(spare);
    }
    // Debug mode is static and would otherwise carry over into later tests.
    App::SetDebugMode(false);
}

}  // namespace
}  // namespace core::testing
