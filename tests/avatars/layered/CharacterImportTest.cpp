/*
 * Sorts pictures into a layered character by the tags in their paths and checks the result, from
 * single lookups in ArtworkTags up to a whole import. Most tests add pictures to the hero of the
 * base fixture under one shared config and compare names, draw order and child objects. The import
 * tests turn a skeleton description into a model and a list of images, and one of them writes the
 * model to disk, instantiates the template and dresses the character from it. The last test runs
 * without a world, as a tool outside the game would.
 */
#include "avatars/layered/ArtworkTags.h"
#include "avatars/layered/LayeredCharacterImport.h"
#include "base/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "tests/avatars/layered/LayeredFixture.h"

namespace core::testing {
namespace {

using Names = std::vector<std::string>;

// "Ear" stands before "earring" and is part of it, so a search that stops at the first match and
// one that keeps the last give different orders, 4 and 7. Sections and expressions are given both
// by name and by number, so that both forms are read.
constexpr std::string_view CONFIG = R"({
  "DefautLayerConfig": {"Tag": "", "Order": 9},
  "LayerConfigs": [{"Tag": "Ear", "Order": 4}, {"Tag": "earring", "Order": 7}, {"Tag": "hair", "Order": 10},
                   {"Tag": "arm", "Order": 1}],
  "HideLayers": [],
  "CharacterStructure": {
    "OutfitData": {"Props": [{"Tag": "Hair", "ClosetSection": "hair"}, {"Tag": "Earring", "ClosetSection": 9}],
                   "Dress": [{"Tag": "Daywear", "ClosetSection": "daywear"}]},
    "ExpressionData": {"Label": "Face",
                       "ExpressionProps": [{"Tag": "Eyes", "ClosetSection": "eyes"}],
                       "ExpressionPropsWithoutSkintone": [{"Tag": "Brow", "ClosetSection": "eyebrow"}],
                       "Expressions": [{"Label": "Happy", "AvatarExpresion": "HAPPY"},
                                       {"Label": "Idle", "AvatarExpresion": 1}]},
    "BodyData": {"Props": [{"Tag": "Arm", "ClosetSection": "skin"}],
                 "Skin": [{"Label": "Tone2", "Skin": "tan"}],
                 "BodyType": [{"Label": "Body2", "Skin": "2"}]}}})";

// Pictures in file order; "Hair/..." is packed in the atlas hero/hair/hair_12.
constexpr std::string_view DESCRIPTION = R"({
  "skeleton": {"images": "./hero/"},
  "slots": [{"name": "hair_12", "bone": "root", "attachment": "a3"}],
  "skins": {
    "hair_black": {"hair_12": {"a3": {"name": "Hair/hair_12/a3", "x": 5, "y": 40, "width": 10, "height": 20}}},
    "default": {
      "arm": {"arm": {"name": "tone2/Arm/arm", "x": -12, "y": 3}},
      "armx": {"arm": {"name": "xtone2/Arm/arm"}},
      "eyes1": {"eyes1": {"name": "tone2/Face/Happy/Eyes/eyes1"}},
      "brow": {"brow1": {"name": "Face/Idle/Brow/brow1"}},
      "top2top": {"top": {"name": "Daywear/Face/top"}}}}})";

class CharacterImportTest : public LayeredTest {
protected:
    CharacterImportTest() {
        auto read = PhotoshopToCharacterConfig::FromJson(CONFIG);
        EXPECT_TRUE(read);
        // Shared as a pointer to const: the hero keeps this very pointer, and a test compares the
        // two.
        config = std::make_shared<const PhotoshopToCharacterConfig>(*read);
    }
    // Adds a picture at the origin. Tests that care about the position call AddImage themselves.
    void Add(std::string_view skin, std::string_view layer, std::string_view image, std::string_view path) {
        hero.AddImage(skin, layer, image, path, {0, 0}, "hero", config);
    }
    // Takes any list whose elements have a _name: outfits, layers, skins, expressions or body
    // parts.
    static Names NamesOf(const auto& parts) {
        Names names;
        for (const auto& part : parts) names.push_back(part._name);
        return names;
    }

    CharacterConfigPtr config;
};

