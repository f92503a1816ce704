// Resuming an episode: a first visit to the story scene plays and chooses, and is left (as a killed game would
// leave it) with its autosave on disk; the next visit replays that record on the story scene as the game ships it,
// passing over what was seen, answering what was chosen and going on live after the last choice. Where the story
// takes another path, the record is cut back and replayed again.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/Util.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "sdk/Services.h"
#include "story/popups/PopupObjectName.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr int SEASON = 6;
constexpr int EPISODE = 3;
constexpr std::string_view AUTOSAVE = "Autosave_sunvara_6.json";

// Three choices, the first two with a premium option each, with the tiers of both given once before the first.
constexpr std::string_view ARRIVAL = R"(=== S06_E003
@ scene DAYWEAR terrace_day In
The ferry was early.
@ actor mireille_happy right
Mireille (happy): Welcome to the villa.
@ optionGroup arrival
@ optionPrices A C
choose
  - *Take the tower room.
      set $s06003_tower = true
  - Take the garden room.
end
Mireille (serious): Then follow me.
choose
  - *Ask for the key.
  - Wait by the door.
end
Me: Here at last.
choose
  - Unpack at once.
  - Sleep first.
end
Me: And one more line.
)";

// An episode that opens on the terrace and ends with a choice at the door.
std::string AtTheDoor(std::string_view body) {
    return "=== S06_E003\n@ scene DAYWEAR terrace_day In\n" + std::string(body) +
           "choose\n  - Go in.\n  - Stay out.\nend\nAfter the door.\n";
}
constexpr std::string_view NUMBERS[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
std::string NumberedLine(std::size_t i) {
    return "Line " + std::string(NUMBERS[i]) + ".";
}
// The numbered lines from the first to the last given, counted from 1.
std::string NumberedLines(std::size_t first, std::size_t last) {
    std::string lines;
    for (std::size_t i = first - 1; i < last; ++i) {
        lines += NumberedLine(i) + "\n";
    }
    return lines;
}
// A line that depends on what an earlier episode left.
constexpr std::string_view TAXI = "if $s06002_late\n  The taxi is late.\nelse\n  The taxi is on time.\nend\n";

// Six lines the same on every way, then the taxi.
const std::string FORK_AT_SEVEN = AtTheDoor(NumberedLines(1, 6) + std::string(TAXI) + "Line eight.\n");
const std::string FORK_AT_ONE = AtTheDoor(TAXI);
const std::string NINE_LINES = AtTheDoor(NumberedLines(1, 9));

constexpr std::string_view VILLA = R"(=== S06_E003
@ scene DAYWEAR terrace_day In
The villa from above.
@ openVilla day
choose
  - Go to the pool.
  - Go to the kitchen.
end
The kitchen smells of lemons.
)";

// The book's own picture screen, with two looks for the party.
constexpr std::string_view PICTURES = R"(=== S06_E003
@ scene DAYWEAR terrace_day In
What to wear tonight?
@ graphicButtons
choose
  - Sunset dress
  - Linen suit
end
The party starts.
)";

// The raft is named between two lines, before a choice.
constexpr std::string_view RAFT = R"(=== S06_E003
@ scene DAYWEAR terrace_day In
The raft is ready.
@ objectName $s06003_raft
Name it well.
choose
  - Sail away.
  - Stay ashore.
end
The sea is calm.
)";

class ReplayTest : public CoreTest {
protected:
    static constexpr int READING_FRAMES = 5;

    ReplayTest() {
        analytics = &UseStoryKit(assets);
        const StoryProfile profile = AddStoryProfile(BOOK);
        game = &profile.game;
        game->SetGems(100);
        game->PlayerNameSet(std::string(BOOK), "Robin");
        store = &profile.vars;
        profile.root.AddComponent<Marovans>();
        AddStoryEpisode(profile.root, content, SEASON, EPISODE, "=== S06_E003\n");
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
    }
    ~ReplayTest() override {
        ScreenLoader::CloseNow();
        world.GetTime().timeScale = 1;
    }

