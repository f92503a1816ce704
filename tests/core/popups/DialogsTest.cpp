/*
 * Checks the ready-made dialogs: the message, the question, and the exit and quit popups. Each
 * test opens a dialog through its static Show function, reads the labels, and then sends button
 * tags straight to OnPopupPanelButtonClick or closes it through the manager. Callbacks count or
 * record the answers. Most waits let a popup finish coming in or going out before the next step.
 * The last two tests use the real text table and a kit without templates.
 */
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "engine/ui/Text.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

using DialogsTest = PopupTest;

std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
    return label ? label->GetText() : "<none>";
}

TEST_F(DialogsTest, TheMessageShowsItsTextsAndAnswersOkAndClose) {
    int closed = 0;
    int okayed = 0;
    // The literal form shows its texts as given, without looking them up, and puts the argument in
    // place of both {0} marks.
    PopupInfo* info = PopupInfo::ShowLiteral(
        "Tickets", "You have {0} tickets, {0} in all.", [&] { ++closed; }, "2");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->title), "Tickets");
    EXPECT_EQ(TextOf(info->body), "You have 2 tickets, 2 in all.");
    // This test loads no table, so a text that went through localisation shows as its key behind
    // two stars. The stars therefore tell a looked-up label from a literal one.
    EXPECT_EQ(TextOf(info->ok), "**ok") << "the label is a key, read through the localisation";
    Seconds(0.5);
    // The tag is trimmed and compared without regard to case, so "  OK " counts as ok.
    info->OnPopupPanelButtonClick("  OK ", nullptr);
    EXPECT_EQ(closed, 1) << "ok without an ok callback runs the close callback";

    Seconds(1);
    info = PopupInfo::Show(
        "title", "body", [&] { ++closed; }, {}, "retry", [&] { ++okayed; });
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->title), "**title");
    EXPECT_EQ(TextOf(info->ok), "**retry");
    Seconds(0.5);
    // With both callbacks set, closing from outside runs the close callback alone: closed goes to
    // 2 and okayed stays at 0.
    EXPECT_TRUE(PopupManager::CloseFront()) << "a background tap or the back key";
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(okayed, 0);
}

TEST_F(DialogsTest, TheQuestionWaitsForYesOrNoAndShowsItsPrice) {
    std::vector<std::string> answers;
    // The final false makes the title literal. The priced question below leaves that argument out
    // and its title shows as "**buy". The yes label is looked up in either case.
    PopupQuestion* question = PopupQuestion::Show(
        "Restart?", "All choices are lost.", [&] { answers.emplace_back("yes"); }, [&] { answers.emplace_back("no"); },
        {}, {}, 0, {}, false);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TextOf(question->title), "Restart?");
    EXPECT_EQ(TextOf(question->yes), "**yes");
    EXPECT_FALSE(question->gemIcon->ActiveSelf());
    Seconds(0.5);
    // True says that the popup was told to close, not that it closed. The question ignores that
    // tag, so no answer is recorded and it can still take " Yes" afterwards.
    EXPECT_TRUE(PopupManager::CloseFront());
    question->OnPopupPanelButtonClick("maybe", nullptr);
    EXPECT_TRUE(answers.empty()) << "close and other tags leave the question open";
    question->OnPopupPanelButtonClick(" Yes", nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"yes"});

    Seconds(1);
    // A cost above zero turns on the gem icon and replaces the yes label with the grouped number,
    // so 1250 reads "1,250".
    question = PopupQuestion::Show(
        "buy", "buyBody", [&] { answers.emplace_back("paid"); }, nullptr, {}, {}, 1250);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->gemIcon->ActiveSelf());
    EXPECT_EQ(TextOf(question->yes), "1,250") << "the price in place of the yes label";
    EXPECT_EQ(TextOf(question->title), "**buy");

    Seconds(1);
    // The given yes label is shown as it is, while the no label, which was left out, falls back to
    // its localised default.
    question = PopupQuestion::ShowDebug("Jump", "To episode 3?", nullptr, nullptr, "Go");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TextOf(question->yes), "Go");
    EXPECT_EQ(TextOf(question->no), "**no");
    EXPECT_EQ(question->cost, 0);
    EXPECT_FALSE(question->gemIcon->ActiveSelf());
}

