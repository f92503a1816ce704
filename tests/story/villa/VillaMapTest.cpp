// The villa map's own behaviour on the book's map and on small maps of the test's: where each option goes, what
// its pin shows, the faces, the opening pan, the drag, the hint and the close.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "story/villa/CharacterVillaManager.h"
#include "story/villa/DragVillaPlane.h"
#include "tests/story/villa/VillaFixture.h"

namespace core::testing {
namespace {

// The opening pan's legs and the time the close takes, with a little to spare.
constexpr double PAN_OVER_SECONDS = 5;
// This comes to 1.75 s. The closing test has already let 0.3 s pass when it waits this long, so
// the map gets 2.05 s in all to go away.
constexpr double CLOSE_SECONDS = 0.25 + 1.2 + 0.3;

// A null image or one without a sprite gives an empty name, so a missing picture fails the
// comparison instead of crashing the test. Paths are lowered here, and expected paths have to be
// lower case too.
std::string SpriteName(const engine::ui::Image* image) {
    return image != nullptr && image->GetSprite() ? base::ToLower(image->GetSprite()->path) : std::string();
}

// Each image adds 1 or 0. Ring and Star are left out by name because they carry pictures without
// being faces, and a slot with no sprite counts as nothing.
int ShownFaces(const engine::Object& cluster) {
    int shown = 0;
    for (const engine::ui::Image* image : cluster.GetComponentsInChildren<engine::ui::Image>(false)) {
        shown += image->GetSprite() && image->GetObject().Name() != "Ring" && image->GetObject().Name() != "Star";
    }
    return shown;
}

using VillaMapTest = VillaTest;

// The index ties everything together: option i owns buttons[i], optionsNames[i] and the cluster
// called "portrait" plus i, whether it becomes a pin or a plain button.
TEST_F(VillaMapTest, OptionsFindTheirPlaceInAnyCaseOrJoinTheColumn) {
    struct Case {
        std::string text;
        std::string place;  // "" for the column of plain buttons
        std::string names;  // the option's text once the map has read it
        int faces;
    };
    // "pOOL : dario, Ines" splits at the colon: the place is trimmed and lowered to "pool" for
    // matching, and the names are raised to "DARIO, INES". The star before Beach is dropped from
    // its place name. Attic is parsed the same way but matches no place, and a text without a
    // colon stays as written with an empty place name.
    const std::vector<Case> cases = {
        {"pOOL : dario, Ines", "Pool", "DARIO, INES", 2},
        {"*Beach: tobin", "Beach", "TOBIN", 1},
        {"Attic: dario, ines", "", "DARIO, INES", 0},
        {"Just keep walking", "", "Just keep walking", 0},
    };
    std::vector<std::string> texts;
    texts.reserve(cases.size());
    for (const Case& c : cases) texts.push_back(c.text);
    OpenVillaManager* map = ShowMap(texts);
    // The size comes from a fresh copy of the template, since the map has by now altered the
    // buttons it was given; the plain ones must be exactly 4 larger than this.
    const float plainSize =
        assets.LoadTemplate("ui/OptionTemplate")->Instantiate().GetComponent<NarrativeOption>()->Text->Settings().size;
    ASSERT_NE(map, nullptr);
    // No frame has run yet, so the loaded callback must have been called before Show returned.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(map->GetObject().Name(), "Villa");
    EXPECT_EQ(map->optionsNames, (std::vector<std::string>{"pool", "beach", "attic", ""}));
    // The clusters start at scale 0 and pop in after a short pause, so the scale check at the end
    // of the loop needs this wait.
    Seconds(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        NarrativeOption& button = *buttons[i];
        EXPECT_EQ(button.RawText, c.names);
        EXPECT_TRUE(button.GetObject().ActiveSelf());
        const engine::Object* holder = button.GetObject().Parent();
        ASSERT_NE(holder, nullptr);
        const engine::Object* cluster = nullptr;
        if (c.place.empty()) {
            EXPECT_EQ(holder, map->instancePoint.Get()) << "a plain button at the bottom";
            EXPECT_TRUE(button.Text->Enabled());
            EXPECT_EQ(button.Text->Settings().size, plainSize + 4);
            EXPECT_EQ(button.Text->Settings().alignment.horizontal, engine::ui::HorizontalAlignment::Center);
            // A plain option has a cluster as well, beside its button in the column. It must exist
            // and show no faces, even for Attic, whose text names two characters.
            cluster = map->instancePoint->Find("portrait" + std::to_string(i));
        } else {
            const engine::Object* place = map->GetObject().FindDeep(c.place);
            ASSERT_NE(place, nullptr);
            EXPECT_TRUE(holder->IsChildOf(*place));
            EXPECT_FALSE(button.Text->Enabled()) << "the pin's button is only its hit area";
            // The search takes in inactive children too, so a picture that is merely hidden for
            // now must also be transparent.
            for (const engine::ui::Image* image : button.GetObject().GetComponentsInChildren<engine::ui::Image>(true)) {
                EXPECT_EQ(image->GetColor().a, 0);
            }
            // The button must be as wide as the area two levels above it. World bounds are
            // compared so that scaling counts, and the local width must be above zero because two
            // empty areas would also be equal.
            const engine::Rect area = holder->Parent()->GetTransform().LocalRect();
            EXPECT_EQ(button.GetTransform().WorldBounds().width, holder->Parent()->GetTransform().WorldBounds().width);
            EXPECT_GT(area.width, 0);
            // The number of faces picks the group picture: two names at the pool lead to "_group
            // pin 2", one at the beach to "_group pin 1".
            const auto* group = place->FindDeep("Group")->GetComponent<engine::ui::Image>();
            EXPECT_EQ(SpriteName(group),
                      base::ToLower("Books/BooksData/sunvara_6/Navigation/_group pin " + std::to_string(c.faces)));
            EXPECT_EQ(group->GetColor().a, 1);
            cluster = place->FindDeep("portrait" + std::to_string(i));
        }
        ASSERT_NE(cluster, nullptr);
        EXPECT_EQ(ShownFaces(*cluster), c.faces);
        EXPECT_EQ(cluster->GetTransform().LocalScale().x, 1) << "popped in";
    }
    // The names piece names the faces, in its order: the book's own map faces.
    const engine::Object* pool = map->GetObject().FindDeep("portrait0");
    // Two faces use the slots TwoA and TwoB. Dario is written first in the option, so his face
    // must be in TwoA; a swapped order would still pass the count above.
    EXPECT_EQ(SpriteName(pool->FindDeep("TwoA")->GetComponent<engine::ui::Image>()),
              "books/booksdata/sunvara_6/navigation/_dario_nav");
    EXPECT_EQ(SpriteName(pool->FindDeep("TwoB")->GetComponent<engine::ui::Image>()),
              "books/booksdata/sunvara_6/navigation/_ines_nav");
}

TEST_F(VillaMapTest, TheBooksMapsHoldEveryPlaceItsEpisodesName) {
    const std::pair<std::string, std::vector<std::string>> maps[] = {
        {"Villa", {"Pool", "Terrace", "Bedroom", "Garden", "Beach"}},
        {"openCasa", {"Kitchen", "Lounge", "Rooftop"}},
    };
    for (const auto& [name, places] : maps) {
        std::vector<std::string> texts;
        for (const std::string& place : places) texts.push_back(place + ": dario");
        const OpenVillaManager* map = ShowMap(texts, {}, "night", "false", name);
        ASSERT_NE(map, nullptr);
        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(name + " " + places[i]);
            const engine::Object& pin = buttons[i]->GetObject();
            EXPECT_NE(pin.Parent(), map->instancePoint.Get()) << "not in the row at the bottom";
            EXPECT_TRUE(pin.ActiveInHierarchy()) << "on a place that shows";
            // Walking up from the button finds the place that holds it. Comparing that name shows
            // that the option reached its own place and not just any pin on the map.
            const auto* place = pin.GetComponentInParent<OpenVillaManager::OpenVillaPositions>();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->name, places[i]);
        }
        EXPECT_FALSE(Logged("OPENVILLA - Not found")) << name << " has its own pictures";
    }
}

