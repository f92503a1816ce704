// The testers' QA panel over the story, on the story scene as the game ships it, in debug mode: the step viewer
// over the record of this run, restarting at a step, the fast and automatic switches, the variable list fetched
// once a visit, the testers' copy of the record, and the wipe that plays the episode again.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/app/App.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/Util.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/qa/DebugToolBar.h"
#include "story/qa/DebugVarChange.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/support/LoopbackServer.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_5";
constexpr int SEASON = 5;
constexpr int EPISODE = 1;
constexpr std::string_view AUTOSAVE = "Autosave_sunvara_5.json";
// The leading slash is the one that Address() puts at the end of the base address.
constexpr std::string_view LIST_PATH = "/config_tools/sunvara_5/debugVarInfo.json";

// Two lines stand before the choice, so a record taken through it has at least three steps, and
// two after it, so play can be seen to go on.
constexpr std::string_view SCRIPT = R"(=== S05_E001
@ scene DAYWEAR lounge_day In
Maren: Line one.
Maren: Line two.
choose
  - Go on.
  - Stay.
end
Maren: Line three.
Maren: Line four.
)";

// The testers' storage: counts the requests for the variable list, keeps the cache breaker of the last one, and
// answers them with the set reply, or 500.
class StorageServer {
public:
    // The route is registered before Listen, so no request can arrive while it is still unknown.
    StorageServer() {
        httplib::Server& server = loopback.Server();
        server.Get(std::string(LIST_PATH), [this](const httplib::Request& request, httplib::Response& response) {
            // The handler and the test's accessors touch the same fields from different threads,
            // so each of them takes the lock.
            std::lock_guard lock(guard);
            // Counted before the reply is chosen, so a fetch answered with 500 shows up in
            // Requests() too.
            ++requests;
            breaker = request.get_param_value("r");
            // An empty reply is the starting state: a test that never calls Reply gets a failing
            // download and so exercises the fallback to the book's own list.
            if (reply.empty()) {
                response.status = 500;
                return;
            }
            response.set_content(reply, "application/json");
        });
        loopback.Listen();
    }
    std::string Address() const { return loopback.Address() + "/"; }
    void Reply(std::string text) {
        std::lock_guard lock(guard);
        reply = std::move(text);
    }
    int Requests() {
        std::lock_guard lock(guard);
        return requests;
    }
    std::string Breaker() {
        std::lock_guard lock(guard);
        return breaker;
    }

private:
    std::mutex guard;
    std::string reply;
    int requests = 0;
    std::string breaker;
    // Declared last and therefore destroyed first, before the mutex and the strings that the
    // handler uses.
    testing_support::LoopbackServer loopback;
};

// Puts the story scene of a short episode on stage in debug mode, with the testers' storage played
// by the loopback server. The constructor prepares the profile, the script and the settings;
// Open() creates the scene separately, so that a test can set the server's reply first.
class StoryQAPanelTest : public CoreTest {
protected:
    StoryQAPanelTest() {
        UseStoryKit(assets);
        const StoryProfile profile = AddStoryProfile(BOOK);
        AddStoryEpisode(profile.root, content, SEASON, EPISODE, SCRIPT);
        // Debug mode is set before the scene exists, because the scene shows its debug canvas
        // according to it.
        App::SetDebugMode(true);
        PopupManager::Initialize();
        // The parameters are static, so they are cleared first; otherwise values from an earlier
        // test could stay behind in fields that the set-up does not write.
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
        DeploymentAccessor::Current().environment.Variables.items.push_back({"QA_STORAGE_URL", server.Address()});
    }
    // Debug mode is set through a static call and the tests change the time scale to 20 or 0.1, so
    // both are put back for whatever runs next.
    ~StoryQAPanelTest() override {
        ScreenLoader::CloseNow();
        world.GetTime().timeScale = 1;
        App::SetDebugMode(false);
    }

