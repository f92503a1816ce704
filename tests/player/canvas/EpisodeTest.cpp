// One visit to the story scene: a small stage with the story player, its dialogue runner and the episode's
// variables, a catalogue with one book, and compiled scripts in the content, played from set-up to the way home.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Format.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/DialogueRunner.h"
#include "economy/quests/Quest.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "home/tips/FTUE.h"
#include "home/tips/PopupFTUE.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

// The 5 in the key is the season number: the scripts' nodes are named S05_E001, and the helpers
// below pass 5 for the same book.
constexpr std::string_view BOOK = "sunvara_5";
// Holds one profile, one book and its content for a test; OpenStory builds the scene anew for each
// visit. The profile sits on its own root object, so destroying the stage between visits leaves
// gems, progress and stored variables as they were.
class EpisodeTest : public CoreTest {
protected:
    EpisodeTest() {
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        services.analytics = std::make_unique<RecordingAnalytics>();
        analytics = static_cast<RecordingAnalytics*>(services.analytics.get());
        InitialValues::LoadJson("{}");

        App::SetBook(std::string(BOOK));
        engine::Object& root = engine::Object::Create("CoreInstance");
        game = &root.AddComponent<Game>();
        game->SetGems(10);
        store = &root.AddComponent<NarrativeVars>();
        catalogue = &AddStoryEpisode(root, content, 5, 1, "=== S05_E001\n", 4);
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, 1);
        // Visits end without the rating prompt unless a test asks for it.
        Game::SetRateUsPopupSeen(true);
    }
    ~EpisodeTest() override {
        // A test may end with the overlay open or the stage sped up; both are put back before the
        // base fixture is torn down.
        ScreenLoader::CloseNow();
        world.GetTime().timeScale = 1;
    }

    void AddScript(std::string_view source, int episode = 1, std::string_view variant = {}) {
        AddStoryScript(content, 5, episode, source, variant);
    }
    void AddModule(std::string_view name, std::string_view source) {
        const story::CompiledStory compiled = story::CompileStory(source, "module.story");
        AddContent("Books/BooksData/sunvara_5/Narrative/Modules/" + std::string(name) + ".bytes",
                   story::MakeScriptAsset(compiled, "en").Serialize());
    }

    // The story scene as the game lays it out, less the slots: the player, its runner and the episode's variables.
    // The scene's own settings are made by prepare, before the player starts.
    void OpenStory(const std::function<void(NarrativeCanvas&)>& prepare = {}) {
        // The runner and the variables hang below the stage, so destroying the canvas's object
        // takes them along. The order inside matters: the handlers and links must be in place
        // before the frame at the end, in which the player starts the episode.
        engine::Object& stage = engine::Object::Create("NarrativeCanvas");
        engine::Object& runnerObject = engine::Object::Create("Runner", &stage);
        vars = &runnerObject.AddComponent<NarrativeVarsRAM>();
        runner = &runnerObject.AddComponent<dialogue::DialogueRunner>();
        // The player decides when the dialogue begins, after it has loaded the episode's script.
        runner->startAutomatically = false;
        runner->variableStorage = vars;
        // Scripts mark their path with this command; the words after the name are optional, and a
        // call without any adds an empty entry.
        runner->AddCommandHandler("reached", dialogue::DialogueRunner::CommandHandler([this](const auto& words) {
                                      reached.push_back(words ? words->front() : "");
                                  }));
        runner->AddCommandHandler("broken", dialogue::DialogueRunner::CommandHandler([](const auto&) -> void {
                                      throw std::out_of_range("broken command");
                                  }));
        canvas = &stage.AddComponent<NarrativeCanvas>();
        canvas->varsRAM = vars;
        canvas->optionsRoot = &engine::Object::Create("Options", &stage);
        runner->dialogueUI = canvas;
        if (prepare) {
            prepare(*canvas);
        }
        // The frame runs the script up to its first wait, so commands before a delay have run when
        // this returns.
        Frames(1);
    }
    // The first-time steps sent so far.
    std::vector<std::string> FirstTimeSteps() const {
        // Events pile up until a test clears them, so a call at the end of a visit also returns
        // the steps sent at its start.
        std::vector<std::string> steps;
        for (const auto& event : analytics->events) {
            if (event.name == "ftue_landmark") {
                steps.push_back(std::get<std::string>(event.Find("step_number")->value));
            }
        }
        return steps;
    }

    // Where the visit went: the scene the overlay opens, or nothing while the story plays.
    std::string Leaving() const {
        const ScreenLoader* loader = ScreenLoader::IsOpen();
        return loader != nullptr ? loader->sceneName : std::string();
    }
    std::vector<std::string> DeveloperLogs() const {
        std::vector<std::string> found;
        for (const auto& event : analytics->events) {
            if (event.name == "developer_log") {
                found.push_back(std::get<std::string>(event.Find("tag")->value) + " " +
                                std::get<std::string>(event.Find("info")->value));
            }
        }
        return found;
    }
    int Count(std::string_view name) const {
        const std::vector<std::string> names = analytics->Names();
        return static_cast<int>(std::ranges::count(names, name));
    }
    // Reads the profile's store, not the variables of the running scene, so it shows what has been
    // saved. A season without an entry reads as {}.
    std::string Stored(int episode) const {
        const NarrativeVars_Season* season = store->GetSeasonVar(5);
        return season != nullptr ? season->GetEpisode(episode).var.Dump() : "{}";
    }
    int SeenEpisodes() const { return preferences.GetInt(Constants::PREFS_SEEN_EPISODES_COUNT, 0); }

    // Set before the constructor's body runs, which already uses it to write the book's first
    // script. It captures this, so it must not outlive the fixture.
    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    sdk::Services& services = sdk::GetServices();
    RecordingAnalytics* analytics = nullptr;
    Game* game = nullptr;
    NarrativeVars* store = nullptr;
    LibraryData* catalogue = nullptr;
    // These three point into the latest scene and dangle once its object is destroyed, until
    // OpenStory sets them again.
    NarrativeVarsRAM* vars = nullptr;
    dialogue::DialogueRunner* runner = nullptr;
    NarrativeCanvas* canvas = nullptr;
    std::vector<std::string> reached;
};