// A map of the test's own: the places given, each with faces in a row and, when asked, a sparkle.
std::string SmallMap(const std::vector<std::string>& places, bool particles) {
    // Two strings grow side by side: the references for the manager's list, such as " #Deck
    // #Shore", and the objects they point to. Names are built from the place, so each reference
    // such as "#DeckHit" has a single target. An empty list gives a map with no places at all.
    std::string positions;
    std::string objects;
    for (const std::string& place : places) {
        positions += " #" + place;
        // With particles asked for, the attribute and the inactive Glow object are added together;
        // one without the other would leave a dangling reference or a sparkle that nothing lights.
        objects += "<object name=\"" + place + "\"><OpenVillaPositions name=\"" + place + "\" characters=\"#" + place +
                   "Faces\" button=\"#" + place + "Hit\"" + (particles ? " particles=\"#" + place + "Glow\"" : "") +
                   "/><object name=\"" + place + "Faces\"><HorizontalLayout/></object><object name=\"" + place +
                   "Area\" width=\"100\" height=\"80\"><object name=\"" + place + "Hit\"/></object>" +
                   (particles ? "<object name=\"" + place + "Glow\" active=\"false\"/>" : "") + "</object>";
    }
    return "<object name=\"Map\" anchor=\"stretch\"><Canvas/><OpenVillaManager instancePoint=\"#Column\" "
           "characterPortrait=\"#Faces\" dragVilla=\"#Plane\" openVillaPositions=\"" +
           positions + "\"/><object name=\"Plane\"><DragVillaPlane roots=\"#Plane\" panDuration=\"0.2\"/>" + objects +
           "</object><object name=\"Column\"/><object name=\"Faces\" use=\"Prefabs/VillaPortraits\" "
           "active=\"false\"/></object>";
}