    void Script(std::string_view source) {
        script = story::CompileStory(source, "episode.story");
        content(StoryScriptPath(SEASON, EPISODE) + ".bytes", story::MakeScriptAsset(*script, "en").Serialize());
    }
    // The string id of the script's line or option with that text.
    std::string Id(std::string_view text) const {
        for (const auto& [id, line] : script->lines) {
            if (line.find(text) != std::string::npos) {
                return id;
            }
        }
        ADD_FAILURE() << "no line " << text;
        return {};
    }

    // A visit to the story scene: its first frame sets the episode up.
    void Open() {
        const auto scene = assets.LoadTemplate("scenes/6_Narrative");
        ASSERT_TRUE(scene);
        visit = &scene->Instantiate();
        canvas = visit->GetComponent<NarrativeCanvas>();
        ASSERT_NE(canvas, nullptr);
        Frames(1);
    }
    // The game is killed: the scene goes without any ending of its own.
    void Kill() {
        engine::Destroy(*visit);
        Frames(1);
        visit = nullptr;
        canvas = nullptr;
    }

    std::string RestingLine() const { return testing::RestingLine(*canvas); }
    std::string NextRestingLine() {
        return testing::NextRestingLine(*canvas, [this] { Frames(1); });
    }
    // Taps through the lines until the choice buttons answer.
    bool PlayToChoice() {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (canvas->waitingForOptionSelection && Button(0) != nullptr && Button(0)->Button() &&
                Button(0)->Button()->IsInteractable() && Button(0)->GetObject().ActiveInHierarchy()) {
                Frames(20);  // every button is in
                return true;
            }
            if (!RestingLine().empty()) {
                Frames(READING_FRAMES);
                canvas->OnClickContinue();
            }
            Frames(1);
        }
        return false;
    }
    void Choose(int option) {
        ASSERT_TRUE(PlayToChoice());
        Button(option)->Button()->Click();
        Frames(90);
    }
    NarrativeOption* Button(int index) const {
        return index < static_cast<int>(canvas->optionsButtons.size()) ? canvas->optionsButtons[index].Get() : nullptr;
    }

    // Every text a speaker slot holds now.
    std::vector<std::string> TextsOnStage() const {
        std::vector<std::string> texts;
        for (const NarrativeDialogGroup* slot : visit->GetComponentsInChildren<NarrativeDialogGroup>(true)) {
            if (slot->text) {
                texts.push_back(slot->text->PlainText());
            }
        }
        return texts;
    }
    bool OnStage(std::string_view text) const {
        const std::vector<std::string> texts = TextsOnStage();
        return std::ranges::any_of(texts, [text](const std::string& t) { return t.find(text) != std::string::npos; });
    }

    std::optional<RuntimeSave> StoredRecord() const { return RuntimeProgress::RuntimeProgress_GetAutosave(BOOK); }
    void Store(const RuntimeSave& record) { ASSERT_TRUE(App::SaveText(AUTOSAVE, {"Data"}, record.GetJSON())); }
    // A record of this script, as its first visit would write it, with these steps.
    RuntimeSave Record(const std::vector<RuntimeSaveItem>& steps) const {
        RuntimeSave record;
        record.bookKey = BOOK;
        record.bookID = SEASON;
        record.episodeID = EPISODE;
        record.fullPath = StoryScriptPath(SEASON, EPISODE);
        record.md5 = Util::calcFileMD5(record.fullPath);
        record.VM = steps;
        for (RuntimeSaveItem& step : record.VM) {
            step.setScene({"terrace_day", "In", "DAYWEAR", 1});
        }
        return record;
    }
    RuntimeSaveItem Step(std::string_view text, int option = RuntimeSaveItem::LINE) const {
        RuntimeSaveItem step;
        step.id = Id(text);
        step.option = option;
        step.tag = text;
        return step;
    }
    std::vector<std::string> StepIds(const RuntimeSave& record) const {
        std::vector<std::string> ids;
        for (const RuntimeSaveItem& step : record.VM) {
            ids.push_back(step.id);
        }
        return ids;
    }
    int Count(std::string_view name) const {
        const std::vector<std::string> names = analytics->Names();
        return static_cast<int>(std::ranges::count(names, name));
    }

    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    std::optional<story::CompiledStory> script;
    RecordingAnalytics* analytics = nullptr;
    Game* game = nullptr;
    NarrativeVars* store = nullptr;
    engine::Object* visit = nullptr;
    NarrativeCanvas* canvas = nullptr;
};

