/*
 * Plays character introductions against simulated time and checks what their owner is told and
 * what they leave behind. MarovanCTS::Instance gets three callbacks that count into the fixture's
 * Calls object; Seconds and Frames then move the clock, and the tests read the introduction's
 * fields, the log and the fades at the scene's root. The introduction is usually held in an
 * engine::Ref, which turns false once the object is destroyed, so its end can be checked without
 * using a dead pointer. The waits add up: a check holds for the total time since the introduction
 * was made, so changing one wait moves the later ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/layered/Character.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "story/stage/MarovanCTS.h"
#include "story/stage/TransitionFX.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view RUNTIME = "Runtime - MarovanCTS";
// The built-in introduction's length, from being made to its end event, with some room.
constexpr double WHOLE_INTRODUCTION = 5.5;

// Counts rather than flags, so that a callback run twice can be told from one run once.
struct Calls {
    int shown = 0;
    int hidden = 0;
    int completed = 0;
};

class MarovanCTSTest : public StageTest {
protected:
    // The callbacks capture the fixture and not the counts, so assigning a fresh Calls between two
    // introductions restarts the counting. The earlier introduction has to be finished by then, or
    // its late calls would land in the new counts.
    MarovanCTS* Introduce(std::string_view key) {
        return MarovanCTS::Instance(
            STAGE_BOOK, key, [this] { ++calls.shown; }, [this] { ++calls.hidden; }, [this] { ++calls.completed; });
    }
    int Fades() const { return Roots(TransitionFX::runtimeName); }

    Calls calls;
    engine::ui::SpriteLibrary sprites{assets};
};

TEST_F(MarovanCTSTest, TheBuiltInIntroductionShowsTheCharacterAndEndsOnce) {
    const engine::Ref<MarovanCTS> intro(Introduce("nadia"));
    ASSERT_TRUE(intro);
    EXPECT_TRUE(Logged("USING DEFAULT MAROVAN INTRO FOR nadia..."));
    EXPECT_EQ(intro->GetObject().Name(), RUNTIME);
    EXPECT_EQ(intro->bookKey, STAGE_BOOK);
    EXPECT_EQ(intro->marovanKey, "nadia");
    EXPECT_FALSE(intro->rootCamera->Enabled()) << "hidden behind the fade at first";
    EXPECT_EQ(Fades(), 1);
    EXPECT_EQ(calls.shown, 0);

    // Before this wait the camera is off and no show was counted; after it both have changed, so
    // the switch from stage to introduction has to fall within the first 0.55 s.
    Seconds(0.55);
    EXPECT_TRUE(intro->rootCamera->Enabled());
    EXPECT_TRUE(intro->canvasRoot->ActiveSelf());
    EXPECT_EQ(calls.shown, 1);
    // The avatar may come up to two frames later than the canvas.
    Frames(2);
    ASSERT_TRUE(intro->marovanInstance);
    EXPECT_EQ(intro->marovanInstance->key, "nadia");
    EXPECT_EQ(intro->marovanInstance->GetTransform().LocalScale().x, -1) << "mirrored, facing the stage";
    EXPECT_EQ(intro->marovanInstance->GetDress(), AvatarDress::SWIMWEAR);
    EXPECT_EQ(intro->marovanInstance->GetObject().Parent(), intro->marovanRoot.Get());
    // This book has no name picture for nadia. The miss is logged and the graphic is switched off,
    // and the introduction goes on without it.
    EXPECT_TRUE(Logged("Not found Marovan Name: Books/BooksData/sunvara_4/Avatars/Names/nadia"));
    EXPECT_FALSE(intro->nameGraphic->GetObject().ActiveSelf());
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the load's fade is on its way out";

    Seconds(1.4);
    EXPECT_EQ(intro->marovanInstance->getPlayingExpression(), AvatarExpresion::CTS_FLIRTY);
    // The length is counted from the making, and about 0.55 + 1.4 s have already passed, so this
    // wait ends near 7.45 s, well beyond the end event.
    Seconds(WHOLE_INTRODUCTION);
    EXPECT_FALSE(intro);
    EXPECT_EQ(calls.shown, 1);
    EXPECT_EQ(calls.hidden, 2) << "once when the stage came back, once at the end";
    EXPECT_EQ(calls.completed, 1);
    Seconds(0.5);
    EXPECT_EQ(Fades(), 0) << "no fade is left over the story";

    // Met characters are kept under their upper-case key, once however often they are introduced.
    Introduce("nadia");
    EXPECT_EQ(game.CharactersList(App::Book()), std::vector<std::string>{"NADIA"});
}

TEST_F(MarovanCTSTest, TheWrittenNameOfTheBooksCharacterShows) {
    App::SetBook("sunvara_6");
    // All three callbacks are left empty, which also covers an owner that does not want to hear
    // anything.
    const engine::Ref<MarovanCTS> intro(MarovanCTS::Instance("sunvara_6", "ines", {}, {}, {}));
    ASSERT_TRUE(intro);
    Seconds(0.6);
    ASSERT_TRUE(intro->marovanInstance);
    EXPECT_TRUE(intro->nameGraphic->GetObject().ActiveSelf());
    ASSERT_TRUE(intro->nameGraphic->GetSprite());
    // The sprite's path is in lower case throughout, although the folder is looked up as
    // Books/BooksData.
    EXPECT_EQ(intro->nameGraphic->GetSprite()->path, "books/booksdata/sunvara_6/avatars/names/ines");
}

// The third shot's entrance plays for both kinds of avatar: a skeleton plays its own animation, and a layered
// character, which has none, takes its step as a whole, from where it rests so that nothing jumps, and straightens
// again before the introduction ends.
TEST_F(MarovanCTSTest, TheThirdShotsEntrancePlaysForEveryKindOfAvatar) {
    constexpr double BEFORE_SHOT3 = 3.05;  // the shot's event comes 2.6 s into the animation, once the fade has gone
    for (const std::string book : {"sunvara_4", "sunvara_6"}) {
        SCOPED_TRACE(book);
        App::SetBook(book);
        const engine::Ref<MarovanCTS> intro(
            MarovanCTS::Instance(book, book == "sunvara_4" ? "nadia" : "ines", {}, {}, {}));
        ASSERT_TRUE(intro);
        Seconds(BEFORE_SHOT3);
        ASSERT_TRUE(intro->marovanInstance);
        engine::Object& avatar = intro->marovanInstance->GetObject();
        auto* skeleton = avatar.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
        auto* character = avatar.GetComponentInChildren<Character>(true);
        // One of the two has to be there. The code after the skeleton branch uses character
        // without another check, so this assertion is what keeps it from being null there.
        ASSERT_TRUE(skeleton != nullptr || character != nullptr);
        // A copy taken before the shot moves the character, so the later distances are measured
        // from the resting place and not from the moving transform.
        const engine::Vec3 rest = character ? character->GetTransform().LocalPosition() : engine::Vec3{};
        Seconds(0.1);
        EXPECT_FALSE(Logged("CAN'T PLAY ANIM:CTS_LevelIn"));
        if (skeleton != nullptr) {
            const auto* canvas = intro->canvasRoot->GetComponent<engine::ui::Canvas>();
            ASSERT_NE(canvas, nullptr);
            const auto* layer = skeleton->GetObject().GetComponent<engine::ui::Canvas>();
            ASSERT_NE(layer, nullptr);
            EXPECT_GT(layer->DrawOrder(), canvas->DrawOrder())
                << "the skeleton's own layer comes over the introduction's backdrop";
            const engine::skeleton::TrackEntry* body = skeleton->State().Current(AvatarMarovan::BODY_TRACK);
            ASSERT_TRUE(body && !body->Empty());
            EXPECT_EQ(body->animation->name, "CTS_LevelIn");
            continue;
        }
        const engine::Transform& stand = character->GetTransform();
        EXPECT_LT(std::abs(stand.LocalPosition().x - rest.x), 8) << "it starts where it rested";
        Seconds(0.5);
        EXPECT_GT(std::abs(stand.Rotation()), 1) << "it sways onto one hip";
        Seconds(1.1);
        // The clock stands at 3.05 + 0.1 + 0.5 + 1.1 = 4.75 s. The introduction must still be
        // alive, because stand refers to a transform inside it and would otherwise be gone with
        // it.
        ASSERT_TRUE(intro);
        EXPECT_NEAR(stand.Rotation(), 0, 0.01) << "and straightens";
        EXPECT_GT(std::abs(stand.LocalPosition().x - rest.x), 10) << "where the step took it";
    }
}

TEST_F(MarovanCTSTest, ACharacterWithoutAvatarStillRunsItsShotsAndCompletes) {
    const engine::Ref<MarovanCTS> intro(Introduce("stranger"));
    ASSERT_TRUE(intro);
    // 5.5 + 0.6 = 6.1 s leaves time for the closing fade to go as well, which the last check
    // needs.
    Seconds(WHOLE_INTRODUCTION + 0.6);
    EXPECT_TRUE(Logged("Skip Shot1..."));
    EXPECT_FALSE(Logged("Exception in")) << "the later shots, too, do nothing without an avatar";
    EXPECT_FALSE(intro);
    EXPECT_EQ(calls.completed, 1);
    // The stage's return and the end are both reported as in a full run, so neither depends on an
    // avatar being there.
    EXPECT_EQ(calls.hidden, 2);
    EXPECT_EQ(Fades(), 0);
}

TEST_F(MarovanCTSTest, SkippingTwiceFinishesOnce) {
    const engine::Ref<MarovanCTS> intro(Introduce("belen"));
    Seconds(1);
    intro->skip->onClick.Raise();
    intro->skip->onClick.Raise();
    // Finishing is also called directly after two clicks, with no time in between, so the
    // introduction still exists here. Both clicks are logged below, yet completion is counted
    // once: the repeat is stopped in the finishing and not at the button.
    intro->PlayAnimCTS_Finish();
    EXPECT_EQ(Count("SKIP Finishing..."), 2);
    Seconds(0.25);
    EXPECT_FALSE(intro);
    EXPECT_EQ(calls.completed, 1);
    // At 1 s the stage has not come back yet, so the end gives the single hide, against two in a
    // full run.
    EXPECT_EQ(calls.hidden, 1);
    Seconds(0.5);
    EXPECT_EQ(Fades(), 0);

    // A skip while the introduction is still loading behind its fade leaves no fade behind either.
    calls = {};
    const engine::Ref<MarovanCTS> early(Introduce("belen"));
    Frames(3);
    early->Skip();
    Seconds(0.5);
    EXPECT_FALSE(early);
    EXPECT_EQ(calls.completed, 1);
    Seconds(0.5);
    EXPECT_EQ(Fades(), 0);
}

TEST_F(MarovanCTSTest, ABooksOwnIntroductionWinsAndAFailedOneOnlyCompletes) {
    // The file name carries the key in upper case: nadia is looked up as MarovanCTS_NADIA. The
    // markup is stored inactive and sets no reference except marovanRoot, so the avatar has to
    // appear without a camera, canvas or name graphic being given there.
    AddContent("Books/BooksData/sunvara_4/Prefabs/MarovanCTS_NADIA.xml",
               R"(<object name="Own" active="false"><MarovanCTS marovanRoot="#Stand"/>
                  <object name="Stand"/></object>)");
    const engine::Ref<MarovanCTS> own(Introduce("nadia"));
    ASSERT_TRUE(own);
    EXPECT_FALSE(Logged("USING DEFAULT"));
    Seconds(0.6);
    EXPECT_TRUE(own->marovanInstance);
    own->PlayAnimCTS_Finish();
    Seconds(0.3);
    EXPECT_EQ(calls.completed, 1);

    calls = {};
    AddContent("Books/BooksData/sunvara_4/Prefabs/MarovanCTS_BELEN.xml", R"(<object name="Broken"/>)");
    EXPECT_EQ(Introduce("belen"), nullptr);
    EXPECT_TRUE(Logged("Unable to instance CutScene Marovan: belen"));
    // Completion is counted before any time passes, so a story waiting for it goes on at once, and
    // no hide comes with it.
    EXPECT_EQ(calls.completed, 1);
    EXPECT_EQ(calls.hidden, 0);
    Frames(2);
    EXPECT_EQ(Roots(RUNTIME), 0);
}

TEST_F(MarovanCTSTest, UnloadingTheSceneKeepsTheCallbacksQuiet) {
    const engine::Ref<MarovanCTS> intro(Introduce("nadia"));
    Seconds(1);
    // The scene is unloaded at 1 s, before the introduction reports any hide of its own, so a
    // count below could come only from its destruction.
    world.LoadScene("Elsewhere");
    Frames(2);
    EXPECT_FALSE(intro);
    EXPECT_EQ(calls.completed, 0);
    EXPECT_EQ(calls.hidden, 0);
}

}  // namespace
}  // namespace core::testing