TEST_F(VillaMapTest, FacesInARowSpreadByTheirCount) {
    // The content has to be in place before ShowMap, which looks for the map under the book's
    // Prefabs folder by the name passed last, here "Row".
    AddContent("Books/BooksData/sunvara_6/Prefabs/Row.xml", SmallMap({"Deck", "Shore"}, true));
    OpenVillaManager* map = ShowMap({"Deck: ines, dario", "Shore: ines, dario, tobin"}, {}, "day", "false", "Row");
    ASSERT_NE(map, nullptr);
    const auto spacing = [&](std::string_view place) {
        return map->GetObject().FindDeep(std::string(place) + "Faces")->GetComponent<engine::ui::HorizontalLayout>();
    };
    // SmallMap's rows set no spacing of their own, so these values come from the map: two faces
    // give -120 and three give -50. They must be set by the time Show returns, as no frame runs in
    // between.
    EXPECT_EQ(spacing("Deck")->Spacing(), -120);
    EXPECT_EQ(spacing("Shore")->Spacing(), -50);
}

TEST_F(VillaMapTest, AClusterShowsUpToFourFacesAndTheStarOfAnImportantChoice) {
    const auto cluster = assets.LoadTemplate("Prefabs/VillaPortraits");
    ASSERT_TRUE(cluster);
    const engine::ui::SpritePtr face = sprites.Find("ui/icon_star");
    ASSERT_TRUE(face);
    // The counts run one past the four faces a cluster can show. Five is not cut down to four: no
    // face appears and the count is logged.
    for (int count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        lines->clear();
        engine::Object& made = cluster->Instantiate();
        made.SetActive(true);
        CharacterVillaManager& faces = *made.GetComponent<CharacterVillaManager>();
        // Only the count of three is marked important, so the star is checked both shown and
        // hidden.
        faces.Initialize(std::vector<engine::ui::SpritePtr>(static_cast<std::size_t>(count), face), count == 3);
        Seconds(0.05);
        EXPECT_EQ(made.GetTransform().LocalScale().x, 0) << "a pause first";
        Seconds(0.7);
        EXPECT_EQ(made.GetTransform().LocalScale().x, 1);
        EXPECT_EQ(faces.star->GetTransform().LocalScale().x, count == 3 ? 1 : 0);
        EXPECT_EQ(ShownFaces(made), count <= 4 ? count : 0);
        EXPECT_EQ(Logged("CHARACTER COUNT: 5 > 4"), count == 5);
        engine::Destroy(made);
    }
}