TEST_F(ReplayTest, TheRecordedLinesPassUnseenTheChoicesAreMadeAgainAndThePlayerGoesOnAfterTheLast) {
    Script(ARRIVAL);
    Open();
    Choose(0);  // the tower room, paid
    Choose(1);  // waiting by the door
    Choose(0);  // unpacking
    const int gems = game->Gems();
    const int choicesReported = Count("selectChoice");
    const RuntimeSave written = *StoredRecord();
    ASSERT_EQ(written.VM.size(), 7u) << "two lines and a choice, then twice a line and a choice";
    EXPECT_EQ(written.VM[2].option, 0);
    EXPECT_EQ(written.VM[4].option, 1);
    EXPECT_EQ(written.VM[6].option, 0);
    Kill();

    Open();
    // One choice is taken again at the end of each frame, and the overlay that brought the story in stays up
    // until the last.
    EXPECT_TRUE(canvas->InReplay());
    EXPECT_FALSE(canvas->_finishedSceneLoading);
    EXPECT_FALSE(OnStage("The ferry was early")) << "a passed line is never shown";
    EXPECT_FALSE(OnStage("Welcome to the villa"));
    Frames(1);
    EXPECT_FALSE(canvas->InReplay());
    EXPECT_TRUE(canvas->_finishedSceneLoading) << "the overlay goes with the end of the replay";
    EXPECT_EQ(NextRestingLine(), "And one more line.") << "the first line the player sees follows the last choice";
    EXPECT_FALSE(OnStage("Then follow me"));
    EXPECT_FALSE(OnStage("Here at last"));

    // Nothing is paid or reported again, and the stage and the variables are those of the uninterrupted run.
    EXPECT_EQ(game->Gems(), gems);
    EXPECT_EQ(Count("selectChoice"), choicesReported);
    EXPECT_TRUE(canvas->varsRAM->GetValueNoLog("$s06003_tower").AsBool());
    ASSERT_FALSE(canvas->groupMarovans.empty());
    EXPECT_EQ(canvas->groupMarovans[1]->GetMarovan().value_or("-"), "mireille");
    EXPECT_EQ(canvas->sceneDress, AvatarDress::DAYWEAR);
    // The record of this visit holds the whole episode so far, so that its next choice writes all of it.
    std::vector<std::string> expected = StepIds(written);
    expected.push_back(Id("And one more line."));
    EXPECT_EQ(StepIds(*canvas->runtimeProgress.runtimeSave), expected);
}

TEST_F(ReplayTest, TheRunnersOwnWaitStillWaitsAfterTheRestart) {
    Script(AtTheDoor("The door is shut.\n") + "@ wait 0.5\nThe door opens.\n");
    Open();
    Choose(0);
    Kill();

    Open();
    Frames(1);
    ASSERT_FALSE(canvas->InReplay());
    EXPECT_EQ(NextRestingLine(), "After the door.");
    canvas->OnClickContinue();
    Frames(10);
    EXPECT_FALSE(OnStage("The door opens")) << "the wait holds the next line";
    EXPECT_EQ(NextRestingLine(), "The door opens.") << "and the story goes on after it, at home in the story scene";
}