TEST_F(DialogsTest, TheExitAndQuitQuestionsCloseOrHandTheChoiceOn) {
    PopupExitGame* exit = PopupExitGame::Show("home");
    ASSERT_NE(exit, nullptr);
    Seconds(0.5);
    exit->OnPopupPanelButtonClick("RESUME", nullptr);
    EXPECT_EQ(exit->GetState(), Popup::State::AnimatingOut);
    Seconds(1);
    exit = PopupExitGame::Show();
    Seconds(0.5);
    exit->OnPopupPanelButtonClick("exit", nullptr);
    // Exit asks the world to quit by itself. The quit popup further down only runs its callback,
    // and in both cases the popup stays idle and does not close.
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(exit->GetState(), Popup::State::Idle) << "the popup stays while the game ends";

    int quits = 0;
    PopupQuitGame* quit = PopupQuitGame::Show([&] { ++quits; });
    ASSERT_NE(quit, nullptr);
    Seconds(0.5);
    quit->OnPopupPanelButtonClick("quit", nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(quit->GetState(), Popup::State::Idle);
    quit->OnPopupPanelButtonClick("", nullptr);
    EXPECT_EQ(quit->GetState(), Popup::State::Idle) << "no tag, no effect";
    quit->OnPopupPanelButtonClick("cancel", nullptr);
    EXPECT_EQ(quit->GetState(), Popup::State::AnimatingOut);
    EXPECT_EQ(quits, 1);
}

TEST_F(DialogsTest, TheExitAndQuitQuestionsShowTheirTextsFromTheTable) {
    // The table has to be in place before the popups are made, since their labels are filled from
    // it.
    App::State()._language = &engine::Object::Create("CoreInstance").AddComponent<Language>();
    ASSERT_TRUE(App::LoadLanguage());
    struct Case {
        Popup* popup;
        std::vector<std::pair<std::string_view, std::string_view>> labels;
    };
    // Both Show calls run while this list is built, before the first pass of the loop. The exit
    // question therefore already has the quit question shown after it when its labels are read.
    for (const Case& test : {
             Case{PopupExitGame::Show(),
                  {{"Title", "Leaving so soon?"},
                   {"Body", "The villa will keep your place. Do you want to close Sunvara?"},
                   {"Resume/Label", "Stay"},
                   {"Exit/Label", "Exit"}}},
             Case{PopupQuitGame::Show(nullptr),
                  {{"Title", "Quit?"},
                   {"Body", "Your progress is saved. You can come back to it any time."},
                   {"Cancel/Label", "Keep playing"},
                   {"Quit/Label", "Quit"}}},
         }) {
        ASSERT_NE(test.popup, nullptr);
        Seconds(0.5);
        for (const auto& [path, shown] : test.labels) {
            const engine::Object* label = test.popup->GetObject().Find(std::string("Panel/") + std::string(path));
            ASSERT_NE(label, nullptr) << path;
            EXPECT_EQ(TextOf(engine::Ref<engine::ui::Text>(label->GetComponent<engine::ui::Text>())), shown);
        }
        test.popup->OnPopupPanelButtonClick("close", nullptr);
        Seconds(1);
    }
}

TEST_F(DialogsTest, ADialogWithoutItsTemplateAnswersAtOnceSoNothingWaits) {
    // The layer is made first, while its own template can still be found. Once the empty folder is
    // mounted as "kit", the dialogs find no template.
    Manager();
    const std::filesystem::path empty = host.Root() / "empty";
    std::filesystem::create_directories(empty);
    assets.Mount(std::make_shared<engine::FolderSource>("kit", empty));
    int closed = 0;
    int noes = 0;
    // The caller gets null and also its callback: the message runs close and the question runs no,
    // so code that waits for an answer goes on. The null callbacks passed here are accepted.
    EXPECT_EQ(PopupInfo::Show("title", "body", [&] { ++closed; }), nullptr);
    EXPECT_EQ(PopupQuestion::Show("title", "body", nullptr, [&] { ++noes; }), nullptr);
    EXPECT_EQ(PopupExitGame::Show(), nullptr);
    EXPECT_EQ(PopupQuitGame::Show(nullptr), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(noes, 1);
    EXPECT_TRUE(Logged("Popup not found: PopupInfo"));
    EXPECT_FALSE(Manager().IsShowingPopups());
}

}  // namespace
}  // namespace core::testing