TEST_F(EpisodeTest, TheRecordNamesTheBookItsVolumeAndItsVariant) {
    NarrativeCanvasParams params;
    params.SetupFromBookEpisode(BOOK, 3);
    EXPECT_EQ(params.bookID, 5);
    EXPECT_EQ(params.bookKey, BOOK);
    // Two ways of counting volumes live side by side. The catalogue's list puts episode 3 first in
    // volume 2; volumeID and volumeEID below come from plain groups of twenty, where 23 is the
    // third of the second group.
    EXPECT_EQ(params.volumeIDSV2, 2);
    EXPECT_EQ(params.episodeInVol, 1);
    EXPECT_EQ(params.variant, "");
    params.SetQA_Mode();
    EXPECT_TRUE(params.qaMode);

    // An episode past the catalogue's list keeps the volume it had; the running volume is counted by twenties.
    params.SetupFromBookEpisode(5, 23);
    // Setting up an episode clears the testers' mode, so SetQA_Mode has to come after it.
    EXPECT_FALSE(params.qaMode);
    EXPECT_EQ(params.volumeID, 2);
    EXPECT_EQ(params.volumeEID, 3);
    EXPECT_EQ(params.volumeIDSV2, 2);
    EXPECT_EQ(params.episodeInVol, 1);
    EXPECT_TRUE(Logged("NARRATIVE BOOK key: sunvara_5 bookID: 5 episode: 23 volume: 2 episodeInVol: 1"));

    // A book the catalogue lacks still takes its number from its key, and its key is in the log line.
    for (const auto& [key, number] : {std::pair{"sunvara_7_b", 7}, std::pair{"nokey", 0}}) {
        // The number is read from the middle of the key, so the suffix _b does no harm; a key
        // without a number gives 0.
        params.SetupFromBookEpisode(key, 1);
        EXPECT_EQ(params.bookID, number) << key;
        EXPECT_EQ(params.bookKey, key);
        EXPECT_TRUE(Logged(base::Format("NARRATIVE BOOK key: {0} bookID: {1} episode: 1", key, number))) << key;
    }
    EXPECT_FALSE(Logged("key:  bookID"));
}

TEST_F(EpisodeTest, AStoryOpenedWithoutAnEpisodePlaysTheOneSetOnTheSceneAndAnUnknownBookGoesHome) {
    AddScript("=== S05_E001\n@ reached debug\n@ delayMS 100000\n");
    // The book in App is another one than the scene's: with empty parameters the scene's own
    // setting decides, and App is brought into line with it.
    App::SetBook("sunvara_6");
    NarrativeCanvas::sharedParams = {};
    OpenStory();
    EXPECT_EQ(reached, std::vector<std::string>{"debug"});
    EXPECT_EQ(App::Book(), BOOK);
    EXPECT_EQ(NarrativeCanvas::sharedParams.bookKey, BOOK);
    EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 1);
    EXPECT_EQ(Leaving(), "");
    engine::Destroy(canvas->GetObject());
    Frames(1);

    NarrativeCanvas::sharedParams.bookID = 9;
    OpenStory();
    EXPECT_TRUE(Logged("NOT FOUND BOOK 9"));
    EXPECT_EQ(DeveloperLogs(), std::vector<std::string>{"error_loading_book "});
    EXPECT_EQ(Leaving(), Constants::SCENE_LIBRARY);
}

