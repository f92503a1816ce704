#include "avatars/skeletal/AvatarMarovan.h"
#include "core/config/Constants.h"
#include "core/localisation/Language.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeOption.h"
#include "tests/player/lines/LineStageFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

using Names = std::vector<std::string>;

TEST(TalkHeader, SplitsSpeakerExpressionAndOneFlag) {
    const struct {
        std::string_view header;
        std::string key;
        std::optional<std::string> expression;
        bool thinking;
        bool noName;
    } cases[] = {
        {"Ella", "ella", std::nullopt, false, false},
        {"ella_happy", "ella", "happy", false, false},
        {"ella_thinking", "ella", "thinking", true, false},
        {"ella_thinking_sad", "ella", "sad", true, false},
        {"ella_noname", "ella", "noname", false, true},
        {"ella_happy_x_thinking", "ella", std::nullopt, true, false},
        // The scan stops at the first flag it meets.
        {"Ella_NoName_Thinking", "ella", "thinking", false, true},
        {"old man_happy", "old man", "happy", false, false},
    };
    for (const auto& test : cases) {
        const NarrativeCanvas::TalkHeader header = NarrativeCanvas::ParseMarovanTalkHeader(test.header);
        EXPECT_EQ(header.key, test.key) << test.header;
        EXPECT_EQ(header.expression, test.expression) << test.header;
        EXPECT_EQ(header.thinking, test.thinking) << test.header;
        EXPECT_EQ(header.noName, test.noName) << test.header;
    }
}

class LinesTest : public LineStageTest {};

TEST_F(LinesTest, TheHeaderPicksTheSlotAndTheBodyKeepsItsColons) {
    const struct {
        std::string text;
        NarrativeDialogGroup* slot;
        std::string shown;
        bool named = true;
        bool thinking = false;
        std::string label;  // the name an off-screen voice shows
    } cases[] = {
        {"The sun sets over the pool.", canvas->groupNarrator.Get(), "The sun sets over the pool."},
        {"ella_happy:  Look:the stars : all of them ", canvas->groupMarovans[0].Get(), "Look: the stars: all of them"},
        {"me: It is ten (MC) thirty", canvas->groupPlayer.Get(), "It is ten : thirty"},
        {"Player: Coming!", canvas->groupPlayer.Get(), "Coming!"},
        {"svtext: Where are you?", canvas->groupSVText.Get(), "Where are you?"},
        {"narrator: Later.", canvas->groupNarrator.Get(), "Later."},
        {"Old Man: Welcome: all", canvas->groupNarrator.Get(), "Old Man: Welcome: all"},
        {":) A smile", canvas->groupNarrator.Get(), ":) A smile"},
        {"rosa_outscreenleft: Over here!", canvas->groupOutscreens[2].Get(), "Over here!", true, false, "Rosa"},
        {"ella_thinking: Hmm.", canvas->groupMarovans[0].Get(), "Hmm.", true, true},
        {"ella_noname: Who?", canvas->groupMarovans[0].Get(), "Who?", false},
        {"ella: Back.", canvas->groupMarovans[0].Get(), "Back."},
        {"tobin_outscreencenter: Here.", canvas->groupOutscreens[1].Get(), "Here.", true, false, "Tobin"},
        {"mia_outscreen: There.", canvas->groupOutscreens[0].Get(), "There.", true, false, "Mia"},
    };
    std::vector<MarovanPtr> records;
    for (const std::string_view key : CAST) {
        records.push_back(std::make_shared<MarovanDefinition>());
        records.back()->name = std::string(key);
    }
    cast.AddAvatarList(&records, "cast");
    std::vector<std::string> texts;
    for (const auto& test : cases) {
        texts.push_back(test.text);
    }
    Play(texts);
    const NarrativeDialogGroup* previous = nullptr;
    for (const auto& test : cases) {
        WaitForReveal();
        EXPECT_EQ(canvas->currentGroup.Get(), test.slot) << test.text;
        EXPECT_EQ(Shown(), test.shown) << test.text;
        EXPECT_EQ(test.slot->nameGroup->ActiveSelf(), test.named) << test.text;
        EXPECT_EQ(test.slot->IsShowingThinkingBubble(), test.thinking) << test.text;
        if (!test.label.empty()) {
            EXPECT_EQ(test.slot->labelName->GetText(), test.label) << test.text;
        }
        if (previous != nullptr && previous != test.slot) {
            EXPECT_FALSE(previous->textRoot->ActiveSelf()) << "the one who spoke before, at " << test.text;
        }
        previous = test.slot;
        TapThrough();
    }
    EXPECT_FALSE(runner->IsDialogueRunning);
    EXPECT_TRUE(Logged("Marovan Key with spaces it's not valid! Default to NARRATOR"));
    EXPECT_EQ(canvas->groupMarovans[0]->GetMarovan(), "ella");
    EXPECT_TRUE(canvas->groupMarovans[1]->IsEmpty()) << "an off-screen voice takes no cast place";
}

