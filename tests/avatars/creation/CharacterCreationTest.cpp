/*
 * Opens the character creation screen from small templates written into the content folder and
 * checks what it offers, wears, stores and bills. The fixture's constructor sets up the book and
 * the skeletons; a test then adds a player and a screen and calls Open(), which runs two frames
 * and returns the current screen. Picks made on that screen are read back from the profile with
 * game.GetCloset and, in the skeletal test, from the skins the avatar wears. The two tests of pure
 * rules need no screen and call static methods directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/creation/CreationBodyButton.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "base/Format.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "tests/avatars/skeletal/AvatarFixture.h"

namespace core::testing {
namespace {

using Strings = std::vector<std::string>;

// The book lists no earrings, and neither do the skeleton's skins below; a test picks one on
// purpose.
constexpr std::string_view MY_AVATAR = R"({
  "initialSetup": {"skin": "latin", "hair": "1", "swimwear": "1", "body": "0"},
  "skins": [{"skin": "latin", "hair": ["1", "2"], "eyes": ["1"], "nose": ["1"], "mouth": ["1"]},
            {"skin": "asian", "hair": ["1", "2"], "eyes": ["1"], "nose": ["1"], "mouth": ["1"]}]
})";

// Eyes, nose and mouth have one skin for each tone, while hair and iris have one for both. A
// change from latin to asian must therefore move "eyes/eye 1 latin" to "eyes/eye 1 asian" and
// leave the hair alone. The tests look these names up letter for letter.
const Strings PLAYER_SKINS = {
    "skin/latin",
    "skin/asian",
    "hair/hair 1 brunette",
    "hair/hair 2 brunette",
    "eyebrow/eyebrow 1 brunette",
    "eyes/eye 1 latin",
    "eyes/eye 1 asian",
    "iris/iris 1",
    "nose/nose 1 latin",
    "nose/nose 1 asian",
    "mouth/mouth latin 1_1",
    "mouth/mouth asian 1_1",
    "swimwear/swimwear1",
};

// A screen of the avatar's place and two body-type buttons; the wardrobe's widgets are left out.
constexpr std::string_view SCREEN = R"(<object name="CharacterCreation">
  <CharacterCreationManager avatarRoot="#AvatarRoot" bodyOptions="{0}"/>
  <object name="AvatarRoot"/>
  <object name="Body0"><Image/><CreationBodyButton bodyTypeID="0" image="#Body0"/></object>
  <object name="Body1"><Image/><CreationBodyButton bodyTypeID="1" image="#Body1"/></object>
</object>)";

// A screen whose cart has a checkout button, so that priced picks reach its bill.
constexpr std::string_view SCREEN_WITH_CART = R"(<object name="CharacterCreation">
    <CharacterCreationManager avatarRoot="#AvatarRoot" closetShop="#Cart"/>
    <object name="AvatarRoot"/>
    <object name="Cart">
      <ClosetShop m_creationManager="#CharacterCreation" m_checkoutButton="#Checkout" checkoutBtTransform="#Checkout"/>
      <object name="Checkout"><Button/></object>
    </object>
  </object>)";

class CreationTest : public AvatarTest {
protected:
    CreationTest() {
        SetBookInfo(MY_AVATAR);
        // Both bodies get the same skins, so a change of body cannot fail for want of one.
        for (const char* body : {"Player", "Player_Body1"}) {
            AddContent(BookPath("Avatars/Skeletons/Player/") + body + ".json",
                       SkeletonJson(PLAYER_SKINS, CommonAnimations()));
        }
    }
    // Kept out of the constructor because one test needs the player to be absent. The skeleton is
    // named by its path without ".json".
    void AddPlayer() {
        AddContent(BookPath("Avatars/Avatar_Player.xml"),
                   base::Format(R"(<object name="Player"><AvatarPlayer/><object name="Skeleton">)"
                                R"(<SkeletonAnimation skeleton="{0}"/></object></object>)",
                                BookPath("Avatars/Skeletons/Player/Player")));
    }
    // The argument fills only the bodyOptions list. With an empty text the two button objects are
    // still in the template, but the screen knows of none.
    void AddScreen(std::string_view bodyButtons = "#Body0 #Body1") {
        AddContent("Prefabs/CharacterCreation.xml", base::Format(SCREEN, bodyButtons));
    }
    // Writes to the same path as AddScreen, so a test uses one or the other. The text has no
    // placeholder and is stored as it stands.
    void AddScreenWithCart() { AddContent("Prefabs/CharacterCreation.xml", std::string(SCREEN_WITH_CART)); }
    // Opens the screen, counting the callbacks and keeping what the return hands over.
    CharacterCreationManager* Open() {
        // The last argument tells whether the screen is opened from the wardrobe; a test that
        // needs true calls Show itself.
        CharacterCreationManager::Show(
            BOOK, [this] { ++loaded; },
            [this](engine::Object* screen) {
                ++returned;
                handedBack = screen;
            },
            false);
        Frames(2);
        return CharacterCreationManager::Current();
    }

    int loaded = 0;
    int returned = 0;
    // Starts as a pointer that is not null, so that finding null later proves the callback ran. It
    // is only compared and must never be followed.
    engine::Object* handedBack = reinterpret_cast<engine::Object*>(1);
};

// Prices pair with options by position, so only "b" costs something. It is dropped unless the
// section is in the priced list or is hair, lipstick, piercing or tattootorso. Eyes with only hair
// priced gives a and c; eyes with eyes priced gives all three.
TEST(CreationRules, OnlyThePricedSectionsAndTheAlwaysPricedLooksOfferPricedOptions) {
    const Strings options = {"a", "b", "c"};
    const std::vector<int> prices = {0, 5, 0};
    struct Case {
        ClosetSection section;
        std::vector<ClosetSection> priced;
        Strings offered;
    };
    const Case cases[] = {
        {ClosetSection::earrings, {}, {"a", "c"}},
        {ClosetSection::eyes, {ClosetSection::hair}, {"a", "c"}},
        {ClosetSection::eyes, {ClosetSection::eyes}, options},
        {ClosetSection::hair, {}, options},
        {ClosetSection::lipstick, {}, options},
        {ClosetSection::piercing, {}, options},
        {ClosetSection::tattootorso, {}, options},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(base::EnumName(test.section));
        EXPECT_EQ(CharacterCreationManager::OfferedOptions(test.section, options, prices, test.priced), test.offered);
    }
    EXPECT_EQ(CharacterCreationManager::OfferedOptions(ClosetSection::nose, {}, {}, {}), Strings{})
        << "a section without a list offers nothing";
}

TEST(CreationRules, TheBodyChoiceIsReportedByItsName) {
    // "_" counts as body 0, and an id without a name of its own, such as "2", is reported
    // unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"_", "skinny"}, {"0", "skinny"}, {"1", "curvy"}, {"2", "2"}};
    for (const auto& [body, report] : cases) {
        EXPECT_EQ(CharacterCreationManager::BodyTypeReport(body), report) << body;
    }
}

TEST_F(CreationTest, AScreenThatCannotOpenAnswersOnceWithNoScreenAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool screen;
        bool player;
        std::string_view logged;
    };
    const Case cases[] = {
        {"no template", false, true, "NOT FOUND CHARACTER CREATION PREFAB!"},
        {"no player avatar", true, false, "No player avatar to create for sunvara_4"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string content = ContentFolder().string() + "/";
        // Both cases share one content folder, so the player added for the first would still be
        // there for the second. Removing a path that does not exist is no error, which the first
        // round relies on.
        std::filesystem::remove_all(content + "Prefabs");
        std::filesystem::remove(content + BookPath("Avatars/Avatar_Player.xml"));
        if (test.screen) {
            AddScreen();
        }
        if (test.player) {
            AddPlayer();
        }
        // The counters belong to the fixture and would otherwise add up over the cases.
        loaded = returned = 0;
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(handedBack, nullptr);
        EXPECT_TRUE(Logged(test.logged));
        // In the second case the screen's template does exist, so nothing made from it may stay in
        // the scene.
        EXPECT_EQ(world.ActiveScene().Find("CharacterCreation"), nullptr);
    }
}

TEST_F(CreationTest, TheSkeletalPlayerWearsEachChoiceAtOnceAndTheProfileKeepsIt) {
    AddScreen();
    AddPlayer();
    CharacterCreationManager* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(returned, 0);
    AvatarPlayer* player = screen->Avatar();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetObject().Parent(), screen->avatarRoot.Get());
    EXPECT_TRUE(Worn(*player).contains("hair/hair 1 brunette"));

    // Two picks are made before a single frame runs: the tone chosen second must not undo the hair
    // chosen first.
    screen->OptionSelect(ClosetSection::hair, "2", 0, false, false);
    screen->OptionSelect(ClosetSection::skin, "asian", 0, false, false);
    Frames(1);
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "2");
    EXPECT_EQ(game.GetCloset(ClosetSection::skin), "asian");
    // Fetched again rather than kept, so the checks hold even if a pick has replaced the avatar.
    player = screen->Avatar();
    EXPECT_TRUE(Worn(*player).contains("hair/hair 2 brunette"));
    EXPECT_TRUE(Worn(*player).contains("skin/asian"));
    EXPECT_TRUE(Worn(*player).contains("eyes/eye 1 asian")) << "a new tone re-syncs the face";

    // No skin answers to an earring here, so the avatar can only log it, while the profile takes
    // the choice all the same.
    screen->OptionSelect(ClosetSection::earrings, "1", 0, false, false);
    EXPECT_TRUE(Logged("Missing section: earrings"));
    EXPECT_EQ(game.GetCloset(ClosetSection::earrings), "1") << "the choice is still stored";
}

TEST_F(CreationTest, ABodyTypeIsStoredAndLitOnlyWhereTheScreenOffersBodies) {
    AddPlayer();
    AddScreen();
    CharacterCreationManager* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Captures the variable screen by reference, so after each reopening it reads the buttons of
    // the new screen.
    const auto colour = [&](std::string_view button) {
        return screen->GetObject().Find(button)->GetComponent<engine::ui::Image>()->GetColor();
    };
    // Belongs to the first screen and must not be used once that screen is destroyed below.
    const CreationBodyButton& body1 = *screen->bodyOptions[1];
    screen->SelectBodyType("1");
    Frames(1);
    EXPECT_EQ(game.GetCloset(ClosetSection::body), "1");
    EXPECT_EQ(colour("Body1"), body1.selectedColor);
    // The template sets no colours, so both buttons have the same defaults and either one can
    // supply the expected value.
    EXPECT_EQ(colour("Body0"), body1.unselectedColor);
    ASSERT_NE(screen->Avatar(), nullptr) << "the avatar is made again in the new body";
    EXPECT_EQ(screen->avatarRoot->ChildCount(), 1u) << "the avatar of the other body has gone";
    // "curvy" is the name used in reports, not an id, so it must not select body 1.
    screen->SelectBodyType("curvy");
    EXPECT_EQ(game.GetCloset(ClosetSection::body), "1") << "a text that is no number is ignored";

    engine::Destroy(screen->GetObject());
    Frames(1);
    AddScreen("");
    screen = Open();
    ASSERT_NE(screen, nullptr);
    // Body 1 is still stored from the first screen, so a stored 0 would show up as a change.
    screen->SelectBodyType(0);
    EXPECT_EQ(game.GetCloset(ClosetSection::body), "1") << "a screen without body buttons stores nothing";

    engine::Destroy(screen->GetObject());
    Frames(1);
    game.SetCloset(ClosetSection::body, "");
    AddScreen();
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(colour("Body0"), screen->bodyOptions[0]->selectedColor)
        << "without a stored body the first body shows as chosen";
    EXPECT_EQ(game.GetCloset(ClosetSection::body), "") << "and nothing is stored until the player picks";
}

TEST_F(CreationTest, AnUnpaidBillPutsBackTheLookWornBeforeThePricedOnes) {
    // Styles 1 and 2 are free, 3 costs 10 and 4 costs 20.
    SetBookInfo(R"({"initialSetup": {"skin": "latin", "hair": "1", "body": "0"},
        "skins": [{"skin": "latin", "hair": ["1", "2", "3", "4"]}]}, "closetPrices": {"hair.3": 10, "hair.4": 20})");
    AddPlayer();
    AddScreenWithCart();
    struct Case {
        const char* worn;
        Strings picks;
        const char* back;
    };
    // The look to return to is the one worn before the first priced pick, not before the last:
    // wearing 2 and picking 3 then 4 gives 2, never 3.
    const Case cases[] = {
        {"1", {"3"}, "1"}, {"2", {"3", "4"}, "2"}, {"3", {"4"}, "3"},  // the worn look is itself priced and not owned
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.worn);
        // Stored before the screen opens, so that it is the look the screen starts from.
        game.SetCloset(ClosetSection::hair, test.worn);
        CharacterCreationManager* screen = Open();
        ASSERT_NE(screen, nullptr);
        for (const std::string& pick : test.picks) {
            screen->OptionSelect(ClosetSection::hair, pick, 0, false, false);
        }
        EXPECT_TRUE(screen->CartHasItems());
        screen->AvatarReset(ClosetSection::hair);
        EXPECT_EQ(game.GetCloset(ClosetSection::hair), test.back);
        engine::Destroy(screen->GetObject());
        Frames(1);
    }
}

// The Done sequence over the game's own popups: a priced pick is billed first, and a refused bill puts back the
// free look; a second Done meanwhile is ignored; from the wardrobe the name is not asked.
TEST_F(CreationTest, DoneBillsThePricedPicksFirstAndARefusalPutsBackTheFreeLook) {
    SetBookInfo(R"({"initialSetup": {"skin": "latin", "hair": "1", "body": "0"},
        "skins": [{"skin": "latin", "hair": ["1", "2", "3"]}]}, "closetPrices": {"hair.3": 10})");
    AddPlayer();
    AddScreenWithCart();
    // Mounted before the manager starts, so that the popups come from the built-in content rather
    // than from templates written here.
    assets.Mount(std::make_shared<engine::FolderSource>(
        "kit", std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
    PopupManager::Initialize();
    const auto front = [] { return PopupManager::FrontPopupName().value_or(""); };
    // Counts through all active popups, not only the front one, so a second question hidden behind
    // the first would be found. Empty entries are skipped.
    const auto questions = [] {
        return std::ranges::count_if(PopupManager::Instance()->ActivePopups(), [](const auto& popup) {
            return popup && popup->GetObject().Name() == "PopupQuestion";
        });
    };
    // A failed ASSERT leaves only this lambda, not the test. The frames afterwards give the popup
    // time to close and the sequence time to go on.
    const auto answer = [this](const char* tag) {
        auto* question = dynamic_cast<PopupQuestion*>(PopupManager::Instance()->FrontPopup());
        ASSERT_NE(question, nullptr);
        question->OnPopupPanelButtonClick(tag, nullptr);
        Frames(60);
    };

    CharacterCreationManager* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SectionSelect(ClosetSection::hair, false);
    screen->OptionSelect(ClosetSection::hair, "3", 0, false, false);
    screen->Done();
    Frames(60);
    EXPECT_EQ(front(), "PopupQuestion") << "the bill";
    screen->Done();
    Frames(60);
    EXPECT_EQ(questions(), 1) << "a second Done is ignored";
    answer("no");
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "1");
    EXPECT_FALSE(screen->CartHasItems());

    // The refusal emptied the cart, so this time there is nothing to bill and the name is asked
    // next.
    screen->Done();
    Frames(60);
    EXPECT_EQ(front(), "PopupPlayerName");
    engine::Destroy(screen->GetObject());
    Frames(60);

    // Called directly because Open() passes false for the wardrobe. Both callbacks are left empty.
    CharacterCreationManager::Show(BOOK, {}, {}, true);
    Frames(2);
    screen = CharacterCreationManager::Current();
    ASSERT_NE(screen, nullptr);
    screen->Done();
    Frames(60);
    EXPECT_EQ(questions(), 1) << "from the wardrobe the confirmation comes at once";
    EXPECT_NE(front(), "PopupPlayerName");
}

TEST_F(CreationTest, TheArrowBobsAboutItsPlaceWhenTheScreenIsLaidOutAfterItsFirstStep) {
    AddContent("Prefabs/Arrowed.xml", R"(<object name="Arrowed" width="100" height="100">
        <object name="Arrow" anchor="top-right" x="-10" y="-10" width="4" height="4">
          <SelectionArrow yScale="6"/>
        </object>
      </object>)");
    engine::Object& made = ResourcesEx::LoadTemplate("Prefabs/Arrowed")->Instantiate();
    Frames(2);
    // The parent grows from 100 by 100 to 400 by 300 after the arrow has begun to move. Its offset
    // from the top-right anchor must stay at -10, which would fail if it had kept a place measured
    // in the old size.
    made.GetTransform().SetSizeDelta({400, 300});
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        const engine::Vec2 at = made.Find("Arrow")->GetTransform().AnchoredPosition();
        ASSERT_FLOAT_EQ(at.x, -10);
        // The arrow may swing by yScale, 6, to either side; the extra 0.01 is for rounding.
        ASSERT_NEAR(at.y, -10, 6.01);
    }
}

}  // namespace
}  // namespace core::testing
