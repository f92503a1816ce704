/*
 * Runs the avatar components for a cast member, the player and the player's clone on top of the
 * layered hero. Their look comes from three sources that a test fills first: the book's JSON
 * configuration, the closet choices held by Game and the scene's overrides held by
 * SceneSkinManager. Init() or InitWithDress() turns these into a first look, and later changes
 * reach the figure through a refresh, a sync or SetOverlay(). The last test instead goes the whole
 * way from an exported skeleton through the import and an avatar template to the pictures shown.
 */
#include <algorithm>

#include "avatars/layered/LayeredCharacterImport.h"
#include "avatars/layered/PhotoshopAvatarMarovan.h"
#include "avatars/layered/PhotoshopAvatarPlayerClone.h"
#include "avatars/scene/SceneSkinManager.h"
#include "home/library/LibraryData.h"
#include "tests/avatars/layered/LayeredFixture.h"

namespace core::testing {
namespace {

using Names = std::vector<std::string>;

// A catalogue with a single book, the one the configuration below is written for.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1,
    "books": {"sunvara_6": {"episodes": 9, "episodesTotal": 9, "order": 1}}}}})";

// The book's avatar configuration: one tone, a start in black hair and necklace 1, a key that is no section.
constexpr std::string_view BOOK_INFO = R"({"tag": "sunvara_6", "myAvatar": {
    "initialSetup": {"skin": "tone1", "hair": "1", "tint": "black", "necklace": "1", "bogus": "3"},
    "skins": [{"skin": "tone1"}],
    "propsHiddenParts": {"daywear.2": ["necklace", "earring"]}}})";

// SceneSkinManager is reached through static calls, so overrides could outlast a test; the
// constructor clears them first. The catalogue member is created by its own initialiser and so
// exists by the time the constructor body loads it.
class LayeredAvatarTest : public LayeredTest {
protected:
    LayeredAvatarTest() {
        SceneSkinManager::Reset();
        catalogue.Load(CATALOGUE);
        AddContent("Books/BooksData/sunvara_6/sunvara_6.json", BOOK_INFO);
        BuildHero();
    }

    // The avatar goes onto the hero's own object, so whatever it puts on can be read through
    // Shown() and Shows().
    template <class Avatar>
    Avatar& Add() {
        return heroObject.AddComponent<Avatar>();
    }