TEST_F(LinesTest, TheFirstTapShowsTheWholeTextAndTheSecondGoesOn) {
    Play({"narrator: A long evening stretches out over the villa and its pool.", "narrator: Next."});
    Frames(3);
    ASSERT_FALSE(Whole()) << "typed one character a frame";
    const int typed = canvas->currentGroup->text->VisibleCharacters();
    EXPECT_GT(typed, 1);
    Frames(2);
    EXPECT_EQ(canvas->currentGroup->text->VisibleCharacters(), typed + 2);

    Tap();
    EXPECT_TRUE(Whole());
    EXPECT_TRUE(canvas->waitingForLineContinue) << "the first tap only completes the text";
    Frames(10);
    EXPECT_EQ(Shown(), "A long evening stretches out over the villa and its pool.");

    Tap();
    Frames(2);
    EXPECT_EQ(Shown(), "Next.");
}

TEST_F(LinesTest, ATapDuringANewcomersEntranceNeverSkipsTheLine) {
    Play({"rosa: One.", "ella: Two.", "tobin: Three, which must be read.", "tobin: Four."});
    for (int line = 0; line < 2; ++line) {
        WaitForReveal();
        TapThrough();
    }
    // Tobin replaces Rosa, who spoke first; her slot's marker still shows from her line during the pause.
    Frames(1);
    ASSERT_EQ(canvas->currentGroup.Get(), canvas->groupMarovans[0].Get());
    ASSERT_TRUE(canvas->currentGroup->continueItem->ActiveSelf());
    canvas->OnClickContinue();
    Frames(1);
    canvas->OnClickContinue();
    Frames(40);
    EXPECT_EQ(Shown(), "Three, which must be read.");
    EXPECT_TRUE(canvas->waitingForLineContinue);
    TapThrough();
    WaitForReveal();
    EXPECT_EQ(Shown(), "Four.");
}

TEST_F(LinesTest, AScriptErrorAfterALineEndsTheVisitAtHome) {
    sdk::GetServices().analytics = std::make_unique<RecordingAnalytics>();
    const auto& analytics = static_cast<RecordingAnalytics&>(*sdk::GetServices().analytics);
    using enum dialogue::OpCode;
    using dialogue::testing::S;
    WriteEpisode({{RunLine, {S("l0")}}, {PushFloat, {0.f}}, {CallFunc, {S("nowhere")}}, {Stop}},
                 "id,text\nl0,\"you: hello\"\n");
    TapThrough();
    std::vector<std::string> developerLogs;
    for (const auto& event : analytics.events) {
        if (event.name == "developer_log") {
            developerLogs.push_back(event.Text("tag"));
        }
    }
    EXPECT_EQ(developerLogs, std::vector<std::string>{"error_loading_narrative"});
    const ScreenLoader* loader = ScreenLoader::IsOpen();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->sceneName, Constants::SCENE_LIBRARY);
}

