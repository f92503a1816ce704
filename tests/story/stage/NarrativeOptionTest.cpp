/*
 * Builds a story's choice button from a template and drives it through its NarrativeOption
 * component: text, price, click action and exit animation. The first fixture declares a small
 * button in inline XML, with objects named so that a test can ask for each of them. The second
 * loads the real templates on top of StageTest and checks what inline XML cannot show: that the
 * references resolve, and that pressing and discarding change the scale as expected. In both, the
 * button object is reused between steps, so many checks are about state left by the step before.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "tests/core/CoreFixture.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

class NarrativeOptionTest : public CoreTest {
protected:
    NarrativeOptionTest() {
        // Gone can be entered from any state but has no transition out, so a return to Idle has to
        // come from something other than a transition. The exit test relies on this.
        AddContent("Choice.animator.xml", R"(<animator default="Idle"><parameter name="Select" type="trigger"/>
            <parameter name="Discard" type="trigger"/><state name="Idle"/><state name="Gone"/>
            <transition from="any" to="Gone"><when parameter="Discard" is="true"/></transition></animator>)");
        // The five badge objects carry the tier letters as names, which lets a test spell the
        // visible badges. They start active, while Premium and Gem start inactive, so Setup has to
        // hide badges as well as show the group.
        AddContent("Choice.xml", R"(<object name="Choice"><Button/><Animator controller="Choice"/>
            <NarrativeOption Text="#Label" _gemGroup="#Gem" _premium="#Premium" _price="#Amount"
              _button="#Choice" _animator="#Choice" _premiumCheap="#E" _premiumDefault="#D"
              _premiumExpensive="#C" _premiumExpensivePlus="#B" _premiumExpensivest="#A"/>
            <object name="Label"><Text/></object><object name="Premium" active="false"/>
            <object name="Gem" active="false"><object name="Amount"><Text/></object></object>
            <object name="E"/><object name="D"/><object name="C"/><object name="B"/><object name="A"/>
            </object>)");
        // Both content files must be added before this load, since the template names the animator
        // controller declared above.
        const auto choiceTemplate = App::LoadPrefab("Choice");
        EXPECT_TRUE(choiceTemplate);
        root = &choiceTemplate->Instantiate();
        option = root->GetComponent<NarrativeOption>();
    }
    bool Shown(const char* name) const { return root->Find(name)->ActiveSelf(); }
    // Joins the letters of all active badges in the fixed order E, D, C, B, A. Two badges left on
    // together would give a string such as "DC", so comparing with one letter also proves that the
    // others are hidden.
    std::string Badges() const {
        std::string shown;
        for (const char* badge : {"E", "D", "C", "B", "A"}) {
            shown += Shown(badge) ? badge : "";
        }
        return shown;
    }

    engine::Object* root = nullptr;
    NarrativeOption* option = nullptr;
};

TEST_F(NarrativeOptionTest, TextSplitsIntoSpeakerAndLabel) {
    struct Case {
        const char* text;
        const char* label;
        const char* tag;
    };
    // The text is trimmed first and then split at the colon, so "Ava: Let's swim " loses its last
    // space but keeps the one after the colon. With two colons only the middle part becomes the
    // label: "Ava: first: second" gives " first". Without a colon the tag is PLAYER.
    for (const Case& c : std::vector<Case>{
             {"  Dive in  ", "Dive in", "PLAYER"},
             {"Ava: Let's swim ", " Let's swim", "Ava"},
             {"Ava: first: second", " first", "Ava"},
             {"", "", "PLAYER"},
         }) {
        option->SetText(c.text);
        EXPECT_EQ(option->Text->GetText(), c.label) << c.text;
        EXPECT_EQ(option->PlayerTag, c.tag) << c.text;
    }
    EXPECT_EQ(option->RawText, "");
    // RawText keeps the speaker and the colon; only the outer spaces are gone.
    option->SetText("  Ava: hi ");
    EXPECT_EQ(option->RawText, "Ava: hi");
}

TEST_F(NarrativeOptionTest, PriceShowsExactlyTheTiersBadge) {
    struct Case {
        int price;
        const char* tier;
        const char* badges;
    };
    // Tier letters match in either case, and an unknown one such as "Z" falls back to D. A price
    // of 0 or below hides the whole premium display whatever the tier says.
    for (const Case& c : std::vector<Case>{{10, "E", "E"},
                                           {10, "c", "C"},
                                           {10, "B", "B"},
                                           {10, "a", "A"},
                                           {10, "", "D"},
                                           {10, "Z", "D"},
                                           {0, "A", ""},
                                           {-5, "C", ""}}) {
        // The same option takes every case in turn, so a Setup that only switched badges on would
        // fail at the second one, with E still showing beside C.
        option->Setup(c.price, c.tier, false);
        EXPECT_EQ(Badges(), c.badges) << c.price << " " << c.tier;
        EXPECT_EQ(Shown("Premium"), c.price > 0) << c.price;
        EXPECT_EQ(Shown("Gem"), c.price > 0) << c.price;
    }
    option->Setup(12500, "A", true);
    // Amount lies inside Gem and not directly under the root, hence the deep search.
    EXPECT_EQ(root->FindDeep("Amount")->GetComponent<engine::ui::Text>()->GetText(), "12,500");
    EXPECT_TRUE(option->IsPurchasingTryOutfit());
}

TEST_F(NarrativeOptionTest, ClickableKeepsOnlyTheLatestAction) {
    int first = 0;
    int second = 0;
    option->SetClickable([&] { ++first; });
    option->SetClickable([&] { ++second; });
    option->Button()->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    option->DisableClickable();
    EXPECT_FALSE(option->Button()->IsInteractable());
    option->SetClickable([&] { ++first; });
    option->DisableClickable();
    // The event is raised directly, so the result depends on the listeners alone and not on
    // whether the button accepts clicks.
    option->Button()->onClick.Raise();
    EXPECT_EQ(first, 0) << "disabling removes the listeners";
}

TEST_F(NarrativeOptionTest, ExitAnimationOnlyOnAShownButton) {
    auto* animator = root->GetComponent<engine::motion::Animator>();
    root->SetActive(false);
    // The argument picks the trigger: false sets Discard, true sets Select. Neither may be set
    // while the object is inactive, or it would still be pending when the button is shown again.
    option->PlayExitAnim(false);
    EXPECT_FALSE(animator->GetBool("Discard")) << "a hidden button does nothing";
    root->SetActive(true);
    option->PlayExitAnim(true);
    EXPECT_TRUE(animator->GetBool("Select"));
    EXPECT_FALSE(animator->GetBool("Discard"));

    // Reused for the next set of choices, a discarded button comes back in its resting state.
    animator->ResetTrigger("Select");
    option->PlayExitAnim(false);
    Frames(2);
    // Confirms that the button really left Idle; without this the last check could pass on a
    // button that never moved.
    ASSERT_TRUE(animator->CurrentState().IsName("Gone"));
    root->SetActive(false);
    root->SetActive(true);
    Frames(1);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
}

// The game's own choice button and portrait, as the story player copies them.
class KitButtonsTest : public StageTest {
protected:
    KitButtonsTest() {
        std::vector<std::string> errors;
        // The theme is loaded before any template is made, and its problems are collected in a
        // list instead of being thrown away.
        engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
        EXPECT_TRUE(errors.empty());
    }
    engine::Object& Make(std::string_view logical) {
        const auto made = assets.LoadTemplate(logical);
        EXPECT_TRUE(made) << logical;
        const std::vector<std::string> problems = made->Check();
        // The streamed text is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << logical << ": " << problems.front();
        return made->Instantiate();
    }
};

TEST_F(KitButtonsTest, EveryReferenceOfTheChoiceButtonAndThePortraitIsWired) {
    // A template that renames the button keeps its wiring: the button's own references name its first name.
    AddContent("ui/RenamedChoice.xml", R"(<object name="Renamed" use="ui/ChoiceButton"/>)");
    for (const char* logical : {"ui/OptionTemplate", "ui/RenamedChoice"}) {
        SCOPED_TRACE(logical);
        engine::Object& root = Make(logical);
        const auto* option = root.GetComponent<NarrativeOption>();
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->Button(), root.GetComponent<engine::ui::Button>());
        EXPECT_EQ(option->_animator.Get(), root.GetComponent<engine::motion::Animator>());
        // The list holds pointers to the references, and the check dereferences once to ask
        // whether each reference has a target.
        for (const auto* object :
             {&option->_gemGroup, &option->_premium, &option->_premiumCheap, &option->_premiumDefault,
              &option->_premiumExpensive, &option->_premiumExpensivePlus, &option->_premiumExpensivest}) {
            EXPECT_TRUE(*object);
        }
        EXPECT_TRUE(option->Text);
        EXPECT_TRUE(option->_price);
    }
    engine::Object& portrait = Make("ui/Portrait");
    ASSERT_NE(portrait.GetComponent<NarrativeDialogSnapshot>(), nullptr);
    EXPECT_TRUE(portrait.GetComponent<NarrativeDialogSnapshot>()->marovanPic);
}

TEST_F(KitButtonsTest, APressShowsUntilReleasedAndADiscardedButtonComesBackWhole) {
    engine::Object& root = Make("ui/OptionTemplate");
    auto* option = root.GetComponent<NarrativeOption>();
    option->SetClickable([] {});
    const auto scale = [&] { return root.GetTransform().LocalScale().x; };
    Frames(2);
    engine::ui::PointerData finger;
    option->Button()->OnPointerDown(finger);
    // The scale is read before each of five frames, so a press effect that is set once and then
    // overwritten by a later frame would be caught.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FLOAT_EQ(scale(), 0.95f) << "held, frame " << frame;
        Frames(1);
    }
    option->Button()->OnPointerUp(finger);
    EXPECT_FLOAT_EQ(scale(), 1);

    option->PlayExitAnim(false);
    // Only "smaller than 1" is asked for, which leaves the exact curve of the exit animation free
    // to change.
    Seconds(0.5);
    EXPECT_LT(scale(), 1) << "a discarded button shrinks";
    root.SetActive(false);
    root.SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(scale(), 1) << "shown for the next set, it is whole again";
}

}  // namespace
}  // namespace core::testing