TEST_F(EpisodeTest, TheEpisodeStartsAtItsNodeAndDelaysCountRealTime) {
    AddScript(R"(=== S05_E001
@ reached start
@ delayMS
@ reached none
@ delayMS abc
@ reached abc
@ delayMS 1500
@ reached late
@ delayMS 100000
)");
    OpenStory();
    // A delay holds the story at least until the next frame, even without a number. The two frames
    // below pass the empty one and the one with abc, and the story stops at 1500.
    EXPECT_EQ(reached, std::vector<std::string>{"start"});
    EXPECT_EQ(Count("episode_start"), 1);
    EXPECT_EQ(preferences.GetString(Constants::PREFS_LAST_PLAYED_BOOK), BOOK);
    EXPECT_TRUE(Logged("No narrative modules found."));
    Frames(2);
    EXPECT_EQ(reached, (std::vector<std::string>{"start", "none", "abc"}));

    // The testers' fast mode runs the stage twenty times faster; the delay still waits a second and a half.
    world.GetTime().timeScale = 20;
    // 1.4 seconds are short of the 1.5 asked for, and the further 0.2 goes past it. Counted in
    // stage time at twenty times the speed, the delay would be over after 0.075 seconds.
    Seconds(1.4);
    EXPECT_EQ(reached.size(), 3u);
    Seconds(0.2);
    EXPECT_EQ(reached.back(), "late");

    // While an autosave is replayed a delay is passed over.
    canvas->runtimeProgress.runtimePlayback.emplace();
    bool done = false;
    // Called directly with its own continuation; done being true on return shows that the
    // continuation ran inside the call, without a frame.
    canvas->Command_Delay({"100000"}, [&done] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(EpisodeTest, TheBooksModulesJoinTheEpisodeAndAMissingOneIsPassedOver) {
    AddScript("=== S05_E001\n@ pushNetwork Extra_Node\n@ reached back\n@ delayMS 100000\n");
    AddModule("Extra", "=== Extra_Node\n@ reached module\n");
    // Missing is listed first, so the load has to go on past it to reach Extra. The node in Extra
    // can then be pushed by name like one of the episode's own.
    AddContent("Books/BooksData/sunvara_5/sunvara_5.json", R"({"tag": "s5", "modules": ["Missing", "Extra"]})");
    OpenStory();
    EXPECT_EQ(reached, (std::vector<std::string>{"module", "back"}));
    EXPECT_TRUE(Logged("Narrative Module not found at 'Books/BooksData/sunvara_5/Narrative/Modules/Missing'"));
    EXPECT_EQ(Leaving(), "");
}

// The script's tip command opens the tip that is due; one that is not due, or any while replaying, shows none.
TEST_F(EpisodeTest, TheTipCommandShowsTheTipThatIsDue) {
    // Steps already shown are remembered outside the scene, so they are cleared to make step 1
    // due; step 2 is then not yet.
    FTUE::ClearSteps();
    PopupManager::Initialize();
    AddScript("=== S05_E001\n@ FTUE 2\n@ FTUE 1\n@ reached on\n@ delayMS 100000\n");
    OpenStory();
    EXPECT_EQ(reached, std::vector<std::string>{"on"}) << "the command does not hold the story";
    const auto tips = [] { return PopupManager::Instance()->GetObject().GetComponentsInChildren<PopupFTUE>(true); };
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->body->GetText(), "**FTUE_Step_01") << "the text of the step asked for";

    canvas->runtimeProgress.runtimePlayback.emplace();
    // Clearing makes step 1 due again, so the replay is the one reason left for showing nothing.
    // The count stays 1 because the first popup is still there.
    FTUE::ClearSteps();
    canvas->Command_CheckFTUE(NarrativeCanvas::Words{"1"});
    EXPECT_EQ(tips().size(), 1u) << "no tip while an autosave is replayed";
}

// The buttons come from the option template under their root, Option-0 to Option-7; one the scene already holds
// is kept. Every button starts free, without a badge.
TEST_F(EpisodeTest, TheChoiceButtonsAreMadeOnceAndStartWithoutAPrice) {
    AddScript("=== S05_E001\n@ delayMS 100000\n");
    NarrativeOption* kept = nullptr;
    OpenStory([&kept](NarrativeCanvas& story) {
        engine::Object& button =
            App::LoadPrefab(NarrativeCanvas::OPTION_TEMPLATE)->Instantiate(story.optionsRoot.Get());
        button.SetName("Kept");
        kept = button.GetComponent<NarrativeOption>();
        // Gives the kept button a price, so that the check for a price of 0 shows the player
        // resets buttons it did not make.
        kept->Setup(25, "c", false);
        // The list is shorter than eight and has holes at 0 and 1. New buttons are named for their
        // place in it, so the kept one at 2 means there is no Option-2.
        story.optionsButtons = {{}, {}, engine::Ref<NarrativeOption>(kept)};
    });
    std::vector<std::string> names;
    for (const auto& child : canvas->optionsRoot->Children()) {
        names.push_back(child->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Option-0", "Option-1", "Option-3", "Option-4", "Option-5",
                                               "Option-6", "Option-7"}));
    ASSERT_EQ(canvas->optionsButtons.size(), 8u);
    EXPECT_EQ(canvas->optionsButtons[2].Get(), kept);
    for (const auto& option : canvas->optionsButtons) {
        ASSERT_TRUE(option);
        EXPECT_EQ(option->Price, 0);
        for (const auto* badge : {&option->_gemGroup, &option->_premiumExpensive, &option->_premiumDefault}) {
            EXPECT_FALSE(*badge && (*badge)->ActiveSelf());
        }
    }
}