TEST_F(ReplayTest, AReplayedSetTakesItsTiersSoTheNextPremiumOptionKeepsItsPrice) {
    Script(ARRIVAL);
    Open();
    Choose(1);  // the garden room: the tower's tier is taken all the same
    ASSERT_TRUE(PlayToChoice());
    const std::string tier = Button(0)->PremiumType;
    const int price = Button(0)->Price;
    EXPECT_EQ(tier, "C");
    Kill();

    Open();
    ASSERT_TRUE(PlayToChoice());
    EXPECT_EQ(Button(0)->PremiumType, tier);
    EXPECT_EQ(Button(0)->Price, price);
}

TEST_F(ReplayTest, AnotherPathAtTheSeventhStepCutsTheRecordBackAndReplaysTheSixThatMatched) {
    Script(FORK_AT_SEVEN);
    Open();
    Choose(0);
    ASSERT_EQ(StoredRecord()->VM.size(), 9u);
    std::vector<std::string> matched = StepIds(*StoredRecord());
    matched.resize(6);
    Kill();
    // Since then the earlier episode has changed what it left.
    store->SetEpisodeVar(SEASON, 2, "$s06002_late", true);

    // The set-up meets the other path, and the update of the same frame cuts back and replays again.
    Open();
    EXPECT_TRUE(Logged("? INVALID PLAYBACK LINE. SHOULD BE: [$" + Id("The taxi is late.") + "] SAVED: [$" +
                       Id("The taxi is on time.") + "]"));
    EXPECT_TRUE(Logged("Set Pending Reset: 7 Invalid Playback Line"));
    EXPECT_TRUE(Logged("RESET PROGRESS..."));
    EXPECT_FALSE(canvas->RuntimeProgress_IsPendingReset());
    EXPECT_EQ(Count("episode_start"), 2) << "the other path was never shown: the story came in once, after it";
    EXPECT_EQ(StepIds(*StoredRecord()), matched) << "the file keeps the six steps that matched";
    EXPECT_EQ(NextRestingLine(), "Line six.") << "the last step kept is shown live";
    EXPECT_TRUE(canvas->_finishedSceneLoading);
    canvas->OnClickContinue();
    EXPECT_EQ(NextRestingLine(), "The taxi is late.");
}

TEST_F(ReplayTest, AMismatchAtTheFirstLineStartsTheEpisodeAfreshInView) {
    Script(FORK_AT_ONE);
    Open();
    Choose(1);
    Kill();
    store->SetEpisodeVar(SEASON, 2, "$s06002_late", true);

    Open();
    Frames(1);
    EXPECT_FALSE(canvas->InReplay());
    EXPECT_TRUE(StoredRecord()->VM.empty()) << "nothing matched";
    EXPECT_EQ(NextRestingLine(), "The taxi is late.");
    EXPECT_TRUE(canvas->_finishedSceneLoading);
    EXPECT_TRUE(canvas->dialogCanvas->ActiveInHierarchy());
    EXPECT_GT(canvas->sceneRoot->ChildCount(), 0u) << "the opening scene was played";
    EXPECT_EQ(canvas->numSceneChanges, 1);
    ASSERT_TRUE(PlayToChoice()) << "the opening option set is shown";
}

TEST_F(ReplayTest, ACutBackToLinesOnlyShowsTheLastOneLiveAndPlaysOn) {
    Script(NINE_LINES);
    Open();
    ASSERT_TRUE(PlayToChoice());
    ASSERT_EQ(canvas->runtimeProgress.runtimeSave->VM.size(), 9u);

    canvas->RuntimeProgress_ResetToStep(5, false);
    EXPECT_EQ(NextRestingLine(), "Line five.");
    EXPECT_FALSE(canvas->InReplay());
    EXPECT_FALSE(StoredRecord()) << "a cut back without saving writes nothing";
    canvas->OnClickContinue();
    EXPECT_EQ(NextRestingLine(), "Line six.");
}

