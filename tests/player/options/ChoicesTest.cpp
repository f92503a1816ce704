// Choices on the story stage: the story player with its eight choice buttons made from the game's choice button,
// the player's slot, and a dialogue runner playing a small compiled script.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/DialogueRunner.h"
#include "dialogue/runner/VariableStorageBehaviour.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/services/fronts/FakeServices.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";

class Storage : public dialogue::VariableStorageBehaviour {
public:
    using VariableStorageBehaviour::SetValue;
    dialogue::Value GetValue(std::string_view name) override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? dialogue::Value::NULL_VALUE : found->second;
    }
    void SetValue(std::string_view name, const dialogue::Value& value) override { values[std::string(name)] = value; }
    void ResetToDefaults() override { values.clear(); }
    std::map<std::string, dialogue::Value> values;
};

// The story player on a stage that the test sets up itself, in place of an episode's; it starts its episode only
// when asked to.
class StageCanvas : public NarrativeCanvas {
public:
    void StartEpisode() { NarrativeCanvas::Start(); }

protected:
    void Start() override {}
};

// The player's slot, remembering the expressions it was given.
class PlayerSlot : public NarrativeDialogGroup {
public:
    void SetMarovanExpression(std::string_view expression, bool thinking) override {
        expressions.push_back(std::string(expression) + (thinking ? " thinking" : ""));
        NarrativeDialogGroup::SetMarovanExpression(expression, thinking);
    }
    std::vector<std::string> expressions;
};

class ChoicesTest : public CoreTest {
protected:
    ChoicesTest() {
        host.SetDevelopmentBuild(false);
        analytics = &UseStoryKit(assets);
        sdk::Services& services = sdk::GetServices();
        services.attribution = std::make_unique<ScriptedAttribution>();
        attribution = static_cast<ScriptedAttribution*>(services.attribution.get());

        App::SetBook(std::string(BOOK));
        game = &engine::Object::Create("CoreInstance").AddComponent<Game>();
        game->SetGems(30);
        NarrativeCanvas::sharedParams = {.bookID = 5,
                                         .bookKey = std::string(BOOK),
                                         .episodeID = 23,
                                         .volumeID = 2,
                                         .volumeIDSV2 = 2,
                                         .volumeEID = 3,
                                         .episodeInVol = 3};

        engine::Object& stage = engine::Object::Create("NarrativeCanvas");
        engine::Object& runnerObject = engine::Object::Create("Runner", &stage);
        storage = &runnerObject.AddComponent<Storage>();
        runner = &runnerObject.AddComponent<dialogue::DialogueRunner>();
        runner->startAutomatically = false;
        canvas = &stage.AddComponent<StageCanvas>();
        runner->variableStorage = storage;
        runner->dialogueUI = canvas;
        MakeStage(stage);
        canvas->runtimeProgress.RegisterCommands_RuntimeProgress({std::string(BOOK), 5, 23}, "Scripts/E23", "MD5");
        Frames(1);
    }
    ~ChoicesTest() override { ScreenLoader::CloseNow(); }

    void MakeStage(engine::Object& stage) {
        AddChoiceButtons(assets, *canvas, stage);
        for (const engine::Ref<NarrativeOption>& button : canvas->optionsButtons) {
            EXPECT_NE(button->Button(), nullptr) << "the button's own references resolve";
        }
        engine::Object& slot = engine::Object::Create("Player", &stage);
        player = &slot.AddComponent<PlayerSlot>();
        player->textRoot = &engine::Object::Create("Text", &slot);
        player->talkBubble = &engine::Object::Create("Talk", player->textRoot.Get());
        player->thinkBubble = &engine::Object::Create("Think", player->textRoot.Get());
        player->continueItem = &engine::Object::Create("Continue", &slot);
        canvas->groupPlayer = player;
        canvas->currentGroup = player;
        canvas->clickScreen = &engine::Object::Create("ClickScreen", &stage);
    }