TEST_F(EpisodeTest, FirstTimeStepsAndTheSeasonsEndAreReported) {
    AddScript("=== S05_E001\n@ delayMS 10\n");
    // atStart and atEnd are the first-time steps seen at both moments. They are cumulative: the
    // step 24 sent at the start is still in the list at the end. For the season to count as
    // completed the rows need the last episode, a partner, and a playing episode that has not
    // moved past it.
    struct Case {
        std::string_view name;
        int landmark, playing, total;
        std::string_view partner;
        std::vector<std::string> atStart, atEnd;
        int seasons;
    };
    const Case cases[] = {
        {"second episode of the tutorial", 23, 1, 4, "nolan", {"24"}, {"24"}, 0},
        {"first episode of the tutorial", 20, 1, 4, "", {}, {"21"}, 0},
        {"the season's last episode", 30, 1, 1, "nolan", {}, {}, 1},
        {"the last episode without a partner", 30, 1, 1, "", {}, {}, 0},
        {"the last episode played again", 30, 2, 1, "nolan", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->events.clear();
        game->SetFTUE_Landmark(c.landmark);
        game->SetPlayingEpisode(c.playing);
        game->PartnerSet(BOOK, c.partner);
        // The end of a visit can move the progress on, so the episode numbers are set afresh for
        // each row.
        catalogue->GetBook()->currentEpisode = 1;
        catalogue->GetBook()->episodesTotal = c.total;
        OpenStory();
        EXPECT_EQ(FirstTimeSteps(), c.atStart);
        // Long enough for the script's 10 ms and for the pause of about half a second before home
        // opens.
        Seconds(0.7);
        EXPECT_EQ(Leaving(), Constants::SCENE_LIBRARY);
        EXPECT_EQ(FirstTimeSteps(), c.atEnd);
        EXPECT_EQ(Count("season_completed"), c.seasons);
        engine::Destroy(canvas->GetObject());
        ScreenLoader::CloseNow();
        Frames(1);
    }
}

TEST_F(EpisodeTest, PushedBranchesComeBackWhenPoppedOrWhenTheyEnd) {
    AddScript(R"(=== S05_E001
@ popNetwork
@ pushNetwork
@ pushNetwork Side
@ reached back
@ pushNetwork Dead
@ reached after
@ pushNetwork Twice
@ reached lost
=== Side
@ reached side
@ popNetwork
@ reached never
=== Dead
@ reached dead
=== Twice
@ pushNetwork Open
@ reached twice
=== Open
@ reached open
)");
    // The order follows the pushes: Side returns by popNetwork, so its last command is skipped,
    // and Dead returns by ending. Twice pushes Open before its own mark, which is why open comes
    // before twice; then the episode ends and lost is not reached.
    OpenStory();
    // Nothing to pop and nowhere to push go on at once. A branch that ends goes back to where it was pushed from;
    // a push from a pushed branch forgets the first return point, so the second branch's end is the episode's.
    EXPECT_EQ(reached, (std::vector<std::string>{"side", "back", "dead", "after", "open", "twice"}));
    EXPECT_TRUE(Logged("pushNetwork: no node to go to"));
    EXPECT_TRUE(Logged("End Node: PopNetwork"));
    EXPECT_TRUE(Logged("DIALOG COMPLETE"));
    engine::Destroy(canvas->GetObject());
    ScreenLoader::CloseNow();
    Frames(1);

    // A branch that goes on in the node it was pushed from ends the episode where that node ends.
    AddScript(R"(=== S05_E002
if not $s05002_back
  set $s05002_back = true
  @ pushNetwork Side
end
@ reached after
=== Side
@ reached side
-> S05_E002
)",
              2);
    // Side jumps back to the start of S05_E002, where the variable now lets the push be passed
    // over. The episode ends after the mark there; a return to the push point would add a second
    // after.
    reached.clear();
    NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, 2);
    OpenStory();
    EXPECT_EQ(reached, (std::vector<std::string>{"side", "after"}));
}

