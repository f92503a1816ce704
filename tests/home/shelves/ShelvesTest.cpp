// The home's shelves and footer over a small catalogue of their own: the grid each tile size gets, which books get
// a tile and with which marks, what a tap on a tile or a tab tells the runner, and the footer's transitions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/shelves/LibraryBookUI.h"
#include "home/shelves/LibraryFooterUI.h"
#include "home/shelves/LibraryGroupUI.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

// A shelf of each layout; the wide one holds a hidden book and one whose key has a capital letter, which the
// catalogue's look-ups never find.
constexpr std::string_view CATALOGUE = R"({
  "info": {"version": "1", "info": "shelves"},
  "groups": {
    "wide": {"order": 1, "tileSize": 2, "name": {"en": "Wide"}, "books": {
      "sunvara_2": {"episodes": 10, "episodesTotal": 10, "order": 2},
      "sunvara_1": {"episodes": 6, "episodesTotal": 8, "order": 1},
      "hidden": {"episodes": 1, "episodesTotal": 1, "order": -1},
      "Sunvara_3": {"episodes": 1, "episodesTotal": 1, "order": 3}}},
    "small": {"order": 2, "tileSize": 1, "books": {"sunvara_1": {"episodes": 6, "episodesTotal": 8}}},
    "large": {"order": 3, "tileSize": 3, "books": {}},
    "plain": {"order": 4, "books": {}}
  }})";

// The active runner's stand-in: it records the clicks, and does not start the application.
class ClickRecorder : public Runner {
public:
    // Keeps the name and the code as one string, such as "clickBook:sunvara_1", and reports every
    // click as handled.
    bool OnClick(const CoreEvent& event) override {
        clicks.push_back(event.eventName + ":" + event.eventCode);
        return true;
    }
    std::vector<std::string> clicks;

protected:
    void Wake() override {}
    void Start() override {}
};

// The catalogue, the profile and the cast sit on one root object, and a recorder takes the
// runner's place. Members are initialised in the order they are declared, so root must stay above
// the components added to it.
class ShelvesTest : public PopupTest {
protected:
    ShelvesTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        catalogue.Load(CATALOGUE);
        App::State().activeRunner = engine::Ref<Runner>(runner);
    }
    // The application state outlives the fixture, so the reference is cleared to keep a later test
    // from meeting this one's runner.
    ~ShelvesTest() override { App::State().activeRunner = nullptr; }

    // A shelf from the scene's own template, its cells in the units of the covers.
    LibraryGroupUI& Shelf() {
        // Each call makes another shelf. The scale is set before Setup, because the cell sizes are
        // multiplied by it; at 1 the tests read the unscaled sizes.
        const auto found = assets.LoadTemplate("ui/Shelf");
        EXPECT_TRUE(found);
        auto* shelf = found->Instantiate().GetComponent<LibraryGroupUI>();
        shelf->cellScale = 1;
        return *shelf;
    }
    static std::vector<const LibraryBookUI*> Tiles(const LibraryGroupUI& shelf) {
        std::vector<const LibraryBookUI*> tiles;
        for (const LibraryBookUI* tile : shelf.grid->GetObject().GetComponentsInChildren<LibraryBookUI>()) {
            // A destroyed tile may still be found in the tree until its removal is complete, so
            // one that is going, by itself or with its object, is left out.
            if (!tile->IsDestroying() && !tile->GetObject().IsDestroying()) tiles.push_back(tile);
        }
        return tiles;
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& cast = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    ClickRecorder& runner = engine::Object::Create("Runner").AddComponent<ClickRecorder>();
};

