/*
 * Creates scene pictures through NarrativeScene::InstancePrefab and checks which file is chosen,
 * what happens when a component is absent, and how a picture's events reach the story. The fixture
 * supplies a bare NarrativeCanvas whose waitingSceneAnim flag and dialogue panel are the two
 * things a picture changes. Most tests write their pictures as content first and then instantiate
 * them under the stage object; the last one plays the real pictures from start to end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeScene.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

class NarrativeSceneTest : public StageTest {
protected:
    NarrativeSceneTest() {
        // In is the state name the tests pass to InstancePrefab, so the controller has to define
        // it beside the default Still.
        AddContent("Pictures.animator.xml", R"(<animator default="Still"><state name="Still"/><state name="In"/>
            </animator>)");
        // Switched off, so that it stays a plain stand-in for the story player; found by its name all the same.
        storyObject.SetActive(false);
        story.dialogCanvas = engine::Ref<engine::Object>(&dialogPanel);
        // The panel starts hidden, so that finding it active later proves that a picture showed
        // it.
        dialogPanel.SetActive(false);
    }
    // A scene picture whose child tells which file it came from.
    void AddPicture(const std::string& file, const std::string& components = "<NarrativeScene/>") {
        // The folder is that of STAGE_BOOK, the book the tests ask for. The extra child is named
        // after the file because the root gets renamed to the scene name on creation.
        AddContent("Books/BooksData/sunvara_4/Scenes/" + file + ".xml",
                   R"(<object name="Picture"><Animator controller="Pictures"/>)" + components + R"(<object name=")" +
                       file + R"("/></object>)");
    }

    engine::Object& stage = engine::Object::Create("Stage");
    engine::Object& storyObject = engine::Object::Create("NarrativeCanvas");
    // Members are initialised in the order they are declared, so storyObject has to stay above
    // this line.
    NarrativeCanvas& story = storyObject.AddComponent<NarrativeCanvas>();
    engine::Object& dialogPanel = engine::Object::Create("Dialog");
};

TEST_F(NarrativeSceneTest, TheScenePrefixedPictureIsLookedUpFirst) {
    struct Case {
        std::vector<std::string> files;
        const char* found;  // the file the picture came from; null for none
    } cases[] = {
        {{"pool"}, "pool"},
        {{"Scene_pool"}, "Scene_pool"},
        {{"pool", "Scene_pool"}, "Scene_pool"},
        {{}, nullptr},
    };
    int round = 0;
    for (const Case& c : cases) {
        // A fresh scene name for each round keeps the files of earlier rounds out of the search.
        // In round 3 the files are "pool3" and "Scene_pool3", and the prefixed one must win.
        const std::string scene = "pool" + std::to_string(++round);
        for (const std::string& file : c.files) {
            AddPicture(file == "pool" ? scene : "Scene_" + scene);
        }
        lines->clear();
        NarrativeScene* picture = NarrativeScene::InstancePrefab(STAGE_BOOK, scene, "In", stage);
        if (c.found == nullptr) {
            EXPECT_EQ(picture, nullptr);
            EXPECT_TRUE(Logged("Not found Scene Books/BooksData/sunvara_4/Scenes/" + scene)) << scene;
            continue;
        }
        ASSERT_NE(picture, nullptr) << scene;
        const std::string expected = std::string(c.found) == "pool" ? scene : "Scene_" + scene;
        EXPECT_NE(picture->GetObject().Find(expected), nullptr) << scene;
        EXPECT_EQ(picture->GetObject().Name(), scene);
        EXPECT_EQ(picture->GetObject().Parent(), &stage);
        EXPECT_TRUE(picture->anm->CurrentState().IsName("In"));
    }
}

TEST_F(NarrativeSceneTest, APictureThatCannotTalkBackIsNotShown) {
    AddPicture("mute", "");
    EXPECT_EQ(NarrativeScene::InstancePrefab(STAGE_BOOK, "mute", "In", stage), nullptr);
    // One frame lets a rejected picture finish its removal before the children are counted.
    Frames(1);
    EXPECT_EQ(stage.ChildCount(), 0u);

    AddContent("Books/BooksData/sunvara_4/Scenes/still.xml", R"(<object name="Still"><NarrativeScene/></object>)");
    // Here the component exists but the Animator does not: the picture is still returned and the
    // problem is only logged.
    EXPECT_NE(NarrativeScene::InstancePrefab(STAGE_BOOK, "still", "In", stage), nullptr);
    EXPECT_TRUE(Logged("Error. Animator not found!\nScene:In"));
}

TEST_F(NarrativeSceneTest, TheEntranceEndsTheStorysWaitAQuarterSecondAfterItsLastEvent) {
    AddPicture("Scene_wait");
    NarrativeScene* picture = NarrativeScene::InstancePrefab(STAGE_BOOK, "wait", "In", stage);
    ASSERT_NE(picture, nullptr);
    story.waitingSceneAnim = true;
    picture->EndCutscene("");
    // The checks at 0.2 s and 0.3 s enclose the quarter second, so both an immediate end and a
    // much later one fail.
    Seconds(0.2);
    EXPECT_TRUE(story.waitingSceneAnim);
    Seconds(0.1);
    EXPECT_FALSE(story.waitingSceneAnim);

    picture->ShowSeparator();
    EXPECT_TRUE(dialogPanel.ActiveSelf());

    // From here on there is no story to notify. Both events must then log the problem and return,
    // and story must not be used any more.
    engine::Destroy(storyObject);
    Frames(1);
    NarrativeScene* alone = NarrativeScene::InstancePrefab(STAGE_BOOK, "wait", "In", stage);
    alone->EndCutscene("");
    alone->ShowSeparator();
    EXPECT_TRUE(Logged("Error. Not found narrative!\nScene:wait"));
}

// The books' own pictures: each comes in, shows the dialogue panel on the way, and lets the story go on.
TEST_F(NarrativeSceneTest, TheBooksScenePicturesPlayTheirEntrance) {
    const struct {
        const char* book;
        const char* scene;
    } scenes[] = {
        {"sunvara_6", "pool_day"},      {"sunvara_6", "pool_night"},     {"sunvara_6", "terrace_day"},
        {"sunvara_6", "terrace_night"}, {"sunvara_6", "bedroom_day"},    {"sunvara_6", "bedroom_night"},
        {"sunvara_6", "garden_day"},    {"sunvara_6", "garden_night"},   {"sunvara_6", "beach_day"},
        {"sunvara_6", "beach_night"},   {"sunvara_6", "narrator_night"}, {"common", "placeholder"},
    };
    for (const auto& scene : scenes) {
        // Both marks are put back for each picture, otherwise the result of the one before would
        // satisfy the checks.
        dialogPanel.SetActive(false);
        story.waitingSceneAnim = true;
        NarrativeScene* picture = NarrativeScene::InstancePrefab(scene.book, scene.scene, "In", stage);
        ASSERT_NE(picture, nullptr) << scene.scene;
        // At 0.7 s the panel must be up while the story still waits; one second later the wait
        // must be over. The two checks fix the order of the events and not only their presence.
        Seconds(0.7);
        EXPECT_TRUE(dialogPanel.ActiveSelf()) << scene.scene;
        EXPECT_TRUE(story.waitingSceneAnim) << scene.scene;
        Seconds(1);
        EXPECT_FALSE(story.waitingSceneAnim) << scene.scene << ": the story would wait its full 8 s";
        engine::Destroy(picture->GetObject());
    }
    EXPECT_FALSE(Logged("not found")) << "every layer has its picture";
}

}  // namespace
}  // namespace core::testing