TEST_F(EpisodeTest, TheEndSavesEverythingAndAdvancesOnlyTheEpisodeBeingPlayed) {
    AddScript(R"(=== S05_E001
set $s05001_choice = 2
set $scratch = 1
@ exit
@ reached never
)");
    struct Case {
        int currentEpisode;
        int playingBefore, playingAfter;
        int completed;
    };
    // In the first row the episode played is the one the progress stands at, so it moves to 2. In
    // the second the progress is already at 3: the episode is a replay, its variables are still
    // saved and the seen count still rises, but nothing advances.
    for (const Case& c : {Case{1, 1, 2, 1}, Case{1, 3, 3, 0}}) {
        SCOPED_TRACE(c.playingBefore);
        analytics->events.clear();
        lines->clear();
        catalogue->GetBook()->currentEpisode = c.currentEpisode;
        game->SetPlayingEpisode(c.playingBefore);
        const int seen = SeenEpisodes();
        OpenStory();
        EXPECT_TRUE(reached.empty());
        EXPECT_TRUE(Logged("EXIT Command"));
        EXPECT_EQ(Count("episode_start"), 1);
        EXPECT_EQ(game->PlayingEpisode(), c.playingAfter);
        EXPECT_EQ(Count("episode_completed"), c.completed);
        EXPECT_TRUE(Logged("Save game: "));
        EXPECT_EQ(Stored(1), R"({"$s05001_choice":2})");
        // Home opens between 0.4 and 0.6 seconds after the end, not at once.
        Seconds(0.4);
        EXPECT_EQ(Leaving(), "");
        Seconds(0.2);
        EXPECT_EQ(Leaving(), Constants::SCENE_LIBRARY);
        EXPECT_EQ(SeenEpisodes(), seen + 1);
        // The book has released episodes left, so home opens on its preview.
        EXPECT_EQ(RunnerLibrary::s_openBookKey, std::optional<std::string>(BOOK));
        engine::Destroy(canvas->GetObject());
        ScreenLoader::CloseNow();
        Frames(1);
    }
}

// The end counts the episodes quest once for each new episode, and the story's quest command counts its challenge;
// without the quest's definitions only the quest step is passed over.
TEST_F(EpisodeTest, TheEndCountsTheEpisodesQuestOnceAndAMissingQuestSkipsOnlyThat) {
    AddScript("=== S05_E001\n@ quest turnhead\n@ quest nosuchchallenge\n@ exit\n");
    auto& quests = game->GetObject().AddComponent<Quest>();
    const auto count = [this](std::string_view category) {
        return game->GetQuestProgress(QuestGroup::global, category);
    };
    const std::string definitions =
        *base::ReadFile(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content/builtin/Data/Quests/quests.json");
    struct Case {
        bool defined;
        int episodesBefore, episodesAfter;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 1}, Case{true, 1, 1}}) {
        SCOPED_TRACE(c.episodesBefore);
        // An empty definitions file makes LoadDefinition return false, which stands for the
        // missing quest data. The load has to come after the write to see this row's text.
        AddContent("Data/Quests/quests.json", c.defined ? definitions : "");
        EXPECT_EQ(quests.LoadDefinition(), c.defined);
        // Saved anew per row because the counts live in the profile and carry over. A count of 1
        // stays 1 in the last row although the episode advances again.
        game->SaveQuestProgress(QuestGroup::global, "episodes", c.episodesBefore);
        game->SaveQuestProgress(QuestGroup::global, "turnhead", 0);
        catalogue->GetBook()->currentEpisode = 1;
        game->SetPlayingEpisode(1);
        OpenStory();
        EXPECT_EQ(count("episodes"), c.episodesAfter);
        EXPECT_EQ(count("turnhead"), c.defined ? 1 : 0);
        EXPECT_EQ(game->PlayingEpisode(), 2) << "the episode's own progress moves on regardless";
        EXPECT_TRUE(Logged("Quest category not found"));
        engine::Destroy(canvas->GetObject());
        ScreenLoader::CloseNow();
        Frames(1);
    }
}

