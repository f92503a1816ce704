// The story scene as the game ships it: every stage piece the story player reaches for is there and wired to the
// right place, so that a line, a choice, a portrait or an affinity marker lands where the scene draws it.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/runner/DialogueRunner.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/SwitchViewController.h"
#include "story/stage/SwitchViewTransition.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

bool IsBelow(const engine::Object* object, const engine::Object* ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

// The order of the nearest canvas above the object that sorts on its own, as a skeleton counts it.
int OwnSortingOrder(const engine::Object* object) {
    for (; object != nullptr; object = object->Parent()) {
        const auto* canvas = object->GetComponent<engine::ui::Canvas>();
        if (canvas != nullptr && canvas->SortsOnItsOwn()) {
            return canvas->SortingOrder();
        }
    }
    return 0;
}

// Every object below the root, depth first, in the order the canvas draws them.
std::vector<const engine::Object*> DrawOrder(const engine::Object& root) {
    std::vector<const engine::Object*> order{&root};
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        const std::vector<const engine::Object*> below = DrawOrder(root.Child(i));
        order.insert(order.end(), below.begin(), below.end());
    }
    return order;
}

class StorySceneTest : public CoreTest {
protected:
    StorySceneTest() {
        assets.Mount(std::make_shared<engine::FolderSource>(
            "builtin", std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
        std::vector<std::string> errors;
        engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
        const auto scene = assets.LoadTemplate("scenes/6_Narrative");
        EXPECT_TRUE(scene);
        if (scene) {
            for (const std::string& problem : scene->Check()) {
                ADD_FAILURE() << problem;
            }
            // Built, not started: the wiring is what the scene file says, before any episode runs.
            root = &scene->Instantiate();
            canvas = root->GetComponent<NarrativeCanvas>();
        }
    }

    // The speaking slots with a bubble, and the three that also have a figure on the stage.
    std::vector<NarrativeDialogGroup*> Speakers() const {
        std::vector<NarrativeDialogGroup*> slots{canvas->groupSVText.Get(), canvas->groupNarrator.Get()};
        for (const auto& slot : canvas->groupOutscreens) slots.push_back(slot.Get());
        for (NarrativeDialogGroup* slot : Figures()) slots.push_back(slot);
        return slots;
    }
    std::vector<NarrativeDialogGroup*> Figures() const {
        return {canvas->groupPlayer.Get(), canvas->groupMarovans.at(0).Get(), canvas->groupMarovans.at(1).Get()};
    }

    engine::Object* root = nullptr;
    NarrativeCanvas* canvas = nullptr;
};

TEST_F(StorySceneTest, TheStoryPlayerReachesEveryPieceOfTheStage) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(root->Name(), "NarrativeCanvas") << "GetInstance finds the story player by this name";
    for (const auto* piece : {&canvas->debugCanvas, &canvas->dialogCanvas, &canvas->clickScreen, &canvas->separatorUI,
                              &canvas->topMarovansBar, &canvas->sceneRoot, &canvas->optionsRoot}) {
        EXPECT_TRUE(*piece);
    }
    EXPECT_FALSE(canvas->debugCanvas->ActiveSelf()) << "the QA panel shows only in debug mode";
    EXPECT_TRUE(canvas->debugStepHeader && canvas->debugStepLabel && canvas->debugBGFF && canvas->debugBGAutoClick &&
                canvas->debugVarPanel)
        << "the QA panel's pieces are in the scene";
    ASSERT_TRUE(canvas->varsRAM);
    ASSERT_TRUE(canvas->vrellRunner);
    EXPECT_EQ(canvas->vrellRunner->dialogueUI.Get(), canvas);
    EXPECT_EQ(canvas->vrellRunner->variableStorage.Get(), canvas->varsRAM.Get());
    EXPECT_FALSE(canvas->vrellRunner->startAutomatically) << "the story player starts the episode's node itself";

    ASSERT_EQ(canvas->groupOutscreens.size(), 3u);
    ASSERT_EQ(canvas->groupMarovans.size(), 2u);
    std::set<const engine::Object*> bubbles;
    for (NarrativeDialogGroup* slot : Speakers()) {
        ASSERT_NE(slot, nullptr);
        const std::string name = slot->GetObject().Name();
        ASSERT_TRUE(slot->textRoot && slot->text && slot->continueItem && slot->root) << name;
        EXPECT_TRUE(slot->talkBubble && slot->thinkBubble) << name;
        EXPECT_TRUE(bubbles.insert(slot->textRoot.Get()).second) << name << " shares its bubble with another slot";
        // Hiding the panel hides the line and its marker; the two shapes belong to it.
        for (const engine::Object* part :
             {&slot->text->GetObject(), slot->continueItem.Get(), slot->talkBubble.Get(), slot->thinkBubble.Get()}) {
            EXPECT_TRUE(IsBelow(part, slot->textRoot.Get())) << name << ": " << part->Name();
        }
        EXPECT_TRUE(IsBelow(slot->textRoot.Get(), slot->root.Get()) ||
                    IsBelow(slot->textRoot.Get(), canvas->dialogCanvas.Get()))
            << name;
    }
    for (NarrativeDialogGroup* slot : Speakers()) {
        if (slot == canvas->groupNarrator.Get()) {
            continue;  // the narrator has no name
        }
        EXPECT_TRUE(slot->labelName && slot->nameGroup) << slot->GetObject().Name();
        EXPECT_TRUE(IsBelow(&slot->labelName->GetObject(), slot->nameGroup.Get())) << slot->GetObject().Name();
    }
}

TEST_F(StorySceneTest, CharactersEnterFromTheirOwnSideWithMarkersAndStarsOnEachCastPlace) {
    ASSERT_NE(canvas, nullptr);
    std::set<int> orders;
    for (NarrativeDialogGroup* slot : Figures()) {
        const std::string name = slot->GetObject().Name();
        ASSERT_TRUE(slot->avatarRoot) << name;
        EXPECT_TRUE(orders.insert(slot->renderOrder).second) << name << " draws at another slot's order";
        EXPECT_TRUE(slot->particlesRoot && slot->particlesStars1 && slot->particlesStars2) << name;
        // A skeleton sorts at its stage's order plus its place's: the stars burst over every figure.
        for (NarrativeDialogGroup* figure : Figures()) {
            EXPECT_GT(OwnSortingOrder(slot->particlesRoot.Get()),
                      OwnSortingOrder(figure->avatarRoot.Get()) + figure->renderOrder)
                << name << " under " << figure->GetObject().Name();
        }
        for (const auto* stars : {&slot->particlesStars1, &slot->particlesStars2}) {
            EXPECT_FALSE((*stars)->ActiveSelf()) << name;
            EXPECT_NE((*stars)->GetComponentInChildren<engine::motion::Particles>(true), nullptr) << name;
        }
    }
    // Each walks in from beyond the screen's edge (the stage is 720 across, the place's middle at most 170 aside),
    // the left cast place from the left behind the player and the right one from the right.
    EXPECT_LT(canvas->groupPlayer->startPos, -360);
    EXPECT_LT(canvas->groupMarovans[0]->startPos, -360);
    EXPECT_GT(canvas->groupMarovans[1]->startPos, 360);
    EXPECT_LT(canvas->groupMarovans[0]->GetObject().GetTransform().AnchoredPosition().x,
              canvas->groupMarovans[1]->GetObject().GetTransform().AnchoredPosition().x)
        << "the left cast place stands left of the right one";
    // The player in front: a character who walks in never covers the player.
    for (const auto& cast : canvas->groupMarovans) {
        EXPECT_GT(canvas->groupPlayer->renderOrder, cast->renderOrder);
    }

    for (const auto& cast : canvas->groupMarovans) {
        const std::string name = cast->GetObject().Name();
        ASSERT_TRUE(cast->affinityRoot) << name;
        EXPECT_TRUE(IsBelow(cast->affinityRoot.Get(), &cast->GetObject()))
            << name << ": markers rise over its own head";
        for (const auto* marker :
             {&cast->affinityPlus1, &cast->affinityPlus2, &cast->affinityMinus1, &cast->affinityMinus2}) {
            ASSERT_TRUE(*marker) << name;
            EXPECT_FALSE((*marker)->ActiveSelf()) << name << ": a template, copied when shown";
            EXPECT_EQ((*marker)->Parent(), cast->affinityRoot.Get()) << name;
            EXPECT_EQ((*marker)->Name().find("(Clone)"), std::string::npos)
                << name << ": the scene change clears only the copies";
            EXPECT_NE((*marker)->GetComponentInChildren<engine::motion::Particles>(true), nullptr)
                << name << ": a shown marker goes once its stars die out";
        }
    }
}

TEST_F(StorySceneTest, TheTopBarHoldsSixPortraitsAndASeventhInReserve) {
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->groupSnapshot.size(), 6u);
    const engine::Object* row = canvas->groupSnapshot.front()->GetObject().Parent();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsBelow(row, canvas->topMarovansBar.Get()));
    EXPECT_NE(row->GetComponent<engine::ui::HorizontalLayout>(), nullptr) << "the seventh narrows its spacing";
    std::vector<std::string> names;
    for (std::size_t i = 0; i < row->ChildCount(); ++i) {
        if (row->Child(i).GetComponent<NarrativeDialogSnapshot>() != nullptr) {
            names.push_back(row->Child(i).Name());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Snapshot-0", "Snapshot-1", "Snapshot-2", "Snapshot-3", "Snapshot-4",
                                               "Snapshot-5", "Snapshot-6"}));
    for (std::size_t i = 0; i < canvas->groupSnapshot.size(); ++i) {
        const NarrativeDialogSnapshot& portrait = *canvas->groupSnapshot[i];
        EXPECT_EQ(portrait.GetObject().Name(), "Snapshot-" + std::to_string(i)) << "the portrait order counts on it";
        EXPECT_TRUE(portrait.GetObject().ActiveSelf()) << "prepared when the story player woke";
        ASSERT_TRUE(portrait.marovanPic);
        EXPECT_FALSE(portrait.marovanPic->GetObject().ActiveSelf()) << "no face until someone steps up";
    }
    EXPECT_FALSE(row->Find("Snapshot-6")->ActiveSelf());
    EXPECT_FALSE(canvas->topMarovansBar->ActiveSelf()) << "hidden while nobody stands aside";
}

