// The testers' tools, end to end. They are in every build, and only the deployment with the debug tools reaches them:
// a player's game (the default deployment) shows neither the QA button at home nor the story's QA panel, while a
// launch opened with "?deployment=dev" shows both. There a tester goes from home through the QA navigation panel
// into the test episode of the test book, changes one of its variables through the variables panel, lets the story
// run fast on its own, walks the step viewer back and restarts the episode there, and reloads the story from the QA
// copy of its record. Pictures of every screen passed go to build/pictures/qa-tools.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "dialogue/Value.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "player/autosave/RuntimeProgress.h"
#include "player/autosave/RuntimeSave.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeScene.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view DEV_LINK = "?deployment=dev";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view PANEL = "DebugCanvas";
// The testers' objects are named so, in the scenes and in the kit.
constexpr std::string_view TOOL_PREFIX = "Debug";

// A testers' object is switched on when it would show with its surroundings: the first episode's story scene, for
// one, lies hidden under the avatar's creation. What lies inside a tool belongs to it.
void CollectSwitchedOnTools(const engine::Object& object, std::vector<std::string>& on) {
    if (object.Name().starts_with(TOOL_PREFIX)) {
        if (object.ActiveSelf()) {
            on.push_back(object.Name());
        }
        return;
    }
    for (std::size_t child = 0; child < object.ChildCount(); ++child) {
        CollectSwitchedOnTools(object.Child(child), on);
    }
}

// The testers' objects switched on now, in the scene and among the objects kept across scenes (the popups).
std::vector<std::string> SwitchedOnTools() {
    std::vector<std::string> on;
    engine::World& world = engine::World::Current();
    for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (std::size_t root = 0; root < scene->RootCount(); ++root) {
            CollectSwitchedOnTools(scene->Root(root), on);
        }
    }
    return on;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class QaToolsReachJourney : public Journey {
protected:
    // The testers' objects switched on in the first episode's story, then at home, then in an episode of the
    // book opened from home, where the story's QA panel shows or not.
    struct Reached {
        std::vector<std::string> story;
        std::vector<std::string> home;
        std::vector<std::string> episode;
        bool panelVisible = false;
        bool debugMode = false;
    };
    Reached FirstEpisodeThenHome() {
        Reached reached;
        Launch();
        Arrive(STORY);
        reached.story = SwitchedOnTools();
        reached.debugMode = core::App::IsDebugMode();
        core::App::GetGame()->PlayerNameSet("sunvara_6", "Rosa");
        core::App::GetGame()->Save(true, true);
        Run("wait 2");
        Quit();
        Launch();
        Arrive(HOME);
        reached.home = SwitchedOnTools();
        OpenEpisode(*session, BOOK, 2);
        reached.episode = SwitchedOnTools();
        const engine::Object* canvas = engine::World::Current().ActiveScene().Find("NarrativeCanvas");
        const engine::Object* panel = canvas != nullptr ? canvas->FindDeep(PANEL) : nullptr;
        reached.panelVisible = panel != nullptr && panel->ActiveInHierarchy();
        return reached;
    }
};

TEST_F(QaToolsReachJourney, APlayersGameReachesNoneOfTheTools) {
    const Reached reached = FirstEpisodeThenHome();
    EXPECT_FALSE(reached.debugMode);
    EXPECT_EQ(reached.story, std::vector<std::string>{});
    EXPECT_EQ(reached.home, std::vector<std::string>{});
    EXPECT_EQ(reached.episode, std::vector<std::string>{});
    EXPECT_FALSE(reached.panelVisible);
    EXPECT_FALSE(core::App::IsDebugMode());
}

TEST_F(QaToolsReachJourney, TheDebugDeploymentShowsThem) {
    launchLink = DEV_LINK;
    const Reached reached = FirstEpisodeThenHome();
    EXPECT_TRUE(reached.debugMode);
    EXPECT_TRUE(Has(reached.story, PANEL)) << ::testing::PrintToString(reached.story);
    EXPECT_TRUE(Has(reached.episode, PANEL)) << ::testing::PrintToString(reached.episode);
    // The home's second way in hides itself even here.
    EXPECT_EQ(reached.home, std::vector<std::string>{"DebugNavigation"});
    EXPECT_TRUE(reached.panelVisible);
    EXPECT_TRUE(core::App::IsDebugMode());
}

// ---- The tester's journey

constexpr std::string_view TEST_BOOK = "sunvara_5";
constexpr std::string_view TEST_ENTRY = "TEST";
// A number of episode 0 that the variable list offers, and the value the tester gives it.
constexpr std::string_view VARIABLE = "$s05000_corentin_affinity_trait";
constexpr std::string_view VARIABLE_VALUE = "3";
// How far the tester walks the step viewer back from the last recorded step.
constexpr int STEPS_BACK = 12;
constexpr std::string_view AUTOSAVE = "Autosave_sunvara_5.json";
constexpr std::string_view QA_RECORD = "debugProgress.json";