TEST_F(ShelvesTest, EachTileSizeHasItsGridAndWideCellsFollowTheShelfsWidth) {
    struct Case {
        const char* group;
        engine::Vec2 cell;
    };
    // Tile size 1 gives cells of 512 by 256 and size 3 gives 1024 by 1024. The group "plain" names
    // no size and gets the same cells as the large one.
    for (const Case& test : {Case{"small", {512, 256}}, Case{"large", {1024, 1024}}, Case{"plain", {1024, 1024}}}) {
        LibraryGroupUI& shelf = Shelf();
        ASSERT_TRUE(shelf.Setup(test.group));
        EXPECT_EQ(shelf.GetGridSize(), test.cell) << test.group;
    }

    LibraryGroupUI& wide = Shelf();
    wide.grid->GetTransform().SetSize({670, 400});
    ASSERT_TRUE(wide.Setup("wide"));
    EXPECT_EQ(wide.GetGridSize(), (engine::Vec2{1024, 256})) << "until the frame has been laid out";
    Frames(1);
    // The width is the shelf's less 70 times the scale, and the height a quarter of that: 670 - 70
    // = 600, and 600 / 4 = 150.
    EXPECT_EQ(wide.GetGridSize(), (engine::Vec2{600, 150}));

    // Shown again later, the shelf fits its cells again, and the template's scale applies to every size.
    wide.GetObject().SetActive(false);
    // Resized while hidden, so the new width can only be taken up when the shelf is shown again.
    // At scale 0.5 that gives 870 - 35 = 835, and 835 / 4 = 208.75.
    wide.grid->GetTransform().SetSize({870, 400});
    wide.cellScale = 0.5f;
    wide.GetObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(wide.GetGridSize(), (engine::Vec2{835, 208.75f}));
    // A fixed size follows the scale too: 512 by 256 halved is 256 by 128.
    wide.SetGridSize(1);
    EXPECT_EQ(wide.GetGridSize(), (engine::Vec2{256, 128}));
}

TEST_F(ShelvesTest, AShelfShowsItsVisibleBooksInOrderAndSkipsWhatTheCatalogueCannotFind) {
    LibraryGroupUI& shelf = Shelf();
    // The group is found whatever the case of its name. Of its four books, the one with order -1
    // is hidden and "Sunvara_3" is looked up in lower case and missed; the other two are sorted by
    // order, not by their place in the catalogue.
    ASSERT_TRUE(shelf.Setup("WIDE"));
    EXPECT_EQ(shelf.groupLabel->GetText(), "Wide");
    EXPECT_FALSE(shelf.bookTemplate->GetObject().ActiveSelf());
    Frames(1);
    std::vector<std::string> keys;
    for (const LibraryBookUI* tile : Tiles(shelf)) keys.push_back(tile->BookKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"sunvara_1", "sunvara_2"}));
    EXPECT_TRUE(Logged("Not found book 'sunvara_3', tile skipped"));

    EXPECT_FALSE(Shelf().Setup("gone"));
    EXPECT_TRUE(Logged("Not found group 'gone', shelf skipped"));

    LibraryGroupUI& featured = Shelf();
    // An empty list makes no shelf and returns false. A list with one unknown key still succeeds:
    // that key is skipped, the others keep their places, and the tiles are of the wide size, 2.
    EXPECT_FALSE(featured.SetupFeaturedList({}));
    ASSERT_TRUE(featured.SetupFeaturedList({"sunvara_2", "missing", "sunvara_1"}));
    EXPECT_EQ(featured.TileSize(), 2);
    Frames(1);
    keys.clear();
    for (const LibraryBookUI* tile : Tiles(featured)) keys.push_back(tile->BookKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"sunvara_2", "sunvara_1"})) << "in the list's order";
}

