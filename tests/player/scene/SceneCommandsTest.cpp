/*
 * Drives the story player's commands on a hand-built stage and checks what they leave behind:
 * pictures, fade, cast, panel, time scale, recorded progress and log lines. The fixture's
 * constructor supplies the content and builds the stage. Tests then start a blocking command
 * through Run, which returns a record that the command's completion fills in, and step the world
 * with Await until that record shows a completion. Commands act on shared state (the canvas, the
 * world's clock, the captured log and the runtime progress), so table rows that run on one stage
 * can depend on the rows before them. Filling in a runtime playback puts the canvas into replay,
 * where the commands tried here complete inside the call.
 */
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/popups/PopupObjectName.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/NarrativeScene.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

// The same key goes to the app, the canvas parameters and the slots, and it is spelled out again
// in the path of the still scene below. Changing it here means changing that path too.
constexpr std::string_view BOOK = "sunvara_6";
// The built-in content is mounted under this name so that a test can unmount it again by the same
// name.
constexpr std::string_view KIT = "kit";
// The entrance of the book's scene pictures, in stage time; its last event lets the scene command go on.
constexpr double ENTRANCE_SECONDS = 1.2;

// The story player on a stage that the test lays out itself, without an episode to start.
class StageCanvas : public NarrativeCanvas {
protected:
    // Deliberately empty: the base class's Start does not run, so the stage keeps the references
    // that the fixture assigns by hand.
    void Start() override {}
};

// A story stage as the story scene lays it out: the scene root, the dialogue layer, the panel, the tap layer,
// the top bar, the player's, narrator's and text-message slots, two cast slots, an off-screen slot, two
// portraits and two choice buttons; with the book's scene pictures, the placeholder, the screen fade, and one
// picture of the test's whose entrance never signals its end.
class SceneCommandsTest : public CoreTest {
protected:
    using Words = NarrativeCanvas::Words;

    // Content and book key are set up before the stage is built, and the members that the commands
    // work on are filled in before the first frame is stepped.
    SceneCommandsTest() {
        assets.Mount(std::make_shared<engine::FolderSource>(
            std::string(KIT), std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
        App::SetBook(std::string(BOOK));
        NarrativeCanvas::sharedParams.bookKey = std::string(BOOK);
        // The clip has a length but no events. It clamps at its end, so a scene that waits for an
        // entrance event from it gets none and has to run into its time limit.
        AddContent("Test/SceneStill.clip.xml", R"(<clip length="1" wrap="clampForever"/>)");
        AddContent("Test/SceneStill.animator.xml",
                   R"(<animator default="Still"><state name="Still" clip="Test/SceneStill"/></animator>)");
        // The file name carries the scene word: a script's "still" finds Scene_still.
        AddContent("Books/BooksData/sunvara_6/Scenes/Scene_still.xml",
                   R"(<object name="Still" anchor="stretch"><Image/><Animator controller="Test/SceneStill"/>)"
                   R"(<NarrativeScene/></object>)");

        engine::Object& stage = engine::Object::Create("NarrativeCanvas");
        canvas = &stage.AddComponent<StageCanvas>();
        canvas->sceneRoot = &engine::Object::Create("SceneRoot", &stage);
        canvas->dialogCanvas = &engine::Object::Create("DialogCanvas", &stage);
        canvas->separatorUI = &engine::Object::Create("Separator", &stage);
        canvas->clickScreen = &engine::Object::Create("ClickScreen", &stage);
        canvas->topMarovansBar = &engine::Object::Create("TopBar", &stage);
        canvas->groupPlayer = Slot(stage, "Player");
        canvas->groupNarrator = Slot(stage, "Narrator");
        canvas->groupSVText = Slot(stage, "SVText");
        canvas->groupMarovans = {Slot(stage, "Marovan1"), Slot(stage, "Marovan2")};
        canvas->groupOutscreens = {Slot(stage, "Outscreen1")};
        // The portraits hang under the top bar rather than directly under the stage.
        for (const char* name : {"Top1", "Top2"}) {
            canvas->groupSnapshot.emplace_back(
                &engine::Object::Create(name, canvas->topMarovansBar.Get()).AddComponent<NarrativeDialogSnapshot>());
        }
        for (const char* name : {"Option1", "Option2"}) {
            canvas->optionsButtons.emplace_back(&engine::Object::Create(name, &stage).AddComponent<NarrativeOption>());
        }
        // One frame passes before a test body begins, so commands meet a stage that has already
        // been stepped.
        Frames(1);
    }

    // Builds a slot in three levels: the slot's object, its root below that, and the text below
    // the root. The root and the text can thus be switched separately, and tests read the two
    // flags separately. The slot is returned as an engine reference to a component that its object
    // holds.
    engine::Ref<NarrativeDialogGroup> Slot(engine::Object& stage, const std::string& name) {
        engine::Object& object = engine::Object::Create(name, &stage);
        auto& slot = object.AddComponent<NarrativeDialogGroup>();
        slot.SetBookKey(BOOK);
        slot.root = &engine::Object::Create(name + "Root", &object);
        slot.textRoot = &engine::Object::Create(name + "Text", slot.root.Get());
        return engine::Ref<NarrativeDialogGroup>(&slot);
    }

    // How often a blocking command completed, and what the stage looked like when it first did.
    struct Outcome {
        int completions = 0;
        // Stays at -1 until the first completion, which sets it apart from a command that
        // completes at once with a time of 0.
        double realSeconds = -1;  // after the command began
        // This and the two fields below are read inside the completion itself. Reading them after
        // Await would be too late, since the rest of that frame may have changed them.
        bool fadeStanding = false;
        bool optionShown = false;
        double timeScale = 0;
    };
    using Blocking = void (NarrativeCanvas::*)(const Words&, NarrativeCanvas::Completion);
    // Starts the command and returns at once. The record is shared with the callback, so it
    // outlives whichever of the two lets go first; a test may drop its handle or reuse the
    // variable while the command still holds the callback. A command that completes inside the
    // call hands back a record that already counts 1.
    std::shared_ptr<Outcome> Run(Blocking command, Words words) {
        auto outcome = std::make_shared<Outcome>();
        // Real time, not stage time, so that the measured length shows the speed the stage ran at:
        // 1.45 s of stage time takes about 0.36 s at a scale of 4.
        const double start = world.GetTime().realTime;
        NarrativeCanvas* stage = canvas;
        (canvas->*command)(words, [outcome, start, stage, this] {
            // Later completions still raise the count, so a command that completes twice fails the
            // checks for exactly 1, but they leave the first snapshot untouched.
            if (outcome->completions++ == 0) {
                outcome->realSeconds = world.GetTime().realTime - start;
                outcome->fadeStanding = TransitionFX::Find() != nullptr;
                // Has to be read before the button is switched on below, or it would report the
                // callback's own change. From the second command on, false means that the command
                // cleared the button which the previous completion had shown.
                outcome->optionShown = stage->optionsButtons[0]->GetObject().ActiveSelf();
                outcome->timeScale = world.GetTime().timeScale;
                // The story goes on, as a script would, straight into an option set.
                stage->optionsButtons[0]->GetObject().SetActive(true);
            }
        });
        return outcome;
    }
    // Steps until the command completes, for at most that many real seconds.
    void Await(const Outcome& outcome, double atMost = 12) {
        // Counts 60 frames to a second, so the default limit is 720 frames. Running out of frames
        // is not a failure here; callers check the count of completions afterwards. A command that
        // has already completed costs no frame.
        for (int frame = 0; outcome.completions == 0 && frame < atMost * 60; ++frame) {
            Frames(1);
        }
    }

    // Lists the scene root's children in order, leaving out empty entries and those already being
    // destroyed. A picture that is merely switched off stays in the list with a suffix, as in
    // "pool_day (off)", so tests can tell a covered scene from a removed one.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        for (const auto& child : canvas->sceneRoot->Children()) {
            if (child && !child->IsDestroying()) {
                names.push_back(child->Name() + (child->ActiveSelf() ? "" : " (off)"));
            }
        }
        return names;
    }
    // 0 is the raised panel and -1000 the lowered one.
    float PanelY() const { return canvas->separatorUI->GetTransform().AnchoredPosition().y; }
    engine::Vec2 NarratorAt() const { return canvas->groupNarrator->GetTransform().AnchoredPosition(); }
    bool PlayerShown() const { return canvas->groupPlayer->GetObject().ActiveSelf(); }