TEST_F(CharacterImportTest, PicturesGoToOutfitsExpressionsOrSkinsByTheTagsOfTheirPaths) {
    Add("hair_black", "hair_12", "a3", "hero/Hair/hair_12/a3");
    // "Arm" is a body tag, so both arms go to skins: the first to "tan" through the label Tone2,
    // the second to the skin without a name.
    Add("default", "arm", "arm", "hero/tone2/Arm/arm");
    Add("default", "arm", "arm", "hero/xtone2/Arm/arm");
    // With a tone in its path an expression belongs to that tone's skin; the brow below has none
    // and goes to the hero's own expressions.
    Add("default", "eyes1", "eyes1", "hero/tone2/Face/Happy/Eyes/eyes1");
    Add("default", "brow", "brow1", "hero/Face/Idle/Brow/brow1");
    // Both an outfit tag and an expression tag: the outfit wins.
    Add("daywear_face", "top", "top", "hero/Daywear/Face/top");

    EXPECT_EQ(NamesOf(hero._outfits), (Names{"hair_black", "daywear_face"}));
    // The label must stand between two "/": xtone2 is no tone.
    EXPECT_EQ(NamesOf(hero._skins), (Names{"tan", ""}));
    ASSERT_EQ(hero._skins[0]._expressions.size(), 1u);
    EXPECT_EQ(hero._skins[0]._expressions[0]._name, "happy");
    EXPECT_EQ(NamesOf(hero._expressions), (Names{"idle"}));
    EXPECT_EQ(hero._config, config);

    const SpriteData& hair = *hero._outfits[0]._layers[0].SpriteData();
    EXPECT_EQ(hair.Name, "a3");
    // The path is stored in lower case, although it was given with "Hair".
    EXPECT_EQ(hair.Path, "hero/hair/hair_12/a3");
    EXPECT_EQ(hair.ClosetSection, ClosetSection::hair);
    // Taken from the layer hair_12; the 3 of the picture a3 counts only when the layer has no
    // digits.
    EXPECT_EQ(hair.ClosetSectionIndex, 12);
    EXPECT_EQ(hair.Order, 0) << "the rank is read from the name, which holds no tag";
    // Each of the six pictures added gets an object of its own, the two arms of the same name
    // included.
    EXPECT_EQ(heroObject.ChildCount(), 6u);
}

TEST_F(CharacterImportTest, APictureTheLayerHoldsAlreadyOnlyMovesInAnExpressionOrAnOutfit) {
    hero.AddImage("default", "brow", "brow1", "hero/Face/Idle/Brow/brow1", {1, 2}, "hero", config);
    hero.AddImage("default", "brow", "brow1", "hero/Face/Idle/Brow/brow1", {3, 4}, "hero", config);
    hero.AddImage("hair_black", "hair1", "a1", "hero/Hair/a1", {1, 2}, "hero", config);
    hero.AddImage("hair_black", "hair1", "a1", "hero/Hair/a1", {5, 6}, "hero", config);
    // A body picture that is found again stays where it was: {7, 8} is dropped and no second
    // object is made.
    hero.AddImage("default", "arm", "arm", "hero/tone2/Arm/arm", {1, 2}, "hero", config);
    hero.AddImage("default", "arm", "arm", "hero/tone2/Arm/arm", {7, 8}, "hero", config);
    // Stored names are lower case: a name with capitals is never found again.
    hero.AddImage("default", "Arm", "Arm", "hero/tone2/Arm/arm", {0, 0}, "hero", config);
    // One object each for brow, hair and arm, and one more for the "Arm" that was not recognised.
    ASSERT_EQ(heroObject.ChildCount(), 4u);
    EXPECT_EQ(heroObject.Child(0).GetTransform().AnchoredPosition(), (engine::Vec2{3, 4}));
    EXPECT_EQ(heroObject.Child(1).GetTransform().AnchoredPosition(), (engine::Vec2{5, 6}));
    EXPECT_EQ(heroObject.Child(2).GetTransform().AnchoredPosition(), (engine::Vec2{1, 2}));
    // The second entry was given as "Arm" but is stored in lower case, so the two names are now
    // equal.
    EXPECT_EQ(NamesOf(hero._skins[0]._body), (Names{"arm", "arm"}));
}

// Tags match in any case: "hero/Daywear/arm/a" gives skin through the tag "Arm", after daywear had
// matched first. A path with neither a tag nor a section's name gives unknown.
TEST_F(CharacterImportTest, SectionsOfPaths) {
    const struct {
        std::string_view path;
        ClosetSection section;
    } cases[] = {
        {"hero/hair/a1", ClosetSection::hair},
        // Later tables override earlier ones: the outfit's prop, then its set, the body, the face.
        {"hero/Daywear/EARRING/a", ClosetSection::daywear},
        {"hero/Daywear/arm/a", ClosetSection::skin},
        {"hero/arm/eyes/a", ClosetSection::eyes},
        {"hero/eyes/brow/a", ClosetSection::eyebrow},
        // No tag: the first section, by value, whose name the path holds.
        {"hero/Necklace/tattoolegs", ClosetSection::necklace},
        {"hero/x/lipstick_nose", ClosetSection::nose},
        {"hero/x/y", ClosetSection::unknown},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ArtworkTags::SectionOfPath(test.path, *config), test.section) << test.path;
    }
}

