#include <algorithm>

#include "base/Json.h"
#include "tests/avatars/layered/LayeredFixture.h"

namespace core::testing {
namespace {

using Names = std::vector<std::string>;

// Googletest constructs the fixture anew for every test, so each one starts from the hero that
// BuildHero() makes, whatever an earlier test changed in the model.
class CharacterTest : public LayeredTest {
protected:
    CharacterTest() { BuildHero(); }

    // Returns a reference into the hero's own model, so later passes see what is changed through
    // it. This layer holds body_a and body_b; the one after it holds the arms.
    Layer& Body() { return hero._skins[0]._body[0]; }
};

// Two ways into the same layer differ here. EnableLayer() gives up at body_a, so body_b is not
// reached although body 2 is chosen. EnableIndividualLayer() is told the body type, passes over
// body_a and returns the pictures it loaded.
TEST_F(CharacterTest, APassOverALayerStopsAtTheFirstPictureForAnotherBodyOrWithNothingChosen) {
    Choose(ClosetSection::body, "2");
    Body().EnableLayer();
    EXPECT_FALSE(Shows("body_a"));
    EXPECT_FALSE(Shows("body_b")) << "the pass ends at the first picture, for body type 1";

    const SpriteList loaded = Body().EnableIndividualLayer(ClosetSection::body, 0, "2");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Name, "body_b");
    EXPECT_TRUE(Shows("body_b"));
    EXPECT_FALSE(Shows("body_a"));

    Choose(ClosetSection::necklace, "_");
    OutfitNamed("necklace1").EnableOutfit();
    EXPECT_FALSE(Shows("necklace1_a"));