    // Points at a component held by the stage object, so the fixture does not delete it.
    NarrativeCanvas* canvas = nullptr;
};

// The first command finds no earlier scene change and cuts in; the second finds one and takes the
// faded path. The second half relies on what the first leaves behind: a picture to replace, a
// shown option button and a change count of 1.
TEST_F(SceneCommandsTest, TheFirstSceneCutsInAndLaterOnesFadeClearTheStageAndRunFaster) {
    // Placed before the first scene, so that this one slot shows both outcomes: kept by the first
    // scene, emptied by the second.
    canvas->groupMarovans[0]->SetMarovan("rosa", AvatarDress::SWIMWEAR);

    const auto first = Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"});
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the first scene of an episode shows no fade";
    EXPECT_EQ(world.GetTime().timeScale, 1);
    EXPECT_EQ(Pictures(), std::vector<std::string>{"pool_day"});
    Await(*first);
    ASSERT_EQ(first->completions, 1);
    // 1.2 + 0.25 + 0.1 gives 1.55 s, accepted from 1.40 to 1.70. At the fourfold speed of later
    // scenes the wait would be about 0.46 s and fall well outside.
    EXPECT_NEAR(first->realSeconds, ENTRANCE_SECONDS + 0.25 + 0.1, 0.15) << "the entrance plays at normal speed";
    EXPECT_EQ(canvas->groupMarovans[0]->GetMarovan(), "rosa") << "the first scene keeps the cast";
    EXPECT_EQ(canvas->sceneDress, AvatarDress::DAYWEAR);
    // Stops the test if no scene was recorded, since the lines below dereference it.
    ASSERT_TRUE(canvas->runtimeProgress.nextScene);
    EXPECT_EQ(canvas->runtimeProgress.nextScene->name, "pool_day");
    EXPECT_EQ(canvas->runtimeProgress.nextScene->anim, "In");
    EXPECT_EQ(canvas->runtimeProgress.nextScene->dress, "DAYWEAR");
    EXPECT_EQ(canvas->runtimeProgress.nextScene->numChanges, 1);
    EXPECT_TRUE(canvas->dialogCanvas->ActiveSelf());
    EXPECT_EQ(PanelY(), 0);

    // Saved now because the picture is gone by the time the depths are compared; by then the first
    // child is the new picture.
    const float firstDepth = canvas->sceneRoot->Children()[0]->GetTransform().Z();
    canvas->groupOutscreens[0]->SetMarovan("voice", AvatarDress::SWIMWEAR);
    canvas->groupSnapshot[0]->SetMarovan(BOOK, "ella", AvatarDress::SWIMWEAR);

    const auto second = Run(&NarrativeCanvas::Command_Scene, {"partywear", "beach_day", "In"});
    EXPECT_NE(TransitionFX::Find(), nullptr) << "a later scene fades";
    // The two steps of 0.1 s lie on either side of the 0.15 s the fade needs to close: at 0.1 s
    // the cast is still there, at 0.2 s it has been cleared.
    Seconds(0.1);
    EXPECT_EQ(canvas->groupMarovans[0]->GetMarovan(), "rosa") << "the cast leaves once the fade stands";
    Seconds(0.1);
    EXPECT_TRUE(canvas->groupMarovans[0]->IsEmpty());
    EXPECT_TRUE(canvas->groupOutscreens[0]->IsEmpty());
    EXPECT_TRUE(canvas->groupSnapshot[0]->IsEmpty());
    EXPECT_EQ(world.GetTime().timeScale, 4) << "the entrance of a later scene runs four times faster";
    Await(*second);
    ASSERT_EQ(second->completions, 1);
    // The bound is 0.15 for the fade, 1.45 / 4 for the entrance, 0.1 after it and 0.15 of
    // tolerance, about 0.76 s together. At normal speed the same steps would take 1.7 s.
    EXPECT_LT(second->realSeconds, 0.15 + (ENTRANCE_SECONDS + 0.25) / 4 + 0.1 + 0.15);
    EXPECT_EQ(second->timeScale, 1);
    EXPECT_FALSE(second->fadeStanding) << "the fade is down before the story goes on";
    EXPECT_FALSE(second->optionShown) << "the buttons are cleared before the story goes on, not after";
    // Leaves time for a late clean-up to show itself: if the command cleared the buttons after
    // completing, the one switched on in the callback would be off again here.
    Seconds(0.3);
    EXPECT_TRUE(canvas->optionsButtons[0]->GetObject().ActiveSelf()) << "the next option set keeps its first button";
    EXPECT_EQ(Pictures(), std::vector<std::string>{"beach_day"}) << "the old picture is destroyed";
    // A smaller Z lies nearer to the viewer.
    EXPECT_LT(canvas->sceneRoot->Children()[0]->GetTransform().Z(), firstDepth) << "a newer picture lies in front";
    EXPECT_EQ(canvas->numSceneChanges, 2);
    EXPECT_EQ(canvas->sceneCounter, 2);
    EXPECT_EQ(canvas->runtimeProgress.nextScene->numChanges, 2);
    EXPECT_EQ(canvas->runtimeProgress.nextScene->dress, "PARTYWEAR");
}