    void Open() {
        const auto scene = assets.LoadTemplate("scenes/6_Narrative");
        ASSERT_TRUE(scene);
        visit = &scene->Instantiate();
        canvas = visit->GetComponent<NarrativeCanvas>();
        ASSERT_NE(canvas, nullptr);
        // The first frame sets the episode up; before it the canvas has no running story to
        // inspect.
        Frames(1);
    }
    std::string RestingLine() const { return testing::RestingLine(*canvas); }
    std::string NextRestingLine() {
        return testing::NextRestingLine(*canvas, [this] { Frames(1); });
    }
    // Taps through the lines until the choice buttons answer, and makes that choice.
    void Choose(int option) {
        // The bound of 3600 frames turns a story that never reaches its choice into a failure
        // instead of an endless loop.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            NarrativeOption* button = canvas->optionsButtons[static_cast<std::size_t>(option)].Get();
            // The waiting flag alone is not enough: the button must also be active and
            // interactable, or the click would come too early to make the choice.
            if (canvas->waitingForOptionSelection && button->Button() && button->Button()->IsInteractable() &&
                button->GetObject().ActiveInHierarchy()) {
                // The pauses before and after the click give the other buttons time to come in and
                // the story time to act on the choice.
                Frames(20);
                button->Button()->Click();
                Frames(90);
                return;
            }
            // A tap is made just when a line is at rest, after a short reading pause; in between,
            // the loop merely steps frames.
            if (!RestingLine().empty()) {
                Frames(5);
                canvas->OnClickContinue();
            }
            Frames(1);
        }
        FAIL() << "no choice came";
    }
    // Null when no popup is in front or when the front one is of another type. FrontTitle and
    // FrontBody turn that into an empty string, so a missing popup fails a comparison rather than
    // crashing.
    PopupInfo* FrontInfo() const { return dynamic_cast<PopupInfo*>(PopupManager::Instance()->FrontPopup()); }
    std::string FrontTitle() const {
        PopupInfo* info = FrontInfo();
        return info != nullptr && info->title ? info->title->PlainText() : std::string();
    }
    std::string FrontBody() const {
        PopupInfo* info = FrontInfo();
        return info != nullptr && info->body ? info->body->PlainText() : std::string();
    }
    // Yields nothing when the file cannot be loaded, which is how the tests check that a save was
    // deleted.
    std::optional<RuntimeSave> Stored(std::string_view name) const {
        const auto text = App::LoadText(name, {"Data"});
        return text ? RuntimeSave::FromJSON(*text) : std::nullopt;
    }
    std::string Header() const { return canvas->debugStepHeader->GetText(); }
    std::string Body() const { return canvas->debugStepLabel->GetText(); }
    DebugVarChange& Panel() const { return *canvas->debugVarPanel->GetComponent<DebugVarChange>(); }
    // Asks for the variables panel and waits for it to open.
    void OpenVariables() {
        canvas->DebugVarChange();
        // The panel opens after the list request has ended, whether it succeeded or not, so each
        // round lets HTTP work go on and then steps a frame, for at most 600 rounds.
        for (int frame = 0; frame < 600 && !canvas->debugVarPanel->ActiveSelf(); ++frame) {
            http.Wait(5);
            Frames(1);
        }
        ASSERT_TRUE(canvas->debugVarPanel->ActiveSelf());
    }

    // Initialised here rather than in the constructor body, because that body already passes it to
    // AddStoryEpisode.
    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    StorageServer server;
    engine::Object* visit = nullptr;
    NarrativeCanvas* canvas = nullptr;
};

// Builds a recorded step whose groups number the given cast: with cast = 2 they are "0|maren|x"
// and "1|maren|x", which the viewer counts as 2 Characters.
RuntimeSaveItem LineStep(std::string tag, std::string scene, int cast) {
    RuntimeSaveItem step;
    step.tag = std::move(tag);
    step.scn = std::move(scene);
    for (int i = 0; i < cast; ++i) {
        step.getGroups().push_back(std::to_string(i) + "|maren|x");
    }
    return step;
}