TEST_F(LinesTest, AnAnswerThatGoesOnToTheNextOptionSetKeepsItsButtons) {
    Frames(1);
    int answered = -1;
    // The answer goes on at once, as the runner does, to a set that puts up its first button.
    canvas->OnLineUpdate(
        "me: Yes.",
        [this, &answered](int index) {
            answered = index;
            canvas->waitingForOptionSelection = true;
            canvas->optionsButtons[0]->GetObject().SetActive(true);
        },
        0);
    WaitForReveal();
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(canvas->waitingForOptionSelection);
    EXPECT_TRUE(canvas->optionsButtons[0]->GetObject().ActiveSelf());
}

TEST_F(LinesTest, ALineWithoutTextIsShownEmptyWithAWarningAndRecorded) {
    Play({"rosa: Hello.", "unused"}, {"l0", "line:missing"});
    WaitForReveal();
    TapThrough();
    WaitForReveal();
    EXPECT_TRUE(Logged("no text for line line:missing"));
    EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupNarrator.Get());
    EXPECT_EQ(Shown(), "");
    TapThrough();
    EXPECT_FALSE(runner->IsDialogueRunning);

    const auto& steps = canvas->runtimeProgress.runtimeSave->VM;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].tag, "rosa: Hello.");
    EXPECT_EQ(steps[0].option, -1);
    EXPECT_FALSE(steps[0].groups) << "recorded before Rosa came on stage";
    EXPECT_EQ(steps[1].id, "line:missing");
    EXPECT_EQ(steps[1].tag, "");
    ASSERT_TRUE(steps[1].groups);
    ASSERT_EQ(steps[1].groups->size(), 1u);
    EXPECT_EQ(RuntimeSaveGroup::Unpack(steps[1].groups->front()).name, "rosa");
}

TEST_F(LinesTest, FastModeShowsTheWholeLineAtTwentyTimesSpeed) {
    canvas->debugFastMode = true;
    Play({"narrator: All at once, without waiting for anyone."});
    EXPECT_EQ(world.GetTime().timeScale, 20);
    EXPECT_TRUE(Whole());
    canvas->debugFastMode = false;
    TapThrough();
    EXPECT_FALSE(runner->IsDialogueRunning);
}

TEST_F(LinesTest, AutoClickGoesOnWithoutATap) {
    canvas->debugAutoClick = true;
    Play({"narrator: One.", "narrator: Two."});
    Frames(4);
    EXPECT_FALSE(runner->IsDialogueRunning);
}

TEST_F(LinesTest, ANewcomerTakesItsPendingExpressionOnce) {
    canvas->pushPendingExpression("Ella", "surprised");
    Play({"ella: Oh!", "ella_happy: Hi.", "narrator: Then."});
    WaitForReveal();
    AvatarMarovan* ella = canvas->groupMarovans[0]->Avatar();
    ASSERT_NE(ella, nullptr);
    EXPECT_EQ(ella->getPlayingExpression(), AvatarExpresion::SURPRISED);
    EXPECT_EQ(canvas->popPendingExpression("ella", "IDLE"), "IDLE") << "used by her entrance";
    TapThrough();
    WaitForReveal();
    EXPECT_EQ(ella->getPlayingExpression(), AvatarExpresion::HAPPY);
    EXPECT_EQ(canvas->popPendingExpression("ELLA", "IDLE"), "happy") << "a header's expression is kept pending too";
    EXPECT_EQ(canvas->popPendingExpression("ella", "IDLE"), "IDLE");
    EXPECT_EQ(canvas->popPendingExpression("", "IDLE"), "IDLE");
    EXPECT_EQ(canvas->popPendingExpression("nobody", "IDLE"), "IDLE");
}

