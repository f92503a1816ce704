// The simulation sheet through the real engine: it covers the game and whatever popup shows, takes the taps
// above them, answers once with the outcome tapped, queues a second request, and survives a scene change.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "engine/scene/World.h"
#include "sdk/desktop/SimulationSheet.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/drive/Session.h"

namespace {

using sdk::desktop::ShowSimulationSheet;

// Runs each test in a fresh engine session on the sheet_bench scene; the tests' callbacks push the
// outcome they get into answers, so its contents show which callbacks ran, how often and in what
// order.
class SimulationSheetJourney : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::KeepGpuDriverLoaded();
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.moreContent = {LAUNCH_CONTENT};
        options.engine.sound = false;
        options.dataFolder = data.Path();
        std::filesystem::create_directories(LAUNCH_SHOTS);
        std::string error;
        // The second callback names the popup in front; this one reports none.
        session = drive::Session::Start(
            options, {[](engine::Engine& engine) { engine.LoadScene("sheet_bench"); }, [] { return std::nullopt; }},
            error);
        // A fatal failure in SetUp keeps the test body from running, so Run does not dereference a
        // null session there.
        ASSERT_TRUE(session) << error;
        Run("wait 0.2");
    }

    base::Json Run(const std::string& command) { return drive::testing::RunCommand(*session, command); }

    // The texts of the buttons a tap would reach now.
    std::vector<std::string> Buttons() {
        const base::Json screen = Run("screen");
        EXPECT_TRUE(screen["errors"].Items().empty()) << screen["errors"].Dump();
        std::vector<std::string> texts;
        for (const base::Json& button : screen["buttons"].Items()) {
            texts.push_back(button.GetString("text"));
        }
        return texts;
    }

    // The game's data folder, which outlives the session.
    const base::testing::TemporaryFolder data{"sunvara-sheet"};
    // Declared after the data folder because members are destroyed in reverse order: the session
    // ends before its folder goes.
    std::unique_ptr<drive::Session> session;
    std::vector<int> answers;
};

TEST_F(SimulationSheetJourney, CoversTheGameAndAnswersOnceWithTheTappedOutcome) {
    ShowSimulationSheet({"Simulated ad", "A rewarded video would play here.", {"Watch", "Close early"}},
                        [this](int outcome) { answers.push_back(outcome); });
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    Run("wait 0.1");
    EXPECT_TRUE(sdk::desktop::IsSimulationSheetShowing());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Watch", "Close early"})) << "the game's button must be covered";
    Run("shot " + (std::filesystem::path(LAUNCH_SHOTS) / "simulation-sheet.png").string());

    Run("tap Close early");
    Run("wait 0.1");
    // Outcomes are zero-based positions in the button list: Watch is 0, Close early is 1.
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(sdk::desktop::IsSimulationSheetShowing());
    EXPECT_EQ(Buttons(), std::vector<std::string>{"Under the sheet"});
    EXPECT_FALSE(sdk::desktop::AnswerSimulationSheet(0)) << "nothing shows, nothing answers";
    // Still one entry: the refused answer did not run the first callback again.
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(SimulationSheetJourney, QueuesASecondSheetAndSurvivesASceneChange) {
    // The offsets 10 and 20 tell the two sheets apart in answers, whichever outcome is tapped.
    ShowSimulationSheet({"First", "", {"One"}}, [this](int outcome) { answers.push_back(10 + outcome); });
    ShowSimulationSheet({"Second", "", {"Buy", "Defer", "Cancel"}},
                        [this](int outcome) { answers.push_back(20 + outcome); });
    // Loaded before any wait, so both requests are still unanswered when the scene changes.
    session->GetEngine().LoadScene("sheet_bench");
    Run("wait 0.2");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"One"});

    Run("tap One");
    Run("wait 0.1");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Buy", "Defer", "Cancel"}));
    // Three buttons make 0 to 2 the valid outcomes. The refusal must also leave the sheet up,
    // since the next line answers it.
    EXPECT_FALSE(sdk::desktop::AnswerSimulationSheet(3)) << "not an outcome";
    EXPECT_TRUE(sdk::desktop::AnswerSimulationSheet(2));
    // One gives 10 + 0 and Cancel gives 20 + 2. No wait comes before this check, so
    // AnswerSimulationSheet has to run the callback before it returns.
    EXPECT_EQ(answers, (std::vector<int>{10, 22}));
}

}  // namespace