// Digits are taken from the layer and joined, so "l1a2" gives 12; only a layer without digits lets
// the picture's name decide. No digits at all, or a number too large for an int, gives 0. The
// sections event2 and heartrate2 give 1 here whatever the names hold.
TEST_F(CharacterImportTest, ItemNumbersRanksTonesAndBodyTypes) {
    const struct {
        std::string_view layer;
        std::string_view name;
        ClosetSection section;
        int number;
    } numbers[] = {
        {"hair_12", "a3", ClosetSection::hair, 12},
        {"hair", "a3", ClosetSection::hair, 3},
        {"l1a2", "b", ClosetSection::hair, 12},
        {"hair", "top", ClosetSection::hair, 0},
        {"layer7", "a3", ClosetSection::event2, 1},
        {"layer7", "a3", ClosetSection::heartrate2, 1},
        {"layer", "a99999999999", ClosetSection::hair, 0},
    };
    for (const auto& test : numbers) {
        EXPECT_EQ(ArtworkTags::ItemNumber(test.layer, test.name, test.section), test.number) << test.layer << test.name;
    }
    // The first ranked tag wins, ignoring case and digits; nothing ranked is 0, not the default's order.
    EXPECT_EQ(ArtworkTags::DrawRank("Earring2_left", *config), 4);
    // The message shows the name after its digits were taken out, and the tag in lower case.
    EXPECT_TRUE(Logged("Layer Earring_left set to ear (4)"));
    EXPECT_EQ(ArtworkTags::DrawRank("shoe", *config), 0);
    // Unlike DrawRank, this search goes on to "earring" after "Ear" has matched, and it falls back
    // to the default's 9 where DrawRank gives 0.
    EXPECT_EQ(config->GetLayerConfig("earring2_left").Order, 7) << "the last matching tag wins here";
    EXPECT_EQ(config->GetLayerConfig("shoe").Order, 9);

    // A tone's label is a whole folder of the path, in any case.
    PhotoshopToCharacterConfig toned = *config;
    // Changed in a copy, because the config of the fixture is const and shared with the hero.
    toned.CharacterStructure.BodyData.Skin = {{"Tone3", "deep"}};
    EXPECT_EQ(ArtworkTags::SkinOfPath("hero/tone3/figure/arm", toned), "deep");
    EXPECT_EQ(ArtworkTags::SkinOfPath("hero/xtone3/figure/arm", toned), "");

    // Unlike a tone, a body type's label must match in case; -1 means that none was found.
    EXPECT_EQ(ArtworkTags::BodyTypeOfPath("hero/Body2/leg", *config), 2);
    EXPECT_EQ(ArtworkTags::BodyTypeOfPath("hero/body2/leg", *config), -1);
}

// A layer name that ends by repeating its beginning loses the repeat, so "top2top" becomes "top2".
// Outfits and their layers are then sorted by name, which does not decide what is drawn on top:
// that is left to OrderLayers.
TEST_F(CharacterImportTest, FinishingFoldsDoubledLayerNamesSortsByNameAndOrdersByRank) {
    Add("hair_black", "hair_b", "hair", "hero/Hair/b");
    Add("hair_black", "hair_a", "Earring", "hero/Hair/a");
    Add("daywear", "top2top", "top", "hero/Daywear/top");
    Add("default", "arm", "arm", "hero/tone2/Arm/arm");
    hero.UpdateCharacter(*config);
    EXPECT_EQ(NamesOf(hero._outfits), (Names{"daywear", "hair_black"}));
    EXPECT_EQ(NamesOf(hero._outfits[0]._layers), (Names{"top2"}));
    EXPECT_EQ(NamesOf(hero._outfits[1]._layers), (Names{"hair_a", "hair_b"}));
    hero.OrderLayers();
    // From back to front by rank: top has no ranked tag and gets 0, arm 1, Earring 4 through
    // "Ear", hair 10.
    EXPECT_EQ(DrawOrder(), (Names{"top", "arm", "Earring", "hair"}));
}