TEST_F(LinesTest, TheNextTextWaitsForAnEntranceOrAReplacement) {
    bool newGroup = false;
    canvas->FindMarovanGroup("Ella", newGroup);
    EXPECT_TRUE(newGroup);
    EXPECT_FLOAT_EQ(canvas->delayText, 0.35f);
    canvas->FindMarovanGroup("rosa", newGroup);
    canvas->delayText = 0;
    canvas->FindMarovanGroup("ella", newGroup);
    EXPECT_FALSE(newGroup);
    EXPECT_FLOAT_EQ(canvas->delayText, 0) << "already on stage";

    canvas->ReplaceMarovan("tobin");
    EXPECT_FLOAT_EQ(canvas->delayText, 0.45f) << "the top bar was hidden";
    EXPECT_TRUE(topBar.ActiveSelf());
    canvas->ReplaceMarovan("mia");
    EXPECT_FLOAT_EQ(canvas->delayText, 0.35f);
}

TEST_F(LinesTest, AReplacementSparesLockedPlacesElseTakesTheLessRecentOne) {
    const struct {
        double stamp0, stamp1;
        bool lock0, lock1;
        int replaced;
    } cases[] = {
        {1, 2, false, false, 0}, {2, 1, false, false, 1}, {1, 1, false, false, 0},
        {1, 2, true, false, 1},  {2, 1, false, true, 0},  {2, 1, true, true, 0},
    };
    for (const auto& test : cases) {
        NarrativeDialogGroup& first = *canvas->groupMarovans[0];
        NarrativeDialogGroup& second = *canvas->groupMarovans[1];
        first.SetMarovan("ella", AvatarDress::SWIMWEAR);
        second.SetMarovan("rosa", AvatarDress::SWIMWEAR);
        first.spawnTS = test.stamp0;
        second.spawnTS = test.stamp1;
        first.locked = test.lock0;
        second.locked = test.lock1;
        for (const auto& portrait : canvas->groupSnapshot) {
            portrait->ReleaseNow();
        }

        NarrativeDialogGroup* slot = canvas->ReplaceMarovan("Tobin");
        const std::string leaving = test.replaced == 0 ? "ella" : "rosa";
        EXPECT_EQ(slot, canvas->groupMarovans[static_cast<std::size_t>(test.replaced)].Get());
        EXPECT_EQ(slot->GetMarovan(), "tobin");
        EXPECT_EQ(canvas->FindMarovanAtTop(leaving), canvas->groupSnapshot[2].Get()) << "the middle portrait first";
        Frames(40);
        first.ReleaseNow();
        second.ReleaseNow();
    }
}

TEST_F(LinesTest, ACharacterWhoComesDownLeavesTheTopBar) {
    Frames(3);
    canvas->InsertInSnapshotGroup("Mia");
    EXPECT_TRUE(topBar.ActiveSelf());
    EXPECT_EQ(TopBar(), (Names{"-", "-", "mia", "-", "-", "-"}));
    topBar.SetActive(false);
    bool newGroup = false;
    EXPECT_EQ(canvas->FindMarovanGroup("mia", newGroup), canvas->groupMarovans[0].Get());
    EXPECT_EQ(TopBar(), (Names{"-", "-", "-", "-", "-", "-"}));

    bool replaced = false;
    canvas->groupMarovans[1]->SetMarovan("rosa", AvatarDress::SWIMWEAR);
    canvas->InsertInSnapshotGroup("ella");
    EXPECT_EQ(canvas->ReplaceMarovanGroup(1, "Ella", newGroup, replaced), canvas->groupMarovans[1].Get());
    EXPECT_TRUE(newGroup && replaced);
    EXPECT_EQ(TopBar(), (Names{"-", "-", "rosa", "-", "-", "-"})) << "Ella came down, Rosa went up";
    EXPECT_EQ(canvas->ReplaceMarovanGroup(0, "ella", newGroup, replaced), canvas->groupMarovans[1].Get())
        << "already on stage";
    EXPECT_FALSE(newGroup || replaced);
}