TEST_F(StoryQAPanelTest, TheViewerShowsTheRecordedStepsWithinTheRecord) {
    Open();
    ASSERT_TRUE(canvas->debugCanvas->ActiveSelf()) << "shown in debug mode";
    // A reference into the running record, so the edits below are what the viewer reads.
    std::vector<RuntimeSaveItem>& steps = canvas->runtimeProgress.runtimeSave->VM;
    // The tag has two colons on purpose: the viewer takes the speaker and the text between them
    // and drops the rest. From the scene it shows the first and third fields in capitals, and its
    // character count comes from the groups, not from the final 1.
    steps.assign(12, LineStep("Maren: Line: more", "lounge_day|In|DAYWEAR|1", 2));
    steps[0] = LineStep("Cue one", "", 0);
    steps[1].option = 1;
    steps[1].tag = "Stay.";

    // Opening the panel goes to the last step, so the header starts at 12 of 12.
    canvas->DebugOpenPanel();
    EXPECT_EQ(Header(), "Narrative Step <b>12</b> <size=20>/ 12</size>");
    EXPECT_EQ(Body(),
              "[ <size=18><color=lightblue>LOUNGE_DAY / DAYWEAR / 2 Characters</color></size> ]\n"
              "<b><color=#ffff00ff>Maren</color></b>: Line");
    // Moves are clamped to the record: 12 + 5 stays at 12, and 12 - 20 stops at 1.
    canvas->DebugStepMove(5);
    EXPECT_EQ(canvas->debugStepCurrent, 12);
    canvas->DebugStepMove(-20);
    EXPECT_EQ(canvas->debugStepCurrent, 1);
    // Steps are counted from 1, so step 1 is steps[0]. Its empty scene gives question marks, and
    // its tag, having no colon, is shown in italics without a speaker.
    EXPECT_EQ(Body(), "[ <size=18><color=lightblue>? / ? / 0 Characters</color></size> ]\n<i>Cue one</i>");
    canvas->DebugStepMove(1);
    // The number shown is the stored option index, which counts from 0: the 1 here is the second
    // option.
    EXPECT_EQ(Body(), "<b><color=yellow>OPTION SELECTED #1</color></b>\n > [ Stay. ]");

    // With an empty record the current step is 0, below the usual minimum of 1, and a move must
    // not lead away from it.
    steps.clear();
    canvas->DebugOpenPanel();
    EXPECT_EQ(canvas->debugStepCurrent, 0);
    EXPECT_EQ(Header(), "Narrative Step");
    EXPECT_EQ(Body(), "Not loaded yet");
    canvas->DebugStepMove(3);
    EXPECT_EQ(canvas->debugStepCurrent, 0);
}

TEST_F(StoryQAPanelTest, TheStripOpensThePanelWhoseButtonsReachTheStoryPlayerAndTheToolbar) {
    Open();
    engine::Object& panel = *visit->Find("DebugCanvas/DebugSafe/QAPanel");
    EXPECT_FALSE(panel.ActiveSelf()) << "closed, it covers nothing";
    // Clicks the button found in the scene instead of calling the canvas, so that the wiring in
    // the shipped template is tested as well.
    const auto tap = [this](std::string_view path) {
        engine::Object* found = visit->Find(path);
        ASSERT_NE(found, nullptr) << path;
        found->GetComponent<engine::ui::Button>()->Click();
    };
    // Read before the panel opens, to compare with the step it opens at.
    const int steps = canvas->DebugGetTotalSteps();
    visit->Find("DebugCanvas/DebugSafe/QAStrip")->GetComponent<engine::ui::Toggle>()->SetOn(true);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(canvas->debugStepCurrent, steps);

    tap("DebugCanvas/DebugSafe/QAPanel/Modes/Fast");
    EXPECT_TRUE(canvas->debugFastMode);
    tap("DebugCanvas/DebugSafe/QAPanel/Toolbar/Turtle");
    // Compared as float, since 0.1 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(world.GetTime().timeScale), 0.1f);

    visit->Find("DebugCanvas/DebugSafe/QAPanel/Toolbar")->GetComponent<DebugToolBar>()->OnClick("nowhere");
    EXPECT_TRUE(Logged("Unknown command: nowhere"));
    // Checked before the Library tap, so that the screen found afterwards can be put down to that
    // button and not to the unknown command.
    EXPECT_EQ(ScreenLoader::IsOpen(), nullptr);
    tap("DebugCanvas/DebugSafe/QAPanel/Toolbar/Library");
    ASSERT_NE(ScreenLoader::IsOpen(), nullptr);
    EXPECT_EQ(ScreenLoader::IsOpen()->sceneName, "2_MyLibrary");
}