    void Play(std::string_view script) {
        const story::CompiledStory story = story::CompileStory(script, "choices.story");
        // A fresh runner each time: the tables hold each line once.
        runner->ResetAll();
        AddReachedHandler();
        runner->Add(story::MakeScriptAsset(story, "en"));
        runner->StartDialogue("Start");
    }
    // The script as the episode's own, started by the story player as in the game: with the story's vocabulary.
    void PlayEpisode(std::string_view script) {
        AddStoryEpisode(game->GetObject(), content, 5, 23, script);
        canvas->varsRAM = &runner->GetObject().AddComponent<NarrativeVarsRAM>();
        AddReachedHandler();
        static_cast<StageCanvas*>(canvas)->StartEpisode();
    }
    void AddReachedHandler() {
        runner->AddCommandHandler("reached", dialogue::DialogueRunner::BlockingCommandHandler(
                                                 [this](const std::vector<std::string>& words, auto done) {
                                                     reached.push_back(words.empty() ? "" : words.front());
                                                     goOn = std::move(done);
                                                 }));
    }
    NarrativeOption& Button(int i) { return *canvas->optionsButtons[static_cast<std::size_t>(i)]; }
    bool Shown(int i) { return Button(i).GetObject().ActiveSelf(); }
    int ShownCount() {
        int shown = 0;
        for (int i = 0; i < NarrativeCanvas::MAX_OPTIONS; ++i) shown += Shown(i) ? 1 : 0;
        return shown;
    }
    // Taps a button and lets its exit play out.
    void Choose(int i) {
        Button(i).Button()->Click();
        Seconds(1.3);
    }
    // The parameters of each analytics event of that name, as texts.
    std::vector<std::map<std::string, std::string>> Events(std::string_view name) const {
        std::vector<std::map<std::string, std::string>> found;
        for (const auto& event : analytics->events) {
            if (event.name != name) continue;
            std::map<std::string, std::string>& values = found.emplace_back();
            for (const sdk::AnalyticsParameter& parameter : event.parameters) {
                values[parameter.name] = std::visit(
                    [](const auto& value) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                            return value;
                        } else {
                            return std::to_string(value);
                        }
                    },
                    parameter.value);
            }
        }
        return found;
    }
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> names;
        for (const auto& [name, values] : attribution->events) {
            names.push_back(name + (values.contains("af_content_id") ? " " + values.at("af_content_id") : "") +
                            (values.contains("af_price") ? " " + values.at("af_price") : ""));
        }
        return names;
    }

    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    RecordingAnalytics* analytics = nullptr;
    ScriptedAttribution* attribution = nullptr;
    Game* game = nullptr;
    Storage* storage = nullptr;
    dialogue::DialogueRunner* runner = nullptr;
    NarrativeCanvas* canvas = nullptr;
    PlayerSlot* player = nullptr;
    std::vector<std::string> reached;
    std::function<void()> goOn;
};

std::string Options(int count) {
    std::string script = "=== Start\nchoose\n";
    for (int i = 0; i < count; ++i) {
        script += "  - Answer " + std::to_string(i) + "\n      @ reached " + std::to_string(i) + "\n";
    }
    return script + "end\n";
}

TEST_F(ChoicesTest, ButtonsComeInOneByOneAndAnswerOnlyOnceAllAreShown) {
    struct Case {
        int options;
        double stagger;
        bool coversPlayerText;
    };
    for (const Case& c : {Case{3, 0.15, false}, Case{4, 0.075, false}, Case{5, 0.075, true}}) {
        SCOPED_TRACE(c.options);
        player->textRoot->SetActive(true);
        player->thinkBubble->SetActive(true);
        player->continueItem->SetActive(true);
        canvas->clickScreen->SetActive(true);
        Play(Options(c.options));
        EXPECT_EQ(ShownCount(), 1);
        EXPECT_EQ(Button(0).Text->GetText(), "Answer 0");
        EXPECT_FALSE(player->continueItem->ActiveSelf());
        EXPECT_FALSE(canvas->clickScreen->ActiveSelf());
        EXPECT_EQ(player->textRoot->ActiveSelf(), !c.coversPlayerText);
        EXPECT_EQ(player->thinkBubble->ActiveSelf(), !c.coversPlayerText);
        for (int i = 1; i < c.options; ++i) {
            Seconds(c.stagger - 2 * FRAME);
            EXPECT_EQ(ShownCount(), i) << "before button " << i;
            Button(0).Button()->Click();
            Seconds(2 * FRAME);
            EXPECT_EQ(ShownCount(), i + 1) << "after button " << i;
        }
        EXPECT_TRUE(Events("selectChoice").empty()) << "a tap while the buttons come in does nothing";
        EXPECT_TRUE(canvas->waitingForOptionSelection);
        Choose(c.options - 1);
        EXPECT_EQ(reached, (std::vector<std::string>{std::to_string(c.options - 1)}));
        EXPECT_EQ(ShownCount(), 0);
        runner->Stop();
        reached.clear();
        analytics->events.clear();
    }
}

