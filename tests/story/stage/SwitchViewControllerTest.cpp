/*
 * Builds a small stage by hand and checks how SwitchViewController moves it between the full view
 * (BODY) and the close-up (CLOSE). Each slot is a SwitchViewTransition that moves its own object
 * towards a focus anchor or an aside anchor, while the controller handles the background, the
 * separator line and the speech panel. The controller first needs a start-up time, so tests call
 * Settle before they switch. A focus can be set only in the close-up, and returning to the full
 * view clears it.
 */
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "story/stage/SwitchViewController.h"
#include "story/stage/SwitchViewTransition.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using Status = SwitchViewController::SwitchViewStatus;

// A stage of three slots, each with its own close-up anchors, a zooming background, one frame line and the
// player's speech panel.
class SwitchViewControllerTest : public CoreTest {
protected:
    SwitchViewControllerTest() {
        engine::Object& stage = engine::Object::Create("Stage");
        controller = &stage.AddComponent<SwitchViewController>();
        // The tests wait 0.3 s after a change, so the duration has to stay below that for the
        // final positions to be reached.
        controller->transitionDuration = 0.2f;
        // The three points are the place in the full view, the place in focus and the place aside.
        // Each slot has different start and aside points, except the narrator, whose three points
        // are equal so that it never appears to move.
        controller->player = Slot(stage, "Player", {0, -300}, {0, -200}, {-250, -300});
        controller->marovan1 = Slot(stage, "Marovan1", {-200, 0}, {0, 0}, {-300, 0});
        controller->marovan2 = Slot(stage, "Marovan2", {200, 0}, {0, 0}, {300, 0});
        controller->narrator = Slot(stage, "Narrator", {0, 400}, {0, 400}, {0, 400});
        engine::Object& background = engine::Object::Create("Background", &stage);
        engine::Object::Create("Picture", &background);
        controller->background = engine::Ref<engine::Object>(&background);
        controller->separatorImages.emplace_back(
            &engine::Object::Create("Line", &stage).AddComponent<engine::ui::Image>());
        engine::Object& panel = engine::Object::Create("PlayerDialog", &stage);
        panel.GetTransform().SetAnchoredPosition({0, -500});
        controller->playerDialogTransform = engine::Ref<engine::Object>(&panel);
        engine::Object& panelAnchor = engine::Object::Create("PlayerDialogFocus", &stage);
        panelAnchor.GetTransform().SetAnchoredPosition({0, -420});
        controller->playerDialogFocusTransform = engine::Ref<engine::Object>(&panelAnchor);
        // Both items start active. That lets a test tell "not touched yet" from "switched": after
        // a real change to either view exactly one of them is active.
        controller->focusDialogItems.emplace_back(&engine::Object::Create("CloseOnly", &stage));
        controller->outOfFocusDialogItems.emplace_back(&engine::Object::Create("BodyOnly", &stage));
    }

    engine::Ref<SwitchViewTransition> Slot(engine::Object& stage, std::string name, engine::Vec2 start,
                                           engine::Vec2 focus, engine::Vec2 aside) {
        engine::Object& slot = engine::Object::Create(name, &stage);
        slot.GetTransform().SetAnchoredPosition(start);
        engine::Object& focusAnchor = engine::Object::Create(name + "Focus", &stage);
        focusAnchor.GetTransform().SetAnchoredPosition(focus);
        // Only the focus anchor gets a scale. The close-up test nevertheless expects 1.3 for slots
        // that stand aside, so the scale there does not follow the aside anchor.
        focusAnchor.GetTransform().SetLocalScale(1.3f);
        engine::Object& asideAnchor = engine::Object::Create(name + "Aside", &stage);
        asideAnchor.GetTransform().SetAnchoredPosition(aside);
        auto& element = slot.AddComponent<SwitchViewTransition>();
        element.objective = engine::Ref<engine::Object>(&slot);
        element.focusTransform = engine::Ref<engine::Object>(&focusAnchor);
        element.outOfFocusTransform = engine::Ref<engine::Object>(&asideAnchor);
        return engine::Ref<SwitchViewTransition>(&element);
    }

    // Adds a tenth of a second to the start-up time so that rounding over many frames cannot leave
    // the controller just short of being ready.
    void Settle() { Seconds(SwitchViewController::START_UP_SECONDS + 0.1); }
    static engine::Vec2 At(const engine::Ref<SwitchViewTransition>& element) {
        return element->objective->GetTransform().AnchoredPosition();
    }
    static float Scale(const engine::Ref<SwitchViewTransition>& element) {
        return element->objective->GetTransform().LocalScale().x;
    }
    // Reads the picture inside the background object, since that child is what gets zoomed.
    float BackgroundScale() const { return controller->background->Child(0).GetTransform().LocalScale().x; }
    engine::Vec2 PanelAt() const { return controller->playerDialogTransform->GetTransform().AnchoredPosition(); }

    SwitchViewController* controller = nullptr;
};

TEST_F(SwitchViewControllerTest, TheCloseUpIsRefusedWhileTheStageSettles) {
    Frames(1);
    // Comes after a single frame, well within the start-up time. The request is dropped, not
    // queued: the status stays BODY later on too.
    controller->SwitchView(Status::CLOSE);
    EXPECT_TRUE(Logged("Skip SwitchView due is initializing..."));
    EXPECT_EQ(controller->currentStatus, Status::BODY);
    EXPECT_FALSE(controller->IsInitialized());
    // Longer than the transition of 0.2 s, so a zoom started by mistake would have changed the
    // scale by now.
    Seconds(0.5);
    EXPECT_EQ(BackgroundScale(), 1.0f);
    EXPECT_TRUE(controller->focusDialogItems[0]->ActiveSelf()) << "nothing was hidden or shown";

    Settle();
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_TRUE(Logged("...SwitchView Initialized"));
}

