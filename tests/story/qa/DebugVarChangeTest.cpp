// The testers' variables panel and time-scale toolbar: the per-book list read from a downloaded text or the book's
// own, the dropdowns it fills, each kind of value set in the running episode's variables, and the toolbar's speeds.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/runner/DialogueRunner.h"
#include "engine/scene/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/Services.h"
#include "story/qa/DebugToolBar.h"
#include "story/qa/DebugVarChange.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core {
namespace {

// The book's own list, and one a tester uploaded.
constexpr std::string_view BUILT_IN = R"({"episodes": [
  {"episode": "0", "variables": [{"name": "$s05000_cue", "value": "", "type": 0, "values": ["3", "x7"]}]},
  {"episode": "E2", "variables": []},
  {"episode": "2", "variables": [
    {"name": "$s05002_encore", "type": 2, "values": ["ignored"]},
    {"name": "$s05002_stage", "type": 1, "values": ["left", "right"]},
    {"name": "$s05002_copy", "type": 3, "values": ["$s05002_source", "plain", "$s05002_unset"]},
    {"name": "$s05002_odd", "type": 9, "values": ["as text"]}]}]})";
// Its only episode, 7, does not occur in the built-in list, so the dropdown shows which of the two
// lists was read.
constexpr std::string_view DOWNLOADED = R"({"episodes": [{"episode": "7", "variables": []}]})";

// Connects a panel to real dropdowns, a runner and the in-memory variables of book 5, episode 2,
// so that a value saved through the panel can be read back from the variables.
class DebugVarChangeTest : public testing::CoreTest {
protected:
    DebugVarChangeTest() {
        // The recording analytics come first, so that warnings raised by the variables from here
        // on are captured.
        sdk::GetServices().analytics = std::make_unique<testing::RecordingAnalytics>();
        root.AddComponent<NarrativeVars>();
        NarrativeVarsRAM::Params params;
        params.bookID = 5;
        params.bookKey = "sunvara_5";
        params.episodeID = 2;
        ram.LoadStoredVars(params, true);
        // The runner and the tests share one storage, which is why the values set through the
        // panel can be checked on ram.
        runner.variableStorage = &ram;
        panel.episodeDropdown = &Dropdown("Episode");
        panel.nameDropdown = &Dropdown("Name");
        panel.valueDropdown = &Dropdown("Value");
        panel.console = &Text("Console");
        panel.vrellRunner = &runner;
    }

    engine::ui::Dropdown& Dropdown(std::string name) {
        return engine::Object::Create(name, &panelObject).AddComponent<engine::ui::Dropdown>();
    }
    engine::ui::Text& Text(std::string name) {
        return engine::Object::Create(name, &panelObject).AddComponent<engine::ui::Text>();
    }
    // Picks a name and a value as a tester would. The quiet setter raises no change, so ChangeName
    // is called by hand; it must run before the values are looked up, because it refills that
    // dropdown for the chosen name.
    void Choose(std::string_view name, std::string_view value) {
        const auto& names = panel.nameDropdown->Options();
        panel.nameDropdown->SetValueQuietly(static_cast<int>(std::ranges::find(names, name) - names.begin()));
        panel.ChangeName();
        const auto& values = panel.valueDropdown->Options();
        panel.valueDropdown->SetValueQuietly(static_cast<int>(std::ranges::find(values, value) - values.begin()));
    }
    std::string Console() const { return panel.console->GetText(); }

    // The order of these members matters: the objects have to exist before the initialisers below
    // add components to them.
    engine::Object& root = engine::Object::Create("CoreInstance");
    NarrativeVarsRAM& ram = root.AddComponent<NarrativeVarsRAM>();
    dialogue::DialogueRunner& runner = engine::Object::Create("Runner").AddComponent<dialogue::DialogueRunner>();
    engine::Object& panelObject = engine::Object::Create("DebugVarPanel");
    DebugVarChange& panel = panelObject.AddComponent<DebugVarChange>();
};