    // Counts the log lines that contain the text. Logged() answers yes or no, which is not enough
    // to prove that a warning came once.
    int Count(std::string_view part) const {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [part](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    LibraryData& catalogue = engine::Object::Create("CoreInstance").AddComponent<LibraryData>();
};

TEST_F(LayeredAvatarTest, ACastMemberKeepsItsOutfitWhenAskedForSwimwearAndShowsTheScenesOverlays) {
    // The cast member's artwork for daywear is item 0, its only one.
    OutfitNamed("daywear1")._layers[0]._spriteDatas[0]->ClosetSectionIndex = 0;
    // An override's value needs a slash to count as an overlay, and the part after the slash is
    // the key: "OVERLAY/WET" turns on overlay_wet_1, while plain "SAND" is passed over.
    SceneSkinManager::SetOverlay("hero", "OVERLAY", "OVERLAY/WET");
    SceneSkinManager::SetOverlay("hero", "SAND", "SAND");
    auto& avatar = Add<PhotoshopAvatarMarovan>();
    avatar.InitWithDress(BOOK, "hero", AvatarDress::DAYWEAR);
    // Nothing is chosen for the body section, so only the skin's own pieces of the body show.
    EXPECT_EQ(Shown(), (Names{"arms", "idle_brow1", "hair1_black", "hair1_blonde", "daywear1_top", "overlay_wet_1"}));

    // The request is dropped as a whole: neither the recorded dress nor the shown top changes.
    avatar.SetDress(AvatarDress::SWIMWEAR);
    EXPECT_EQ(avatar.GetDress(), AvatarDress::DAYWEAR);
    EXPECT_TRUE(Shows("daywear1_top"));

    EXPECT_TRUE(avatar.SetExpression(AvatarExpresion::HAPPY));
    EXPECT_EQ(avatar.autoIdleExpressionDelay, avatar.autoIdleExpressionLines);
    EXPECT_TRUE(Shows("happy_brow1"));

    SceneSkinManager::Reset();
    // The refresh reads the overrides again, finds none and switches off the overlay that was on.
    avatar.RefreshSkin(true);
    EXPECT_FALSE(Shows("overlay_wet_1")) << "without overrides the overlays go";
}

// No Init() is called here. Adding the component shows nothing yet; the first frame puts on the
// hair and the idle face.
TEST_F(LayeredAvatarTest, ACutSceneCastMemberDressesItselfOnItsFirstFrame) {
    auto& avatar = Add<PhotoshopAvatarMarovan>();
    avatar.IsInCutscene = true;
    EXPECT_TRUE(Shown().empty());
    Frames(1);
    EXPECT_EQ(avatar.getPlayingExpression(), AvatarExpresion::IDLE);
    EXPECT_TRUE(Shows("hair1_black"));
    EXPECT_TRUE(Shows("idle_brow1"));
    EXPECT_TRUE(avatar.PlayAnim("idle", 1, true)) << "no skeleton: nothing to play";
}

// Neither template holds a Character. The bare avatar is asked twice, for an expression and for a
// refresh, yet logs one line, so the two lines counted are one for each avatar.
TEST_F(LayeredAvatarTest, AnAvatarWithoutACharacterWarnsOnceAndRefreshesNothing) {
    AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_Bare.xml",
               R"(<object name="Bare"><PhotoshopAvatarMarovan key="bare"/></object>)");
    AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_Double.xml",
               R"(<object name="Double"><PhotoshopAvatarPlayerClone key="double"/></object>)");
    AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, "Bare", nullptr, true);
    ASSERT_NE(avatar, nullptr);
    EXPECT_FALSE(avatar->SetExpression(AvatarExpresion::HAPPY));
    avatar->RefreshSkin(true);
    // The clone is named by its template's key, which its creation keeps while its key becomes the player's.
    AvatarMarovan* clone = AvatarMarovan::InstancePrefab(BOOK, "Double", nullptr, true);
    ASSERT_NE(clone, nullptr);
    clone->RefreshSkin(true);
    // The key is already the player's at this point, while the warning still names "double", so
    // the message cannot be built from key.
    EXPECT_EQ(clone->key, "Player");
    EXPECT_EQ(Count("Not found 'Character' in Avatar: "), 2) << ::testing::PrintToString(Lines());
    EXPECT_EQ(Count("Not found 'Character' in Avatar: bare"), 1);
    EXPECT_EQ(Count("Not found 'Character' in Avatar: double"), 1);
}

// Before Init() the configuration is unknown and an expression is refused. Init() finds no saved
// closet and writes the book's initial setup into Game, where necklace 1 and the black tint can be
// read back. The setup names neither eyes nor shoes, and item 1 of each shows all the same.
TEST_F(LayeredAvatarTest, AFreshPlayerGetsTheBooksInitialSetupAndWearsIt) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    EXPECT_FALSE(player.SetExpression(AvatarExpresion::HAPPY));
    EXPECT_TRUE(Logged("Error SetExpression: the book's avatar configuration is not known yet"));

    player.Init(BOOK, "player");
    EXPECT_EQ(player.key, "Player");
    EXPECT_EQ(Game::Instance()->GetCloset(ClosetSection::necklace), "1");
    EXPECT_EQ(Game::Instance()->GetCloset(ClosetSection::tint), "black");
    EXPECT_TRUE(Logged("No Saved Closet Found"));
    EXPECT_FALSE(Logged("Not found animation")) << "a fresh player's face rests until an expression is asked for";
    // No swimwear artwork: the first outfit set stands in.
    EXPECT_EQ(Shown(), (Names{"arms", "idle_eyes1", "lips1_mouth1", "lips1_mouth10", "idle_brow1", "hair1_black",
                              "partywear1_dress", "necklace1_a", "necklace1_b", "necklace1_hide", "shoes1_pair"}));
    EXPECT_EQ(player.getPlayingExpression(), AvatarExpresion::IDLE);
}