core::NarrativeCanvas& Canvas() {
    core::NarrativeCanvas* canvas = StoryCanvas();
    if (canvas == nullptr) {
        throw std::runtime_error("no story player");
    }
    return *canvas;
}

bool Visible(const engine::Ref<engine::Object>& object) {
    return object && object->ActiveInHierarchy();
}

// The steps of a record file of the device's "Data" folder; -1 when it is missing or unreadable.
int RecordSteps(const std::filesystem::path& file) {
    const std::optional<std::string> text = base::ReadFile(file);
    const std::optional<core::RuntimeSave> record = text ? core::RuntimeSave::FromJSON(*text) : std::nullopt;
    return record ? static_cast<int>(record->VM.size()) : -1;
}

// What a line's step says on screen: the words after the speaker, as far as the first break or insertion (a "(MC)"
// shows as a colon, so it ends them too).
std::string SaidAt(const core::RuntimeSaveItem& step) {
    const std::size_t colon = step.tag.find(':');
    std::string said(base::Trim(colon == std::string::npos ? step.tag : step.tag.substr(colon + 1)));
    const std::size_t end = said.find_first_of("|{<$(");
    said = said.substr(0, std::min<std::size_t>(end, 24));
    return std::string(base::Trim(said));
}

class QaToolsJourney : public PhoneJourney {
protected:
    QaToolsJourney() : PhoneJourney("qa-tools") {}

    void Tap(std::string_view what) {
        ASSERT_TRUE(Run("tap " + std::string(what)).GetBool("ok")) << what;
        Run("wait 0.6");
    }
    // Steps until done holds, at most that many seconds of the driver's time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
        for (int step = 0; step < static_cast<int>(seconds * 10); ++step) {
            if (done()) {
                return true;
            }
            Run("wait 0.1");
        }
        return done();
    }
    // The story runs again and a line rests on screen.
    bool LineShowsLive() {
        return StepUntil([] { return StageSettled() && LineResting(); });
    }
    engine::Object* PanelPart(std::string_view name) {
        const core::NarrativeCanvas* canvas = StoryCanvas();
        return canvas != nullptr && canvas->debugCanvas ? canvas->debugCanvas->FindDeep(name) : nullptr;
    }
    bool QaPanelOpen() {
        const engine::Object* panel = PanelPart("QAPanel");
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    // The switch under the top bar; opening the panel puts the viewer on the last recorded step.
    void SetQaPanel(bool open) {
        if (QaPanelOpen() != open) {
            Tap("QAStrip");
        }
        ASSERT_EQ(QaPanelOpen(), open);
    }
    void CloseInfo(std::string_view title) {
        ASSERT_TRUE(StepUntil([&] { return Popup().value_or("") == "PopupInfo"; }, 5)) << title;
        EXPECT_TRUE(Shows(title)) << title;
        Tap("Ok");
        ASSERT_TRUE(StepUntil([&] { return !Popup().has_value(); }, 5)) << title;
    }
    // A tap on through the line that rests, below the QA panel.
    void TapOnThroughLine() {
        ASSERT_TRUE(LineShowsLive());
        Run(base::Format("tap {0} {1}", windowSize.width / 2, windowSize.height * 9 / 10));
        Run("wait 0.3");
    }
    // A scene picture stands on the stage, once the one it replaced has gone: the book's own or the placeholder.
    bool ScenePictureShows() {
        return StepUntil(
            [] {
                const engine::Ref<engine::Object>& root = Canvas().sceneRoot;
                if (!root) {
                    return false;
                }
                int pictures = 0;
                for (const engine::Ref<engine::Object>& child : root->Children()) {
                    pictures +=
                        child && child->ActiveInHierarchy() && child->GetComponent<core::NarrativeScene>() != nullptr;
                }
                return pictures == 1;
            },
            3);
    }
    std::filesystem::path DataFile(std::string_view name) {
        return DataFolder("phone") / core::RuntimeProgress::FOLDER / name;
    }
};