TEST_F(DebugVarChangeTest, TheListComesFromTheDownloadWhenItReadsElseFromTheBooksOwn) {
    AddContent("Books/BooksData/sunvara_5/debugVarInfo.json", BUILT_IN);
    struct Case {
        std::optional<std::string> downloaded;
        std::vector<std::string> episodes;
        std::string logged;
    };
    // A readable download replaces the book's list. A broken one is reported, its text included,
    // and the built-in list is used instead, as it is when there is no download.
    const Case cases[] = {
        {std::string(DOWNLOADED), {"7"}, "--- Loaded downloaded debugVarInfo"},
        {std::string("{broken"),
         {"0", "E2", "2"},
         "Error loading downloaded debugVarsInfo: Corrupted JSON. "
         "downloadedDebugVarInfo: {broken"},
        {std::nullopt, {"0", "E2", "2"}, "--- Loaded local debugVarInfo"},
    };
    for (const Case& c : cases) {
        // The lines of the previous row are dropped, so each message must come from its own Init.
        lines->clear();
        panel.Init(5, 2, c.downloaded);
        EXPECT_EQ(panel.episodeDropdown->Options(), c.episodes);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // Episode 2 is chosen, its first variable a truth value.
    EXPECT_EQ(panel.episodeDropdown->Value(), 2);
    EXPECT_EQ(panel.nameDropdown->Options().front(), "$s05002_encore");
    // A truth value ignores the values in its list, here "ignored", and offers these two.
    EXPECT_EQ(panel.valueDropdown->Options(), (std::vector<std::string>{"false", "true"}));

    lines->clear();
    // No list has been added for book 6, and the dropdowns filled for book 5 must be emptied, not
    // left showing old entries.
    panel.Init(6, 1, std::nullopt);
    EXPECT_TRUE(Logged("DEBUGVARINFO DESERIALIZE ERROR"));
    EXPECT_TRUE(panel.episodeDropdown->Options().empty()) << "the panel shows nothing";
    EXPECT_TRUE(panel.nameDropdown->Options().empty());
}

TEST_F(DebugVarChangeTest, AnEpisodeWithoutVariablesWarnsAndOffersNothing) {
    AddContent("Books/BooksData/sunvara_5/debugVarInfo.json", BUILT_IN);
    panel.Init(5, 2, std::nullopt);
    // Position 1 is "E2", whose variable list is empty. The quiet setter raises no change, so
    // ChangeEpisode is called below.
    panel.episodeDropdown->SetValueQuietly(1);
    lines->clear();
    panel.ChangeEpisode();
    EXPECT_TRUE(panel.nameDropdown->Options().empty());
    EXPECT_TRUE(Logged("LOAD VALUE EPISODE ERROR"));
}

TEST_F(DebugVarChangeTest, EachKindOfValueIsSetAsItsKind) {
    AddContent("Books/BooksData/sunvara_5/debugVarInfo.json", BUILT_IN);
    // Gives the copying row something to find: a value that names a variable is replaced by that
    // variable's content, so "mireille" is stored and not "$s05002_source".
    ram.SetValue("$s05002_source", dialogue::Value("mireille"));
    panel.Init(5, 2, std::nullopt);
    struct Case {
        std::string name;
        std::string value;
        dialogue::Value stored;
        std::string console;
    };
    // The list's type decides how a value is stored: 2 as a truth value, 1 as text, 3 as a copy.
    // For a copy, "plain" names no variable and is kept as text, while an unset variable gives
    // false. The unknown type 9 is handled as text.
    const Case cases[] = {
        {"$s05002_encore", "true", dialogue::Value(true), "boolData / APPLY / $s05002_encore = true"},
        {"$s05002_stage", "right", dialogue::Value("right"), "stringData / APPLY / $s05002_stage = right"},
        {"$s05002_copy", "$s05002_source", dialogue::Value("mireille"),
         "variableData / APPLY / $s05002_copy = $s05002_source"},
        {"$s05002_copy", "plain", dialogue::Value("plain"), "variableData / APPLY / $s05002_copy = plain"},
        {"$s05002_copy", "$s05002_unset", dialogue::Value(false),
         "variableData / APPLY / $s05002_copy = $s05002_unset"},
        {"$s05002_odd", "as text", dialogue::Value("as text"), "stringData / APPLY / $s05002_odd = as text"},
    };
    for (const Case& c : cases) {
        Choose(c.name, c.value);
        panel.Save(false);
        EXPECT_EQ(Console(), c.console);
        const dialogue::Value stored = ram.GetValue(c.name);
        // The type is compared as well as the text, since a truth value and a text could otherwise
        // read the same.
        EXPECT_EQ(stored.GetType(), c.stored.GetType()) << c.name;
        EXPECT_EQ(stored.AsString(), c.stored.AsString()) << c.name;
    }
    const auto& analytics = static_cast<testing::RecordingAnalytics&>(*sdk::GetServices().analytics);
    // Six values were saved, and only the copy from the unset variable may have raised a warning.
    EXPECT_EQ(std::ranges::count(analytics.Names(), "narrativeWarning"), 1) << "the unset variable that was copied";

    panel.episodeDropdown->SetValueQuietly(0);
    panel.ChangeEpisode();
    Choose("$s05000_cue", "3");
    // With true the console says SAVED, where the calls with false said APPLY.
    panel.Save(true);
    EXPECT_EQ(Console(), "numberData / SAVED / $s05000_cue = 3");
    EXPECT_EQ(ram.GetValue("$s05000_cue").AsNumber(), 3);
    // "x7" is not a number, so the save is refused and the variable keeps the 3 set just before.
    Choose("$s05000_cue", "x7");
    panel.Save(false);
    EXPECT_EQ(Console(), "Save error");
    EXPECT_EQ(ram.GetValue("$s05000_cue").AsNumber(), 3) << "nothing set";

    // Empties the panel's link to the runner, so Save has no variables to write to and has to log
    // that.
    panel.vrellRunner = {};
    lines->clear();
    panel.Save(false);
    EXPECT_TRUE(Logged("VAR CHANGE - VrellRunnerNotFound"));
}

TEST_F(DebugVarChangeTest, ClosingHidesThePanel) {
    panel.Close();
    EXPECT_FALSE(panelObject.ActiveSelf());
}

class DebugToolBarTest : public testing::CoreTest {
protected:
    // The tests change the world's time scale, so normal speed is put back however a test ends.
    ~DebugToolBarTest() override { world.GetTime().timeScale = 1; }
    engine::ui::Image& Background(std::string name) {
        return engine::Object::Create(name, &bar.GetObject()).AddComponent<engine::ui::Image>();
    }
    DebugToolBar& bar = engine::Object::Create("Toolbar").AddComponent<DebugToolBar>();
};

// All four speeds are tried on one toolbar, so each round also checks that the button lit by the
// round before has turned white again.
TEST_F(DebugToolBarTest, EachSpeedSetsTheTimeScaleAndTurnsOnlyItsOwnButtonGreen) {
    engine::ui::Image& play = Background("Play");
    engine::ui::Image& stop = Background("Stop");
    engine::ui::Image& turtle = Background("Turtle");
    engine::ui::Image& fast = Background("Fast");
    bar.playBG = &play;
    bar.stopBG = &stop;
    bar.turtlePlayBG = &turtle;
    bar.fastPlayBG = &fast;
    const engine::Color green{0, 1, 0, 1};
    struct Case {
        std::function<void()> action;
        double timeScale;
        // Compared by address, so it names the very image that must be green.
        const engine::ui::Image* lit;
    };
    const Case cases[] = {
        {[this] { bar.OnFastPlay(); }, 5, &fast},
        {[this] { bar.OnTurtlePlay(); }, 0.1f, &turtle},
        {[this] { bar.OnStop(); }, 0, &stop},
        {[this] { bar.OnPlay(); }, 1, &play},
    };
    for (const Case& c : cases) {
        c.action();
        EXPECT_EQ(world.GetTime().timeScale, c.timeScale);
        for (const engine::ui::Image* background : {&play, &stop, &turtle, &fast}) {
            EXPECT_EQ(background->GetColor(), background == c.lit ? green : engine::WHITE);
        }
    }
}

}  // namespace
}  // namespace core
