#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using PointerTest = UiTest;

TEST_F(PointerTest, CallsBubbleToTheFirstObjectThatHandlesThem) {
    Object& root = MakeCanvas("Canvas");
    Object& card = Place(root, "Card", {0, 0, 400, 400});
    card.AddComponent<Recorder>().journal = &journal;
    Object& row = Place(card, "Row", {0, 0, 400, 200});
    auto& silenced = row.AddComponent<Recorder>();
    silenced.journal = &journal;
    silenced.SetEnabled(false);
    PlaceImage(row, "Icon", {0, 0, 100, 100});
    Frames();

    Tap(Pixel(50, 50));
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));
    journal.clear();
    silenced.SetEnabled(true);
    Tap(Pixel(50, 50));
    EXPECT_EQ(journal, (std::vector<std::string>{"Row.down", "Row.up", "Row.click"}));
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverTheSameHandler) {
    Object& root = MakeCanvas("Canvas");
    Object& a = Place(root, "A", {0, 0, 200, 200});
    a.AddComponent<Image>();
    auto& button = a.AddComponent<Button>();
    Object& b = Place(root, "B", {300, 0, 200, 200});
    b.AddComponent<Image>();
    b.AddComponent<Recorder>().journal = &journal;
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Frames();

    Press(Pixel(100, 100));
    Frames();
    EXPECT_TRUE(button.IsPressed());
    // The press answers with its look: a slight shrink and a tint.
    EXPECT_LT(a.GetTransform().LocalScale().x, 1);
    EXPECT_LT(a.GetComponent<Image>()->GetTint().r, 1);
    // Buttons take no drags, so sliding off does not cancel the press; letting go over another object does.
    MoveTo(Pixel(400, 100));
    Release(Pixel(400, 100));
    Frames();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(a.GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(journal.empty());

    Tap(Pixel(100, 100));
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap(Pixel(100, 100));
    EXPECT_EQ(clicks, 1);

    // A group above that is not interactable switches the button off too, and it shows it.
    button.SetInteractable(true);
    auto& group = root.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap(Pixel(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(a.GetComponent<Image>()->GetTint().a, 1);
    group.SetInteractable(true);
    Frames();
    EXPECT_EQ(a.GetComponent<Image>()->GetTint(), WHITE);
    Tap(Pixel(100, 100));
    EXPECT_EQ(clicks, 2);
}

class ScrollTest : public UiTest {
protected:
    // A viewport of 400x400 units at (100, 100) holding a column of content 1000 high, its top at the top.
    void SetUp() override {
        Object& root = MakeCanvas("Canvas");
        Object& view = Place(root, "Viewport", {100, 100, 400, 400});
        view.AddComponent<Image>();
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        content = &Object::Create("Content", &view);
        Transform& transform = content->GetTransform();
        transform.SetAnchors({0, 1}, {1, 1});
        transform.SetPivot({0.5f, 1});
        transform.SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        Object& item = Place(*content, "Item", {0, 800, 400, 100});
        item.AddComponent<Image>();
        button = &item.AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        Frames();
    }
    float Top() const { return content->GetTransform().AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragPastTheThresholdScrollsAndCancelsThePress) {
    // The item is 100 to 200 units below the viewport's top edge, at y 300..400 on the canvas.
    const Vec2 start = Pixel(300, 350);
    Press(start);
    Frames();
    EXPECT_TRUE(button->IsPressed());
    DragTo(start, Pixel(300, 356), 1);  // within the threshold: still a press
    EXPECT_TRUE(button->IsPressed());
    DragTo(Pixel(300, 356), Pixel(300, 450), 4);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(scroll->Dragging());
    // Moved with the finger from where the drag began, the first move past the threshold (at 379.5), so that
    // the content does not jump.
    EXPECT_NEAR(Top(), 450 - 379.5f, 0.5f);
    Release(Pixel(300, 450));
    Frames();
    EXPECT_EQ(clicks, 0);

    Tap(Pixel(300, 450));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, CoastsAfterAFlingThenSpringsBackInsideTheEnds) {
    const Vec2 start = Pixel(300, 150);
    Press(start);
    Frames();
    // A quick flick upwards: 300 units in five frames.
    DragTo(start, Pixel(300, 450), 5);
    Release(Pixel(300, 450));
    Frames();
    const float released = Top();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 1000);
    Frames(10);
    EXPECT_GT(Top(), released + 50);  // coasting on
    EXPECT_LT(scroll->Velocity().y, speed);
    Frames(600);
    // At rest again, and no further than the end: 1000 of content in a 400 view leaves 600 to scroll.
    EXPECT_EQ(scroll->Velocity(), Vec2{});
    EXPECT_LE(Top(), 600.5f);
    EXPECT_GE(Top(), released);
    EXPECT_NEAR(scroll->NormalisedPosition().y, std::clamp(1 - Top() / 600, 0.0f, 1.0f), 1e-3f);
}

TEST_F(ScrollTest, ElasticPullGivesAndReturnsClampedNeverLeaves) {
    // Pulled down past the top by 200: the rubber shows less than that, then springs back to the start.
    Press(Pixel(300, 450));
    Frames();
    DragTo(Pixel(300, 450), Pixel(300, 250), 4);
    EXPECT_LT(Top(), 0);
    EXPECT_GT(Top(), -200);
    Release(Pixel(300, 250));
    Frames(120);
    EXPECT_NEAR(Top(), 0, 0.5f);

    scroll->SetMovement(MovementType::Clamped);
    Press(Pixel(300, 450));
    Frames();
    DragTo(Pixel(300, 450), Pixel(300, 250), 4);
    EXPECT_NEAR(Top(), 0, 0.01f);
    Release(Pixel(300, 250));
    Frames();

    // The wheel scrolls too, and clamps at the far end.
    ui.HandleInput(WheelEvent{{0, -100}, Pixel(300, 300)});
    Frames();
    EXPECT_NEAR(Top(), 600, 0.01f);
    scroll->SetNormalisedPosition({0, 0.5f});
    EXPECT_NEAR(Top(), 300, 0.01f);
}

TEST_F(PointerTest, BackKeyIsPressedForOneFrameAndHeldUntilReleased) {
    ui.HandleInput(KeyEvent{true, Key::Escape});
    Frames();
    EXPECT_TRUE(ui.Events().BackPressed());
    EXPECT_TRUE(ui.Events().BackHeld());
    Frames();
    EXPECT_FALSE(ui.Events().BackPressed());
    EXPECT_TRUE(ui.Events().BackHeld());
    ui.HandleInput(KeyEvent{false, Key::Escape});
    Frames();
    EXPECT_FALSE(ui.Events().BackHeld());
}

}  // namespace
}  // namespace engine::ui::testing