    // Another item's picture goes off but keeps its picture; a skin's pictures show whatever their number.
    hero.SetIndividualClosetSection(ClosetSection::daywear, "2", "-1");
    // The choice moves to daywear 1 while daywear 2 is still on, and the pass then runs over
    // daywear 2's outfit. Being disabled and having no sprite are two separate states, so both are
    // checked.
    Choose(ClosetSection::daywear, "1");
    OutfitNamed("daywear2").EnableOutfit();
    EXPECT_FALSE(ImageNamed("daywear2_top")->Enabled());
    EXPECT_TRUE(ImageNamed("daywear2_top")->GetSprite());
    Choose(ClosetSection::skin, "1");
    Layer& arms = hero._skins[0]._body[1];
    // Item 3 does not match the chosen skin 1. For the daywear above, such a mismatch switched the
    // picture off.
    arms._spriteDatas[0]->ClosetSectionIndex = 3;
    arms.EnableLayer();
    EXPECT_TRUE(Shows("arms"));
}

TEST_F(CharacterTest, OneItemOfASectionAndTheChoiceOfNothing) {
    hero.SetIndividualClosetSection(ClosetSection::daywear, "2", "-1");
    EXPECT_EQ(Shown(), (Names{"daywear2_top"}));

    // "_" is item 0: every numbered picture goes, and only pictures for every item would show.
    hero.SetIndividualClosetSection(ClosetSection::daywear, "_", "-1");
    EXPECT_TRUE(Shown().empty());

    hero.SetIndividualClosetSection(ClosetSection::daywear, "2", "-1");
    // "two" is neither a number nor "_", so the call logs and changes nothing: daywear 2, put back
    // on just above, stays.
    hero.SetIndividualClosetSection(ClosetSection::daywear, "two", "-1");
    EXPECT_EQ(Shown(), (Names{"daywear2_top"}));
    EXPECT_TRUE(Logged("Outfit daywear.two don't exist."));
}

// SetHair() needs an outfit with both the number and the tint. Hair 1 in blonde exists and shows
// alone. The fallback goes by number and ignores the tint, so both colours of hair 1 appear
// together.
TEST_F(CharacterTest, HairIsShownInTheChosenTintOrAsTheSectionsFirstItem) {
    Choose(ClosetSection::hair, "1");
    hero.SetHair("1", "blonde");
    EXPECT_EQ(Shown(), (Names{"hair1_blonde"}));

    // No hair 2 in green: the first hair outfit's number is shown, whatever number was asked for.
    Choose(ClosetSection::hair, "2");
    hero.SetHair("2", "green");
    EXPECT_EQ(Shown(), (Names{"hair1_black", "hair1_blonde"}));

    hero.SetHair("_", "blonde");
    EXPECT_EQ(Shown(), (Names{"hair1_black", "hair1_blonde"})) << "a number that is no integer changes nothing";
}

TEST_F(CharacterTest, OutfitSets) {
    const struct {
        ClosetSection section;
        std::string_view item;
        Names shown;
        // What is recorded as worn can differ from the section asked for and from what shows.
        // Partywear with "daywear.2" records daywear, because the prefix replaces the section;
        // daywear 7 records daywear although a partywear dress is shown.
        ClosetSection worn;
        bool warned;
    } cases[] = {
        {ClosetSection::daywear, "1", {"daywear1_top"}, ClosetSection::daywear, false},
        {ClosetSection::partywear, "daywear.2", {"daywear2_top"}, ClosetSection::daywear, false},
        // An item no outfit has: the first configured set with artwork, the requested one recorded as worn.
        {ClosetSection::daywear, "7", {"partywear1_dress"}, ClosetSection::daywear, true},
        {ClosetSection::sleep, "1", {"partywear1_dress"}, ClosetSection::sleep, true},
        // A prefix that names no section finds nothing either.
        {ClosetSection::daywear, ".hotdog", {"partywear1_dress"}, ClosetSection::daywear, true},
        {ClosetSection::daywear, "gown.2", {"partywear1_dress"}, ClosetSection::daywear, true},
    };
    for (const auto& test : cases) {
        // The log gathers over the whole test, so it is emptied for each case; otherwise one
        // case's warning would count for the next.
        lines->clear();
        hero.SetDress(test.section, test.item, "-1");
        EXPECT_EQ(Shown(), test.shown) << test.item;
        EXPECT_EQ(hero._currentDress, test.worn) << test.item;
        EXPECT_EQ(Logged("! Not found dress: "), test.warned) << test.item;
    }
    // The log was last emptied before the final case, so this line is that case's: the section
    // asked for and the whole item string, prefix included, joined by a dot.
    EXPECT_TRUE(Logged("! Not found dress: daywear.gown.2\nCharacter: Hero"));
}

// A figure about to come on has its pictures read ahead from its model: all it shows in its set, and nothing of
// another set or of the overlays, which it shows only when asked.
TEST_F(CharacterTest, ThePicturesReadAheadForASetAreThoseItShows) {
    // PicturesWorn() is given the model and a section but no item, so its list has to cover
    // daywear 1 and daywear 2 alike.
    const std::vector<std::string> ahead = Character::PicturesWorn(hero.ModelToJson(), ClosetSection::daywear);
    // The list holds full paths while Shown() gives bare names, so the atlas folder is put in
    // front before comparing.
    const auto readAhead = [&ahead](std::string_view name) {
        return std::ranges::count(ahead, std::string(ATLAS) + "/" + std::string(name)) > 0;
    };
    Choose(ClosetSection::eyes, "1");
    Choose(ClosetSection::eyebrow, "1");
    Choose(ClosetSection::hair, "1");
    hero.SetBody("tone1");
    hero.SetExpression("tone1", AvatarExpresion::IDLE);
    hero.SetHair("1", "black");
    for (const std::string_view item : {"1", "2"}) {
        hero.SetDress(ClosetSection::daywear, item, "-1");
        // Without this floor the loop below would pass without checking anything if nothing were
        // shown.
        ASSERT_GE(Shown().size(), 4u) << "body, face, hair and the day's top";
        for (const std::string& shown : Shown()) EXPECT_TRUE(readAhead(shown)) << shown << " in daywear " << item;
    }
    for (const std::string_view other : {"partywear1_dress", "overlay_wet_1", "overlay_sand_1"}) {
        EXPECT_FALSE(readAhead(other)) << other;
    }
    EXPECT_TRUE(Character::PicturesWorn(base::Json::Array(), ClosetSection::daywear).empty());
}

// Two choices pick the lips together: the lipstick gives the layer and the mouth gives the shape
// within it. Lipstick 1 with mouth 2 is lips1_mouth2. In the fallback the chosen mouth 2 is
// dropped along with the missing lipstick.
TEST_F(CharacterTest, ExpressionsShowTheChosenFacePartsAndLips) {
    const struct {
        std::string_view lipstick;
        std::string_view mouth;
        Names lips;
    } cases[] = {
        {"1", "2", {"lips1_mouth2"}},
        {"2", "1", {"lips2_mouth1"}},
        // No lipstick 3: the first lipstick layer, in mouth shape 1, which also names mouth10.
        {"3", "2", {"lips1_mouth1", "lips1_mouth10"}},
        {"_", "1", {}},
    };
    Choose(ClosetSection::eyes, "2");
    Choose(ClosetSection::eyebrow, "1");
    for (const auto& test : cases) {
        Choose(ClosetSection::lipstick, test.lipstick);
        Choose(ClosetSection::mouth, test.mouth);
        hero.SetExpression("tone1", AvatarExpresion::IDLE);
        // Names are compared in the order Shown() gives them, so the lips go between the eyes and
        // the brow.
        Names expected = {"idle_eyes2"};
        expected.insert(expected.end(), test.lips.begin(), test.lips.end());
        expected.push_back("idle_brow1");
        EXPECT_EQ(Shown(), expected) << test.lipstick;
    }
}

TEST_F(CharacterTest, AMissingExpressionFallsBackToIdleInTheSkinOnly) {
    Choose(ClosetSection::eyes, "1");
    Choose(ClosetSection::eyebrow, "1");
    hero.SetExpression("tone1", AvatarExpresion::HAPPY);
    EXPECT_EQ(Shown(), (Names{"happy_eyes1", "happy_brow1"}));

    hero.SetExpression("tone1", AvatarExpresion::SAD);
    EXPECT_EQ(Shown(), (Names{"idle_eyes1", "lips1_mouth1", "lips1_mouth10"}));
    EXPECT_TRUE(Logged("! Not found animation:sad\nCharacter: Hero"));

    // This removes the skin's last two expressions and idle with them, so the search for SAD has
    // nothing left to fall back on.
    hero._skins[0]._expressions.pop_back();
    hero._skins[0]._expressions.pop_back();
    hero.SetExpression("tone1", AvatarExpresion::SAD);
    EXPECT_TRUE(Logged("Not found required IDLE Expression"));
}

// For tone9, which no skin has, the first skin is used. The body choice still applies inside it:
// body 1 shows body_a and not body_b.
TEST_F(CharacterTest, TheBodyOfAnUnknownToneIsTheFirstSkins) {
    Choose(ClosetSection::body, "1");
    hero.SetBody("tone2");
    EXPECT_EQ(Shown(), (Names{"tone2_body"}));
    hero.SetBody("tone9");
    EXPECT_EQ(Shown(), (Names{"body_a", "arms"}));
}

TEST_F(CharacterTest, APictureMissingFromItsAtlasOrAnAtlasMissingFailsAndLeavesTheImageAsItWas) {
    // One failing picture does not stop its outfit. Necklace 2 holds ghost as well as the pearl;
    // ghost is left out of the returned list, so one record comes back.
    const SpriteList loaded = OutfitNamed("necklace2").EnableIndividualOutfit(ClosetSection::necklace, 2, "-1");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Name, "necklace2_pearl");
    EXPECT_FALSE(ImageNamed("ghost")->Enabled());
    EXPECT_FALSE(ImageNamed("ghost")->GetSprite());
    EXPECT_TRUE(
        Logged("Unable to load sprite hero/ghost\ne=the atlas " + std::string(ATLAS) + " has no picture ghost"));

