// The generic dialogs, the loading overlay and a scene change driven by taps through the real engine and hit
// test, with a picture of each screen written for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "tests/support/PageJourney.h"
#include "tests/support/PhoneShapes.h"
#include "tools/drive/Session.h"

namespace {

// The tests learn what a dialog answered from the result line that PopupsBench writes, so a text
// expected here, such as "Message read", has to match the string passed to Answers in
// PopupsBench.cpp.
class PopupsJourney : public drive::testing::PageJourney {
protected:
    PopupsJourney() : PageJourney(POPUPS_CONTENT, "popups", POPUPS_SHOTS) {}
};

// The same page on each phone, for the pictures of every dialog side by side.
class PopupsOnAPhone : public drive::testing::PageJourney,
                       public ::testing::WithParamInterface<engine::testing::Shape> {
protected:
    // GetParam() can be used this early because googletest sets the parameter before it constructs
    // the fixture.
    PopupsOnAPhone() : PageJourney(POPUPS_CONTENT, "popups", POPUPS_SHOTS, GetParam().size) {}
    // The phone's name goes into the picture's name, so runs on different shapes do not write the
    // same picture.
    void Picture(const std::string& name) { Shot(name + "-" + std::string(GetParam().name)); }
};

TEST_F(PopupsJourney, EveryTemplateChecks) {
    engine::Assets& assets = session->GetEngine().GetAssets();
    for (const char* logical :
         {"scenes/popups", "scenes/popups_next", "ui/PopupsUI", "Core/CoreInstance", "Core/ScreenLoader",
          "Popups/PopupInfo", "Popups/PopupQuestion", "Popups/PopupExitGame", "Popups/PopupQuitGame"}) {
        // This is an assertion that stops the test, since the next line dereferences the template.
        const auto found = assets.LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the problems that Check found.
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }
    Shot("bench");
    EXPECT_EQ(Popup(), "");
}

TEST_F(PopupsJourney, TheMessageAndTheQuestionAnswerTheirButtons) {
    Run("tap InfoButton");
    Run("wait 0.1");
    // Taken 0.1 seconds after the tap, while the dialog is still coming in; the checks below wait
    // until 0.5 seconds have passed.
    Shot("info-entering");
    Run("wait 0.4");
    EXPECT_EQ(Popup(), "PopupInfo");
    // The bench passes "Your {0} tickets are back" with the argument "2", so this also proves that
    // the placeholder was filled.
    EXPECT_TRUE(Shows("Your 2 tickets are back"));
    Shot("info");
    Answer("Ok");
    EXPECT_EQ(Popup(), "");
    EXPECT_TRUE(Shows("Message read"));

    Open("InfoButton", "PopupInfo");
    Answer("Close");
    EXPECT_TRUE(Shows("Message closed"));
    Open("InfoButton", "PopupInfo");
    // Here the answer is a screen position instead of a button's name. The result line still reads
    // "Message closed" from the step before, so only the popup's absence is checked.
    Answer("20 20");
    EXPECT_EQ(Popup(), "") << "a tap on the dimmed background closes the message";
    Open("InfoButton", "PopupInfo");
    Run("back");
    Run("wait 0.7");
    EXPECT_EQ(Popup(), "") << "so does the back key";

    Open("QuestionButton", "PopupQuestion");
    Shot("question");
    // The two gestures that closed the message, a background tap and the back key, must both leave
    // the question open.
    Answer("20 20");
    Run("back");
    Run("wait 0.5");
    EXPECT_EQ(Popup(), "PopupQuestion") << "the question waits for an answer";
    Answer("No");
    EXPECT_TRUE(Shows("Kept going"));
    Open("QuestionButton", "PopupQuestion");
    Answer("Yes");
    EXPECT_TRUE(Shows("Restarted"));

    Open("PricedButton", "PopupQuestion");
    EXPECT_TRUE(Shows("25"));
    Shot("question-priced");
    Answer("Yes");
    EXPECT_EQ(Popup(), "PopupStore") << "20 gems do not pay 25: the store opens";
    Answer("Close");
    EXPECT_EQ(Popup(), "PopupQuestion") << "and closed with nothing bought, the question stays open";
    // Opening and closing the store ran neither of the question's callbacks; the answer is still
    // to come, and No then gives "Stayed casual".
    EXPECT_FALSE(Shows("Dressed up"));
    Answer("No");
    EXPECT_TRUE(Shows("Stayed casual"));
}

TEST_F(PopupsJourney, TheExitAndQuitQuestionsAndTheBackKey) {
    Run("back");
    Run("wait 0.5");
    EXPECT_EQ(Popup(), "PopupExitGame") << "the back key on a page without popups asks to exit";
    Shot("exit");
    Answer("Resume");
    EXPECT_EQ(Popup(), "");

    Open("QuitButton", "PopupQuitGame");
    Shot("quit");
    Answer("Quit");
    // The bench's callback for Quit only writes "Asked to quit", so the dialog is still there for
    // Cancel to close.
    EXPECT_EQ(Popup(), "PopupQuitGame") << "the caller decides; the question stays";
    EXPECT_TRUE(Shows("Asked to quit"));
    Answer("Cancel");
    EXPECT_EQ(Popup(), "");

    Open("ExitButton", "PopupExitGame");
    // This ends the session, so it has to remain the last step of the test.
    Run("tap Exit");
    Run("wait 0.1");
    EXPECT_TRUE(session->Ended()) << "exit ends the game";
}

TEST_F(PopupsJourney, TheLoadingOverlayAndTheSceneChange) {
    Run("tap LoadingButton");
    Run("wait 0.4");
    Shot("loading");
    EXPECT_TRUE(Shows("Loading"));
    // The tap may be refused or may land on the overlay; the check fails only if it was accepted
    // and the question is open. Popup() is asked only after an accepted tap.
    EXPECT_FALSE(session->Execute("tap QuestionButton").GetBool("ok") && Popup() == "PopupQuestion")
        << "the overlay takes the taps";
    // The bench hides the overlay 1.5 seconds after the tap, and 0.4 + 2 seconds is well past
    // that.
    Run("wait 2");
    EXPECT_FALSE(Shows("Loading."));

    Run("tap NextButton");
    Run("wait 0.3");
    Shot("transition");
    Run("until The pool");
    Run("wait 1");
    Shot("next-scene");
    const base::Json screen = Run("screen");
    EXPECT_EQ(screen.GetString("scene"), "popups_next");
    EXPECT_TRUE(screen["errors"].Items().empty()) << screen["errors"].Dump();
    Run("tap BackButton");
    Run("until Dialogs");
    Run("wait 1");
    // Dialogs must still open after a trip to the other scene and back.
    Open("InfoButton", "PopupInfo");
}

TEST_P(PopupsOnAPhone, EveryDialogFitsThePhone) {
    // Each answer is one that closes its dialog and leaves the page usable for the next row. Quit
    // would leave its question open, Yes on the priced question would open the store, and Exit
    // would end the session.
    const struct {
        const char* button;
        const char* popup;
        const char* picture;
        const char* answer;
    } dialogs[] = {
        {"InfoButton", "PopupInfo", "info", "Ok"},
        {"QuestionButton", "PopupQuestion", "question", "No"},
        {"PricedButton", "PopupQuestion", "question-priced", "No"},
        {"QuitButton", "PopupQuitGame", "quit", "Cancel"},
        {"ExitButton", "PopupExitGame", "exit", "Resume"},
    };
    for (const auto& dialog : dialogs) {
        Open(dialog.button, dialog.popup);
        Picture(dialog.picture);
        Answer(dialog.answer);
        EXPECT_EQ(Popup(), "") << dialog.picture;
    }
    // The overlay comes last because it takes the taps while it is up, and nothing here waits for
    // it to go.
    Run("tap LoadingButton");
    Run("wait 0.4");
    Picture("loading");
}

// The shape's name becomes part of the test's name, so it must be unique and made of characters
// googletest accepts there: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Phones, PopupsOnAPhone, ::testing::ValuesIn(engine::testing::SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