TEST_F(VillaMapTest, TheOpeningPanEndsWhereMostPinsAre) {
    struct Case {
        std::vector<std::string> sides;
        DragVillaPlane::PanEnd end;
    };
    // Sides are counted without regard to case, so "left" and "LEFT" make two against one. On a
    // tie, right wins over left and center over left, and an empty list ends in the center.
    const Case cases[] = {
        {{"left", "LEFT", "right"}, DragVillaPlane::PanEnd::Left},
        {{"left", "right"}, DragVillaPlane::PanEnd::Right},
        {{"left", "center"}, DragVillaPlane::PanEnd::Center},
        {{"right", "center", "Center"}, DragVillaPlane::PanEnd::Center},
        {{}, DragVillaPlane::PanEnd::Center},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragVillaPlane::PanEndFor(c.sides), c.end) << ::testing::PrintToString(c.sides);
    }
    // On the book's map: two places on the left and one on the right end the pan on the left, the picture moved
    // right by the pan's reach.
    OpenVillaManager* map = ShowMap({"Garden: ines", "Bedroom: dario", "Beach: tobin"});
    ASSERT_NE(map, nullptr);
    DragVillaPlane& plane = *map->dragVilla;
    EXPECT_TRUE(plane.firstTouchAnim);
    EXPECT_EQ(plane.GetTransform().AnchoredPosition().x, plane.panLimit) << "the pan starts on the left";
    // The pan starts and ends at the same x here, so only this look partway through proves that
    // the picture moved at all.
    Seconds(plane.panDuration * 0.5);
    EXPECT_LT(plane.GetTransform().AnchoredPosition().x, plane.panLimit);
    Seconds(PAN_OVER_SECONDS);
    EXPECT_FALSE(plane.firstTouchAnim);
    EXPECT_EQ(plane.GetTransform().AnchoredPosition().x, plane.panLimit);
}

TEST_F(VillaMapTest, APressStopsThePanAndADragFollowsWithinTheClamp) {
    OpenVillaManager* map = ShowMap({"Pool: ines", "Beach: dario"});
    ASSERT_NE(map, nullptr);
    DragVillaPlane& plane = *map->dragVilla;
    // The pan has to be still running at this point, or the press below would have nothing to
    // stop.
    Seconds(0.3);
    ASSERT_TRUE(plane.firstTouchAnim);
    const engine::Vec2 middle{360, 900};
    Pointer(engine::PointerPhase::Down, middle);
    EXPECT_FALSE(plane.firstTouchAnim) << "the press ends the pan";
    const float stopped = plane.RootX();
    Seconds(0.5);
    EXPECT_EQ(plane.RootX(), stopped);
    Pointer(engine::PointerPhase::Up, middle);

    // A long drag to the right ends at the clamp, and the picture coasts on a little after the release.
    Drag({100, 900}, {700, 900});
    // Drag ends with one frame after the release. The picture must still be short of the clamp
    // then, or there would be no coasting left to see.
    const float released = plane.RootX();
    Seconds(0.1);
    EXPECT_GT(plane.RootX(), released) << "inertia";
    Seconds(2);
    EXPECT_NEAR(plane.RootX(), plane.maxX, 0.01);
    EXPECT_LE(plane.RootX(), plane.maxX);
    const float rest = plane.RootX();
    Seconds(0.5);
    EXPECT_EQ(plane.RootX(), rest) << "the inertia has died away";

    // The pointer travels 2200 pixels to the left, far beyond the window, so that the picture
    // crosses from one clamp to the other in a single drag.
    Drag({700, 900}, {-1500, 900});
    Seconds(2);
    EXPECT_NEAR(plane.RootX(), plane.minX, 0.01);
    EXPECT_GE(plane.RootX(), plane.minX);

    // A drag that would bring the picture within the dead zone of the middle does not change the target.
    const float before = plane.dx;
    Pointer(engine::PointerPhase::Down, {100, 900});
    // From rest at minX, a move of -minX - 0.02 map units would put the picture at -0.02, just
    // short of the middle. The factor turns map units into the pointer's distance.
    Pointer(engine::PointerPhase::Move, {100 + (-plane.minX - 0.02f) * DragVillaPlane::CANVAS_UNITS_PER_MAP_UNIT, 900});
    EXPECT_EQ(plane.dx, before);
    Pointer(engine::PointerPhase::Up, {100 + (-plane.minX - 0.02f) * DragVillaPlane::CANVAS_UNITS_PER_MAP_UNIT, 900});
}

