// The older characters page over a template of its own: which of its fixed photos and tiles show for the current
// book and the characters met in it, and the bio it opens.
#include <memory>
#include <string>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/characters/MarovanBioInfo.h"
#include "home/characters/MarovansBio.h"
#include "home/characters/MarovansManager.h"
#include "home/library/LibraryData.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

// Photos and tiles of two characters of this book, one of another book, and a photo of nobody.
constexpr std::string_view PAGE = R"xml(<object name="OldCast">
  <MarovansManager photos="#Photos" bio="#Bio" marovansBio="#Bio" photosParent="#Photos"
                   photoList="#RosaPhoto #DarioPhoto #InesPhoto #TobinPhoto #GhostPhoto"/>
  <object name="Photos">
    <object name="RosaPhoto"><MarovanPhoto marovanKey="rosa"/><Button onClick="#OldCast.Select(rosa)"/></object>
    <object name="DarioPhoto"><MarovanPhoto marovanKey="Dario"/></object>
    <object name="InesPhoto"><MarovanPhoto marovanKey="ines"/></object>
    <object name="TobinPhoto"><MarovanPhoto marovanKey="tobin"/></object>
    <object name="GhostPhoto"><MarovanPhoto marovanKey="ghost"/></object>
  </object>
  <object name="Bio" active="false">
    <MarovansBio marovansBioInfo="#Rosa #Dario #Ines #Tobin" marovanName="#Name" age="#Age" selection="#Selection"/>
    <object name="Rosa"><Button/><MarovanBioInfo/></object>
    <object name="Dario"><Button/><MarovanBioInfo/></object>
    <object name="Ines"><Button/><MarovanBioInfo/></object>
    <object name="Tobin"><Button/><MarovanBioInfo/></object>
    <object name="Selection"/>
    <object name="Name"><Text text=""/></object>
    <object name="Age"><Text text=""/></object>
  </object>
</object>)xml";

// Sets up a profile, a cast and a catalogue holding the single book sunvara_9. The page is opened
// by each test afterwards, because what it shows depends on all three.
class MarovansManagerTest : public PopupTest {
protected:
    MarovansManagerTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        AddContent("Prefabs/OldCast.xml", PAGE);
        catalogue.Load(R"({"groups": {"top": {"books": {"sunvara_9": {"episodes": 2, "episodesTotal": 2}}}}})");
        App::SetBook("sunvara_9");
        std::vector<MarovanPtr> cast;
        // The season ties a character to a book: 9 fits sunvara_9, while the 6 of tobin does not,
        // so he stays hidden even though the profile lists him as met.
        for (const auto& [name, age, season] :
             {std::tuple{"rosa", 27, 9}, {"dario", 31, 9}, {"ines", 30, 9}, {"tobin", 25, 6}}) {
            auto definition = std::make_shared<MarovanDefinition>();
            definition->name = name;
            definition->age = age;
            definition->season = season;
            cast.push_back(definition);
        }
        marovans.AddAvatarList(&cast, "9");
        // Met so far: Rosa, Dario and Tobin (of another book); "INESSA" is not Ines.
        game.CharactersSet("sunvara_9", "ROSA; DARIO;TOBIN;GHOST;INESSA");
    }

    // Check has to report no problem in the template before it is instantiated. The manager sits
    // on the template's root object, and half a second is run so that the page has started before
    // a test looks at it.
    MarovansManager& Open() {
        const auto page = assets.LoadTemplate("Prefabs/OldCast");
        EXPECT_EQ(page->Check(), std::vector<std::string>());
        auto* manager = page->Instantiate().GetComponent<MarovansManager>();
        Seconds(0.5);
        return *manager;
    }
    static bool Shown(const engine::Ref<MarovanPhoto>& photo) { return photo->GetObject().ActiveSelf(); }

    // Members are initialized in this order and before the constructor's body, so root must stay
    // first and the body can already use the components.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& marovans = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
};

// Results are compared by position, in the order of the template's photoList and marovansBioInfo
// attributes.
TEST_F(MarovansManagerTest, OnlyThePhotosAndTilesOfCharactersMetInThisBookShow) {
    MarovansManager& manager = Open();
    std::vector<bool> photos;
    for (const auto& photo : manager.photoList) photos.push_back(Shown(photo));
    // Rosa and Dario are met and of this book; the photo's key Dario matches the cast's dario
    // whatever the capitals. INESSA does not count for ines, as whole names are compared. The
    // ghost has no definition, so its photo keeps the active state of the template.
    EXPECT_EQ(photos, (std::vector<bool>{true, true, false, false, true})) << "ines not met; tobin of another book";
    EXPECT_TRUE(Logged("Not found Marovan: ghost")) << "a photo of nobody stays as it was";
    EXPECT_EQ(manager.photoList[0]->GetTransform().LocalScale().x, 1);

    std::vector<bool> tiles;
    // The tiles lie under the Bio object, which is still inactive here, so what is read is the
    // tile's own flag and not whether it can be seen.
    for (const auto& tile : manager.marovansBio->marovansBioInfo) tiles.push_back(tile->GetObject().ActiveSelf());
    EXPECT_EQ(tiles, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(Logged("Not found MarovanBioInfo By Name: TOBIN")) << "only this book's characters are asked for";
}

TEST_F(MarovansManagerTest, APhotoOpensTheBioOnceAndTheBioShowsTheCharacter) {
    MarovansManager& manager = Open();
    MarovansBio& bio = *manager.marovansBio;
    // The button's onClick in the template calls Select(rosa) on the manager, which locks the page
    // at once.
    manager.photoList[0]->GetObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_TRUE(manager.lockedUI);
    // This comes while the lock is held and is dropped, which is why the bio below shows rosa with
    // 27 and not dario with 31. After 0.3 seconds the lock is free again and the bio has replaced
    // the photos.
    manager.Select("dario");
    Seconds(0.3);
    EXPECT_FALSE(manager.lockedUI);
    EXPECT_TRUE(manager.bio->ActiveSelf());
    EXPECT_FALSE(manager.photos->ActiveSelf());
    EXPECT_EQ(bio.CurrentAvatar(), "rosa");
    EXPECT_EQ(bio.age->GetText(), "27");
    EXPECT_EQ(bio.marovanName->GetText(), App::T("rosa"));

    // With the text blanked, a repeated selection that filled the bio again would bring the name
    // back.
    bio.marovanName->SetText("");
    bio.SelectAndCenter("rosa");
    EXPECT_EQ(bio.marovanName->GetText(), "") << "the one on show already changes nothing";
    // Index 1 is the Dario tile. The current avatar keeps the capital of the object's name, yet
    // the age 31 comes from the definition named dario, so that look-up ignores case.
    bio.marovansBioInfo[1]->GetButton()->Click();
    EXPECT_EQ(bio.CurrentAvatar(), "Dario") << "a tile selects by its object's name";
    EXPECT_EQ(bio.age->GetText(), "31");

    // The way back needs no time to run: both objects have switched when the call returns.
    manager.BackToPhotos();
    EXPECT_TRUE(manager.photos->ActiveSelf());
    EXPECT_FALSE(manager.bio->ActiveSelf());
}

}  // namespace
}  // namespace core::testing