TEST_P(QaToolsJourney, ATesterJumpsToTheTestEpisodeChangesAVariableRunsFastStepsBackAndReloads) {
    launchLink = DEV_LINK;
    LaunchHomeAfterTheFirstEpisode();

    // Home, the QA navigation panel, the test book's test episode.
    Picture("home");
    Tap("QA");
    ASSERT_EQ(Popup().value_or(""), "PopupDebugNavigation");
    Tap(core::App::Book());
    Tap(TEST_BOOK);
    Tap("Episode 01");
    Tap(TEST_ENTRY);
    Picture("navigation");
    Tap("Play");
    Run("until " + std::string(STORY));
    ASSERT_EQ(Scene(), STORY);
    ASSERT_TRUE(LineShowsLive());
    Picture("story");

    // The variables panel: the list is fetched once, then a number of episode 0 is set in the running episode.
    SetQaPanel(true);
    Picture("qa-panel");
    Tap("Vars");
    ASSERT_TRUE(StepUntil([] { return Visible(Canvas().debugVarPanel); }, 10));
    EXPECT_TRUE(Canvas().alreadyDownloaded);
    EXPECT_TRUE(Canvas().downloadedDebugVarInfo.has_value()) << "the local backend serves the variable list";
    Tap("NameDrop");
    Picture("variables-names");
    Tap("Item " + std::string(VARIABLE));
    Tap("ValueDrop");
    Tap("Item " + std::string(VARIABLE_VALUE));
    Picture("variables");
    Tap("Apply");
    Picture("variables-applied");
    CloseInfo("APPLY");
    EXPECT_FALSE(Visible(Canvas().debugVarPanel));
    const dialogue::Value value = Canvas().varsRAM->GetValueNoLog(VARIABLE);
    EXPECT_EQ(value.GetType(), dialogue::Value::Type::Number);
    EXPECT_EQ(value.NumberValue(), 3.0f);

    // Fast mode and automatic continue: the story reads itself through to the closing choice, quickly.
    const int before = Canvas().DebugGetTotalSteps();
    Tap("Fast");
    Tap("Auto");
    EXPECT_TRUE(Canvas().debugFastMode);
    EXPECT_TRUE(Canvas().debugAutoClick);
    EXPECT_FLOAT_EQ(static_cast<float>(engine::World::Current().GetTime().timeScale),
                    core::NarrativeCanvas::FAST_MODE_TIME_SCALE);
    Picture("fast");
    // The line on screen when the switch went on still waits for its tap; none after it does, and the sixty-odd
    // lines to the choice, which take minutes to type out at the normal speed, pass in seconds. Only the story's
    // own popups are answered on the way.
    SetQaPanel(false);
    TapOnThroughLine();
    EXPECT_TRUE(StepUntil(
        [this] {
            if (Popup()) {
                AnswerStoryPopup(*session, windowSize);
            }
            return !ShownOptions().empty();
        },
        30))
        << "the story stopped on its way to the choice";
    Picture("fast-choice");
    const int recorded = Canvas().DebugGetTotalSteps();
    EXPECT_GT(recorded, before + STEPS_BACK);
    SetQaPanel(true);
    Tap("Fast");
    Tap("Auto");
    EXPECT_FLOAT_EQ(static_cast<float>(engine::World::Current().GetTime().timeScale), 1.0f);
    EXPECT_FALSE(Canvas().debugAutoClick);

    // The step viewer, opened again on the last step, walked back and reloaded there.
    SetQaPanel(false);
    SetQaPanel(true);
    EXPECT_EQ(Canvas().debugStepCurrent, recorded);
    Tap("Back10");
    Tap("Back1");
    Tap("Back1");
    const int target = recorded - STEPS_BACK;
    ASSERT_EQ(Canvas().debugStepCurrent, target);
    Picture("steps");
    const core::RuntimeSaveItem targetStep = Canvas().runtimeProgress.runtimeSave->VM.at(target - 1);
    ASSERT_EQ(targetStep.option, core::RuntimeSaveItem::LINE);
    Tap("Reload");
    Picture("reload");
    CloseInfo("DEBUG RELOAD");
    ASSERT_TRUE(LineShowsLive());
    EXPECT_EQ(RecordSteps(DataFile(AUTOSAVE)), target);
    EXPECT_EQ(Canvas().DebugGetTotalSteps(), target);
    EXPECT_TRUE(Shows(SaidAt(targetStep))) << SaidAt(targetStep);
    EXPECT_TRUE(ScenePictureShows()) << "the stage is restored with its scene";
    Picture("reloaded");

    // The QA record: saved and uploaded at that step; the story reads on, then is reloaded from the record.
    SetQaPanel(true);
    Tap("Save");
    Picture("qa-record-uploaded");
    CloseInfo("DEBUG PROGRESS");
    EXPECT_EQ(RecordSteps(DataFile(QA_RECORD)), target);
    const base::Json uploaded = CloudNode("phone", "debug/debugProgress");
    ASSERT_TRUE(uploaded.IsString());
    EXPECT_EQ(core::RuntimeSave::FromJSON(uploaded.AsString())->VM.size(), static_cast<std::size_t>(target));
    SetQaPanel(false);
    for (int line = 0; line < 3; ++line) {
        TapOnThroughLine();
    }
    ASSERT_TRUE(LineShowsLive());
    EXPECT_EQ(Canvas().DebugGetTotalSteps(), target + 3);
    SetQaPanel(true);
    Tap("Load");
    ASSERT_TRUE(LineShowsLive());
    EXPECT_EQ(Canvas().DebugGetTotalSteps(), target);
    EXPECT_TRUE(Shows(SaidAt(targetStep))) << SaidAt(targetStep);
    EXPECT_TRUE(ScenePictureShows());
    Picture("loaded");
}

INSTANTIATE_TEST_SUITE_P(Phones, QaToolsJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