TEST_F(LinesTest, PortraitsFillFromTheMiddleOutwardsOnTheLeaversSide) {
    const struct {
        int portraits;
        int place;
        std::vector<int> order;
    } cases[] = {
        {6, 0, {2, 1, 0, 3, 4, 5}},    {6, 1, {2, 3, 4, 5, 1, 0}},    {6, 5, {2, 3, 4, 5, 1, 0}},
        {7, 0, {2, 1, 0, 3, 4, 5, 6}}, {7, 1, {2, 3, 4, 5, 1, 0, 6}},
    };
    for (const auto& test : cases) {
        for (const engine::Ref<engine::Object>& portrait : topBar.Children()) {
            engine::Destroy(*portrait);
        }
        SetPortraits(test.portraits);
        Names expected(static_cast<std::size_t>(test.portraits));
        for (std::size_t i = 0; i < test.order.size(); ++i) {
            const std::string name = "c" + std::to_string(i);
            canvas->FNC_AddMarovanSnapshot(std::nullopt, name, test.place);
            expected[static_cast<std::size_t>(test.order[i])] = name;
        }
        canvas->FNC_AddMarovanSnapshot(std::nullopt, std::string("late"), test.place);
        EXPECT_EQ(TopBar(), expected) << "from place " << test.place << " with " << test.portraits;
        EXPECT_EQ(canvas->FindMarovanAtTop("late"), nullptr) << "no free portrait";

        canvas->FNC_AddMarovanSnapshot(std::string("C0"), std::string("c1"), test.place);
        EXPECT_EQ(canvas->FindMarovanAtTop("c0"), nullptr) << "taken down";
        const Names bar = TopBar();
        EXPECT_EQ(std::count(bar.begin(), bar.end(), "c1"), 1) << "shown once";
        Frames(1);
    }
}

TEST_F(LinesTest, ASceneChangeDropsOnlyTheLeftOverAffinityEffects) {
    engine::Object& affinity = *canvas->groupMarovans[1]->affinityRoot;
    engine::Object::Create("Heart(Clone)", &affinity);
    engine::Object::Create("Heart", &affinity);
    engine::Object::Create("Stars(Clone)", canvas->groupMarovans[0]->affinityRoot.Get());
    canvas->RemoveAffinityGFX();
    Frames(3);
    EXPECT_EQ(affinity.ChildCount(), 2u) << "destroyed a moment later";
    Frames(5);
    ASSERT_EQ(affinity.ChildCount(), 1u);
    EXPECT_EQ(affinity.Child(0).Name(), "Heart");
    EXPECT_EQ(canvas->groupMarovans[0]->affinityRoot->ChildCount(), 0u);
}

TEST_F(LinesTest, TapsOnTheFirstLinesAreFirstTimeStepsEvenWithNoSlotSpeaking) {
    sdk::GetServices().analytics = std::make_unique<RecordingAnalytics>();
    auto& analytics = static_cast<RecordingAnalytics&>(*sdk::GetServices().analytics);
    // A step already passed is not reported again.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {12, {"14"}}, {13, {"14"}}, {15, {"16", "17"}}, {16, {"17"}}, {18, {"19"}}, {14, {}}, {0, {}},
    };
    for (const auto& [landmark, steps] : cases) {
        game.SetFTUE_Landmark(landmark);
        analytics.events.clear();
        canvas->OnClickContinue();
        std::vector<std::string> sent;
        for (const auto& event : analytics.events) {
            for (const sdk::AnalyticsParameter& parameter : event.parameters) {
                if (event.name == "ftue_landmark" && parameter.name == "step_number") {
                    sent.push_back(std::get<std::string>(parameter.value));
                }
            }
        }
        EXPECT_EQ(sent, steps) << landmark;
    }
    EXPECT_FALSE(canvas->clickedContinue) << "no slot speaks";
}