TEST_F(CharacterImportTest, RemovingASectionDropsItsImagesAtOnceAndWhatItLeavesEmpty) {
    Add("hair_black", "hair1", "a1", "hero/Hair/a1");
    Add("hair_red", "hair2", "a2", "hero/Hair/a2");
    Add("daywear", "top", "top", "hero/Daywear/top");
    Add("hair_blonde", "hair1", "b1", "hero/Hair/b1");
    Add("hair_blonde", "top", "top", "hero/Daywear/top");
    Add("default", "arm", "arm", "hero/tone2/Arm/arm");

    // These are copies cut down to the section. All four outfits are kept, so daywear is still at
    // index 2, with a layer that holds no pictures.
    const std::vector<Outfit> hair = hero.GetOutfit(ClosetSection::hair);
    ASSERT_EQ(hair.size(), 4u);
    EXPECT_TRUE(hair[2]._layers[0]._spriteDatas.empty()) << "an empty copy stays";
    // The tan skin is kept in the same way, though it has no hair.
    EXPECT_EQ(hero.GetSkins(ClosetSection::hair).size(), 1u);

    hero.RemoveClosetSection(ClosetSection::hair);
    // hair_black and hair_red held nothing but hair and go entirely; hair_blonde still has its top
    // and stays with that one layer.
    EXPECT_EQ(NamesOf(hero._outfits), (Names{"daywear", "hair_blonde"}));
    EXPECT_EQ(NamesOf(hero._outfits[1]._layers), (Names{"top"}));
    // Read without running a frame, so the images must have left by the time the call returns.
    EXPECT_EQ(DrawOrder(), (Names{"top", "top", "arm"}));
    hero.RemoveClosetSection(ClosetSection::skin);
    EXPECT_TRUE(hero._skins.empty());
}