// Both passes ask for a scene that has no picture, and both must still complete, restore the time
// scale and lower the fade. The difference is whether a placeholder can stand in or the root stays
// empty.
TEST_F(SceneCommandsTest, AMissingPictureFallsBackToThePlaceholderAndWithoutOneShowsTheStageAtNormalSpeed) {
    // The fade comes from the test's own content, so it is still available after the second pass
    // unmounts the kit.
    AddContent("Core/TransitionFX.xml", R"(<object name="Fade" anchor="stretch"><TransitionFX/></object>)");
    // The order matters: the kit is not mounted again, so the pass that needs the placeholder has
    // to come first.
    for (const bool placeholder : {true, false}) {
        SCOPED_TRACE(placeholder ? "with the placeholder" : "without it");
        if (!placeholder) {
            assets.Unmount(KIT);
        }
        // Set again for both passes, because the command changes the count.
        canvas->numSceneChanges = 1;  // a later scene: faded and fast
        const auto outcome = Run(&NarrativeCanvas::Command_Scene, {"daywear", "nowhere"});
        Await(*outcome);
        ASSERT_EQ(outcome->completions, 1);
        EXPECT_EQ(world.GetTime().timeScale, 1);
        EXPECT_FALSE(outcome->fadeStanding);
        EXPECT_EQ(Pictures(), placeholder ? std::vector<std::string>{"placeholder"} : std::vector<std::string>{});
        EXPECT_TRUE(canvas->dialogCanvas->ActiveSelf());
        EXPECT_EQ(PanelY(), 0);
        // Lets the end of the fade play out, then empties the root, so that the next pass does not
        // count this pass's placeholder as its own.
        Seconds(0.3);
        Util::DeleteChilds(canvas->sceneRoot.Get());
        Frames(1);
    }
}