TEST_F(StoryQAPanelTest, ReloadingAtTheFirstStepRewritesTheAutosaveWithItAndShowsThatLineLive) {
    Open();
    Choose(1);
    ASSERT_GE(canvas->DebugGetTotalSteps(), 3);
    canvas->DebugOpenPanel();
    // Far past the start on purpose: the move is clamped to step 1, however long the record is.
    canvas->DebugStepMove(-100);
    canvas->DebugStepReload();
    Frames(30);
    EXPECT_EQ(FrontTitle(), "DEBUG RELOAD");
    EXPECT_NE(FrontBody().find("Restart to Narrative Step: 1"), std::string::npos) << FrontBody();
    // The popup asks first; the expectations below look at the file after this confirmation.
    FrontInfo()->OnPopupPanelButtonClick("ok", nullptr);
    Frames(5);

    const std::optional<RuntimeSave> written = Stored(AUTOSAVE);
    ASSERT_TRUE(written);
    // The record had three steps or more and is cut to the one chosen. That last kept step is
    // shown live instead of being passed over, which is why its line comes to rest again.
    ASSERT_EQ(written->VM.size(), 1U);
    EXPECT_EQ(written->VM[0].tag, "Maren: Line one.");
    EXPECT_EQ(NextRestingLine(), "Line one.");
}

TEST_F(StoryQAPanelTest, TheSwitchesTintTheirButtonsAndFastModeSetsTheTimeScale) {
    Open();
    // The tint of a switch that is on; a switch that is off goes back to white.
    const engine::Color on{0.8f, 0.8f, 1, 1};
    canvas->DebugSpeedUp();
    EXPECT_TRUE(canvas->debugFastMode);
    EXPECT_EQ(world.GetTime().timeScale, 20);
    EXPECT_EQ(canvas->debugBGFF->GetColor(), on);
    canvas->DebugSpeedUp();
    EXPECT_EQ(world.GetTime().timeScale, 1) << "restored at once";
    EXPECT_EQ(canvas->debugBGFF->GetColor(), engine::WHITE);

    canvas->DebugAutoClick();
    EXPECT_TRUE(canvas->debugAutoClick);
    EXPECT_EQ(canvas->debugBGAutoClick->GetColor(), on);
    // The lines go on without a tap up to the choice.
    for (int frame = 0; frame < 600 && !canvas->waitingForOptionSelection; ++frame) {
        Frames(1);
    }
    EXPECT_TRUE(canvas->waitingForOptionSelection);
}

TEST_F(StoryQAPanelTest, TheVariableListIsFetchedOnceAVisitEvenWhenTheFetchFails) {
    Open();
    // The server has a route for the playing book alone, so the request counted below shows that
    // the list is asked for by that book and not by this number.
    canvas->debugBookID = 6;  // the scene's own book, when it plays by itself
    OpenVariables();
    EXPECT_EQ(server.Requests(), 1);
    const std::string breaker = server.Breaker();
    // The cache breaker must be present and consist of digits; its value changes, so it is not
    // compared.
    EXPECT_TRUE(!breaker.empty() && breaker.find_first_not_of("0123456789") == std::string::npos) << breaker;
    EXPECT_TRUE(Logged("--- Loaded local debugVarInfo"));
    EXPECT_EQ(Panel().episodeDropdown->Options(), (std::vector<std::string>{"0", "1"}))
        << "the playing book's own list";

    Panel().Close();
    // A good reply is now ready, so a second fetch would change both the count and the episode
    // options; neither may move.
    server.Reply(R"({"episodes": [{"episode": "1", "variables": []}]})");
    OpenVariables();
    EXPECT_EQ(server.Requests(), 1) << "no second try in this visit";
    EXPECT_EQ(Panel().episodeDropdown->Options(), (std::vector<std::string>{"0", "1"}));
}