TEST_F(LayeredAvatarTest, WithoutAToneOrAConfigurationThePlayerKeepsItsLook) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    // A configuration without tones writes none of its starting choices.
    AddContent("Books/BooksData/sunvara_6/sunvara_6.json",
               R"({"tag": "sunvara_6", "myAvatar": {"initialSetup": {"necklace": "1"}, "skins": []}})");
    // HasCloset() has to stay false, which shows that necklace 1 was not stored although the setup
    // names it: without a tone nothing of the setup is written.
    player.LoadFromConfig();
    EXPECT_FALSE(Game::Instance()->HasCloset());
    EXPECT_TRUE(Shown().empty());

    AddContent("Books/BooksData/sunvara_6/sunvara_6.json", BOOK_INFO);
    player.Init(BOOK, "player");
    const Names worn = Shown();
    const struct {
        std::string_view info;
        std::string_view error;
    } cases[] = {
        {R"({"tag": "sunvara_6", "myAvatar": {"skins": []}})", "has no skin tone"},
        {R"({"tag": "sunvara_6"})", "No avatar configuration"},
    };
    for (const auto& test : cases) {
        AddContent("Books/BooksData/sunvara_6/sunvara_6.json", test.info);
        lines->clear();
        std::shared_ptr<AvatarConfig> config;
        std::shared_ptr<SkinConfig> tone;
        // Both results stay empty on failure. In the first case an avatar configuration exists but
        // has no tone, and config is still null, so a caller never gets a configuration without
        // its tone.
        player.LoadFromConfig(config, tone, AvatarDress::DAYWEAR);
        EXPECT_EQ(config, nullptr) << test.info;
        EXPECT_EQ(tone, nullptr) << test.info;
        EXPECT_EQ(Shown(), worn) << test.info;
        EXPECT_TRUE(Logged(test.error)) << test.info << ::testing::PrintToString(Lines());
    }

    // A refresh while the configuration is unknown changes nothing, with one error.
    player.refAvatarConfigs = nullptr;
    // Taking the shoes off gives the refresh something visible to do. Without a pending change, an
    // unchanged figure would prove nothing.
    Choose(ClosetSection::shoes, "_");
    lines->clear();
    player.RefreshSkin(true);
    EXPECT_EQ(Shown(), worn);
    EXPECT_EQ(Count("PhotoshopAvatarPlayer. The look stays as it is: the book's avatar configuration is not known yet"),
              1);
    // One line in all, not one for each section: the refresh gives up before it starts on the
    // sections.
    EXPECT_EQ(Lines().size(), 1u) << ::testing::PrintToString(Lines());
}

TEST_F(LayeredAvatarTest, RefreshingThePlayerShowsItsChoicesInTheOutfitTheSceneGivesIt) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    player.InitWithDress(BOOK, "player", AvatarDress::DAYWEAR);
    // Both choices change after the player is dressed and reach the figure through the refresh.
    // "2" swaps the top, "_" takes the shoes off, and the book's entry for "daywear.2" removes the
    // necklace although it is still chosen.
    Choose(ClosetSection::daywear, "2");
    Choose(ClosetSection::shoes, "_");
    player.RefreshSkin(true);
    EXPECT_TRUE(Shows("daywear2_top"));
    EXPECT_FALSE(Shows("shoes1_pair"));
    EXPECT_FALSE(Shows("necklace1_a")) << "what daywear 2 hides in the book goes";

    // The scene's outfit replaces the daywear the player was started in. Partywear 1 has no entry
    // among the hidden parts, so the necklace comes back, while the shoes stay off because their
    // choice is still "_".
    SceneSkinManager::SetSkin("player", "PARTYWEAR");
    player.RefreshSkin(true);
    EXPECT_EQ(player.GetDress(), AvatarDress::PARTYWEAR);
    EXPECT_EQ(Shown(), (Names{"arms", "idle_eyes1", "lips1_mouth1", "lips1_mouth10", "idle_brow1", "hair1_black",
                              "partywear1_dress", "necklace1_a", "necklace1_b", "necklace1_hide"}));
}

TEST_F(LayeredAvatarTest, APremiumOutfitOnTrialDressesThePlayerInItWithAHappyFace) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    // The trial is set before Init() so that the first look already has it. It takes the place of
    // the swimwear that a plain Init() asks for.
    SceneSkinManager::SetTryPremiumOutfit(AvatarDress::DAYWEAR, "2");
    player.Init(BOOK, "player");
    EXPECT_TRUE(Shows("daywear2_top"));
    EXPECT_EQ(player.GetDress(), AvatarDress::DAYWEAR);
    EXPECT_EQ(player.getPlayingExpression(), AvatarExpresion::HAPPY);
    EXPECT_TRUE(Shows("happy_eyes1"));
    // What daywear 2 hides in the book goes; the part name that is no section is passed over.
    EXPECT_FALSE(Shows("necklace1_a"));

    player.CancelTryOutfit();
    EXPECT_EQ(player.getPlayingExpression(), AvatarExpresion::IDLE);

    // An item whose section dresses no outfit kind takes the fallback set.
    lines->clear();
    // The prefix "hotdog" names no section, so partywear 1 stands in. The face turns happy even
    // so: it depends on the trial, not on whether the outfit was found.
    SceneSkinManager::SetTryPremiumOutfit(AvatarDress::DAYWEAR, "hotdog.3");
    player.LoadFromConfig();
    EXPECT_TRUE(Shows("partywear1_dress"));
    EXPECT_TRUE(Logged("! Not found dress: "));
    EXPECT_EQ(player.getPlayingExpression(), AvatarExpresion::HAPPY);
}