// Goes from an ordinary scene to a narrator scene and back. The way back matters as much: the
// panel, the narrator's position and the player's slot all have to return to their ordinary state.
TEST_F(SceneCommandsTest, ANarratorSceneKeepsThePanelDownLowersTheNarratorAndLiftsTheFade) {
    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}));
    const auto outcome = Run(&NarrativeCanvas::Command_Scene, {"daywear", "narrator_night"});
    EXPECT_NE(TransitionFX::Find(), nullptr);
    Await(*outcome);
    ASSERT_EQ(outcome->completions, 1);
    EXPECT_FALSE(outcome->fadeStanding) << "a later narrator scene must not leave the fade over the story";
    EXPECT_EQ(PanelY(), -1000);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(NarratorAt(), (engine::Vec2{0, -250}));
    EXPECT_FALSE(PlayerShown());

    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "beach_day"}));
    EXPECT_EQ(PanelY(), 0);
    EXPECT_EQ(NarratorAt(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(PlayerShown());
}

// The limit is counted in stage time, so the real wait depends on the scene's speed. With no
// earlier change it is 8 + 0.1 = 8.1 s; with one it is 0.15 + 8 / 4 + 0.1 = 2.25 s.
TEST_F(SceneCommandsTest, APictureThatNeverEndsItsEntranceHoldsTheStoryForEightSecondsOfStageTime) {
    const struct {
        int earlierChanges;
        double realSeconds;  // 8 s of stage time at the scene's speed, and the 0.1 s after it at speed 1
    } cases[] = {{0, 8 + 0.1}, {1, 0.15 + 8.0 / 4 + 0.1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.earlierChanges);
        // Writing the count directly chooses between the cut and the faded, fast path without
        // playing another scene first.
        canvas->numSceneChanges = test.earlierChanges;
        const auto outcome = Run(&NarrativeCanvas::Command_Scene, {"daywear", "still"});
        // Must be longer than the slowest row, which needs about 8.1 s.
        Await(*outcome, 10);
        ASSERT_EQ(outcome->completions, 1);
        EXPECT_NEAR(outcome->realSeconds, test.realSeconds, 0.15);
        EXPECT_EQ(world.GetTime().timeScale, 1);
        Seconds(0.3);
    }
}

// The mode words come in mixed case, "START" and "end", and both are understood.
TEST_F(SceneCommandsTest, TheNarratorBackgroundComesUpAndGoesAwayRestoringTheSceneItCovered) {
    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}));

    auto outcome = Run(&NarrativeCanvas::Command_NarratorBackground, {"START"});
    Await(*outcome);
    ASSERT_EQ(outcome->completions, 1);
    // The covered picture is switched off and not destroyed, which is what allows the end of the
    // background to bring it back.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"pool_day (off)", "narrator_night"}));
    EXPECT_FALSE(PlayerShown());
    EXPECT_FALSE(canvas->groupMarovans[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(canvas->dialogCanvas->ActiveSelf());
    EXPECT_EQ(PanelY(), -1000);
    EXPECT_EQ(NarratorAt(), (engine::Vec2{0, -250}));
    EXPECT_EQ(canvas->numSceneChanges, 2);
    EXPECT_EQ(canvas->runtimeProgress.nextScene->name, "narrator_night");

    outcome = Run(&NarrativeCanvas::Command_NarratorBackground, {"end"});
    Await(*outcome);
    ASSERT_EQ(outcome->completions, 1);
    EXPECT_TRUE(Logged("Narrative NarratorBackground Mode END (Previous Restore)..."));
    // Gives the night picture time to leave the root before the list is compared.
    Frames(2);
    EXPECT_EQ(Pictures(), std::vector<std::string>{"pool_day"});
    EXPECT_TRUE(PlayerShown());
    EXPECT_TRUE(canvas->groupMarovans[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(canvas->dialogCanvas->ActiveSelf());
    EXPECT_EQ(PanelY(), 0);
    EXPECT_EQ(NarratorAt(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(canvas->groupNarrator->GetObject().ActiveSelf());
    EXPECT_EQ(canvas->runtimeProgress.nextScene->name, "pool_day") << "a restored episode shows the scene again";
    // Coming back counts as a change as well: 1 for the pool, 2 for the night, 3 for the return.
    EXPECT_EQ(canvas->runtimeProgress.nextScene->numChanges, 3);
}

// With no covered picture there is nothing to wait for, so the completion comes inside the call
// and no frame is stepped.
TEST_F(SceneCommandsTest, EndingANarratorBackgroundWithNothingBehindItCompletesAtOnceAndPutsTheNarratorAway) {
    // Lowered beforehand, so that the check for 0, 0 below proves a reset and not just an
    // untouched default.
    canvas->groupNarrator->GetTransform().SetAnchoredPosition({0, -250});
    const auto outcome = Run(&NarrativeCanvas::Command_NarratorBackground, {"end"});
    EXPECT_EQ(outcome->completions, 1);
    EXPECT_TRUE(Logged("Narrative NarratorBackground Mode END (No Previous)..."));
    EXPECT_FALSE(canvas->groupNarrator->GetObject().ActiveSelf());
    EXPECT_EQ(NarratorAt(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(PlayerShown());
}

TEST_F(SceneCommandsTest, AFlashCutChangesThePictureUnderAShortFadeAndKeepsTheCast) {
    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}));
    // Placed after the first scene and before the flash, so that only the flash could have removed
    // it.
    canvas->groupMarovans[0]->SetMarovan("rosa", AvatarDress::SWIMWEAR);

    const auto outcome = Run(&NarrativeCanvas::Command_SceneFlash, {"sleep", "beach_day", "In"});
    EXPECT_NE(TransitionFX::Find(), nullptr);
    EXPECT_FALSE(canvas->dialogCanvas->ActiveSelf());
    Await(*outcome);
    ASSERT_EQ(outcome->completions, 1);
    // 0.25 + 1.2 + 0.25 + 0.1 gives 1.8 s. An entrance at four times the speed would bring it down
    // to about 0.71 s.
    EXPECT_NEAR(outcome->realSeconds, 0.25 + ENTRANCE_SECONDS + 0.25 + 0.1, 0.15) << "at normal speed";
    EXPECT_FALSE(outcome->fadeStanding);
    Seconds(0.3);
    EXPECT_EQ(Pictures(), std::vector<std::string>{"beach_day"});
    EXPECT_EQ(canvas->groupMarovans[0]->GetMarovan(), "rosa");
    EXPECT_EQ(canvas->numSceneChanges, 1) << "a flash is no scene change";
    EXPECT_EQ(canvas->sceneDress, AvatarDress::SLEEP);
    // The scene is recorded under its new name even though the change count stays at 1.
    EXPECT_EQ(canvas->runtimeProgress.nextScene->name, "beach_day");
}

// Runs the same introduction twice, live and then in replay. Both store the card, but only the
// live one covers the stage and makes the story wait.
TEST_F(SceneCommandsTest, TheStageGivesWayToAnIntroductionAndComesBackWithTheCardKept) {
    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}));
    canvas->varsRAM = &canvas->GetObject().AddComponent<NarrativeVarsRAM>();
    // Gives the progress an episode before the introduction runs; the cards are later read from
    // its runtime save.
    canvas->runtimeProgress.RegisterCommands_RuntimeProgress({std::string(BOOK), 6, 4}, "Scripts/E4", "MD5");

    const auto intro = Run(&NarrativeCanvas::Command_MarovanIntro, {"Rosa;", "The", "lifeguard"});
    Seconds(1);
    EXPECT_EQ(intro->completions, 0);
    EXPECT_FALSE(canvas->GetObject().ActiveSelf()) << "the introduction covers the stage";
    Await(*intro, 10);
    ASSERT_EQ(intro->completions, 1);
    EXPECT_TRUE(canvas->GetObject().ActiveSelf());
    EXPECT_EQ(canvas->sceneRoot->GetComponentInChildren<engine::motion::Animator>()->speed, 100)
        << "the scene's entrance is run out";

    // Replay from here on: the second introduction completes inside the call, so it needs no
    // Await.
    canvas->runtimeProgress.runtimePlayback.emplace();
    EXPECT_EQ(Run(&NarrativeCanvas::Command_MarovanIntro, {"Rosa;", "The", "lifeguard"})->completions, 1)
        << "a replay only keeps the card";
    // The words are joined and tidied before storing: "Rosa;", "The", "lifeguard" becomes
    // "rosa;The lifeguard", with the name in lower case and no space after the semicolon. The
    // lower-case name also forms part of the variable's key.
    EXPECT_EQ(canvas->varsRAM->GetValueNoLog(canvas->varsRAM->GetEpisodeCode() + "_rosa_card").AsString(),
              "rosa;The lifeguard");
    ASSERT_TRUE(canvas->runtimeProgress.runtimeSave->Cards);
    // One entry for each of the two runs; a repeated card is added again and not merged.
    EXPECT_EQ(*canvas->runtimeProgress.runtimeSave->Cards,
              (std::vector<std::string>{"rosa;The lifeguard", "rosa;The lifeguard"}));
}

TEST_F(SceneCommandsTest, ACutSceneCoversTheStageUntilItEndsAndAMissingOneLetsTheStoryGoOn) {
    // The runner and its variable storage sit on one child object of the stage, and the storage is
    // connected by hand so that the test can read what the command writes.
    engine::Object& runnerObject = engine::Object::Create("Runner", &canvas->GetObject());
    auto& vars = runnerObject.AddComponent<NarrativeVarsRAM>();
    canvas->vrellRunner = &runnerObject.AddComponent<dialogue::DialogueRunner>();
    canvas->vrellRunner->variableStorage = &vars;
    // The name is stored for this book beforehand, so that the command has something to copy into
    // the story's variable when the cut-scene ends.
    engine::Object::Create("CoreInstance").AddComponent<Game>().PlayerNameSet(BOOK, "Lina");
    // Shown first; otherwise the later check that the narrator is hidden would prove nothing.
    canvas->groupNarrator->ShowGroup(true);
    const auto cut = Run(&NarrativeCanvas::Command_CutScene, {"arrival"});
    Seconds(1);
    EXPECT_EQ(cut->completions, 0);
    EXPECT_FALSE(canvas->GetObject().ActiveSelf()) << "the stage disappears under the cut-scene";
    Await(*cut, 10);
    ASSERT_EQ(cut->completions, 1);
    EXPECT_TRUE(canvas->GetObject().ActiveSelf());
    EXPECT_FALSE(canvas->groupNarrator->root->ActiveSelf()) << "the narrator does not reappear with the stage";
    EXPECT_EQ(vars.GetValueNoLog("$playername").AsString(), "Lina") << "the cut-scene may have asked for the name";

    // A cut-scene that does not exist must not leave the stage hidden or the story waiting: it
    // completes within a frame, and the fade is gone 0.3 s later.
    const auto missing = Run(&NarrativeCanvas::Command_CutScene, {"nowhere"});
    Frames(1);
    EXPECT_EQ(missing->completions, 1);
    EXPECT_TRUE(canvas->GetObject().ActiveSelf());
    Seconds(0.3);
    EXPECT_EQ(TransitionFX::Find(), nullptr);
}

TEST_F(SceneCommandsTest, ANamedObjectTakesTheStoredAnswerInReplayAndNeverHoldsTheStory) {
    engine::Object& runnerObject = engine::Object::Create("Runner", &canvas->GetObject());
    auto& vars = runnerObject.AddComponent<NarrativeVarsRAM>();
    canvas->vrellRunner = &runnerObject.AddComponent<dialogue::DialogueRunner>();
    canvas->vrellRunner->variableStorage = &vars;
    // An older answer that the live run has to replace, both here and in the story's variables.
    preferences.SetString("$boat", "Nemo");

    const auto live = Run(&NarrativeCanvas::Command_ObjectName, {"$boat"});
    Seconds(0.5);
    // Ends up null when there is no manager, or when the front popup is of another type; the
    // assertion below then stops the test before the pointer is used.
    auto* popup = PopupManager::Instance() != nullptr
                      ? dynamic_cast<PopupObjectName*>(PopupManager::Instance()->FrontPopup())
                      : nullptr;
    ASSERT_NE(popup, nullptr) << "live, the player is the one to name it";
    EXPECT_EQ(live->completions, 0);
    EXPECT_TRUE(canvas->waitingForLineContinue);
    EXPECT_FALSE(canvas->clickScreen->ActiveSelf());
    // Hands over the name through the popup's own callback, as if the player had accepted it.
    popup->onAccept("Ark", *popup);
    // Checks on both sides of the half second: not yet complete at 0.3 s, complete at 0.7 s.
    Seconds(0.3);
    EXPECT_EQ(live->completions, 0) << "the story goes on half a second after the name";
    Seconds(0.4);
    EXPECT_EQ(live->completions, 1);
    EXPECT_FALSE(canvas->waitingForLineContinue);
    EXPECT_TRUE(canvas->clickScreen->ActiveSelf());
    EXPECT_EQ(vars.GetValueNoLog("$boat").AsString(), "Ark");
    EXPECT_EQ(preferences.GetString("$boat"), "Ark");
    // Makes the two places differ: the story's variable still holds "Ark" from the live run, so
    // finding "Nemo" there afterwards shows that the replay read the preferences.
    preferences.SetString("$boat", "Nemo");

    canvas->runtimeProgress.runtimePlayback.emplace();
    EXPECT_EQ(Run(&NarrativeCanvas::Command_ObjectName, {"$boat"})->completions, 1);
    EXPECT_EQ(vars.GetValueNoLog("$boat").AsString(), "Nemo");
}

TEST_F(SceneCommandsTest, TheLightsThePanelAndTheSpeechChangeAsTheirCommandsSay) {
    Await(*Run(&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}));
    // Fetched once for the whole table, which works because no row changes the scene.
    const auto* picture = canvas->sceneRoot->GetComponentInChildren<engine::ui::Image>();
    std::vector<engine::Ref<NarrativeDialogGroup>> speakers = {canvas->groupPlayer, canvas->groupNarrator,
                                                               canvas->groupSVText, canvas->groupOutscreens[0]};
    // Four slots and the two cast slots make the 6 in the table's last column.
    speakers.insert(speakers.end(), canvas->groupMarovans.begin(), canvas->groupMarovans.end());
    for (const auto& slot : speakers) {
        slot->ShowText(true);
    }
    const auto speaking = [&] {
        return std::ranges::count_if(speakers, [](const auto& slot) { return slot->textRoot->ActiveSelf(); });
    };
    // The rows run in order on one stage, each starting from what the row before left. Each row
    // states the full result, including the values its command should not touch.
    const struct {
        std::string name;
        Blocking command;
        Words words;
        float panelY;
        float shade;
        long speaking;
    } cases[] = {
        {"off", &NarrativeCanvas::Command_Lights, {"off"}, -1000, 0.2f, 6},
        {"ON", &NarrativeCanvas::Command_Lights, {"ON"}, 0, 1, 6},
        // The light is unchanged from the row before.
        {"hidePanel", &NarrativeCanvas::Command_HidePanel, {}, -1000, 1, 6},
        {"black", &NarrativeCanvas::Command_Lights, {"black"}, -1000, 0, 6},
        // Unchanged from the row before.
        {"dusk", &NarrativeCanvas::Command_Lights, {"dusk"}, -1000, 0, 6},
        {"hideText", &NarrativeCanvas::Command_HideText, {}, -1000, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this, the warning from the "dusk" row would still be found in the row after it,
        // which expects none.
        lines->clear();
        EXPECT_EQ(Run(test.command, test.words)->completions, 1);
        // Gives the panel and the light time to reach their targets before they are compared.
        Seconds(0.8);
        EXPECT_NEAR(PanelY(), test.panelY, 0.5);
        // One channel is enough, as the expected values are plain shades between 0 for black and 1
        // for full light.
        EXPECT_NEAR(picture->GetColor().r, test.shade, 0.01);
        EXPECT_EQ(speaking(), test.speaking);
        EXPECT_EQ(Logged("Command Lights. Unknown parameter dusk"), test.name == "dusk");
    }
    EXPECT_FALSE(canvas->sceneRoot->GetComponentInChildren<engine::motion::Animator>()->Enabled())
        << "the scene's animation no longer drives the picture";
}

TEST_F(SceneCommandsTest, SoundsMusicAndTheSceneOutfitTakeTheirWord) {
    // An empty log text means that the row does not check the log. The first two rows expect the
    // outfit the stage began with, since sounds and music leave it alone; the last row changes it.
    const struct {
        Blocking command;
        std::string word;
        std::string logged;
        AvatarDress dress;
    } cases[] = {
        {&NarrativeCanvas::Command_PlaySound, "Splash", "PLAY SOUND Splash", AvatarDress::SWIMWEAR},
        {&NarrativeCanvas::Command_PlayMusic, "Theme", "PLAY Music Theme", AvatarDress::SWIMWEAR},
        {&NarrativeCanvas::Command_SceneDress, "partywear", "", AvatarDress::PARTYWEAR},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.word);
        lines->clear();
        EXPECT_EQ(Run(test.command, {test.word})->completions, 1);
        EXPECT_TRUE(test.logged.empty() || Logged(test.logged));
        EXPECT_EQ(canvas->sceneDress, test.dress);
    }
}