TEST_F(SwitchViewControllerTest, TheSpeakerTakesTheFocusAndANarratorLineKeepsOrGivesItToThePlayer) {
    Settle();
    // Without the close-up the call leaves the focus empty, so a line spoken in the full view has
    // no effect on a later close-up.
    controller->SetCurrentFocus(controller->marovan1.Get());
    EXPECT_FALSE(controller->currentFocus) << "no focus in the full view";

    controller->SwitchView(Status::CLOSE);
    Seconds(0.3);
    EXPECT_EQ(controller->currentStatus, Status::CLOSE);
    EXPECT_NEAR(BackgroundScale(), 1.2f, 1e-4);
    EXPECT_NEAR(controller->separatorImages[0]->Alpha(), 0, 1e-4);
    EXPECT_EQ(PanelAt(), (engine::Vec2{0, -420}));
    EXPECT_FALSE(controller->outOfFocusDialogItems[0]->ActiveSelf());
    EXPECT_TRUE(controller->focusDialogItems[0]->ActiveSelf());
    // Entering the close-up moves the background and the panel at once, but a slot moves only
    // after SetCurrentFocus has chosen someone.
    EXPECT_EQ(At(controller->marovan1), (engine::Vec2{-200, 0})) << "the slots wait for a focus";

    bool marovan1OnStage = true;
    // Reports every slot as occupied except the first contestant's, whose answer follows the flag.
    // This is how the controller learns that a focused contestant has left.
    controller->holdsCharacter = [&](const SwitchViewTransition& element) {
        return &element != controller->marovan1.Get() || marovan1OnStage;
    };
    const struct {
        const char* line;
        SwitchViewTransition* given;
        bool marovan1OnStage;
        const engine::Ref<SwitchViewTransition>* focused;
    } lines[] = {
        {"a line without a slot before anyone spoke", nullptr, true, &controller->player},
        {"the first contestant speaks", controller->marovan1.Get(), true, &controller->marovan1},
        {"a line without a slot keeps the contestant", nullptr, true, &controller->marovan1},
        {"the narrator's line puts the player in focus", controller->narrator.Get(), true, &controller->player},
        {"the first contestant again", controller->marovan1.Get(), true, &controller->marovan1},
        {"once the contestant left, the player", nullptr, false, &controller->player},
        {"the second contestant speaks", controller->marovan2.Get(), true, &controller->marovan2},
    };
    const std::pair<const engine::Ref<SwitchViewTransition>*, engine::Vec2> focusAnchors[] = {
        {&controller->player, {0, -200}}, {&controller->marovan1, {0, 0}}, {&controller->marovan2, {0, 0}}};
    const std::pair<const engine::Ref<SwitchViewTransition>*, engine::Vec2> asideAnchors[] = {
        {&controller->player, {-250, -300}}, {&controller->marovan1, {-300, 0}}, {&controller->marovan2, {300, 0}}};
    for (const auto& line : lines) {
        marovan1OnStage = line.marovan1OnStage;
        // The flag must be set before this call, because the choice of focus depends on whether
        // the slot still holds its character.
        controller->SetCurrentFocus(line.given);
        Seconds(0.3);
        EXPECT_EQ(controller->currentFocus.Get(), line.focused->Get()) << line.line;
        for (std::size_t i = 0; i < std::size(focusAnchors); ++i) {
            const auto& element = *focusAnchors[i].first;
            // Compares the addresses of the controller's own references, which is why the tables
            // store pointers to them and the loop takes element by reference. When the second
            // contestant speaks, that slot must be at {0, 0}, the first at {-300, 0} and the
            // player at {-250, -300}.
            const bool inFocus = &element == line.focused;
            EXPECT_EQ(At(element), inFocus ? focusAnchors[i].second : asideAnchors[i].second) << line.line << " " << i;
            EXPECT_NEAR(Scale(element), 1.3f, 1e-4) << line.line << " " << i;
        }
    }
}

TEST_F(SwitchViewControllerTest, TheFullViewPutsEverythingBack) {
    Settle();
    controller->SwitchView(Status::CLOSE);
    controller->SetCurrentFocus(controller->marovan2.Get());
    // Half of the transition time, so the switch back starts while slots, background and panel are
    // still on their way. The full view must be reached from such halfway values too.
    Seconds(0.1);
    controller->SwitchView(Status::BODY);
    Seconds(0.3);
    EXPECT_EQ(controller->currentStatus, Status::BODY);
    EXPECT_FALSE(controller->currentFocus);
    EXPECT_NEAR(BackgroundScale(), 1.0f, 1e-4);
    EXPECT_NEAR(controller->separatorImages[0]->Alpha(), 1, 1e-4);
    EXPECT_EQ(PanelAt(), (engine::Vec2{0, -500}));
    EXPECT_TRUE(controller->outOfFocusDialogItems[0]->ActiveSelf());
    EXPECT_FALSE(controller->focusDialogItems[0]->ActiveSelf());
    EXPECT_EQ(At(controller->player), (engine::Vec2{0, -300}));
    EXPECT_EQ(At(controller->marovan1), (engine::Vec2{-200, 0}));
    EXPECT_EQ(At(controller->marovan2), (engine::Vec2{200, 0}));
    // The 1.3 of the close-up has to be undone together with the positions. The narrator is left
    // out, as its place is the same in both views.
    for (const auto* element : {&controller->player, &controller->marovan1, &controller->marovan2}) {
        EXPECT_NEAR(Scale(*element), 1.0f, 1e-4);
    }
}

}  // namespace
}  // namespace core::testing
