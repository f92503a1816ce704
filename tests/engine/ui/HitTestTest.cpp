/*
 * Checks which graphic a tap reaches when canvases, siblings, masks, groups, cameras and sorting
 * layers compete for the same point. The tests lay overlapping images over one another, so the
 * name that comes back tells which rule decided. Where a test changes something halfway, it asks
 * again at a point used before, and only that change can account for a new answer. The last test
 * reads the list of reachable controls instead and ends with a real tap.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

class HitTestTest : public UiTest {
protected:
    // What a tap at a canvas point would hit, by name.
    std::string HitAt(float x, float y) {
        // Frames run before the raycast, so a test may change an object and ask again at once.
        Frames();
        Graphic* hit = ui.Raycast({x, y});
        return hit != nullptr ? hit->GetObject().Name() : "nothing";
    }
};

TEST_F(HitTestTest, TopCanvasThenLastSiblingTakesTheTap) {
    Object& low = MakeCanvas("Low", 0);
    Object& high = MakeCanvas("High", 5);
    // Created before the images of the lower canvas, so its win at (10, 10) comes from canvas
    // order and not from age.
    PlaceImage(high, "HighImage", {0, 0, 100, 100});
    PlaceImage(low, "First", {0, 0, 300, 300});
    // Shares 50 to 300 on both axes with First: (200, 200) lies in both, (20, 200) in First alone.
    PlaceImage(low, "Second", {50, 50, 300, 300});
    // A canvas made later but sorted lower stays beneath.
    Object& lower = MakeCanvas("Lower", -1);
    PlaceImage(lower, "Under", {0, 0, 720, 1280});

    EXPECT_EQ(HitAt(10, 10), "HighImage");
    EXPECT_EQ(HitAt(200, 200), "Second");
    EXPECT_EQ(HitAt(20, 200), "First");
    EXPECT_EQ(HitAt(600, 1000), "Under");

    // Now beneath even the canvas at -1, so First at order 0 takes the point they share.
    high.GetComponent<Canvas>()->SetSortingOrder(-5);
    EXPECT_EQ(HitAt(10, 10), "First");
    // The last sibling draws on top: moving the first one last puts it there.
    low.Find("First")->SetAsLastSibling();
    EXPECT_EQ(HitAt(200, 200), "First");
}

TEST_F(HitTestTest, SkipsWhatCannotTakeTapsButNotWhatIsMerelyInvisible) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Floor", {0, 0, 720, 1280});
    Image& clear = PlaceImage(root, "Clear", {0, 0, 100, 100});
    clear.SetColor(CLEAR);
    // Lies exactly over Clear and comes later, so a hit on Clear also shows that this one was
    // passed over.
    Image& decoration = PlaceImage(root, "Decoration", {0, 0, 100, 100});
    decoration.SetRaycastTarget(false);
    Object& faded = Place(root, "Faded", {200, 0, 100, 100});
    faded.AddComponent<Image>();
    // Sits on the same object as the image, so the group's settings are tested on its own graphic,
    // not on a child's.
    auto& group = faded.AddComponent<CanvasGroup>();
    Object& hidden = Place(root, "Hidden", {400, 0, 100, 100});
    hidden.AddComponent<Image>();
    Image& disabled = PlaceImage(root, "Disabled", {600, 0, 100, 100});

    EXPECT_EQ(HitAt(50, 50), "Clear");  // fully transparent, still a target
    EXPECT_EQ(HitAt(250, 50), "Faded");
    group.SetAlpha(0);
    EXPECT_EQ(HitAt(250, 50), "Faded");
    // This switch, not the alpha of zero before it, is what lets the tap through.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(250, 50), "Floor");
    EXPECT_EQ(HitAt(450, 50), "Hidden");
    hidden.SetActive(false);
    EXPECT_EQ(HitAt(450, 50), "Floor");
    disabled.SetEnabled(false);
    EXPECT_EQ(HitAt(650, 50), "Floor");
}

TEST_F(HitTestTest, MasksClipHitsAndNest) {
    Object& root = MakeCanvas("Canvas");
    PlaceImage(root, "Floor", {0, 0, 720, 1280});
    Object& outer = Place(root, "Outer", {100, 100, 200, 200});
    outer.AddComponent<RectMask>();
    Object& inner = Place(outer, "Inner", {100, 0, 200, 200});  // sticks out of the outer mask to the right
    inner.AddComponent<RectMask>();
    // Spans x 50 to 450 on the screen. The outer mask leaves 100 to 300 and the inner one 200 to
    // 400, so both together leave 200 to 300.
    PlaceImage(inner, "Item", {-150, 0, 400, 200});  // wider than both

    EXPECT_EQ(HitAt(150, 150), "Floor");  // inside the outer mask, left of the inner one
    EXPECT_EQ(HitAt(250, 150), "Item");   // inside both
    EXPECT_EQ(HitAt(350, 150), "Floor");  // inside the inner mask only
    // Only the inner mask's 200 to 400 still clips, which takes in 350.
    outer.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(HitAt(350, 150), "Item");
}

TEST_F(HitTestTest, CanvasTakesTapsOnlyWhileItsCameraIsActive) {
    Object& base = MakeCanvas("Base", 0);
    PlaceImage(base, "Scene", {0, 0, 720, 1280});
    Object& popups = MakeCanvas("Popups", 10);
    PlaceImage(popups, "Popup", {0, 0, 720, 1280});
    Object& eye = Object::Create("PopupCamera");
    auto& camera = eye.AddComponent<Camera>();
    popups.GetComponent<Canvas>()->SetCamera(&camera);

    EXPECT_EQ(HitAt(100, 100), "Popup");
    eye.SetActive(false);
    EXPECT_EQ(HitAt(100, 100), "Scene");
}

TEST_F(HitTestTest, NestedCanvasSortsOnItsOwnOnlyWhenItOverrides) {
    Object& back = MakeCanvas("Back", 0);
    Object& front = MakeCanvas("Front", 1);
    PlaceImage(front, "FrontImage", {0, 0, 200, 200});
    Object& nested = Place(back, "Nested", {0, 0, 200, 200});
    nested.AddComponent<Image>();
    auto& canvas = nested.AddComponent<Canvas>();
    // Without the override this order counts for nothing: the image stays with Back at 0, beneath
    // Front at 1.
    canvas.SetSortingOrder(2);

    EXPECT_EQ(HitAt(50, 50), "FrontImage");
    canvas.SetOverrideSorting(true);
    EXPECT_EQ(HitAt(50, 50), "Nested");
}

TEST_F(HitTestTest, ALayerComesOverEveryLowerLayerWhateverTheOrders) {
    // The orders run against the layers, 39 at the bottom and -5 at the top, so sorting by order
    // alone would fail here.
    Object& stage = MakeCanvas("Stage", 39);
    PlaceImage(stage, "Set", {0, 0, 720, 1280});
    Object& film = MakeCanvas("Film");
    film.GetComponent<Canvas>()->SetSortingLayer(SortingLayer::Cutscene);
    PlaceImage(film, "Frame", {0, 0, 720, 1280});
    // Nested and sorting on its own, it stays in the cut-scene's layer, just above the frame.
    Object& skip = Place(film, "Skip", {600, 1200, 100, 60});
    skip.AddComponent<Image>();
    auto& skipCanvas = skip.AddComponent<Canvas>();
    skipCanvas.SetOverrideSorting(true);
    skipCanvas.SetSortingOrder(1);
    Object& popups = MakeCanvas("Popups", -5);
    popups.GetComponent<Canvas>()->SetSortingLayer(SortingLayer::Popups);
    PlaceImage(popups, "Dialog", {0, 0, 100, 100});

    EXPECT_EQ(HitAt(500, 500), "Frame");
    EXPECT_EQ(HitAt(50, 50), "Dialog");
    EXPECT_EQ(HitAt(650, 1230), "Skip");
    // Order 1 no longer helps, since the film's whole layer lies above the one named here.
    skipCanvas.SetSortingLayer(SortingLayer::Stage);
    EXPECT_EQ(HitAt(650, 1230), "Frame") << "a nested canvas that names a layer draws in it";
}

TEST_F(HitTestTest, ReachablesListsWhatATapWouldReachWithItsLabel) {
    Object& root = MakeCanvas("Canvas");
    Object& play = Place(root, "Play", {100, 100, 200, 88});
    play.AddComponent<Image>();
    play.AddComponent<Button>();
    Place(play, "Label", {0, 0, 200, 88}).AddComponent<FakeText>().SetText("Play");
    Object& covered = Place(root, "Covered", {400, 100, 200, 88});
    covered.AddComponent<Image>();
    covered.AddComponent<Button>();
    // A later sibling over the whole of Covered, so that button cannot be reached; having no
    // button itself, the sheet is not listed either.
    PlaceImage(root, "Sheet", {400, 0, 320, 400});
    Object& off = Place(root, "Off", {100, 600, 200, 88});
    off.AddComponent<Image>();
    // Nothing covers this one; being not interactable is enough to keep it off the list.
    off.AddComponent<Button>().SetInteractable(false);
    Frames();

    const std::vector<Reachable> reachable = ui.Reachables();
    // Stops the test on a wrong count, as the lines below index the first entry.
    ASSERT_EQ(reachable.size(), 1U);
    EXPECT_EQ(reachable[0].name, "Play");
    EXPECT_EQ(reachable[0].text, "Play");
    // The middle of the button: 100 + 200 / 2 across and 100 + 88 / 2 up.
    EXPECT_EQ(reachable[0].position, Pixel(200, 144));

    EXPECT_EQ(ui.VisibleTexts(), (std::vector<std::string>{"Play"}));

    // Tapping where the list says reaches the button.
    int clicks = 0;
    play.GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    Tap(reachable[0].position);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::testing