TEST_F(ChoicesTest, OptionsBeyondTheButtonsAreLeftOutWithAnError) {
    Play(Options(9));
    Seconds(1);
    EXPECT_TRUE(Logged("There are more options to present than there are buttons to present them in."));
    EXPECT_TRUE(Logged("Overflow in Option Numbers 8"));
    EXPECT_EQ(ShownCount(), 8);
    Choose(7);
    EXPECT_EQ(reached, (std::vector<std::string>{"7"}));
}

TEST_F(ChoicesTest, TheRunnerGoesOnAlongTheChosenBranchAfterTheExit) {
    struct Case {
        int chosen;
        const char* branch;
        const char* expression;  // the player's, from the option's tag; "idle" without one
        const char* label;       // as the button showed it
    };
    for (const Case& c : {Case{1, "walk", "sad thinking", " Walk away"}, Case{0, "kiss", "idle", "Kiss him"}}) {
        SCOPED_TRACE(c.branch);
        player->expressions.clear();
        reached.clear();
        Play(
            "=== Start\nchoose\n  - Kiss him\n      @ reached kiss\n  - you_thinking_sad: Walk away\n"
            "      @ reached walk\nend\n");
        Seconds(0.2);
        Button(c.chosen).Button()->Click();
        EXPECT_FALSE(Button(c.chosen).Button()->IsInteractable()) << "a choice is made once";
        EXPECT_EQ(Button(c.chosen).GetComponent<engine::motion::Animator>()->GetBool("Select"), true);
        EXPECT_EQ(Button(1 - c.chosen).GetComponent<engine::motion::Animator>()->GetBool("Discard"), true);
        EXPECT_EQ(player->expressions, (std::vector<std::string>{c.expression}));
        EXPECT_FALSE(player->textRoot->ActiveSelf());
        Seconds(1.25 - 2 * FRAME);
        EXPECT_TRUE(reached.empty());
        EXPECT_TRUE(canvas->waitingForOptionSelection);
        EXPECT_EQ(ShownCount(), 2);
        Seconds(3 * FRAME);
        EXPECT_EQ(reached, (std::vector<std::string>{c.branch}));
        EXPECT_FALSE(canvas->waitingForOptionSelection);
        EXPECT_EQ(ShownCount(), 0);

        // The choice is the autosave's last step, with the words the button showed.
        const auto saved = RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
        ASSERT_TRUE(saved);
        ASSERT_FALSE(saved->VM.empty());
        EXPECT_EQ(saved->VM.back().option, c.chosen);
        EXPECT_EQ(saved->VM.back().tag, c.label);
        runner->Stop();
    }
}

TEST_F(ChoicesTest, AScriptErrorInTheChosenBranchEndsTheVisitAtHome) {
    Play("=== Start\nchoose\n  - a\n      set $x = nowhere(1)\n      @ reached after\nend\n");
    Seconds(0.2);
    Choose(0);
    EXPECT_TRUE(reached.empty());
    const auto logs = Events("developer_log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].at("tag"), "error_loading_narrative");
    const ScreenLoader* loader = ScreenLoader::IsOpen();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->sceneName, Constants::SCENE_LIBRARY);
}