TEST_F(VillaMapTest, TheHintHoldsTheMapStillUntilItIsClosed) {
    // The flag is given as "True" here and "false" elsewhere, so the capital letter must not keep
    // the hint from showing.
    OpenVillaManager* map = ShowMap({"Pool: ines"}, {}, "day", "True");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->tutorial->ActiveSelf());
    EXPECT_FALSE(map->dragVilla->enable);
    auto* animation = map->tutorial->GetComponent<engine::motion::Animation>();
    EXPECT_TRUE(animation->IsPlaying(OpenVillaManager::TUTORIAL_IN));
    // Waiting out the time of an opening pan first means that a later change of x could only come
    // from the drag.
    Seconds(PAN_OVER_SECONDS);
    const float x = map->dragVilla->RootX();
    Drag({100, 600}, {600, 600});
    Seconds(1);
    EXPECT_EQ(map->dragVilla->RootX(), x) << "no drag while the hint shows";

    const engine::Object* ok = map->tutorial->FindDeep("Ok");
    ASSERT_NE(ok, nullptr);
    Seconds(3);
    Tap(PixelOf(*ok));
    // The map is free as soon as Ok is tapped, while the hint itself stays active until its
    // closing animation has played.
    EXPECT_TRUE(map->dragVilla->enable);
    Seconds(0.2);
    EXPECT_TRUE(animation->IsPlaying(OpenVillaManager::TUTORIAL_OUT));
    EXPECT_TRUE(map->tutorial->ActiveSelf());
    Seconds(2);
    EXPECT_FALSE(map->tutorial->ActiveSelf());
    // This is the same drag that did nothing before. That it moves the map now shows the hint was
    // what held it, not the path of the drag.
    Drag({100, 600}, {600, 600});
    Seconds(1);
    EXPECT_NE(map->dragVilla->RootX(), x);

    // Without the hint flag the hint stays hidden and the map moves from the start.
    lines->clear();
    OpenVillaManager* second = ShowMap({"Pool: ines"}, {}, "day", "false");
    EXPECT_FALSE(second->tutorial->ActiveSelf());
    EXPECT_TRUE(second->dragVilla->enable);
}

TEST_F(VillaMapTest, ThePictureFollowsTheTimeOfDayAndFallsBackWhenMissing) {
    // "late_night" has no picture of its own name here: it leads to the same Villa_night picture
    // as night.
    OpenVillaManager* night = ShowMap({"Pool: ines"}, {}, "late_night");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(SpriteName(night->villaImage.Get()),
              base::ToLower("Books/BooksData/sunvara_6/Scenes/OpenVilla/Villa_night"));
    engine::Destroy(night->GetObject());
    OpenVillaManager* day = ShowMap({"Pool: ines"}, {}, "day");
    EXPECT_EQ(SpriteName(day->villaImage.Get()), base::ToLower("Books/BooksData/sunvara_6/Scenes/OpenVilla/Villa_day"));
    EXPECT_FALSE(Logged("OPENVILLA - Not found"));
    engine::Destroy(day->GetObject());

    // A map the book lacks: the built-in one, and its pictures by the same rule.
    OpenVillaManager* other = ShowMap({"Pool: ines"}, {}, "night", "false", "Attic");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(
        Logged("OPENVILLA - No Season Villa found at <Books/BooksData/sunvara_6/Prefabs/Attic> - Using "
               "default S4 version..."));
    // The built-in map takes the name that was asked for, and its picture is first sought under
    // that name too, as Attic_night, before the built-in picture is used.
    EXPECT_EQ(other->GetObject().Name(), "Attic");
    EXPECT_TRUE(
        Logged("OPENVILLA - Not found OpenVilla Image: Books/BooksData/sunvara_6/Scenes/OpenVilla/Attic_night"));
    EXPECT_EQ(SpriteName(other->villaImage.Get()),
              base::ToLower("Books/BooksData/sunvara_4/Scenes/Backgrounds/SV1S4_main_openVilla_night 2048x2048"));

    // A book missing from the catalogue still shows its options, without faces.
    lines->clear();
    App::SetBook("sunvara_9");
    OpenVillaManager* unknown = ShowMap({"Pool: ines"});
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(Logged("Book not found"));
    // The three steps up go from the button to its holder, to the area and to the place, so the
    // option still became a pin.
    EXPECT_EQ(buttons[0]->GetObject().Parent()->Parent()->Parent()->Name(), "Pool");
}