TEST_F(StorySceneTest, TheCameraMovesTheThreeFiguresAndTheBandFades) {
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->switchViewController);
    const SwitchViewController& camera = *canvas->switchViewController;
    const std::vector<std::pair<const engine::Ref<SwitchViewTransition>*, NarrativeDialogGroup*>> moving{
        {&camera.player, canvas->groupPlayer.Get()},
        {&camera.marovan1, canvas->groupMarovans[0].Get()},
        {&camera.marovan2, canvas->groupMarovans[1].Get()}};
    for (const auto& [transition, slot] : moving) {
        ASSERT_TRUE(*transition);
        EXPECT_EQ(&(*transition)->GetObject(), &slot->GetObject()) << "beside its slot";
        EXPECT_EQ((*transition)->objective.Get(), &slot->GetObject());
        EXPECT_TRUE((*transition)->focusTransform && (*transition)->outOfFocusTransform) << slot->GetObject().Name();
    }
    ASSERT_TRUE(camera.narrator);
    EXPECT_EQ(&camera.narrator->GetObject(), &canvas->groupNarrator->GetObject());
    EXPECT_EQ(camera.outscreens.size(), 3u);
    EXPECT_EQ(camera.background.Get(), canvas->sceneRoot.Get()) << "the scene picture is what zooms";
    EXPECT_FALSE(camera.separatorImages.empty());
    for (const auto& separator : camera.separatorImages) {
        ASSERT_TRUE(separator);
        // Leaving the close-up fades each one back to full opacity, so that must be how it rests: a shade drawn
        // through its colour's own transparency would come back as a solid block.
        EXPECT_FLOAT_EQ(separator->Alpha(), 1) << separator->GetObject().Name();
    }
    EXPECT_EQ(camera.playerDialogTransform.Get(), canvas->groupPlayer->textRoot.Get());
    EXPECT_TRUE(camera.playerDialogFocusTransform);
    // The narrator's slot sits at its rest place, from which a narrator scene lowers it.
    const engine::Vec2 rest = canvas->groupNarrator->GetObject().GetTransform().AnchoredPosition();
    EXPECT_FLOAT_EQ(rest.x, 0);
    EXPECT_FLOAT_EQ(rest.y, 0);
    EXPECT_FLOAT_EQ(canvas->separatorUI->GetTransform().AnchoredPosition().y, 0) << "the band shows at height 0";
}