TEST_F(CharacterImportTest, TheImportedTemplateDressesItsCharacterFromTheModelFile) {
    const auto built = ImportLayeredCharacter(DESCRIPTION, CONFIG);
    ASSERT_TRUE(built);
    // In draw order: rank 0 before the arms' rank 1, each rank in the model's order.
    Names names;
    // The file lists a3 first, yet it comes after top: the expressions come before the outfits,
    // and the outfit "default" sorts before "hair_black".
    for (const LayeredImage& image : built->images) names.push_back(image.name);
    EXPECT_EQ(names, (Names{"eyes1", "brow1", "top", "a3", "arm", "arm"}));
    // The arm of tone2 is the last one drawn; the other arm has no x or y in the description.
    EXPECT_EQ(built->images.back().position, (engine::Vec2{-12, 3}));
    EXPECT_FALSE(ImportLayeredCharacter("{", CONFIG));

    const std::string folder = "books/booksdata/sunvara_6/avatars/photoshop/hero/";
    // The model is written where the template will look for it: ObjectXml below gets the same path
    // without ".json".
    AddContent(folder + "hero_character.json", built->model);
    WritePage(folder + "hair/hair_12");
    AddContent(folder + "hair/hair_12/atlas.json",
               R"({"pages":["atlas-0.png"],"sprites":{"a3":{"page":0,"rect":[0,0,12,24]}}})");
    std::vector<std::string> errors;
    const auto parsed =
        engine::Template::Parse("<object name=\"Avatar\">" + built->ObjectXml(folder + "hero_character") + "</object>",
                                "avatar.xml", nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::Object& avatar = parsed->Instantiate();
    auto* character = avatar.GetComponentInChildren<Character>();
    ASSERT_NE(character, nullptr);

    // The number matches the 12 read from hair_12, and "black" matches the rest of the outfit's
    // name hair_black.
    Choose(ClosetSection::hair, "12");
    character->SetHair("12", "black");
    const engine::Object& image = *character->GetObject().Find("a3");
    const auto* shown = image.GetComponent<engine::ui::Image>();
    EXPECT_TRUE(shown->Enabled());
    ASSERT_TRUE(shown->GetSprite());
    // The size comes from the atlas rectangle, 12 by 24, and not from the 10 by 20 of the
    // description, while the position does come from the description.
    EXPECT_EQ(image.GetTransform().SizeDelta(), (engine::Vec2{12, 24}));
    EXPECT_EQ(image.GetTransform().AnchoredPosition(), (engine::Vec2{5, 40}));

    // A copy of the live character shows its own images.
    engine::Object& copy = engine::Instantiate(character->GetObject());
    Character& copied = *copy.GetComponent<Character>();
    copied.DisableOverlays();
    // Takes the hair off the copy only. If the copy's sprites still pointed at the images of the
    // first character, its hair would vanish here as well.
    copied.SetIndividualClosetSection(ClosetSection::hair, "_", "-1");
    EXPECT_FALSE(copy.Find("a3")->GetComponent<engine::ui::Image>()->GetSprite());
    EXPECT_TRUE(shown->GetSprite());
    // Copying must neither lose the outfits nor read the model in a second time on top of them.
    EXPECT_EQ(copied._outfits.size(), character->_outfits.size());
}

TEST_F(CharacterImportTest, AModelThatCannotBeReadOrDoesNotFitItsImagesIsReported) {
    hero.model = "books/booksdata/sunvara_6/avatars/photoshop/none";
    // Setting a body is what makes the hero read its model, so both messages come from this one
    // call.
    hero.SetBody("tan");
    EXPECT_TRUE(Logged("Character Hero: no readable model at books/booksdata/sunvara_6/avatars/photoshop/none"));
    EXPECT_TRUE(Logged("Character Hero has no skin to show"));
    // A model must be a JSON object; an array is refused.
    EXPECT_FALSE(hero.ReadModel(base::Json::Array()));

    // A template whose images no longer follow the model says so.
    Add("hair_black", "hair1", "a1", "hero/Hair/a1");
    Add("hair_black", "hair2", "a2", "hero/Hair/a2");
    const base::Json model = hero.ModelToJson();
    ASSERT_TRUE(hero.ReadModel(model));
    EXPECT_FALSE(Logged("finds the image"));
    // The model refers to images by their place among the children. After the swap the first place
    // holds a2 where the model expects a1; reading still succeeds and only logs the mismatch.
    heroObject.Child(1).SetSiblingIndex(0);
    ASSERT_TRUE(hero.ReadModel(model));
    EXPECT_TRUE(Logged("Character Hero: the picture a1 finds the image a2"));
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

// A plain TEST without the fixture, because the fixture would bring a world. None may be current
// before the import or after it, so the import has to clear away the one it uses.
TEST(LayeredImportOutsideTheGame, RunsInAWorldOfItsOwnAndWritesATemplateElement) {
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    const auto built = ImportLayeredCharacter(DESCRIPTION, CONFIG);
    ASSERT_TRUE(built);
    EXPECT_EQ(engine::World::CurrentOrNull(), nullptr);
    const auto model = base::Json::TryParse(built->model);
    ASSERT_TRUE(model);
    // "image" is an index into the list of images: 3 is a3 in eyes1, brow1, top, a3, arm, arm. Its
    // outfit is the second one because "default" sorts before "hair_black".
    EXPECT_EQ((*model)["outfits"][1]["layers"][0]["sprites"][0]["image"].AsInt64(), 3);
    EXPECT_EQ((*model)["config"]["CharacterStructure"]["BodyData"]["Skin"][0]["Skin"].AsString(), "tan");

    // The skins as the skeleton runtime lists them read the same.
    const auto listed = ImportLayeredCharacter(R"({"skeleton": {"images": "hero"}, "skins": [
        {"name": "hair_black", "attachments": {"hair_12": {"a3": {"name": "Hair/hair_12/a3", "x": 5, "y": 40}}}},
        {"name": "default", "attachments": {"arm": {"arm": {"name": "tone2/Arm/arm"}}}}]})",
                                               CONFIG);
    ASSERT_TRUE(listed);
    // Here skins are an array of names with attachments rather than an object keyed by name; both
    // pictures must be found with their positions.
    ASSERT_EQ(listed->images.size(), 2u);
    EXPECT_EQ(listed->images[0].name, "a3");
    EXPECT_EQ(listed->images[0].position, (engine::Vec2{5, 40}));
    EXPECT_FALSE(ImportLayeredCharacter("[]", CONFIG));

    // The picture's name holds each character that XML needs escaped in an attribute. Its size is
    // not given, so 0 is written.
    LayeredCharacter quoted{"{}", {{"a\"<b>&", {1.5f, -2}}}};
    // Images are written disabled, and the character switches on those it shows. Numbers carry no
    // trailing zeros, so -2 stays "-2".
    EXPECT_EQ(quoted.ObjectXml("m&m"),
              "<object name=\"Character\">\n  <Character model=\"m&amp;m\"/>\n"
              "  <object name=\"a&quot;&lt;b&gt;&amp;\" x=\"1.5\" y=\"-2\" width=\"0\" height=\"0\"><Image "
              "enabled=\"false\"/></object>\n</object>\n");
}

}  // namespace
}  // namespace core::testing