// SetOverlay() turns on what the scene asks for now and turns nothing off. When the "OVERLAY"
// entry changes from wet to sand, nothing asks for wet any more, yet it stays beside the sand.
TEST_F(LayeredAvatarTest, ThePlayersOverlaysNeedASlashAndOnlyAddUp) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    player.Init(BOOK, "player");
    SceneSkinManager::SetOverlay("Player", "OVERLAY", "OVERLAY/WET");
    SceneSkinManager::SetOverlay("Player", "SAND", "SAND");
    player.SetOverlay();
    EXPECT_TRUE(Shows("overlay_wet_1"));
    EXPECT_FALSE(Shows("overlay_sand_1"));

    SceneSkinManager::SetOverlay("Player", "OVERLAY", "OVERLAY/SAND");
    player.SetOverlay();
    EXPECT_TRUE(Shows("overlay_wet_1")) << "overlays already on stay on";
    EXPECT_TRUE(Shows("overlay_sand_1"));
}

// Init() changes the clone's key to "Player", so overrides given to the template can no longer be
// found by it; cloneKey keeps the template's name for that. Both names have an entry with a slash
// here, and the one for "double" is the one that shows.
TEST_F(LayeredAvatarTest, ACloneTakesItsOverlaysFromItsTemplateKeyAndStartsThemFromNone) {
    auto& clone = heroObject.AddComponent<PhotoshopAvatarPlayerClone>();
    EXPECT_EQ(clone.cloneKey, "");
    clone.key = "double";
    clone.cloneKey = "double";
    SceneSkinManager::SetOverlay("double", "OVERLAY", "OVERLAY/WET");
    SceneSkinManager::SetOverlay("Player", "SAND", "OVERLAY/SAND");
    clone.Init(BOOK, "player");
    EXPECT_EQ(clone.key, "Player");
    EXPECT_TRUE(Shows("overlay_wet_1"));
    EXPECT_FALSE(Shows("overlay_sand_1"));

    SceneSkinManager::SetOverlay("double", "OVERLAY", "OVERLAY/SAND");
    // Unlike the player, the clone clears its overlays before it adds the new ones, so wet goes
    // when the entry changes to sand.
    clone.SetOverlay();
    EXPECT_FALSE(Shows("overlay_wet_1"));
    EXPECT_TRUE(Shows("overlay_sand_1"));

    // The clone wears each outfit set in its own artwork and syncs nothing else.
    OutfitNamed("daywear2")._layers[0]._spriteDatas[0]->ClosetSectionIndex = 0;
    Choose(ClosetSection::necklace, "2");
    clone.SetDress(ClosetSection::daywear, "1");
    clone.RefreshSkin(true);
    EXPECT_TRUE(Shows("daywear2_top"));
    EXPECT_TRUE(Shows("necklace1_a"));
}

// Here cloneKey is filled during creation, where the test before set it by hand. The template's
// key has to be saved before key is overwritten with "Player", or it would be lost. The Character
// sits in a child object, and the avatar finds it there.
TEST_F(LayeredAvatarTest, ACloneCreatedFromItsTemplateKeepsTheTemplatesKey) {
    AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_Double.xml",
               R"(<object name="Double"><PhotoshopAvatarPlayerClone key="double"/>
                    <object name="Character"><Character/></object></object>)");
    AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, "Double", nullptr, true);
    ASSERT_NE(avatar, nullptr);
    auto* clone = dynamic_cast<PhotoshopAvatarPlayerClone*>(avatar);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->cloneKey, "double");
    EXPECT_EQ(clone->key, "Player");
    EXPECT_NE(clone->_characterSkin.Get(), nullptr);
}