TEST_F(SceneCommandsTest, InReplaySceneCommandsKeepTheirRecordAndShowNothing) {
    canvas->runtimeProgress.runtimePlayback.emplace();
    // The rows build on each other. The stage's outfit and the recorded one are separate: changing
    // the outfit leaves the recorded "SLEEP" as it is, and "PARTYWEAR" is recorded with the next
    // scene, when the night ends.
    const struct {
        Blocking command;
        Words words;
        std::string recorded;
        int changes;
        AvatarDress dress;
        std::string_view recordedDress;
    } cases[] = {
        {&NarrativeCanvas::Command_Scene, {"daywear", "pool_day"}, "pool_day", 1, AvatarDress::DAYWEAR, "DAYWEAR"},
        {&NarrativeCanvas::Command_NarratorBackground, {"start"}, "narrator_night", 2, AvatarDress::DAYWEAR, "DAYWEAR"},
        // A flash still dresses the stage and records its scene, uncounted, so that a resume shows it.
        {&NarrativeCanvas::Command_SceneFlash,
         {"sleep", "beach_day", "In"},
         "beach_day",
         2,
         AvatarDress::SLEEP,
         "SLEEP"},
        {&NarrativeCanvas::Command_SceneDress, {"partywear"}, "beach_day", 2, AvatarDress::PARTYWEAR, "SLEEP"},
        // The night ends on the scene the flash put under it.
        {&NarrativeCanvas::Command_NarratorBackground, {"End"}, "beach_day", 3, AvatarDress::PARTYWEAR, "PARTYWEAR"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.recorded);
        EXPECT_EQ(Run(test.command, test.words)->completions, 1);
        EXPECT_EQ(canvas->runtimeProgress.nextScene->name, test.recorded);
        EXPECT_EQ(canvas->numSceneChanges, test.changes);
        EXPECT_EQ(canvas->sceneDress, test.dress);
        EXPECT_EQ(canvas->runtimeProgress.nextScene->dress, test.recordedDress);
        EXPECT_TRUE(Pictures().empty());
        EXPECT_EQ(TransitionFX::Find(), nullptr);
    }
    // The third word is still taken in replay, but the villa itself is not marked for opening.
    canvas->Command_OpenVilla(Words{"night", "tour", "openCasa"});
    EXPECT_EQ(canvas->openCasa, "openCasa") << "the map name is kept for the replayed choice";
    EXPECT_FALSE(canvas->openVilla);
}