TEST_F(EpisodeTest, TheEndAsksForARatingWhenDueAndGoesHomeOnceItHasGone) {
    AddScript("=== S05_E001\n@ exit\n");
    // Undoes the fixture's setting that the prompt was already seen, which would keep it away.
    Game::SetRateUsPopupSeen(false);
    preferences.SetInt(Constants::PREFS_SEEN_EPISODES_COUNT, 1);
    game->SetPlayingEpisode(1);
    OpenStory();
    // Other visits have opened home within 0.6 seconds, so an empty destination after a full
    // second shows that the popup holds it back.
    Seconds(1);
    EXPECT_EQ(PopupManager::FrontPopupName(), std::optional<std::string>("PopupRateUs"));
    EXPECT_EQ(Leaving(), "") << "home waits for the answer";
    EXPECT_TRUE(PopupManager::CloseFront());
    Seconds(1);
    // Home opened on the book's preview (the test has no home scene to arrive at).
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_EQ(RunnerLibrary::s_openBookKey, std::optional<std::string>(BOOK));
    EXPECT_EQ(preferences.GetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, 0), 1);
}

TEST_F(EpisodeTest, InQAModeTheEndCountsNothingAndGoesHomeAtOnce) {
    AddScript("=== S05_E001\nset $s05001_seen = true\n");
    NarrativeCanvas::sharedParams.SetQA_Mode();
    game->SetPlayingEpisode(1);
    // Set beforehand so that the empty value below shows the QA way home clears it instead of
    // opening the book's preview.
    RunnerLibrary::s_openBookKey = std::string(BOOK);
    // The script has no wait, so the story ends while the player is still starting; the checks
    // below cover both the end and the rest of the start.
    OpenStory();
    EXPECT_TRUE(Logged("DIALOG COMPLETE"));
    EXPECT_TRUE(Logged("Going Back to Library (QA Mode)"));
    // The start still ends as usual, but leaves the overlay taking the player home to the home scene.
    EXPECT_EQ(Count("episode_start"), 1);
    EXPECT_EQ(preferences.GetString(Constants::PREFS_LAST_PLAYED_BOOK), BOOK);
    Frames(2);
    EXPECT_EQ(Leaving(), Constants::SCENE_LIBRARY);
    EXPECT_TRUE(ScreenLoader::IsOpen()->manualFadeOut);
    EXPECT_EQ(RunnerLibrary::s_openBookKey, std::nullopt);
    EXPECT_EQ(game->PlayingEpisode(), 1);
    EXPECT_EQ(Count("episode_completed"), 0);
    EXPECT_EQ(SeenEpisodes(), 0);
    // The variables are saved even in this mode, although progress and the seen count stay put.
    EXPECT_EQ(Stored(1), R"({"$s05001_seen":true})");
}

TEST_F(EpisodeTest, AMissingVariantPlaysTheBaseScript) {
    AddScript("=== S05_E001\n@ reached base\n@ delayMS 100000\n");
    // Episode 2 has a script for variant b alone, and episode 1 has the base script alone, so each
    // row can play just one of them.
    AddScript("=== S05_E002\n@ reached variant\n@ delayMS 100000\n", 2, "b");
    struct Case {
        int episode;
        std::string_view variant, played, left;
    };
    for (const Case& c : {Case{1, "b", "base", ""}, Case{2, "b", "variant", "b"}}) {
        SCOPED_TRACE(c.played);
        reached.clear();
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, c.episode);
        NarrativeCanvas::sharedParams.variant = std::string(c.variant);
        OpenStory();
        EXPECT_EQ(reached, std::vector<std::string>{std::string(c.played)});
        // After falling back, the variant is emptied in the shared parameters too, so later
        // readers see the script that is really playing.
        EXPECT_EQ(NarrativeCanvas::sharedParams.variant, c.left);
        engine::Destroy(canvas->GetObject());
        Frames(1);
    }
    EXPECT_TRUE(Logged("--- Not found narrative season 5 episode 1 variant b, loading base version."));
}