TEST_F(LayeredAvatarTest, SyncingASectionResyncsEveryOtherAndOnlyAnOutfitSetChangesTheDress) {
    auto& player = Add<PhotoshopAvatarPlayer>();
    player.Init(BOOK, "player");
    std::shared_ptr<AvatarConfig> config;
    std::shared_ptr<SkinConfig> tone;
    // SyncCloset() and SyncEyes() need the tone's configuration, which this overload hands out.
    player.LoadFromConfig(config, tone, AvatarDress::SWIMWEAR);
    ASSERT_TRUE(tone);

    Choose(ClosetSection::shoes, "1");
    Choose(ClosetSection::daywear, "2");
    // Shoes and daywear have both been chosen anew by now. A sync of the shoes leaves the outfit
    // set alone even though daywear 2 is waiting; the set changes when a sync names its own
    // section, and the recorded dress changes with it.
    player.SyncCloset(*tone, ClosetSection::shoes);
    EXPECT_TRUE(Shows("shoes1_pair"));
    EXPECT_TRUE(Shows("partywear1_dress")) << "the outfit set is not changed";

    player.SyncCloset(*tone, ClosetSection::daywear);
    EXPECT_TRUE(Shows("daywear2_top"));
    EXPECT_FALSE(Shows("partywear1_dress"));
    EXPECT_EQ(player.GetDress(), AvatarDress::DAYWEAR);

    Choose(ClosetSection::eyes, "2");
    // The eyes are shown as part of an expression, so the new choice appears in the one now
    // playing: idle_eyes2 takes the place of idle_eyes1.
    player.SyncEyes(*tone);
    EXPECT_TRUE(Shows("idle_eyes2"));
    EXPECT_FALSE(Shows("idle_eyes1"));
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

// A player exported as the content build exports one: folders below the character's, tags with their slashes
// and tones as bare labels.
constexpr std::string_view PLAYER_EXPORT = R"({"skeleton": {"images": "player/"}, "skins": {
    "tone1": {"arm": {"arm": {"name": "tone1/figure/arm", "x": -30, "y": 10}},
              "brows1": {"brows_idle": {"name": "tone1/face/brows1/brows_idle"}},
              "mouth1": {"mouth_idle": {"name": "tone1/face/mouth1/mouth_idle"}},
              "mouth2": {"mouth_idle": {"name": "tone1/face/mouth2/mouth_idle"}}},
    "tone2": {"arm": {"arm": {"name": "tone2/figure/arm"}}},
    "hair1_brown": {"hair1": {"hair_front": {"name": "hair/1_brown/hair_front"}}},
    "hair1_black": {"hair1": {"hair_front": {"name": "hair/1_black/hair_front"}}},
    "daywear1": {"top1": {"top_b1": {"name": "daywear/1/body1/top_b1"}, "top_b2": {"name": "daywear/1/body2/top_b2"}}}}})";

// Pictures are sorted by the parts of their path. For tone1/face/brows1/brows_idle, "/face/" marks
// an expression, "/brows" the eyebrow section, "_idle" the expression and "tone1" the skin. Order
// sets who is drawn over whom, from the arm at 0 to the hair at 30; brows and mouth share 20, and
// the brows come first in the result. Tags such as "/hair/" begin with a slash, which the path has
// there once the images folder "player/" stands before it.
constexpr std::string_view PLAYER_CONFIG = R"({
  "LayerConfigs": [{"Tag": "arm", "Order": 0}, {"Tag": "top", "Order": 10}, {"Tag": "brows", "Order": 20},
                   {"Tag": "mouth", "Order": 20}, {"Tag": "hair", "Order": 30}],
  "CharacterStructure": {
    "OutfitData": {"Props": [{"Tag": "/hair/", "ClosetSection": "hair"}],
                   "Dress": [{"Tag": "/daywear/", "ClosetSection": "daywear"}]},
    "ExpressionData": {"Label": "/face/",
                       "ExpressionProps": [{"Tag": "/brows", "ClosetSection": "eyebrow"},
                                           {"Tag": "/mouth", "ClosetSection": "mouth"}],
                       "Expressions": [{"Label": "_idle", "AvatarExpresion": "IDLE"}]},
    "BodyData": {"Props": [{"Tag": "/figure/", "ClosetSection": "skin"}],
                 "Skin": [{"Label": "tone1", "Skin": "tone1"}, {"Label": "tone2", "Skin": "tone2"}],
                 "BodyType": [{"Label": "/body1/", "Skin": "1"}, {"Label": "/body2/", "Skin": "2"}]}}})";