TEST_F(ShelvesTest, ATileMarksNewBooksAndNewEpisodesShowsProgressAndOpensItsBook) {
    struct Case {
        const char* name;
        int seen;
        int playing;
        bool newBook;
        bool newEpisodes;
        bool progress;
        float filled;
    };
    // The book has 6 episodes out and 8 in total. Seen 0 marks it as new and hides the progress;
    // seen 5 is below 6, so new episodes are marked; 6 and 7 mark nothing. The bar divides the
    // playing episode by 8, and 9 / 8 is held at 1.
    const Case cases[] = {
        {"never previewed", 0, 1, true, false, false, 1 / 8.0f},
        {"an episode released since", 5, 3, false, true, true, 3 / 8.0f},
        {"seen everything released", 6, 2, false, false, true, 2 / 8.0f},
        {"season finished", 7, 9, false, false, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The profile is set before the shelf is built, because the tile's marks are checked
        // straight after Setup, with no frame in between.
        game.SeenEpisodesSet("sunvara_1", test.seen);
        game.PlayingEpisodeSet("sunvara_1", test.playing);
        LibraryGroupUI& shelf = Shelf();
        ASSERT_TRUE(shelf.Setup("small"));
        const std::vector<const LibraryBookUI*> tiles = Tiles(shelf);
        ASSERT_EQ(tiles.size(), 1U);
        const LibraryBookUI& tile = *tiles.front();
        EXPECT_EQ(tile.newIcon->ActiveSelf(), test.newBook);
        EXPECT_EQ(tile.newChaptersIcon->ActiveSelf(), test.newEpisodes);
        EXPECT_EQ(tile.progress->GetObject().ActiveSelf(), test.progress);
        EXPECT_FLOAT_EQ(tile.progress->Normalised(), test.filled) << "out of the episodes the season will have";
        engine::Destroy(shelf.GetObject());
    }

    LibraryGroupUI& shelf = Shelf();
    ASSERT_TRUE(shelf.Setup("small"));
    // Clicks the real button, so the whole way from the tile to the runner is covered, with the
    // book's key as the event's code.
    Tiles(shelf).front()->GetObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(runner.clicks, std::vector<std::string>{"clickBook:sunvara_1"});
}

// A footer of four tabs side by side, the highlight under them.
constexpr std::string_view FOOTER = R"(<object name="Footer" width="720" height="160">
  <LibraryFooterUI items="home=#Home season=#Season store=#Store closet=#Closet" selection="#Selection"
                   contrast="#808080" bookPreviewCanvasUI="#Preview"/>
  <object name="Selection" width="100" height="100"><Image/></object>
  <object name="Home" use="ui/FooterTab" x="-300"/>
  <object name="Season" use="ui/FooterTab" x="-100"/>
  <object name="Store" use="ui/FooterTab" x="100"/>
  <object name="Closet" use="ui/FooterTab" x="300"/>
  <object name="Preview"><BookPreviewCanvasUI/></object>
</object>)";

// Adds a footer over the shelves' fixture. Taps go through the tabs' own buttons, and the results
// are read from the highlight's position, the label colours and the recorder's clicks.
class FooterTest : public ShelvesTest {
protected:
    FooterTest() {
        AddContent("Footer.xml", FOOTER);
        footer = &NewFooter();
        // The footer places its highlight over the first few frames, so a test that looked sooner
        // would find it where the template put it.
        Frames(3);
    }
    LibraryFooterUI& NewFooter() {
        return *assets.LoadTemplate("Footer")->Instantiate().GetComponent<LibraryFooterUI>();
    }
    // The highlight and the tabs are children of the same footer, so this can be compared directly
    // with a tab's x in the template, such as -100 for the season.
    float SelectionX() const { return footer->selection->GetTransform().LocalPosition().x; }
    // Each tab's label colour, lit or resting.
    std::string Lit() const {
        // One sign per tab in the order of the items, so "-+--" means that the season alone is
        // lit. Only pure white counts as lit.
        std::string lit;
        for (const LibraryFooterItem& item : footer->items) {
            lit += item.label->GetColor() == engine::WHITE ? "+" : "-";
        }
        return lit;
    }
    void Tap(std::string_view key) { footer->GetFooterItem(key)->button->Click(); }

    LibraryFooterUI* footer = nullptr;
};