TEST_F(ChoicesTest, OptionSetsAreCountedWithinEachNode) {
    Play("=== Start\nchoose\n  - a\nend\nchoose\n  - b\nend\n-> Next\n=== Next\nchoose\n  - c\nend\n@ reached end\n");
    struct Expected {
        const char* node;
        int group;
    };
    const Expected expected[] = {{"Start", 1}, {"Start", 2}, {"Next", 1}};
    for (std::size_t set = 0; set < std::size(expected); ++set) {
        Seconds(0.2);
        Choose(0);
    }
    const auto events = Events("selectChoice");
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].at("title"), expected[i].node) << i;
        EXPECT_EQ(events[i].at("group"), std::to_string(expected[i].group)) << i;
        EXPECT_EQ(events[i].at("choice"), "1") << i;
        EXPECT_EQ(events[i].at("gems"), "0") << i;
        EXPECT_EQ(events[i].at("variant"), "base") << i;
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"end"}));
}

TEST_F(ChoicesTest, ChoiceIdentifiersNameTheEpisodeAndTheGroupOrNode) {
    struct Case {
        const char* optionGroup;
        bool inNode;
        int index;
        const char* identifier;
    };
    const Case cases[] = {
        {"", true, 2, "S05_V02_E03_CHOICE00003_Start_group_1"},
        {"kiss", true, 1, "S05_V02_E03_CHOICE00002_kiss"},
        {"kiss", false, 0, "S05_V02_E03_CHOICE00001_kiss"},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        canvas->currentOptionGroup = c.optionGroup;
        if (c.inNode) {
            Play(Options(3));
        }
        EXPECT_EQ(canvas->ChoiceIdentifier(c.index), c.identifier) << c.optionGroup << " " << c.inNode;
        runner->Stop();
    }
}

TEST_F(ChoicesTest, WithoutAnIdentifierOnlyTheAnalyticsEventIsSent) {
    // An option set delivered outside any node, one of its options without a text.
    dialogue::OptionSet set;
    set.Options.push_back({{"line:a", "", {}}, 0, ""});
    set.Options.push_back({{"line:lost", "", {}}, 1, ""});
    struct Provider : dialogue::ILineLocalisationProvider {
        std::optional<std::string> GetLocalisedTextForLine(const dialogue::Line& line) override {
            return line.ID == "line:a" ? std::optional<std::string>("Alone") : std::nullopt;
        }
    } provider;
    int chosen = -1;
    canvas->RunOptions(set, provider, [&](int id) { chosen = id; });
    Seconds(0.2);
    EXPECT_TRUE(Logged("The option line:lost has no text in any string table"));
    EXPECT_EQ(Button(1).Text->GetText(), "");
    Choose(0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(Events("selectChoice").size(), 1u);
    EXPECT_TRUE(attribution->events.empty());
}

TEST_F(ChoicesTest, PremiumOptionsTakeTheirPriceAndTierFromTheQueue) {
    canvas->currentOptionGroup = "date";
    canvas->currentOptionPrices = std::deque<std::string>{"A", "E"};
    game->SetOptionPurchased(BOOK, NarrativeCanvas::sharedParams.volumeID, NarrativeCanvas::sharedParams.volumeEID,
                             "date_1");
    Play(
        "=== Start\nchoose\n  - * Dinner\n  - * Dance\n  - * Beach\n  - Home & bed\n  - *TRYOUTFIT* Wear it\n"
        "end\n");
    Seconds(1);
    struct Expected {
        const char* label;
        int price;
        const char* tier;
    };
    const Expected expected[] = {
        {"Dinner", 25, "A"},    // the queue's head
        {"Dance", 0, "E"},      // bought before: free, yet it uses up its tier
        {"Beach", 17, ""},      // the queue is spent: the default price, no tier
        {"Home & bed", 0, ""},  // "&" marks nothing on a button
        {"Wear it", 0, ""},     // an outfit's price is not known to the story yet
    };
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        EXPECT_EQ(Button(i).Text->GetText(), expected[i].label) << i;
        EXPECT_EQ(Button(i).Price, expected[i].price) << i;
        EXPECT_EQ(Button(i).PremiumType, expected[i].tier) << i;
    }
    EXPECT_TRUE(Button(4).IsPurchasingTryOutfit());
    EXPECT_TRUE(canvas->currentOptionPrices->empty());

    // What was bought before is chosen again for nothing.
    Choose(1);
    EXPECT_EQ(game->Gems(), 30);
    ASSERT_EQ(Events("selectChoice").size(), 1u);
    EXPECT_EQ(Events("selectChoice")[0].at("gems"), "0");
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"choice_selected S05_V02_E03_CHOICE00002_date"}));
}