// The import's results are used as they come: its model is stored as content, and its object XML
// becomes part of the avatar template. The model and the template must therefore agree on paths
// and on the order of the pictures.
TEST_F(LayeredAvatarTest, AnImportedPlayerStandsUpFromItsTemplateInThePlayersChoices) {
    const auto built = ImportLayeredCharacter(PLAYER_EXPORT, PLAYER_CONFIG);
    ASSERT_TRUE(built);
    const std::string root = "books/booksdata/sunvara_6/avatars/photoshop/";
    AddContent(root + "player/player_character.json", built->model);
    // Each folder is an atlas of its own, so a picture name can occur in several of them: arm in
    // both tones, mouth_idle in both mouths.
    const std::map<std::string, std::vector<std::string>> atlases = {
        {"player/tone1/figure", {"arm"}},
        {"player/tone2/figure", {"arm"}},
        {"player/tone1/face/brows1", {"brows_idle"}},
        {"player/tone1/face/mouth1", {"mouth_idle"}},
        {"player/tone1/face/mouth2", {"mouth_idle"}},
        {"player/hair/1_brown", {"hair_front"}},
        {"player/hair/1_black", {"hair_front"}},
        {"player/daywear/1/body1", {"top_b1"}},
        {"player/daywear/1/body2", {"top_b2"}},
    };
    for (const auto& [folder, names] : atlases) {
        WritePage(root + folder);
        std::string sprites;
        for (const std::string& name : names) {
            // The comma goes before a name and not after it, so the JSON has none left over at the
            // end of the list.
            sprites.append(sprites.empty() ? "" : ",").append("\"").append(name).append(R"(":{"rect":[0,0,8,8]})");
        }
        AddContent(root + folder + "/atlas.json", R"({"pages":["atlas-0.png"],"sprites":{)" + sprites + "}}");
    }
    // ObjectXml() is given the model's path without its ending; the model was stored above under
    // the same path with ".json".
    AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_Player.xml",
               "<object name=\"Player\"><PhotoshopAvatarPlayer/>" + built->ObjectXml(root + "player/player_character") +
                   "</object>");
    // Hair "1" and tint "brown" together lead to the folder hair/1_brown, mouth "2" to mouth2, and
    // body "1" to top_b1 instead of top_b2. The exported artwork has another candidate for each of
    // these, so a choice that was ignored could be noticed.
    AddContent("Books/BooksData/sunvara_6/sunvara_6.json", R"({"tag": "sunvara_6", "myAvatar": {
        "initialSetup": {"skin": "tone1", "hair": "1", "tint": "brown", "eyebrow": "1", "mouth": "2",
                         "body": "1", "daywear": "1"},
        "skins": [{"skin": "tone1"}, {"skin": "tone2"}]}})");

    AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, "player", nullptr, false);
    ASSERT_NE(dynamic_cast<PhotoshopAvatarPlayer*>(avatar), nullptr);
    avatar->InitWithDress(BOOK, "player", AvatarDress::DAYWEAR);
    const engine::Object& character = *avatar->GetObject().Find("Character");
    Names shown;
    for (std::size_t i = 0; i < character.ChildCount(); ++i) {
        const auto* image = character.Child(i).GetComponent<engine::ui::Image>();
        // An image counts as visible when it is enabled and has a sprite; the pictures of choices
        // not taken drop out here.
        if (image->Enabled() && image->GetSprite()) {
            // Names repeat between folders, so the path is added: "arm" alone would not tell
            // tone1's arm from tone2's.
            shown.push_back(character.Child(i).Name() + " " + image->GetSprite()->path);
        }
    }
    // Each image shows its own picture: the template's children keep the model's order.
    EXPECT_EQ(shown,
              (Names{"arm " + root + "player/tone1/figure/arm", "top_b1 " + root + "player/daywear/1/body1/top_b1",
                     "brows_idle " + root + "player/tone1/face/brows1/brows_idle",
                     "mouth_idle " + root + "player/tone1/face/mouth2/mouth_idle",
                     "hair_front " + root + "player/hair/1_brown/hair_front"}));
}

}  // namespace
}  // namespace core::testing