    // The atlas is looked for in the folder part of the path, so this fails one step earlier than
    // ghost did, with its own log text.
    OutfitNamed("shoes1")._layers[0]._spriteDatas[0]->Path = "elsewhere/shoes1_pair";
    EXPECT_TRUE(OutfitNamed("shoes1").EnableIndividualOutfit(ClosetSection::shoes, 1, "-1").empty());
    EXPECT_FALSE(Shows("shoes1_pair"));
    EXPECT_TRUE(Logged("Unable to load sprite elsewhere/shoes1_pair\ne=no sprite atlas at"));
}

TEST_F(CharacterTest, AHideRulePushesThePiecesBehindTheTriggerOnceAndRestoringPutsThemBack) {
    // A second rule of the same trigger meets pieces that are moved already.
    auto twice = std::make_shared<PhotoshopToCharacterConfig>(*hero._config);
    twice->HideLayers.push_back(twice->HideLayers.front());
    hero._config = twice;
    hero.SetIndividualClosetSection(ClosetSection::necklace, "1", "-1");
    const Names before = DrawOrder();
    // The trigger daywear1_top stands at 17: each of necklace 1's three pictures goes to 17 - 3 in turn.
    ASSERT_EQ(Place("daywear1_top"), 17);
    // The target 14 is worked out once, from the trigger's place before anything moves. Picture a
    // goes to 14 and the trigger slips to 18; b goes to 14 and pushes a to 15; the hide picture
    // goes to 14 and pushes b to 15 and a to 16. The trigger ends at 17 + 3 = 20, and the three
    // pieces stand in reverse order.
    hero.SetDress(ClosetSection::daywear, "1", "-1");
    EXPECT_EQ(Place("necklace1_hide"), 14);
    EXPECT_EQ(Place("necklace1_b"), 15);
    EXPECT_EQ(Place("necklace1_a"), 16);
    EXPECT_EQ(Place("daywear1_top"), 20);
    EXPECT_FALSE(ImageNamed("necklace1_hide")->Enabled());
    EXPECT_TRUE(Shows("necklace1_a"));
    // Three records, not six, although the rule is listed twice. A second record would take a
    // moved place, such as 14, for the original one, and restoring would leave the piece there.
    ASSERT_EQ(hero._modifiedSpriteDatas.size(), 3u);
    EXPECT_EQ(hero._modifiedSpriteDatas[0]->OriginalSibling, 19);

    // Wearing another set puts the pieces back, and a piece whose picture went in the meantime is put back but
    // stays off.
    engine::ui::Image& cleared = *OutfitNamed("necklace1")._layers[0]._spriteDatas[0]->Image;
    cleared.SetSprite(engine::ui::SpritePtr());
    cleared.SetEnabled(false);
    hero.SetDress(ClosetSection::partywear, "1", "-1");
    EXPECT_EQ(DrawOrder(), before);
    EXPECT_TRUE(ImageNamed("necklace1_hide")->Enabled());
    EXPECT_FALSE(ImageNamed("necklace1_a")->Enabled());
    EXPECT_TRUE(hero._modifiedSpriteDatas.empty());
}