TEST_F(ReplayTest, ARecordedChoiceThatTheSetCannotTakeEndsTheReplayAndShowsTheOptions) {
    Script(NINE_LINES);
    const struct {
        const char* what;
        int option;
        std::string_view logged;
    } cases[] = {
        {"an index outside the set", 7, "? INVALID PLAYBACK OPTION. EXCEPTION"},
        {"another option's line", 0, "? INVALID PLAYBACK OPTION [$"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        lines->clear();
        // The recorded choice is the second option, "Stay out.".
        std::vector<RuntimeSaveItem> steps;
        for (std::size_t i = 0; i < std::size(NUMBERS); ++i) {
            steps.push_back(Step(NumberedLine(i)));
        }
        steps.push_back(Step("Stay out.", test.option));
        Store(Record(steps));
        Open();
        EXPECT_TRUE(Logged(test.logged));
        EXPECT_FALSE(canvas->InReplay());
        EXPECT_TRUE(PlayToChoice()) << "the options are shown live";
        EXPECT_FALSE(canvas->RuntimeProgress_IsPendingReset()) << "no reset follows";
        Kill();
    }
}

TEST_F(ReplayTest, AVillaChoiceInTheRecordIsAnsweredAsAnOrdinaryOptionSet) {
    Script(VILLA);
    Store(Record({Step("The villa from above."), Step("Go to the kitchen.", 1)}));
    Open();
    EXPECT_FALSE(canvas->openVilla) << "the map is not opened in replay";
    Frames(1);
    EXPECT_TRUE(Logged("▶️ PLAYBACK OPTION [$Go to the kitchen.]"));
    EXPECT_EQ(NextRestingLine(), "The kitchen smells of lemons.");
    EXPECT_FALSE(canvas->openVilla);
}

TEST_F(ReplayTest, ANameTheStoredPreferencesLostIsAskedInViewAndTheReplayGoesOn) {
    Script(RAFT);
    Store(Record({Step("The raft is ready."), Step("Name it well."), Step("Stay ashore.", 1)}));
    ASSERT_FALSE(preferences.HasKey("$s06003_raft"));
    Open();
    PopupObjectName* naming = nullptr;
    for (int frame = 0; frame < 120 && naming == nullptr; ++frame) {
        Frames(1);
        naming = PopupManager::Instance() != nullptr
                     ? dynamic_cast<PopupObjectName*>(PopupManager::Instance()->FrontPopup())
                     : nullptr;
    }
    ASSERT_NE(naming, nullptr) << "the replay asks again";
    EXPECT_TRUE(canvas->InReplay());
    EXPECT_TRUE(canvas->_finishedSceneLoading) << "the overlay no longer hides the question";
    Frames(30);
    naming->onAccept("Ark", *naming);
    EXPECT_EQ(NextRestingLine(), "The sea is calm.") << "the rest of the record is replayed";
    EXPECT_EQ(canvas->varsRAM->GetValueNoLog("$s06003_raft").AsString(), "Ark");
    EXPECT_EQ(engine::Preferences(preferences.File()).GetString("$s06003_raft"), "Ark")
        << "the answer is on the disk at once, so that a crash keeps it";
}

TEST_F(ReplayTest, TheRestoreSetsTheLastStepsStageAndSkipsASlotItDoesNotHave) {
    Script(NINE_LINES);
    Open();
    RuntimeSaveItem last;
    last.id = "somewhere";
    last.setScene({"pool_day", "In", "PARTYWEAR", 4});
    last.groups = {"0|tobin|DAYWEAR", "9|zed|SWIMWEAR", "2|ines|SLEEP", "1|bad", "1|lucan|EVENINGWEAR"};
    last.skins = SceneSkinManager::Table{};
    last.skins->Set("TOBIN", CustomActorStatus{"nude", std::nullopt, std::nullopt});
    RuntimeSave record;
    record.VM = {last};
    canvas->runtimeProgress.runtimePlayback = record;
    const int scenesCounted = canvas->numSceneChanges;
    canvas->RuntimeProgress_RestoreStatus();

    EXPECT_EQ(canvas->numSceneChanges, scenesCounted) << "the replayed scene commands count the scenes";
    EXPECT_EQ(canvas->sceneDress, AvatarDress::PARTYWEAR);
    EXPECT_EQ(canvas->groupPlayer->GetDress(), AvatarDress::PARTYWEAR);
    EXPECT_EQ(SceneSkinManager::GetSkin("TOBIN").value_or("-"), "nude");
    EXPECT_EQ(canvas->groupMarovans[0]->GetMarovan().value_or("-"), "tobin");
    EXPECT_EQ(canvas->groupMarovans[1]->GetMarovan().value_or("-"), "lucan");
    EXPECT_EQ(canvas->groupMarovans[1]->GetDress(), AvatarDress::EVENINGWEAR);
    EXPECT_EQ(canvas->groupSnapshot[0]->GetMarovan().value_or("-"), "ines");
    EXPECT_EQ(canvas->groupSnapshot[0]->GetDress(), AvatarDress::SLEEP);
    EXPECT_TRUE(canvas->topMarovansBar->ActiveSelf());
    for (const auto& portrait : canvas->groupSnapshot) {
        EXPECT_NE(portrait->GetMarovan().value_or("-"), "zed") << "there is no ninth slot";
    }
    EXPECT_TRUE(Logged("Invalid Unpack of RuntimeSaveGroup: 1|bad"));
    EXPECT_EQ(canvas->runtimeProgress.runtimePlaybackRestoring, nullptr);
}

TEST_F(ReplayTest, OnlyThisBookPutsThePlayersOverlayBackWhenTheReplayEnds) {
    Script(NINE_LINES);
    Open();
    const struct {
        std::string_view book;
        bool restored;
    } cases[] = {{"sunvara_6", true}, {"sunvara_5", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.book);
        App::SetBook(std::string(test.book));
        SceneSkinManager::Reset();
        RuntimeSaveItem last;
        last.skins = SceneSkinManager::Table{};
        CustomActorStatus player;
        player.overlays.emplace();
        player.overlays->Set("OVERLAY", "OVERLAY/BLINDFOLD");
        last.skins->Set("PLAYER", player);
        RuntimeSave record;
        record.VM = {last};
        canvas->runtimeProgress.runtimePlayback = record;
        canvas->StopPlayback();
        EXPECT_FALSE(canvas->InReplay());
        const auto overlays = SceneSkinManager::GetOverlays("PLAYER");
        const std::string* overlay = overlays ? overlays->Find("OVERLAY") : nullptr;
        EXPECT_EQ(overlay != nullptr && *overlay == "OVERLAY/BLINDFOLD", test.restored);
        EXPECT_EQ(Logged("==== END RESTORE FINAL PLAYER OVERLAY - SEASON 6 ===="), test.restored);
        lines->clear();
    }
}

TEST_F(ReplayTest, TheRestartForgetsThePreviousRunsReturnPointModesGroupTiersAndCounts) {
    Script(ARRIVAL);
    Open();
    Choose(0);
    Choose(1);
    // What a run may have left when the replay restarts it.
    canvas->network_snapshot = dialogue::Dialogue::ZD_Snapshot{};
    canvas->openVilla = true;
    canvas->graphicButtons = true;
    canvas->currentOptionGroup = "stale";
    canvas->currentOptionPrices = std::deque<std::string>{"B", "B"};
    canvas->lastNode = "Elsewhere";
    canvas->sceneCounter = 40;

    canvas->RuntimeProgress_ResetToStep(5, true);
    EXPECT_FALSE(canvas->network_snapshot);
    EXPECT_FALSE(canvas->openVilla);
    EXPECT_FALSE(canvas->graphicButtons);
    // The replay has run the episode's own commands again: its group and its one scene, and nothing stale.
    EXPECT_EQ(canvas->currentOptionGroup, "arrival");
    EXPECT_EQ(canvas->lastNode, "S06_E003");
    EXPECT_EQ(canvas->sceneCounter, 1);
    Frames(1);
    ASSERT_FALSE(canvas->InReplay());
    EXPECT_FALSE(canvas->currentOptionPrices && !canvas->currentOptionPrices->empty())
        << "both tiers taken by the two replayed sets";
    EXPECT_EQ(NextRestingLine(), "Here at last.");
}

TEST_F(ReplayTest, TheRestartClosesAnOpenMapOrPictureScreenTheirCopiesAndTheFade) {
    const struct {
        const char* what;
        std::string_view script;
    } cases[] = {{"the villa map", VILLA}, {"the picture screen", PICTURES}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Script(test.script);
        Open();
        const auto screen = [this]() -> engine::Component* {
            if (canvas->graphicButtonsManager) {
                return canvas->graphicButtonsManager.Get();
            }
            return OpenVillaManager::Find();
        };
        for (int frame = 0; frame < 60 * 10 && (screen() == nullptr || TransitionFX::Find() != nullptr); ++frame) {
            if (!RestingLine().empty()) {
                canvas->OnClickContinue();
            }
            Frames(1);
        }
        engine::Ref<engine::Component> old(screen());
        ASSERT_TRUE(old) << "the screen is up";
        std::vector<engine::Ref<NarrativeOption>> copies = canvas->villaOptionsButtonsList;
        copies.insert(copies.end(), canvas->graphicButtonsOptionsList.begin(), canvas->graphicButtonsOptionsList.end());
        ASSERT_FALSE(copies.empty());
        TransitionFX::Start(TransitionFX::PLAIN);  // as an interrupted scene change leaves it

        // The cut keeps nothing, so no replay follows to lift the fade.
        canvas->RuntimeProgress_ResetToStep(0, false);
        EXPECT_EQ(TransitionFX::Find(), nullptr);
        EXPECT_FALSE(canvas->openVilla);
        EXPECT_FALSE(canvas->graphicButtons);
        EXPECT_NE(canvas->graphicButtonsManager.Get(), old.Get());
        Frames(120);
        EXPECT_FALSE(old) << "the old screen is gone";
        EXPECT_TRUE(std::ranges::none_of(copies, [](const auto& copy) { return bool(copy); }))
            << "and so are its copies, which would answer the new run's set";
        Kill();
        // The new run's own screen goes with the visit.
        for (const auto& root : world.ActiveScene().Roots()) {
            if (root && (root->Name() == GraphicButtonsManager::runtimeName ||
                         root->GetComponentInChildren<OpenVillaManager>(true) != nullptr)) {
                engine::Destroy(*root);
            }
        }
        Frames(1);
    }
}

TEST_F(ReplayTest, AMapOrPictureSetReplayedAsChoiceButtonsTakesNoSetOrdinal) {
    const struct {
        const char* what;
        std::string_view screen;
    } cases[] = {{"a map set", "@ openVilla day\n"}, {"a picture set", "@ graphicButtons\n"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Script(AtTheDoor("The hall.\n" + std::string(test.screen) +
                         "choose\n  - Go to the pool.\n  - Go to the beach.\nend\n"));
        Store(Record({Step("The hall."), Step("Go to the beach.", 1)}));
        Open();
        ASSERT_TRUE(PlayToChoice());
        EXPECT_FALSE(canvas->InReplay());
        // The door's set follows the map or the pictures in the same node; live, it is the node's first counted
        // set, and the group its choice reports is the same after a resume.
        EXPECT_EQ(canvas->group, 1);
        Kill();
    }
}

}  // namespace
}  // namespace core::testing