class TextTest : public LineStageTest {
protected:
    TextTest() {
        AddContent("Data/Languages/villa.csv", "KEY,VALUE\nkey_villa,The Villa\n");
        App::State()._language = &root.AddComponent<Language>();
        App::language()->LoadCSV("villa");
        vars->SetValue("$name", dialogue::Value(std::string("Ella")));
        vars->SetValue("$place", dialogue::Value(std::string("key_villa")));
        for (int i = 1; i <= 11; ++i) {
            vars->SetValue("$v" + std::to_string(i), dialogue::Value(std::to_string(i)));
        }
    }
};

TEST_F(TextTest, StoryVariablesLocalisedTextsAndLineBreaksAreInserted) {
    const struct {
        std::string text;
        std::string result;
    } cases[] = {
        {"", ""},
        {"Hi {$name}!", "Hi Ella!"},
        {"{$NAME} and {$NAME}", "Ella and Ella"},
        {"Welcome to {$place}.", "Welcome to The Villa."},
        {"One|two", "One\ntwo"},
        {"Hi {$name} {$name", "Hi Ella {$name"},
        {"{$v1}{$v2}{$v3}{$v4}{$v5}{$v6}{$v7}{$v8}{$v9}{$v10}{$v11}", "12345678910{$v11}"},
        {"$name", "$name"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(canvas->ReplaceVars(test.text, false), test.result) << test.text;
    }
    EXPECT_EQ(canvas->ReplaceVars("$name", true), "Ella") << "the storage's own form";
    EXPECT_EQ(canvas->ReplaceVarsEX("$name"), "Ella");
    EXPECT_EQ(canvas->ReplaceVarsEX("{$name}|"), "Ella\n");
}

TEST_F(TextTest, TheGenderFormFollowsMale) {
    const struct {
        std::string text;
        std::string male;
        std::string female;
    } cases[] = {
        {"He smiles.$$She smiles.", "He smiles.", "She smiles."},
        {" Only one $$", "Only one ", "Only one "},
        {"$$", "$$", "$$"},
        {"a$$b$$c", "a", "b"},
        {"plain", "plain", "plain"},
    };
    for (const auto& test : cases) {
        vars->SetValue("$MALE", dialogue::Value(true));
        EXPECT_EQ(canvas->GetTextByGenre(test.text), test.male) << test.text;
        vars->SetValue("$MALE", dialogue::Value(false));
        EXPECT_EQ(canvas->GetTextByGenre(test.text), test.female) << test.text;
    }
}

TEST_F(TextTest, BracketsStandForAVariableAndSubstitutionsNameTheCast) {
    EXPECT_EQ(canvas->RemoveBrackets(std::nullopt), std::nullopt);
    EXPECT_EQ(canvas->RemoveBrackets("{$name}"), "Ella");
    EXPECT_EQ(canvas->RemoveBrackets("name"), "name");
    EXPECT_EQ(canvas->RemoveBrackets("{"), "{");

    auto rosa = std::make_shared<MarovanDefinition>();
    rosa->name = "rosa";
    const std::vector<MarovanPtr> list{rosa};
    cast.AddAvatarList(&list, "test");
    EXPECT_EQ(canvas->MyOverrideTextForLine({"l", "", {"rosa", "bob"}}, "{0} meets {1}, {0} smiles"),
              "Rosa meets bob, Rosa smiles");
}

TEST_F(TextTest, AVariableAndAGenderFormReachTheLineOnStage) {
    using enum dialogue::OpCode;
    using dialogue::testing::S;
    // The episode's start empties the running variables: the script sets its own.
    WriteEpisode({{PushString, {S("Ella")}},
                  {StoreVariable, {S("$name")}},
                  {Pop},
                  {PushBool, {false}},
                  {StoreVariable, {S("$MALE")}},
                  {Pop},
                  {RunLine, {S("l0")}},
                  {Stop}},
                 "id,text\nl0,\"ella: Hi {$name}, you look great$$Hi {$name}, you look lovely\"\n");
    WaitForReveal();
    EXPECT_EQ(Shown(), "Hi Ella, you look lovely");
}

}  // namespace
}  // namespace core::testing