// A hide rule follows the outfit that shows, not the section recorded as worn. In the last case
// daywear is recorded both times, yet partywear 1 shows, so the necklace must be back in place.
TEST_F(CharacterTest, OnlyTheWornSetsHideRuleHoldsWhenASetIsPutOnAgainOrChanged) {
    using Dress = std::pair<ClosetSection, std::string_view>;
    const Dress day1{ClosetSection::daywear, "1"};
    const Dress party1{ClosetSection::partywear, "1"};
    const struct {
        std::vector<Dress> dresses;
        bool necklaceBehind;
    } cases[] = {
        // The player's refreshes put the worn set on again.
        {{day1, day1}, true},
        {{day1, party1}, false},
        {{party1, day1}, true},
        // No daywear 7: partywear 1 is shown while daywear is recorded as worn.
        {{day1, {ClosetSection::daywear, "7"}}, false},
    };
    hero.SetIndividualClosetSection(ClosetSection::necklace, "1", "-1");
    const Names before = DrawOrder();
    // The cases share one hero without a reset, so each begins with what the one before left on;
    // the second starts with the necklace already pushed back.
    for (const auto& test : cases) {
        std::string steps;
        for (const auto& [section, item] : test.dresses) {
            hero.SetDress(section, item, "-1");
            steps += ClosetSectionName(section) + "." + std::string(item) + " ";
        }
        // Any later pass, such as a pick of shoes, applies the rules again and must find the same.
        for (const std::string_view pass : {"after the sets", "after a pass over the shoes"}) {
            EXPECT_EQ(Place("necklace1_hide") == 14, test.necklaceBehind) << steps << pass;
            EXPECT_EQ(ImageNamed("necklace1_hide")->Enabled(), !test.necklaceBehind) << steps << pass;
            if (!test.necklaceBehind) {
                EXPECT_EQ(DrawOrder(), before) << steps << pass;
            }
            // This runs after the checks, so the first round sees the sets alone and the second
            // sees the figure after one more pass.
            hero.SetIndividualClosetSection(ClosetSection::shoes, "1", "-1");
        }
    }
}

TEST_F(CharacterTest, AHideRuleNeverPlacesAPieceBeforeTheFirstImage) {
    // partywear1_dress is moved to the front; the rule pushes necklace 2 behind it, at 0 - 1.
    heroObject.Find("partywear1_dress")->SetSiblingIndex(0);
    hero.SetIndividualClosetSection(ClosetSection::necklace, "2", "-1");
    // One piece is pushed, as necklace 2's ghost has no picture. The target -1 is raised to 0, the
    // necklace takes the front place and the dress slips to 1.
    hero.SetDress(ClosetSection::partywear, "1", "-1");
    EXPECT_EQ(Place("necklace2_pearl"), 0);
    EXPECT_EQ(hero._modifiedSpriteDatas.at(0)->OriginalSibling, 22);
    EXPECT_EQ(Place("partywear1_dress"), 1);
}