TEST_F(VillaMapTest, ClosingLightsThePlaceUpFadesAndRemovesTheMap) {
    struct Case {
        std::string what;
        std::string map;  // "" for the book's own
        std::vector<std::string> options;
        int chosen;
        std::string lit;  // the sparkle object that lights up: a place's own, or the copy under the button
    };
    AddContent("Books/BooksData/sunvara_6/Prefabs/Bare.xml", SmallMap({}, false));
    AddContent("Books/BooksData/sunvara_6/Prefabs/Dull.xml", SmallMap({"Deck"}, false));
    std::string spaced = SmallMap({"Deck"}, true);
    const std::string named = "OpenVillaPositions name=\"Deck\"";
    // Only the name attribute gets the spaces, while the object and the references to it stay
    // "Deck". The option "deck" must therefore match " Deck " by trimming and ignoring case.
    spaced.replace(spaced.find(named), named.size(), "OpenVillaPositions name=\" Deck \"");
    AddContent("Books/BooksData/sunvara_6/Prefabs/Spaced.xml", spaced);
    // The chosen number counts options, not places: in the Dull map 1 means "Stay in", although
    // the map has a single place. A map with no places or no sparkles has nothing to light and
    // must still close.
    const Case cases[] = {
        {"a place of the map", "", {"Pool: ines", "Beach: dario"}, 1, "Beach"},
        {"an option without a place", "", {"Pool: ines", "Stay in"}, 1, "copy"},
        {"a map without places", "Bare", {"Stay in"}, 0, ""},
        {"a map without sparkles", "Dull", {"Deck: ines", "Stay in"}, 1, ""},
        {"a place named with spaces around", "Spaced", {"deck: ines"}, 0, "DeckGlow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenVillaManager* shown = ShowMap(c.options, {}, "day", "false", c.map.empty() ? "Villa" : c.map);
        ASSERT_NE(shown, nullptr);
        // The Ref turns false once the map is destroyed, which the plain pointer cannot tell; it
        // is what the checks after the close rely on.
        const engine::Ref<OpenVillaManager> map(shown);
        EXPECT_EQ(OpenVillaManager::Find(), shown);
        map->Close(c.chosen);
        EXPECT_TRUE(map->isClosed);
        if (c.lit == "copy") {
            const auto* first = map->openVillaPositions.front().Get();
            EXPECT_FALSE(first->particles->ActiveSelf()) << "the first place keeps its own";
            const engine::Object& button = buttons[static_cast<std::size_t>(c.chosen)]->GetObject();
            // An option without a place borrows the first place's sparkle as a copy under its own
            // button. The original stays dark, and the copy's x of 0 puts it on the button instead
            // of at the first place's offset.
            const engine::Object* copy = button.Find(first->particles->Name() + "(Clone)");
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->ActiveSelf());
            EXPECT_EQ(copy->GetTransform().LocalPosition().x, 0);
        } else if (!c.lit.empty()) {
            // The book's places each hold a "Glow"; the test's maps name theirs after the place.
            const engine::Object* place = map->GetObject().FindDeep(c.lit);
            EXPECT_TRUE((c.map.empty() ? place->FindDeep("Glow") : place)->ActiveSelf());
            if (c.map.empty()) {
                EXPECT_FALSE(map->GetObject().FindDeep("Pool")->FindDeep("Glow")->ActiveSelf());
            }
        }
        // The fade must start between 0.2 and 0.3 s after the close. The map is gone by 2.05 s,
        // and the fade, which outlives it or ends with it, by 2.35 s.
        Seconds(0.2);
        EXPECT_EQ(Fades(), 0);
        Seconds(0.1);
        EXPECT_EQ(Fades(), 1) << "the fade starts";
        Seconds(CLOSE_SECONDS);
        EXPECT_FALSE(map) << "the map is gone";
        EXPECT_EQ(OpenVillaManager::Find(), nullptr);
        Seconds(0.3);
        EXPECT_EQ(Fades(), 0) << "and so is its fade";
    }
}

}  // namespace
}  // namespace core::testing