TEST_F(EpisodeTest, AnEpisodeThatCannotPlayEndsAtHomeWithNothingLost) {
    // info is a piece of text the log must contain; left empty it accepts whatever follows the
    // tag. bookInfo false leaves out the book's JSON, and module adds a module whose node clashes
    // with the episode's.
    struct Case {
        std::string_view name, script, info;
        bool bookInfo = true;
        std::string_view module = {};
    };
    // Some rows fail while loading and others after a wait, when control has already returned from
    // the start. They are held to the same outcome: one log, home, and no progress.
    const Case cases[] = {
        {"no script", "", "Books/BooksData/sunvara_5/Narrative/Narrative_S05_E001"},
        {"malformed script", "not a script", ""},
        {"no start node", "=== Other\n@ reached other\n", ""},
        {"missing function", "=== S05_E001\n@ reached start\n@ delayMS 10\nset $s05001_x = nowhere(1)\n", ""},
        {"no book information", "=== S05_E001\n@ reached start\n", "sunvara_5", false},
        {"a command that throws", "=== S05_E001\n@ delayMS 10\n@ broken\n", "sunvara_5 broken command"},
        {"missing function after a wait", "=== S05_E001\n@ wait 0.01\nset $s05001_x = nowhere(1)\n", "nowhere"},
        {"a module with the episode's node", "=== S05_E001\n@ reached start\n",
         "This program already contains a node named S05_E001", true, "=== S05_E001\n@ reached module\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->events.clear();
        game->SetPlayingEpisode(1);
        // A value stored under episode 0 of the season before the visit. It must still be there
        // after the failure, while episode 1 stores nothing.
        store->SetEpisodeVar(5, 0, "$global_partner", "nolan");
        const std::string path = StoryScriptPath(5, 1) + ".bytes";
        // The previous row's script and the one from the fixture must go, or the row without a
        // script would play it.
        std::filesystem::remove(ContentFolder() / path);
        if (c.name == "malformed script") {
            AddContent(path, c.script);
        } else if (!c.script.empty()) {
            AddScript(c.script);
        }
        std::filesystem::remove(ContentFolder() / "Books/BooksData/sunvara_5/sunvara_5.json");
        if (c.bookInfo) {
            AddContent("Books/BooksData/sunvara_5/sunvara_5.json",
                       c.module.empty() ? R"({"tag": "s5"})" : R"({"tag": "s5", "modules": ["Clash"]})");
        }
        if (!c.module.empty()) {
            AddModule("Clash", c.module);
        }
        // The book's information was changed on disk, so the catalogue's cached copy has to be
        // dropped before the scene opens.
        catalogue->ResetBooksCache();
        OpenStory();
        // Covers the waits of 10 ms in the scripts, so that failures after them have happened too.
        Seconds(0.1);
        const std::vector<std::string> logs = DeveloperLogs();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_TRUE(logs[0].starts_with("error_loading_narrative")) << logs[0];
        EXPECT_NE(logs[0].find(c.info), std::string::npos) << logs[0];
        EXPECT_EQ(Leaving(), Constants::SCENE_LIBRARY);
        EXPECT_EQ(game->PlayingEpisode(), 1);
        EXPECT_EQ(Count("episode_completed"), 0);
        EXPECT_EQ(Stored(0), R"({"$global_partner":"nolan"})");
        EXPECT_EQ(Stored(1), "{}");
        engine::Destroy(canvas->GetObject());
        ScreenLoader::CloseNow();
        Frames(1);
    }
}

TEST_F(EpisodeTest, AnUnknownCommandIsLoggedAndTheStoryGoesOn) {
    AddScript("=== S05_E001\n@ nonsense  a b\n@ reached on\n@ delayMS 100000\n");
    OpenStory();
    EXPECT_TRUE(Logged(" ? UNKNOWN Command: nonsense  a b"));
    EXPECT_EQ(reached, std::vector<std::string>{"on"});
}

TEST_F(EpisodeTest, LeavingTheStoryBringsTimeBackToNormal) {
    AddScript("=== S05_E001\n@ delayMS 100000\n");
    OpenStory();
    // Stands for the testers' fast mode; the speed belongs to the world, not the stage, so without
    // a reset it would carry over to the next scene.
    world.GetTime().timeScale = 4;
    engine::Destroy(canvas->GetObject());
    Frames(1);
    EXPECT_EQ(world.GetTime().timeScale, 1);
    EXPECT_EQ(NarrativeCanvas::GetInstance(), nullptr);
}

// The scripts' vocabulary as the stories are written against it: 39 blocking commands, 10 others and 15 functions.
TEST_F(EpisodeTest, TheVocabularyIsRegisteredInItsOrderWithItsKinds) {
    using Kind = NarrativeCanvas::VocabularyEntry::Kind;
    constexpr Kind B = Kind::Blocking, N = Kind::NonBlocking, F = Kind::Function;
    struct Name {
        std::string_view name;
        Kind kind;
        int count = 0;
    };
    const Name all[] = {
        {"scene", B},
        {"sceneFlash", B},
        {"sceneDress", B},
        {"actor", B},
        {"showtop", B},
        {"marovanIntro", B},
        {"couple", B},
        {"coupleNoView", B},
        {"uncouple", B},
        {"leave", B},
        {"goout", B},
        {"closet", B},
        {"hideText", B},
        {"hidePanel", B},
        {"lights", B},
        {"switchView", B},
        {"quest", N},
        {"FTUE", N},
        {"premiumOutfit", F, 1},
        {"dressClass", F, -1},
        {"cutscene", B},
        {"resetAffinity", B},
        {"affinity", B},
        {"exploji", B},
        {"trait", F, 2},
        {"traitAffinity", F, 1},
        {"minAffinity", F, 2},
        {"maxAffinity", F, 2},
        {"affinityEX", F, -1},
        {"hashtag", F, 1},
        {"name", F, 1},
        {"max3", F, 3},
        {"max2", F, 2},
        {"min3", F, 3},
        {"min2", F, 2},
        {"log", N},
        {"objectName", B},
        {"itemShop", N},
        {"optionGroup", N},
        {"optionPrices", N},
        {"openVilla", N},
        {"graphicButtons", N},
        {"setExpression", B},
        {"actorDress", B},
        {"actorSceneSkin", B},
        {"playerDress", B},
        {"playerExp", B},
        {"topExp", B},
        {"groupSceneOverlay", B},
        {"groupSceneWear", B},
        {"delayMS", B},
        {"exit", B},
        {"pushNetwork", N},
        {"popNetwork", N},
        {"narratorBackground", B},
        {"tryOutfit_start", B},
        {"tryOutfit_end", B},
        {"tryOutfit_zoom", B},
        {"dressUsed", B},
        {"getPlayerEyeColour", F, -1},
        {"getPlayerDressColour", F, -1},
        {"lock", B},
        {"playSound", B},
        {"playMusic", B},
    };
    ASSERT_EQ(std::size(all), 64u);

    AddScript("=== S05_E001\n@ delayMS 100000\n");
    OpenStory();
    const std::vector<NarrativeCanvas::VocabularyEntry> registered = NarrativeCanvas::Vocabulary();
    // The table's 39, 10 and 15 names make 64. The player may register fewer, but at least 53, and
    // no name outside the table.
    EXPECT_GE(registered.size(), 53u);
    // The position of the last match. With scene at 0 and sceneDress at 2, sceneFlash may be left
    // out, but registering it after sceneDress would give 1, below 2, and fail.
    std::size_t next = 0;
    for (const auto& entry : registered) {
        const auto* found = std::ranges::find(all, entry.name, &Name::name);
        ASSERT_NE(found, std::end(all)) << entry.name;
        EXPECT_GE(static_cast<std::size_t>(found - all), next) << entry.name << " is out of order";
        next = static_cast<std::size_t>(found - all);
        EXPECT_EQ(entry.kind, found->kind) << entry.name;
        if (entry.kind == F) {
            // Looked up in the runner as well, so that the list of names and what a script can
            // really call agree on the argument count.
            const auto* function = runner->GetDialogue().library.FindFunction(entry.name);
            ASSERT_NE(function, nullptr) << entry.name;
            EXPECT_EQ(function->paramCount, found->count) << entry.name;
            EXPECT_EQ(entry.argumentCount, found->count) << entry.name;
        }
    }

    // The runner holds exactly the listed names: a second handler for one of its commands is refused, a name left
    // out is free.
    for (const Name& name : all) {
        SCOPED_TRACE(name.name);
        const bool listed =
            std::ranges::find(registered, name.name, &NarrativeCanvas::VocabularyEntry::name) != registered.end();
        if (name.kind == F) {
            EXPECT_EQ(runner->GetDialogue().library.FindFunction(name.name) != nullptr, listed);
            continue;
        }
        // The closing colon keeps similar names apart: the refusal for sceneFlash does not contain
        // the text looked for with scene.
        const std::string refused = "Cannot add a command handler for " + std::string(name.name) + ":";
        // Commands are probed by adding a second handler, which leaves the runner with handlers
        // for the free names; nothing is played after this.
        runner->AddCommandHandler(std::string(name.name), dialogue::DialogueRunner::CommandHandler([](const auto&) {}));
        EXPECT_EQ(Logged(refused), listed);
    }
}

}  // namespace
}  // namespace core::testing