TEST_F(FooterTest, StartsOnTheHomeTabAndMovesToATappedOneOnceAtATime) {
    EXPECT_EQ(footer->CurrentSelected(), "home");
    EXPECT_FALSE(footer->Transitioning);
    EXPECT_EQ(SelectionX(), -300);
    EXPECT_EQ(footer->selection->GetTransform().LocalRect().width, 168) << "as wide as the tab";
    EXPECT_EQ(Lit(), "+---");
    EXPECT_EQ(footer->GetFooterItem("SEASON"), &footer->items[1]);
    EXPECT_EQ(footer->GetFooterItem("inbox"), nullptr);

    // The tab already selected ignores a tap, and so does every tab while the highlight is moving,
    // which leaves the season's click as the only one recorded.
    Tap("home");
    Tap("season");
    Tap("store");  // while the highlight moves
    EXPECT_TRUE(footer->Transitioning);
    EXPECT_EQ(runner.clicks, std::vector<std::string>{"clickFooter:season"});
    Seconds(0.5);
    EXPECT_FALSE(footer->Transitioning);
    EXPECT_EQ(footer->CurrentSelected(), "season");
    EXPECT_FLOAT_EQ(SelectionX(), -100);
    EXPECT_EQ(Lit(), "-+--");
    // Keys are compared without regard to case here as well, so this starts no transition.
    footer->DoTransition("Season");
    EXPECT_FALSE(footer->Transitioning) << "the current tab, whatever its case";

    // A key without a tab would lock the footer for good; it changes nothing.
    footer->DoTransition("inbox");
    EXPECT_TRUE(Logged("Unable to find Footer Item Key: inbox"));
    EXPECT_FALSE(footer->Transitioning);
    EXPECT_EQ(footer->CurrentSelected(), "season");
    // Proves that the unknown key left the footer working: an ordinary tap still moves the
    // highlight.
    Tap("store");
    Seconds(0.5);
    EXPECT_EQ(footer->CurrentSelected(), "store");
}

TEST_F(FooterTest, WaitsForTheOpeningPreviewBeforeItSelects) {
    BookPreviewCanvasUI& preview = *footer->bookPreviewCanvasUI;
    // Set by hand in place of a real opening, so the test decides how long the footer has to wait.
    preview.Opening = true;
    Tap("store");
    footer->SelectAfterTransition("season");
    Seconds(0.5);
    EXPECT_EQ(footer->CurrentSelected(), "home") << "taps and selections wait while the preview opens";
    preview.Opening = false;
    Seconds(0.5);
    EXPECT_EQ(footer->CurrentSelected(), "season");
    // The tap on the store made during the opening never reaches the runner. The requested
    // selection does, and it is recorded as a click on its tab.
    EXPECT_EQ(runner.clicks, std::vector<std::string>{"clickFooter:season"});
    EXPECT_EQ(Lit(), "-+--");
}

TEST_F(FooterTest, HidingTheFooterNeverLeavesItLocked) {
    // Hidden in the middle of a transition: shown again, it has finished it.
    Tap("season");
    // One frame is enough to start the move but not to finish it, so the footer is hidden halfway.
    Frames(1);
    footer->GetObject().SetActive(false);
    footer->GetObject().SetActive(true);
    // No frame has run since the footer was shown again, so the transition must have been
    // completed by the hiding and showing themselves.
    EXPECT_FALSE(footer->Transitioning);
    EXPECT_EQ(Lit(), "-+--");
    Tap("store");
    Seconds(0.5);
    EXPECT_EQ(footer->CurrentSelected(), "store");

    // Hidden before its highlight found its place: shown again, it places it and answers taps.
    LibraryFooterUI& early = NewFooter();
    // Too few frames for this second footer to place its highlight, unlike the three that the
    // fixture allows. The frames that pass while it is hidden must not make it miss that step for
    // good.
    Frames(1);
    early.GetObject().SetActive(false);
    Frames(3);
    early.GetObject().SetActive(true);
    Frames(3);
    EXPECT_FALSE(early.Transitioning);
    EXPECT_EQ(early.selection->GetTransform().LocalPosition().x, -300);
}

TEST_F(FooterTest, LeavingTheClosetTabSavesTheProfile) {
    InitialValues::LoadJson("{}");
    game.GemsAdd(5, "TEST");  // a change, which a save writes
    // Clears the earlier log lines, so that a save found below was made by these taps.
    lines->clear();
    Tap("closet");
    Seconds(0.5);
    EXPECT_FALSE(Logged("Save game: ")) << "entering it saves nothing";
    Tap("home");
    // Checked without letting time pass: the save belongs to the tap that leaves the closet, not
    // to the end of the highlight's move.
    EXPECT_TRUE(Logged("Save game: "));
}

}  // namespace
}  // namespace core::testing