TEST_F(SceneCommandsTest, TheCameraModeIsKeptForTheAutosaveAndAnUnknownWordChangesNothing) {
    canvas->runtimeProgress.RegisterCommands_RuntimeProgress({std::string(BOOK), 6, 4}, "Scripts/E4", "MD5");
    // The middle row only means something after the first: "sideways" must leave the "CLOSE" set
    // before it. The accepted words are matched without regard to case and kept in capitals.
    const struct {
        std::string word;
        std::string view;
    } cases[] = {{"Close", "CLOSE"}, {"sideways", "CLOSE"}, {"BODY", "BODY"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.word);
        EXPECT_EQ(Run(&NarrativeCanvas::Command_SwitchView, {test.word})->completions, 1);
        EXPECT_EQ(canvas->runtimeProgress.runtimeSave->view, test.view);
    }
}

TEST_F(SceneCommandsTest, TheNextOptionSetTakesItsGroupBeforeItsPrices) {
    using Prices = std::optional<std::deque<std::string>>;
    // Naming a group discards prices given earlier, so prices followed by a group leave none.
    // Surplus group words bring a warning, but the first word still counts. A price command
    // without words keeps the earlier list, here "B".
    const struct {
        const char* name;
        std::vector<std::pair<bool, Words>> commands;  // true: "optionGroup", false: "optionPrices"
        std::string group;
        Prices prices;
    } cases[] = {
        {"group then prices", {{true, {"flirt"}}, {false, {"A", "C"}}}, "flirt", std::deque<std::string>{"A", "C"}},
        {"prices then group", {{false, {"A", "C"}}, {true, {"flirt"}}}, "flirt", std::nullopt},
        {"extra group words", {{true, {"flirt", "more"}}}, "flirt", std::nullopt},
        {"prices without words",
         {{true, {"flirt"}}, {false, {"B"}}, {false, {}}},
         "flirt",
         std::deque<std::string>{"B"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        canvas->currentOptionGroup.clear();
        canvas->currentOptionPrices.reset();
        lines->clear();
        for (const auto& command : test.commands) {
            if (command.first) {
                canvas->Command_OptionGroup(command.second);
            } else {
                canvas->Command_OptionPrices(command.second);
            }
        }
        EXPECT_EQ(canvas->currentOptionGroup, test.group);
        EXPECT_EQ(canvas->currentOptionPrices, test.prices);
        // The expected warning is worked out from the row itself: it is due when a group command
        // carries more than one word.
        const bool tooMany =
            std::ranges::any_of(test.commands, [](const auto& c) { return c.first && c.second.size() > 1; });
        EXPECT_EQ(Logged("OPTION GROUP: Too many parameters, should be 1"), tooMany);
    }
}

TEST_F(SceneCommandsTest, TheVillaWordsPickTheTimeTheTutorialAndTheMap) {
    // A first word that contains "night" means night, so "night_walk" and "Tonight" both do.
    // Without a second word the tutorial is "false". Without a third the map is "Villa", while an
    // unknown third word keeps the map that was set before, here "openCasa".
    const struct {
        Words words;
        std::string startCasa, time, tutorial, casa;
    } cases[] = {
        {{"night_walk"}, "openCasa", "night", "false", "Villa"},
        {{"day", "tour"}, "openCasa", "day", "tour", "Villa"},
        {{"Tonight", "false", "openCasa"}, "Villa", "night", "false", "openCasa"},
        {{"day", "tour", "elsewhere"}, "openCasa", "day", "tour", "openCasa"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.words[0]);
        // Cleared for each row, so that a true value afterwards comes from this row's command.
        canvas->openVilla = false;
        canvas->openCasa = test.startCasa;
        canvas->Command_OpenVilla(test.words);
        EXPECT_TRUE(canvas->openVilla);
        EXPECT_EQ(canvas->villaTime, test.time);
        EXPECT_EQ(canvas->villaTutorial, test.tutorial);
        EXPECT_EQ(canvas->openCasa, test.casa);
    }
}

// What the too-few-words commands must leave alone.
struct StoryState {
    AvatarDress sceneDress;
    int numSceneChanges;
    bool waitingSceneAnim;
    std::string group;
    std::optional<std::deque<std::string>> prices;
    bool openVilla;
    std::string openCasa, villaTime, villaTutorial;
    std::size_t pictures;
    bool fade;
    double timeScale;
    bool stageShown;
    // The generated comparison covers each member, so a field added above is compared without
    // further work, provided that the test's state function fills it in.
    bool operator==(const StoryState&) const = default;
};

TEST_F(SceneCommandsTest, CommandsGivenTooFewWordsWarnChangeNothingAndLetTheStoryGoOn) {
    const auto state = [this] {
        // Filled by position, so the order has to follow the struct's fields.
        return StoryState{canvas->sceneDress,
                          canvas->numSceneChanges,
                          canvas->waitingSceneAnim,
                          canvas->currentOptionGroup,
                          canvas->currentOptionPrices,
                          canvas->openVilla,
                          canvas->openCasa,
                          canvas->villaTime,
                          canvas->villaTutorial,
                          Pictures().size(),
                          TransitionFX::Find() != nullptr,
                          world.GetTime().timeScale,
                          canvas->GetObject().ActiveSelf()};
    };
    // Recognisable values in place of empty ones, so that a command which wrongly clears them is
    // noticed.
    canvas->currentOptionGroup = "kept";
    canvas->currentOptionPrices = std::deque<std::string>{"A"};
    canvas->openCasa = "openCasa";
    // Taken once and not per row: the commands should change nothing, so the same snapshot has to
    // hold through both tables.
    const StoryState before = state();

    // Too few depends on the command: a scene with one word and a flash with two are each one
    // short, while the others are given none.
    const struct {
        const char* name;
        Blocking blocking;
        Words words;
    } blocking[] = {
        {"scene", &NarrativeCanvas::Command_Scene, {"daywear"}},
        {"sceneFlash", &NarrativeCanvas::Command_SceneFlash, {"daywear", "pool_day"}},
        {"sceneDress", &NarrativeCanvas::Command_SceneDress, {}},
        {"narratorBackground", &NarrativeCanvas::Command_NarratorBackground, {}},
        {"cutscene", &NarrativeCanvas::Command_CutScene, {}},
        {"marovanIntro", &NarrativeCanvas::Command_MarovanIntro, {}},
        {"switchView", &NarrativeCanvas::Command_SwitchView, {}},
        {"playSound", &NarrativeCanvas::Command_PlaySound, {}},
        {"playMusic", &NarrativeCanvas::Command_PlayMusic, {}},
        {"objectName", &NarrativeCanvas::Command_ObjectName, {}},
    };
    for (const auto& test : blocking) {
        SCOPED_TRACE(test.name);
        lines->clear();
        const auto outcome = Run(test.blocking, test.words);
        EXPECT_FALSE(Lines().empty()) << "the script's mistake is logged";
        EXPECT_EQ(outcome->completions, 1) << "completes before the handler returns";
        // Waits half a second to catch a second completion or a delayed change to the stage.
        Seconds(0.5);
        EXPECT_EQ(outcome->completions, 1);
        EXPECT_TRUE(state() == before);
    }

    using NonBlocking = void (NarrativeCanvas::*)(const NarrativeCanvas::OptionalWords&);
    // These commands take no completion, so the checks are the log and the unchanged state. No
    // value stands for a command without words; "2.5" has enough words but is not a whole number,
    // and must be turned down in the same way.
    const struct {
        const char* name;
        NonBlocking command;
        NarrativeCanvas::OptionalWords words;
    } nonBlocking[] = {
        {"quest", &NarrativeCanvas::Command_CheckQuest, std::nullopt},
        {"FTUE", &NarrativeCanvas::Command_CheckFTUE, std::nullopt},
        {"FTUE, not a whole number", &NarrativeCanvas::Command_CheckFTUE, Words{"2.5"}},
        {"optionGroup", &NarrativeCanvas::Command_OptionGroup, std::nullopt},
        {"openVilla", &NarrativeCanvas::Command_OpenVilla, std::nullopt},
        {"log", &NarrativeCanvas::Command_Log, std::nullopt},
    };
    for (const auto& test : nonBlocking) {
        SCOPED_TRACE(test.name);
        lines->clear();
        std::invoke(test.command, canvas, test.words);
        EXPECT_FALSE(Lines().empty()) << "the script's mistake is logged";
        EXPECT_TRUE(state() == before);
    }
    // Relies on "log" being the last row: the captured lines are cleared at the start of each row,
    // so what is left here belongs to that command.
    EXPECT_TRUE(Logged("NARRATIVE LOG: ???"));
}

}  // namespace
}  // namespace core::testing
