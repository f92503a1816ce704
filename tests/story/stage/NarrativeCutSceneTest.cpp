/*
 * Opens narrative cut-scenes and checks that their owner hears of the end once, whether they
 * finish, fail to open or are torn down with the scene. The fixture's constructor registers small
 * prefabs, Open starts one with counting callbacks, and the helpers search the active scene's
 * roots for the running cut-scene and for fades. A finish is requested at once but completed a
 * little later, so the tests check the state both before and after a short wait. The last two
 * tests follow the creation intro, whose end leads to avatar creation instead of straight back to
 * the story.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "avatars/creation/CharacterCreationManager.h"
#include "core/audio/AudioManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "story/stage/NarrativeCutScene.h"
#include "story/stage/TransitionFX.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view RUNTIME = "Runtime - Cutscene";

// How often the owner heard from a cut-scene.
struct Calls {
    int shown = 0;
    int hidden = 0;
    int completed = 0;
};

class NarrativeCutSceneTest : public StageTest {
protected:
    // Open finds a prefab with or without the CTS_ prefix: arrival is stored as CTS_arrival, while
    // empty is stored under its bare name. In arrival and opening the component sits on a child,
    // so code that looks for it has to search below the root.
    NarrativeCutSceneTest() {
        AddContent("Core/TransitionFX.xml", R"(<object name="Fade" anchor="stretch"><TransitionFX/></object>)");
        AddContent("Books/BooksData/sunvara_4/Prefabs/CTS_arrival.xml",
                   R"(<object name="Arrival"><object name="Film"><NarrativeCutScene/></object></object>)");
        AddContent("Books/BooksData/sunvara_4/Prefabs/CTS_opening.xml",
                   R"(<object name="Opening"><object name="Film"><NarrativeCutScene isCreationIntro="true"/></object>
                      <object name="Titles"/></object>)");
        AddContent("Books/BooksData/sunvara_4/Prefabs/empty.xml", R"(<object name="Empty"/>)");
    }

    void Open(std::string_view name, bool failingShow = false) {
        NarrativeCutScene::Instance(
            STAGE_BOOK, name,
            [this, failingShow] {
                // Counted before the throw, so a failing show still leaves shown at 1 and the test
                // can tell that the callback was reached.
                ++calls.shown;
                if (failingShow) {
                    throw std::runtime_error("the stage would not hide");
                }
            },
            [this] { ++calls.hidden; }, [this] { ++calls.completed; });
    }
    // Gives null as soon as the root is being destroyed, even if it is still listed in the scene.
    // The search includes inactive children, so a hidden cut-scene is found too.
    NarrativeCutScene* Playing() const {
        for (const auto& root : world.ActiveScene().Roots()) {
            if (root && !root->IsDestroying() && root->Name() == RUNTIME) {
                return root->GetComponentInChildren<NarrativeCutScene>(true);
            }
        }
        return nullptr;
    }

    // Fade overlays still standing, not on their way out.
    int StandingFades() const {
        int standing = 0;
        for (const auto& root : world.ActiveScene().Roots()) {
            // The component is used without a null check, so a root of this name must carry a
            // TransitionFX itself, as the prefab registered in the constructor does.
            if (root && !root->IsDestroying() && root->Name() == "TransitionFX" &&
                !root->GetComponent<TransitionFX>()->IsFadingOut()) {
                ++standing;
            }
        }
        return standing;
    }
    // Unlike Playing, this also returns a root that is being destroyed, and it gives the root
    // object and not the cut-scene component, for checks on whether the whole object is active.
    engine::Object* Runtime() const {
        for (const auto& root : world.ActiveScene().Roots()) {
            if (root && root->Name() == RUNTIME) {
                return root.Get();
            }
        }
        return nullptr;
    }

    Calls calls;
};

TEST_F(NarrativeCutSceneTest, AFailedCutSceneIsGoneAndCallsBackOnce) {
    const struct {
        const char* name;
        bool failingShow;
        int shown;
    } cases[] = {
        {"missing", false, 0},
        {"empty", false, 0},   // no cut-scene component in it
        {"arrival", true, 1},  // on-show fails once the cut-scene holds the callbacks
    };
    for (const auto& c : cases) {
        calls = {};
        lines->clear();
        TransitionFX::Start(TransitionFX::PLAIN);  // someone else's, e.g. a picture closing
        // Two fades stand before the opening. The failure may stop one, which leaves 2 - 1 = 1; a
        // second stop from the later destruction would bring the count to 0 and show in the check
        // after the wait.
        TransitionFX::Start(TransitionFX::PLAIN);
        Open(c.name, c.failingShow);
        EXPECT_TRUE(Logged(std::string("EXCEPTION opening CutScene: ") + c.name)) << c.name;
        EXPECT_EQ(calls.shown, c.shown) << c.name;
        EXPECT_EQ(calls.hidden, 1) << c.name;
        EXPECT_EQ(calls.completed, 1) << c.name;
        EXPECT_EQ(StandingFades(), 1) << c.name << ": one fade is on its way out";
        EXPECT_FALSE(host.ScreenKeptOn()) << c.name;
        // Time for the failed cut-scene to be destroyed. The same counts are then checked again,
        // because destruction is a second occasion on which the callbacks could run.
        Seconds(0.5);
        EXPECT_EQ(Roots(RUNTIME), 0) << c.name << " stays on screen";
        EXPECT_EQ(calls.hidden, 1) << c.name << ": its destruction calls back again";
        EXPECT_EQ(calls.completed, 1) << c.name;
        EXPECT_EQ(StandingFades(), 1) << c.name << ": its destruction stopped the other fade";
        // Ends the remaining fade, so that the next case starts again from none.
        TransitionFX::Stop();
        Seconds(0.5);
    }
}

TEST_F(NarrativeCutSceneTest, TheEndEventFinishesOnceAndTheStoryGoesOnWhenItIsGone) {
    Open("arrival");
    NarrativeCutScene* cutScene = Playing();
    ASSERT_NE(cutScene, nullptr) << "found by its CTS_ name";
    EXPECT_EQ(calls.shown, 1);
    EXPECT_TRUE(host.ScreenKeptOn());

    // Stands for a player speeding the cut-scene up. Finishing has to put the scale back to 1, or
    // the story after it would run four times too fast.
    world.GetTime().timeScale = 4;
    cutScene->OnRestoreNarrative();
    EXPECT_EQ(calls.hidden, 1) << "the stage may come back while the cut-scene still plays";
    cutScene->OnFinish();
    // The second call must change nothing: completion is still counted once at the end.
    cutScene->OnFinish();
    EXPECT_FALSE(host.ScreenKeptOn());
    EXPECT_EQ(world.GetTime().timeScale, 1);
    Frames(3);
    EXPECT_EQ(calls.completed, 0) << "gone only 0.1 s later";
    Seconds(0.2);
    EXPECT_EQ(Roots(RUNTIME), 0);
    // One hide comes from OnRestoreNarrative and one from the end, so an owner has to accept being
    // told twice.
    EXPECT_EQ(calls.hidden, 2);
    EXPECT_EQ(calls.completed, 1);
}

TEST_F(NarrativeCutSceneTest, TheAnimationsEndEventReachesTheCutSceneThroughItsRelay) {
    AddContent("Film.clip.xml", R"(<clip length="0.5"><event time="0.5" call="OnFinish"/></clip>)");
    AddContent("Film.animator.xml", R"(<animator default="Play"><state name="Play" clip="Film"/></animator>)");
    // The clip's event fires on Reel, which holds the Animator, while the cut-scene sits on its
    // parent. CTS_AnimRedirect beside the Animator passes the call on through its reference to
    // Sunset.
    AddContent("Books/BooksData/sunvara_4/Prefabs/sunset.xml",
               R"(<object name="Sunset"><NarrativeCutScene/><object name="Reel"><Animator controller="Film"/>
                  <CTS_AnimRedirect narrativeCutscene="#Sunset"/></object></object>)");
    Open("sunset");
    Seconds(0.4);
    EXPECT_FALSE(Playing()->isFinishing);
    // 0.4 + 0.3 = 0.7 s covers the event at 0.5 s and the 0.1 s until the cut-scene is gone.
    Seconds(0.3);
    EXPECT_EQ(Roots(RUNTIME), 0);
    EXPECT_EQ(calls.completed, 1);
}

TEST_F(NarrativeCutSceneTest, UnloadingOrQuittingKeepsTheCallbacksQuiet) {
    Open("arrival");
    world.LoadScene("Elsewhere");
    Frames(2);
    EXPECT_EQ(Roots(RUNTIME), 0);
    EXPECT_EQ(calls.completed, 0);
    EXPECT_EQ(calls.hidden, 0);
    EXPECT_FALSE(host.ScreenKeptOn()) << "the screen may sleep again";

    Open("arrival");
    // Quit has to come before the destruction, since it is what tells this teardown from an
    // ordinary end, where the callbacks would be due.
    world.Quit();
    // The component may sit on the root or on a child, so the parent is destroyed where there is
    // one; destroying only the child would leave the rest of the prefab standing.
    engine::Destroy(Playing()->GetObject().Parent() != nullptr ? *Playing()->GetObject().Parent()
                                                               : Playing()->GetObject());
    Frames(1);
    EXPECT_EQ(calls.completed, 0);
    EXPECT_EQ(calls.hidden, 0);
}

TEST_F(NarrativeCutSceneTest, TheCreationIntroLeadsOnToTheStory) {
    // A book the player has started: an ordinary cut-scene.
    game.PlayerNameSet(STAGE_BOOK, "Sol");
    // A saved player name is what makes the book count as played: Sol makes this true, and the
    // empty name set further down makes it false again for the second half.
    ASSERT_TRUE(game.PlayedBook(STAGE_BOOK));
    Open("opening");
    Playing()->OnFinish();
    EXPECT_TRUE(Logged("Skip Intro Character Creation, due already created for book: sunvara_4"));
    Seconds(0.2);
    EXPECT_EQ(Roots(RUNTIME), 0);
    EXPECT_EQ(calls.completed, 1);

    // A new book goes to avatar creation under the black fade; when the screen cannot open (the book's template
    // is broken), the fade stops and the story goes on.
    AddContent("Books/BooksData/sunvara_4/Prefabs/CharacterCreation.xml", R"(<object name="Broken"/>)");
    calls = {};
    game.PlayerNameSet(STAGE_BOOK, "");
    ASSERT_FALSE(game.PlayedBook(STAGE_BOOK));
    Open("opening");
    EXPECT_EQ(game.FTUE_Landmark(), 7) << "the first-time landmarks up to the intro";
    EXPECT_EQ(AudioManager::lastMusic(), "Play_Music_Home");
    Playing()->OnFinish();
    ASSERT_NE(TransitionFX::Find(), nullptr);
    Seconds(0.2);
    EXPECT_NE(Playing(), nullptr) << "avatar creation opens 0.25 s after the end";
    // 0.2 + 0.08 = 0.28 s, just past the 0.25 s at which avatar creation is tried. The broken
    // template fails there, and the cut-scene is then destroyed and completes as usual.
    Seconds(0.08);
    EXPECT_TRUE(Logged("The creation template has no CharacterCreationManager"));
    EXPECT_TRUE(Logged("Destroy Cutscene-2"));
    Seconds(0.22);
    EXPECT_EQ(Roots(RUNTIME), 0);
    EXPECT_EQ(calls.completed, 1);
    Seconds(0.5);
    EXPECT_EQ(Roots("TransitionFX"), 0) << "no fade is left over the story";
}

TEST_F(NarrativeCutSceneTest, TheDefaultBooksOpeningPlaysThroughToAvatarCreation) {
    // No prefab is added for this book, so the test runs on content that is already there, and a
    // change to that opening's timing can break the waits below.
    App::SetBook("sunvara_6");
    NarrativeCutScene::Instance(
        "sunvara_6", "Arrival", [this] { ++calls.shown; }, [this] { ++calls.hidden; }, [this] { ++calls.completed; });
    ASSERT_NE(Playing(), nullptr);
    EXPECT_TRUE(Playing()->isCreationIntro);
    Seconds(6);
    EXPECT_EQ(calls.hidden, 0);
    // The two waits bracket the event: no hide at 6 s, one at 7 s.
    Seconds(1);
    EXPECT_EQ(calls.hidden, 1) << "the stage comes back before the end";
    Seconds(1);
    EXPECT_TRUE(CharacterCreationManager::IsOpen());
    // The root has to survive here, inactive but not destroyed, because completion is still owed
    // to the owner once the avatar is made.
    ASSERT_NE(Runtime(), nullptr);
    EXPECT_FALSE(Runtime()->ActiveSelf()) << "the whole cut-scene is hidden under avatar creation";
    EXPECT_EQ(calls.completed, 0) << "the story waits for the player's avatar";
    Seconds(0.5);
    EXPECT_EQ(Roots("TransitionFX"), 0) << "the screen lifts the fade once it is set up";
}

}  // namespace
}  // namespace core::testing
