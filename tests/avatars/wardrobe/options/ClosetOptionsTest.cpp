/*
 * Checks the wardrobe's option list and section bar, with the price, lock, new and event marks on
 * their buttons, against a small book in JSON and a screen of widgets in XML. The constructor
 * loads the catalogue and the book; Open then builds the widgets and fills screen, bar and list
 * for the tests that need them. The tests drive these with OptionsShow, clicks and Closet's calls,
 * and read the result from the grid's active children, the marks and the log. Closet's state is
 * static and shared between tests, so the fixture clears it before and after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/closet/Closet.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionButton.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

// The id must be the one given to App::SetBook, as Open stops when the catalogue does not know the
// book.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"all": {"books": {
    "sunvara_5": {"episodes": 3}}}}})";

// Prices five items, quest-locks three (one of them an item of another section, named by its own dot key), and
// lists new items in a running event (hair.5), in an event that has ended (hair.6, and daywear.6 when another
// section lists it) and in no event (hair.8).
constexpr std::string_view BOOK = R"({
  "closetPrices": {"hair.3": 10, "hair.7": 15, "shoes.4": 1500, "swimwear.3": 40, "daywear.2": 20},
  "closetQuestLock": {"shoes.4": "shoes", "swimwear.3": "swimwear", "daywear.2": "daywear"},
  "closetNewItems": ["hair.5", "hair.6", "hair.8"],
  "closetEvents": {
    "now": {"startTS": 1699999000, "endTS": 1700009000, "items": ["hair.5"]},
    "over": {"startTS": 1699990000, "endTS": 1699999000, "items": ["hair.6", "daywear.6"]}}})";

// A bar of three section buttons with two fillers, and an option list, as the screens lay them out.
constexpr std::string_view WIDGETS = R"(<object name="Screen">
  <object name="Bar"><object name="Content">
    <ClosetSectionManager optionManager="#List" selectLine="#Line" upBg="#Up" downBg="#Down" empties="#E1 #E2 #E3"/>
    <object name="Hair"><Image/><Button/><ClosetSectionButton myImage="#Hair" icon="#HairIcon"
        contrast="#FF4F7B" m_notification="#HairNew" m_section="hair"/>
      <object name="HairIcon"><Image/></object><object name="HairNew" active="false"/></object>
    <object name="Shoes"><Image/><Button/><ClosetSectionButton myImage="#Shoes" icon="#ShoesIcon"
        contrast="#FF4F7B" m_notification="#ShoesNew" m_section="shoes"/>
      <object name="ShoesIcon"><Image/></object><object name="ShoesNew" active="false"/></object>
    <object name="Iris"><Image/><Button/><ClosetSectionButton myImage="#Iris" icon="#IrisIcon"
        contrast="#FF4F7B" m_notification="#IrisNew" m_section="iris"/>
      <object name="IrisIcon"><Image/></object><object name="IrisNew" active="false"/></object>
    <object name="Plain"><Button/></object>
  </object>
  <object name="Line"/><object name="Up"/><object name="Down"/>
  <object name="E1" active="false"/><object name="E2" active="false"/><object name="E3"/>
  </object>
  <object name="List">
    <ClosetOptionManager template="#Option" content="#Grid" highlight="#Frame"/>
    <object name="Grid"/>
    <object name="Option" active="false"><Image/><Button/>
      <ClosetOptionButton myButton="#Option" background="#Option" foreground="#Icon" cost="#Price" priceTx="#Amount"
          m_new="#New" m_locked="#Lock" m_event="#Event"/>
      <object name="Icon"><Image/></object>
      <object name="Price" active="false"><object name="Amount"><Text/></object></object>
      <object name="New" active="false"/><object name="Lock" active="false"/><object name="Event" active="false"/>
    </object>
    <object name="Frame"/>
  </object>
</object>)";

// screen, bar and list are borrowed from the built widgets: they are null until a test builds them
// and must not be used once the screen is destroyed.
class ClosetOptionsTest : public CoreTest {
protected:
    ClosetOptionsTest() {
        // Cleared before anything is loaded, so that no seen item, lock or listener of an earlier
        // test is carried into this one.
        Closet::CleanInstance();
        AddContent("Books/BooksData/sunvara_5/sunvara_5.json", BOOK);
        AddContent("Widgets.xml", WIDGETS);
        catalogue.Load(CATALOGUE);
        App::SetBook("sunvara_5");
        game.SetGamesPlayed(5);
    }
    ~ClosetOptionsTest() override { Closet::CleanInstance(); }

    // Builds the widgets, after writing the order file when one is given.
    void Open(std::string_view orderFile = {}) {
        // An empty view means no order file at all, not an empty one, which is a case of its own
        // below. The file is written before the widgets are built, so the list finds it whenever
        // it looks.
        if (!orderFile.empty()) AddContent("Data/ClosetOrder.json", orderFile);
        ASSERT_TRUE(catalogue.GetBookInfo("sunvara_5"));
        // Files the three items of closetNewItems under hair by their dot keys. This is done
        // before the widgets are built, so it holds from the section buttons' first frame.
        Closet::SetItemSectionCache(
            {{"hair.5", ClosetSection::hair}, {"hair.6", ClosetSection::hair}, {"hair.8", ClosetSection::hair}});
        const auto widgets = App::LoadPrefab("Widgets");
        ASSERT_TRUE(widgets);
        screen = &widgets->Instantiate();
        bar = screen->FindDeep("Content")->GetComponent<ClosetSectionManager>();
        list = screen->FindDeep("List")->GetComponent<ClosetOptionManager>();
        // Gives the new components a frame to start before a test speaks to them.
        Frames(1);
    }
    // The shown options of the list, in the order the grid lays them out.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        // Hidden options stay in the grid as inactive children, so the flag decides and not the
        // child's presence. A name is the section and the item, such as hair_7, and options of
        // every section on show are listed together.
        for (const auto& child : screen->FindDeep("Grid")->Children()) {
            if (child->ActiveSelf()) names.push_back(child->Name());
        }
        return names;
    }
    ClosetOptionButton& Option(ClosetSection section, const std::string& item) const {
        ClosetOptionButton* button = list->OptionGet(section, item);
        // Puts the item's name in the failure; ASSERT can't be used in a method that returns a
        // reference.
        EXPECT_NE(button, nullptr) << item;
        return *button;
    }
    // A mark that was never set or has been destroyed counts as not shown.
    static bool Marked(const engine::Ref<engine::Object>& mark) { return mark && mark->ActiveSelf(); }
    bool Active(std::string_view name) const { return screen->FindDeep(name)->ActiveSelf(); }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    engine::Object* screen = nullptr;
    ClosetSectionManager* bar = nullptr;
    ClosetOptionManager* list = nullptr;
};

TEST_F(ClosetOptionsTest, TheOrderFileLeadsEachSectionAndThePricesFollowTheirItems) {
    // 99 is in no list the test shows and must simply be passed over. The shoes entry is a string
    // where a list belongs, and has to count as no order at all.
    Open(R"({"hair": ["7", "2", "99"], "shoes": "not a list"})");
    // The order file puts 7 and 2 first, and 1 and 3 follow as they were given. The prices match
    // the items as passed in, so 7 keeps its 70 although it moves from last place to first;
    // matched after the sorting, it would cost 10.
    list->OptionsShow(ClosetSection::hair, {"1", "2", "3", "7"}, "2", {10, 20, 30, 70});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_7", "hair_2", "hair_1", "hair_3"}));
    for (const auto& [item, price] : std::vector<std::pair<std::string, int>>{{"7", 70}, {"2", 20}, {"1", 10}}) {
        EXPECT_EQ(Option(ClosetSection::hair, item).GetCost(), price) << item;
    }
    // Hair was not hidden first, so its four options stay in the grid ahead of the shoes: showing
    // a section does not hide the one before.
    list->OptionsShow(ClosetSection::shoes, {"1", "2"}, "1", {});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_7", "hair_2", "hair_1", "hair_3", "shoes_1", "shoes_2"}))
        << "a section without a list keeps its order; without prices every option is free";
    EXPECT_EQ(Option(ClosetSection::shoes, "2").GetCost(), 0);

    // Opening a section again makes no second set of buttons; a new option comes after the others.
    list->OptionsHideCurrent();
    list->OptionsShow(ClosetSection::hair, {"1", "2", "3", "7", "8"}, "1", {10, 20, 30, 70, 80});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_7", "hair_2", "hair_1", "hair_3", "hair_8"}));
    // Five hair options and the two of shoes, which are hidden but still there. A second set of
    // hair buttons would make it eleven.
    EXPECT_EQ(screen->FindDeep("Grid")->ChildCount(), 7u);
    // An item that was never shown gives null and makes no button.
    EXPECT_EQ(list->OptionGet(ClosetSection::hair, "9"), nullptr);
}

// The widgets are built here and not by Open, because the list must be filled while it is still
// under an inactive parent and no frame has run. The order has to hold although the list had no
// chance to start before OptionsShow.
TEST_F(ClosetOptionsTest, AListFilledBeforeItFirstShowsIsOrderedAllTheSame) {
    AddContent("Data/ClosetOrder.json", R"({"hair": ["7"]})");
    engine::Object& hidden = engine::Object::Create("Hidden");
    hidden.SetActive(false);
    const auto widgets = App::LoadPrefab("Widgets");
    ASSERT_TRUE(widgets);
    screen = &widgets->Instantiate(&hidden);
    list = screen->FindDeep("List")->GetComponent<ClosetOptionManager>();
    list->OptionsShow(ClosetSection::hair, {"1", "7"}, "1", {});
    // Only now can the list start; what it does then must neither lose nor reorder the options it
    // already holds.
    hidden.SetActive(true);
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_7", "hair_1"}));
}

TEST_F(ClosetOptionsTest, WithoutAnOrderFileTheBooksOrderStands) {
    Open();
    // The selected 9 is not among the options: that is logged, and the three are shown all the
    // same.
    list->OptionsShow(ClosetSection::hair, {"3", "1", "2"}, "9", {30, 10, 20});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_3", "hair_1", "hair_2"}));
    EXPECT_EQ(Option(ClosetSection::hair, "1").GetCost(), 10);
    EXPECT_TRUE(Logged("No button found for optionSelected:9"));
}

TEST_F(ClosetOptionsTest, AnEventItemShowsOnlyWhileItsEventRunsUnlessItIsOwned) {
    Open();
    // The fixture's clock has to lie between 1699999000 and 1700009000, where one event runs and
    // the other is over. So hair.5 shows and hair.6 does not, while hair.8, new but in no event,
    // shows without an event mark. The id daywear.6 already names its section, so it is looked up
    // as it is and not as hair.daywear.6.
    list->OptionsShow(ClosetSection::hair, {"1", "5", "6", "8", "daywear.6"}, "1", {});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_1", "hair_5", "hair_8"}))
        << "an item named by its own dot key is hidden by that key's event too";
    EXPECT_TRUE(Marked(Option(ClosetSection::hair, "5").m_event));
    EXPECT_FALSE(Marked(Option(ClosetSection::hair, "8").m_event));
    EXPECT_TRUE(Marked(Option(ClosetSection::hair, "8").m_new));
    EXPECT_FALSE(Marked(Option(ClosetSection::hair, "1").m_new));

    // Owning the item outweighs the ended event. The list is hidden and shown again for it to be
    // judged anew, and hair_6 then stands in its given place between 5 and 8.
    game.ClosetItem_Save(ClosetSection::hair, "6", 30);
    list->OptionsHideCurrent();
    list->OptionsShow(ClosetSection::hair, {"1", "5", "6", "8"}, "1", {});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hair_1", "hair_5", "hair_6", "hair_8"})) << "owned, it stays";
}

TEST_F(ClosetOptionsTest, ALockedItemHidesItsPriceUntilARewardFreesIt) {
    struct Case {
        ClosetSection section;
        const char* id;
        const char* dotKey;  // as the lock table writes it, and the unlock names it
        const char* wrongKey;
        int price;
        const char* badge;
    };
    Open();
    Closet::LockedList();
    // The first item is named by its bare id, so its key is the section and the id, shoes.4. The
    // second is a daywear piece listed under partywear: its id is already the whole key, and
    // putting partywear in front must not match.
    for (const Case& c :
         std::vector<Case>{{ClosetSection::shoes, "4", "shoes.4", "4", 1500, "1,500"},
                           {ClosetSection::partywear, "daywear.2", "daywear.2", "partywear.daywear.2", 20, "20"}}) {
        list->OptionsShow(c.section, {"1", c.id}, "1", {0, c.price});
        ClosetOptionButton& locked = Option(c.section, c.id);
        EXPECT_TRUE(Marked(locked.m_locked)) << c.id;
        EXPECT_FALSE(Marked(locked.cost)) << c.id << ": priced, but locked";
        // The amount is written, with a comma for the thousands, even while the badge is hidden by
        // the lock.
        EXPECT_EQ(locked.priceTx->GetText(), c.badge);
        EXPECT_FALSE(Marked(Option(c.section, "1").m_locked));
        EXPECT_FALSE(Marked(Option(c.section, "1").cost)) << "free";

        // Raised straight on the event, past Closet::Unlock, to test only how a listening button
        // compares the key with its own.
        Closet::OnUnlock().Raise(c.wrongKey);
        EXPECT_TRUE(Marked(locked.m_locked)) << c.wrongKey << " names no item";
        // With the right key three things change at once: the lock goes, the new mark comes and
        // the price that was held back appears.
        Closet::Unlock(c.section, c.dotKey, "");
        EXPECT_FALSE(Marked(locked.m_locked)) << c.id;
        EXPECT_TRUE(Marked(locked.m_new)) << c.id;
        EXPECT_TRUE(Marked(locked.cost)) << c.id;
        // Hides this section's options before the next case shows its own.
        list->OptionsHideCurrent();
    }
    EXPECT_TRUE(Closet::OnUnlock().Empty()) << "a freed button stops listening";
}

TEST_F(ClosetOptionsTest, ADestroyedLockedButtonHearsNoLaterUnlock) {
    Open();
    list->OptionsShow(ClosetSection::swimwear, {"1", "3"}, "1", {0, 40});
    ASSERT_TRUE(Marked(Option(ClosetSection::swimwear, "3").m_locked));
    // Without a listener here, finding none after the destruction would prove nothing.
    ASSERT_FALSE(Closet::OnUnlock().Empty());
    engine::Destroy(*screen);
    // The button leaves the event as it is destroyed, and the frame lets that finish. From here on
    // screen and list point at dead objects and must not be used.
    Frames(1);
    EXPECT_TRUE(Closet::OnUnlock().Empty());
    Closet::LockedList();
    Closet::Unlock(ClosetSection::swimwear, "swimwear.3", "");  // under the sanitizers, a call into the dead button
}

TEST_F(ClosetOptionsTest, SelectingAnOptionFramesItAndMarksItSeen) {
    Open();
    list->OptionsShow(ClosetSection::hair, {"1", "8"}, "1", {});
    ClosetOptionButton& fresh = Option(ClosetSection::hair, "8");
    // Showing a section already frames the option given as selected. The frame is one object that
    // moves by changing its parent, so two options can't be framed at once.
    EXPECT_EQ(list->Highlight()->Parent(), &Option(ClosetSection::hair, "1").GetObject());
    ASSERT_TRUE(Marked(fresh.m_new));
    fresh.Select();
    EXPECT_EQ(list->Highlight()->Parent(), &fresh.GetObject());
    EXPECT_FALSE(Marked(fresh.m_new));
    // An item is remembered as seen by book and dot key. The book's list of new items still names
    // hair.8, so the check after this one shows that being seen outweighs being listed.
    EXPECT_TRUE(Closet::IsClosetSeen("sunvara_5", "hair.8"));
    EXPECT_FALSE(Closet::IsItemNew(ClosetSection::hair, "8"));
}

TEST_F(ClosetOptionsTest, APurchaseTakesTheBadgeOffOnlyTheItemsBought) {
    Open();
    auto& cart = screen->AddComponent<ClosetShop>();
    // The prices are those of the book, 10 for hair.3 and 15 for hair.7, so nothing differs until
    // the purchase.
    list->OptionsShow(ClosetSection::hair, {"1", "3", "7"}, "1", {0, 10, 15});

    game.ClosetItem_Save(ClosetSection::hair, "3", 10);
    // The result counts the buttons whose price no longer fits: the bought hair.3 now costs 0
    // instead of 10, while 7 still costs 15 and 1 was free all along.
    EXPECT_EQ(list->SyncItemPrices(&cart), 1);
    EXPECT_FALSE(Marked(Option(ClosetSection::hair, "3").cost));
    EXPECT_EQ(Option(ClosetSection::hair, "3").GetCost(), 0);
    EXPECT_TRUE(Marked(Option(ClosetSection::hair, "7").cost));
    // Without a cart nothing is compared and nothing is counted.
    EXPECT_EQ(list->SyncItemPrices(nullptr), 0);
}

TEST_F(ClosetOptionsTest, AChangedPriceThatIsNotZeroKeepsTheBadge) {
    Open();
    auto& cart = screen->AddComponent<ClosetShop>();
    // Shown at 25 where the book says 10. The difference is counted, yet the button keeps its
    // badge, its text and the 25 it was given; in the purchase above it is the fall to zero that
    // takes the badge off.
    list->OptionsShow(ClosetSection::hair, {"3"}, "3", {25});
    ClosetOptionButton& option = Option(ClosetSection::hair, "3");
    EXPECT_EQ(list->SyncItemPrices(&cart), 1);
    EXPECT_TRUE(Marked(option.cost));
    EXPECT_EQ(option.priceTx->GetText(), "25");
    EXPECT_EQ(option.GetCost(), 25);
}

TEST_F(ClosetOptionsTest, IconsAreNamedBySectionUnlessTheIdNamesThemItself) {
    struct Case {
        ClosetSection section;
        const char* id;
        const char* icon;
    };
    // A bare id gets the section in front. An id that starts with a section's name is taken as it
    // stands, and a dot before that name is dropped. dark is no section, so dark.2 becomes
    // tint.dark.2; in .1 no section follows the dot, so the dot stays and the name has two.
    for (const Case& c : std::vector<Case>{{ClosetSection::hair, "3", "hair.3"},
                                           {ClosetSection::hair, "daywear.2", "daywear.2"},
                                           {ClosetSection::shoes, ".swimwear.4", "swimwear.4"},
                                           {ClosetSection::tint, "dark.2", "tint.dark.2"},
                                           {ClosetSection::lipstick, ".1", "lipstick..1"}}) {
        // IconPath needs no widgets, only the current book that the constructor set, so Open is
        // not called.
        EXPECT_EQ(ClosetOptionButton::IconPath(c.section, c.id),
                  std::string("Books/BooksData/sunvara_5/Closet/") + c.icon)
            << c.id;
    }
}

TEST_F(ClosetOptionsTest, TheBarShowsOnlyWhatIsAskedAndNeverADisabledSection) {
    Open();
    bar->ShowSectionsBySet();
    EXPECT_FALSE(Active("Hair") || Active("Shoes") || Active("Iris")) << "no wardrobe: no set to show";
    // WIDGETS writes E1 and E2 as inactive and E3 as active, so these checks see the bar's own
    // doing and not the starting state.
    EXPECT_TRUE(Active("E1") && Active("E2"));
    EXPECT_FALSE(Active("E3"));

    // Disabling comes first on purpose: a later call to show iris must lose against it, while
    // hair, not disabled, comes up as asked.
    bar->HideDisabledSections({"iris"});
    bar->ShowSection(ClosetSection::iris, true);
    bar->ShowSection(ClosetSection::hair, true);
    EXPECT_FALSE(Active("Iris"));
    EXPECT_TRUE(Active("Hair"));
    // The bar has no button for this section, and asking for it ends in a log line and no more.
    bar->ShowSection(ClosetSection::necklace, true);
    EXPECT_TRUE(Logged("Can't find section:necklace"));
}

TEST_F(ClosetOptionsTest, TheHighlightFollowsTheSectionOnShow) {
    Open();
    bar->SetInitialSection(ClosetSection::shoes);
    Frames(1);
    auto* shoes = screen->FindDeep("Shoes")->GetComponent<ClosetSectionButton>();
    EXPECT_EQ(screen->FindDeep("Line")->Parent(), &shoes->GetObject());
    EXPECT_EQ(shoes->myImage->GetColor(), shoes->contrast);
    // Shoes stands between hair and iris, so neither of the two edge backgrounds is on.
    EXPECT_FALSE(Active("Up")) << "shoes is not the first button";
    EXPECT_FALSE(Active("Down"));

    list->OptionsShow(ClosetSection::shoes, {"1"}, "1", {});
    // Goes through the button's own click, as a tap does, so the path from button to bar to option
    // list is tested whole: the bar changes section, the old button turns white again and the list
    // hides its options.
    screen->FindDeep("Hair")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(bar->GetCurrentSelected(), ClosetSection::hair);
    EXPECT_EQ(shoes->myImage->GetColor(), engine::WHITE) << "the section left is deselected";
    EXPECT_TRUE(Shown().empty()) << "the options of the section left are hidden";
    // The backgrounds are read only after the highlight is asked for again and a frame has run.
    bar->HighlightCurrent();
    Frames(1);
    EXPECT_TRUE(Active("Up")) << "hair is the first button";

    // A section without a button leaves nothing to highlight, which must show in the log and not
    // as a crash.
    bar->SetInitialSection(ClosetSection::necklace);
    Frames(1);
    EXPECT_TRUE(Logged("GetSelectedButton - Not found Section: necklace"));
    EXPECT_TRUE(Logged("Not found SECTION BUTTON"));
}

TEST_F(ClosetOptionsTest, ASectionButtonPointsAtSomethingNewUntilItIsSeen) {
    Open();
    EXPECT_TRUE(Active("HairNew"));
    EXPECT_FALSE(Active("ShoesNew"));
    // No frame is run between marking an item and reading the mark, so the section button has to
    // hear of it at once.
    Closet::MarkItemAsSeen(ClosetSection::hair, "8");
    EXPECT_TRUE(Active("HairNew")) << "hair.5 waits yet";
    // hair.6 is listed as new too and was never seen, but its event has ended. With 8 and 5 seen
    // the mark must go out, or it would point at an item the player can't find.
    Closet::MarkItemAsSeen(ClosetSection::hair, "5");
    EXPECT_FALSE(Active("HairNew"));
}

}  // namespace
}  // namespace core::testing