TEST_F(ChoicesTest, APremiumChoiceIsPaidRememberedAndReported) {
    std::function<void()> closeStore;
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) { closeStore = std::move(onClose); };
    game->SetGems(5);
    PlayEpisode(
        "=== S05_E023\n@ optionGroup kiss\n@ optionPrices A\nchoose\n  - Leave\n      @ reached leave\n"
        "  - * Kiss\n      @ reached kiss\nend\n");
    Seconds(0.2);

    // Too few gems, and still too few when the store closes: the options stay up to choose again.
    Button(1).Button()->Click();
    ASSERT_TRUE(closeStore);
    std::exchange(closeStore, nullptr)();
    Seconds(1.5);
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(ShownCount(), 2);
    EXPECT_TRUE(Button(1).Button()->IsInteractable());
    EXPECT_TRUE(Events("selectChoice").empty());

    // Bought in the store this time.
    Button(1).Button()->Click();
    ASSERT_TRUE(closeStore);
    game->SetGems(40);
    closeStore();
    Seconds(1.3);
    EXPECT_EQ(reached, (std::vector<std::string>{"kiss"}));
    EXPECT_EQ(game->Gems(), 40 - 25);
    EXPECT_TRUE(game->HasPurchasedOption(BOOK, NarrativeCanvas::sharedParams.volumeID,
                                         NarrativeCanvas::sharedParams.volumeEID, "kiss_1"));
    const auto events = Events("selectChoice");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("title"), "S05_E023");
    EXPECT_EQ(events[0].at("optionGroup"), "kiss");
    EXPECT_EQ(events[0].at("choice"), "2");
    EXPECT_EQ(events[0].at("gems"), "25");
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"spend_gems_choice S05_V02_E03_CHOICE00002_kiss 25",
                                                             "choice_selected S05_V02_E03_CHOICE00002_kiss"}));
}

TEST_F(ChoicesTest, EnoughGemsPayAtOnce) {
    canvas->currentOptionGroup = "kiss";
    bool storeShown = false;
    Game::GetOutlets().showStore = [&](std::function<void()>) { storeShown = true; };
    canvas->currentOptionPrices = std::deque<std::string>{"A"};
    Play("=== Start\nchoose\n  - * Kiss\n      @ reached kiss\nend\n");
    Button(0).Button()->Click();
    EXPECT_FALSE(storeShown);
    EXPECT_EQ(game->Gems(), 30 - 25);
    Seconds(1.3);
    EXPECT_EQ(reached, (std::vector<std::string>{"kiss"}));
}

TEST_F(ChoicesTest, TheFirstChoicesOfTheIntroductionAreFirstTimeSteps) {
    const std::pair<int, const char*> cases[] = {{14, "15"}, {17, "18"}, {19, "20"}, {15, nullptr}};
    for (const auto& [landmark, step] : cases) {
        game->SetFTUE_Landmark(landmark);
        analytics->events.clear();
        Play(Options(1));
        Choose(0);
        const auto steps = Events("ftue_landmark");
        ASSERT_EQ(steps.size(), step != nullptr ? 1u : 0u) << landmark;
        if (step != nullptr) {
            EXPECT_EQ(steps[0].at("step_number"), step);
        }
        goOn();
        runner->Stop();
    }
}

}  // namespace
}  // namespace core::testing