// Loading an item replaces the records of its own section, and necklace 9 loads nothing, so it
// replaces nothing. The outfit sets count as one group: partywear 1 drops daywear 2's record
// although the sections differ.
TEST_F(CharacterTest, TheLoadedListKeepsEachSectionsNewestRecordsAndDropsTheWornSetsOnAChange) {
    hero.SetIndividualClosetSection(ClosetSection::necklace, "1", "-1");
    hero.SetDress(ClosetSection::daywear, "2", "-1");
    hero.SetIndividualClosetSection(ClosetSection::necklace, "9", "-1");
    Names held;
    for (const SpriteDataPtr& sprite : hero._enableSpriteData) held.push_back(sprite->Name);
    EXPECT_EQ(held, (Names{"necklace1_a", "necklace1_b", "necklace1_hide", "daywear2_top"}))
        << "an item that loaded nothing keeps the section's old records";
    hero.SetDress(ClosetSection::partywear, "1", "-1");
    held.clear();
    for (const SpriteDataPtr& sprite : hero._enableSpriteData) held.push_back(sprite->Name);
    EXPECT_EQ(held, (Names{"necklace1_a", "necklace1_b", "necklace1_hide", "partywear1_dress"}));
}

TEST_F(CharacterTest, HiddenPartsSwitchOffWholeSectionsAndPassOverNamesThatAreNoSection) {
    hero.SetIndividualClosetSection(ClosetSection::necklace, "1", "-1");
    hero.SetIndividualClosetSection(ClosetSection::shoes, "1", "-1");
    Character::HiddenParts hidden;
    // The key joins section and item. "earring", which is no section, stands first, so stopping at
    // it would leave the necklace on. Daywear 2 has no entry, and asking for it does not bring
    // back what was hidden.
    hidden.Set(std::string("daywear.1"), std::vector<std::string>{"earring", "necklace", "hair"});
    hero.HideClosetSections(ClosetSection::daywear, "1", hidden);
    EXPECT_EQ(Shown(), (Names{"shoes1_pair"}));
    hero.HideClosetSections(ClosetSection::daywear, "2", hidden);
    EXPECT_EQ(Shown(), (Names{"shoes1_pair"}));
}

// Keys match without regard to case. An unknown key logs and leaves the overlays already on as
// they are.
TEST_F(CharacterTest, OverlaysAddUpUntilSwitchedOff) {
    hero.SetOverlay("WET");
    hero.SetOverlay("sand");
    EXPECT_EQ(Shown(), (Names{"overlay_wet_1", "overlay_sand_1"}));
    hero.SetOverlay("mud");
    EXPECT_TRUE(Logged("Failed to find overlay(mud)"));
    EXPECT_EQ(Shown().size(), 2u);
    hero.DisableOverlays();
    EXPECT_TRUE(Shown().empty());
}

// In the sunvara books a key may match anywhere in the name, so "t_1" is found inside
// overlay_wet_1. In the other book it must equal everything after the last slash: "wet" matches
// fx/wet, "wet_1" matches nothing.
TEST_F(CharacterTest, OverlayKeysArePartsOfANameInTheStoryBooksAndWholeLastNamesElsewhere) {
    Layer overlays = MakeLayer(
        "overlay", {Picture("overlay_wet_1", ClosetSection::overlay), Picture("fx/wet", ClosetSection::overlay)});
    const struct {
        std::string_view book;
        std::string_view key;
        std::string_view found;
    } cases[] = {
        {"sunvara_5", "wet", "overlay_wet_1"},
        {"sunvara_4", "WET", "overlay_wet_1"},
        {"sunvara_6", "t_1", "overlay_wet_1"},
        {"other", "wet", "fx/wet"},
        {"other", "WeT", "fx/wet"},
        {"other", "wet_1", ""},
    };
    for (const auto& test : cases) {
        // The way of matching depends on the current book, which is held globally by App, so it
        // has to be set before the call.
        App::SetBook(std::string(test.book));
        lines->clear();
        // The picture may fail to load in another book's folder: found is found.
        EXPECT_EQ(overlays.EnableOverlay(test.key), !test.found.empty()) << test.book << " " << test.key;
        if (test.book == "other" && !test.found.empty()) {
            // The key is logged in lower case, so "WeT" gives the same line as "wet".
            EXPECT_TRUE(Logged("Character.Layer.EnableOverlay(wet)"));
        }
    }
}

}  // namespace
}  // namespace core::testing