TEST_F(StorySceneTest, ATapAnywhereContinuesTheLineAndChoicesAreMadeFromTheOptionTemplate) {
    ASSERT_NE(canvas, nullptr);
    auto* tap = canvas->clickScreen->GetComponent<engine::ui::Button>();
    ASSERT_NE(tap, nullptr);
    canvas->clickScreen->SetActive(true);
    canvas->currentGroup = canvas->groupPlayer;
    canvas->clickedContinue = false;
    tap->Click();
    EXPECT_TRUE(canvas->clickedContinue) << "the tap area calls OnClickContinue";

    const auto option = assets.LoadTemplate(NarrativeCanvas::OPTION_TEMPLATE);
    ASSERT_TRUE(option);
    engine::Object& made = option->Instantiate(canvas->optionsRoot.Get());
    EXPECT_NE(made.GetComponent<NarrativeOption>(), nullptr);
    EXPECT_NE(canvas->optionsRoot->GetComponent<engine::ui::VerticalLayout>(), nullptr) << "choices stack in a column";
    // What is drawn later takes a tap first: the choices and the Home button lie over the tap area.
    const std::vector<const engine::Object*> order = DrawOrder(*root);
    const auto place = [&](const engine::Object* object) {
        return std::find(order.begin(), order.end(), object) - order.begin();
    };
    const engine::Object* home = root->FindDeep("Home");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->GetComponent<engine::ui::Button>(), nullptr);
    EXPECT_GT(place(home), place(canvas->clickScreen.Get()));
    EXPECT_GT(place(canvas->optionsRoot.Get()), place(canvas->clickScreen.Get()));
    EXPECT_LT(place(canvas->sceneRoot.Get()), place(&canvas->groupPlayer->GetObject())) << "the scene is behind all";
}

}  // namespace
}  // namespace core::testing