TEST_F(StoryQAPanelTest, ADownloadedListWinsOverTheBooksOwn) {
    // Set before the scene opens, because a visit asks for the list once. It names episode 1
    // alone, while the book's own list also has 0, so the options tell which list was used.
    server.Reply(R"({"episodes": [{"episode": "1", "variables": [{"name": "$s05001_cue", "type": 1,
                    "values": ["left", "right"]}]}]})");
    Open();
    OpenVariables();
    EXPECT_TRUE(Logged("--- Downloaded debugVarInfo OK"));
    EXPECT_EQ(Panel().episodeDropdown->Options(), std::vector<std::string>{"1"});
    EXPECT_EQ(Panel().valueDropdown->Options(), (std::vector<std::string>{"left", "right"}));

    // Applied, the value is told; closing that shows the running variables instead of the panel.
    Panel().Save(false);
    Frames(30);
    EXPECT_EQ(FrontTitle(), "APPLY");
    EXPECT_EQ(FrontBody(), "$s05001_cue =\n\nleft");
    FrontInfo()->OnPopupPanelButtonClick("ok", nullptr);
    Frames(5);
    EXPECT_FALSE(canvas->debugVarPanel->ActiveSelf());
    ASSERT_TRUE(canvas->varsRAM->rootDebugView->ActiveSelf());
    // The running variables show a text value in quotes, unlike the popup above.
    EXPECT_NE(canvas->varsRAM->debugTextView->PlainText().find("$s05001_cue = \"left\""), std::string::npos)
        << canvas->varsRAM->debugTextView->PlainText();
}

TEST_F(StoryQAPanelTest, TheTestersRecordIsSavedLoadedAndNotToldWhenTheCloudRefusesIt) {
    Open();
    // Nothing has been saved yet, so the upload and the load that follows must each say that the
    // file is missing.
    canvas->DebugUploadTempgame();
    Frames(30);
    EXPECT_NE(FrontBody().find("Not found DebugProgress.json"), std::string::npos) << FrontBody();
    FrontInfo()->OnPopupPanelButtonClick("ok", nullptr);
    // Lets the closed popup leave the front, so that the next check does not read the old one.
    Frames(60);

    canvas->DebugProgressLoad();
    Frames(30);
    EXPECT_EQ(FrontTitle(), "NARRATIVE DEBUG LOAD");
    EXPECT_NE(FrontBody().find("NOT FOUND"), std::string::npos) << FrontBody();
    FrontInfo()->OnPopupPanelButtonClick("ok", nullptr);
    Frames(60);

    Choose(0);
    canvas->DebugProgressSave();
    Frames(30);
    EXPECT_EQ(FrontInfo(), nullptr) << "nobody is signed in: the refused upload shows nothing";
    // The message above writes the name with a capital letter, but the file itself is stored in
    // this spelling.
    const std::optional<RuntimeSave> copy = Stored("debugProgress.json");
    ASSERT_TRUE(copy);
    // Compared as JSON, so the whole record counts and not just its steps.
    EXPECT_EQ(copy->GetJSON(), canvas->runtimeProgress.runtimeSave->GetJSON());

    canvas->DebugProgressLoad();
    EXPECT_TRUE(Logged("PROGRESS LOAD [debugProgress.json]"));
    // Checked before a frame is stepped: loading puts the canvas into replay at once, and the
    // frames below let the replay run out.
    EXPECT_TRUE(canvas->InReplay());
    Frames(120);
    EXPECT_EQ(NextRestingLine(), "Line three.") << "replayed up to the choice, then live";
}

TEST_F(StoryQAPanelTest, ResetAndPlayDeletesTheAutosaveAndStartsFromTheBeginning) {
    Open();
    Choose(0);
    // Without this the later check that the file is gone could pass on a save that was never
    // written.
    ASSERT_TRUE(Stored(AUTOSAVE));
    canvas->DebugResetAndPlay();
    // The file is deleted by the call itself, before the popup is answered; the story is checked
    // after the answer.
    EXPECT_FALSE(Stored(AUTOSAVE));
    EXPECT_TRUE(Logged("DEBUG RESET AND PLAY"));
    Frames(10);
    EXPECT_NE(FrontInfo(), nullptr);
    FrontInfo()->OnPopupPanelButtonClick("ok", nullptr);
    EXPECT_EQ(NextRestingLine(), "Line one.");
}

}  // namespace
}  // namespace core::testing
