#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/runner/DialogueRunner.h"
#include "tests/player/cast/CastStageFixture.h"

namespace core::testing {
namespace {

using Words = NarrativeCanvas::Words;
using Strings = std::vector<std::string>;

class CastCommandsTest : public CastStageTest {
protected:
    // Empties the stage between cases.
    void Clear() {
        for (const auto& slot : canvas.groupMarovans) {
            slot->ReleaseNow();
        }
        for (const auto& portrait : canvas.groupSnapshot) {
            portrait->ReleaseNow();
        }
        canvas.pendingExpressions.clear();
        Seconds(0.1);
    }
    AvatarExpresion FaceOf(std::size_t index) {
        StageAvatar* avatar = AvatarIn(Slot(index));
        return avatar != nullptr ? avatar->playingAnim : AvatarExpresion::NONE;
    }
};

TEST_F(CastCommandsTest, ActorPlacesTheCharacterWithItsExpressionWhereThePositionSays) {
    struct Case {
        Words words;
        Strings onStage;
        Strings onTopBar;
        AvatarExpresion face;  // of the character placed, when in a slot
    };
    // Left and right name the same slots as for "actorDress": the first and the second.
    for (const Case& c : std::vector<Case>{
             {{"ella_happy", "left"}, {"ella", "-"}, {}, AvatarExpresion::HAPPY},
             {{"Ella_Happy", "r"}, {"-", "ella"}, {}, AvatarExpresion::HAPPY},
             {{"dario", "sad", "right"}, {"-", "dario"}, {}, AvatarExpresion::SAD},
             {{"dario", "sad", "l"}, {"dario", "-"}, {}, AvatarExpresion::SAD},
             {{"mia"}, {"mia", "-"}, {}, AvatarExpresion::IDLE},
             {{"tobin_shocked", "up"}, {"-", "-"}, {"tobin"}, AvatarExpresion::NONE},
         }) {
        Clear();
        // As "hidePanel" and "lights off" leave it: out of sight, switched on.
        canvas.separatorUI->GetTransform().SetAnchoredPosition({0, -1000});
        EXPECT_EQ(Play(&NarrativeCanvas::Command_Actor, c.words), 1) << c.words[0];
        EXPECT_EQ(canvas.separatorUI->GetTransform().AnchoredPosition().y, 0) << "the panel is shown " << c.words[0];
        EXPECT_EQ(OnStage(), c.onStage) << c.words[0];
        EXPECT_EQ(OnTopBar(), c.onTopBar) << c.words[0];
        const std::size_t placed = c.onStage[0] != "-" ? 0 : 1;
        if (c.face != AvatarExpresion::NONE) {
            EXPECT_EQ(FaceOf(placed), c.face) << c.words[0];
        }
    }
}

TEST_F(CastCommandsTest, ActorReplacingSomeoneCompletesAfterThePause) {
    Stage({"ella", "dario"}, {});
    auto run = Start(&NarrativeCanvas::Command_Actor, {"mia", "happy", "left"});
    EXPECT_EQ(run->completions, 0);
    Seconds(0.35);
    EXPECT_EQ(run->completions, 1);
    Seconds(1);
    EXPECT_EQ(OnStage(), (Strings{"mia", "dario"}));
    EXPECT_EQ(OnTopBar(), Strings{"ella"});
}

TEST_F(CastCommandsTest, AnExpressionGivenOffStageIsUsedAtTheNextEntranceOnly) {
    Stage({}, {"ella"});
    EXPECT_EQ(Play(&NarrativeCanvas::Command_SetExpression, {"ella", "happy"}), 1);
    EXPECT_EQ(canvas.groupSnapshot[0]->currentExpression, "HAPPY");

    Play(&NarrativeCanvas::Command_Actor, {"ella"});
    EXPECT_EQ(FaceOf(0), AvatarExpresion::HAPPY);
    EXPECT_EQ(OnTopBar(), Strings{});
    Play(&NarrativeCanvas::Command_Goout, {"ella"});
    Play(&NarrativeCanvas::Command_Actor, {"ella"});
    EXPECT_EQ(FaceOf(0), AvatarExpresion::IDLE);

    // On stage the face changes at once and holds for a few lines.
    Play(&NarrativeCanvas::Command_SetExpression, {"ELLA", "sad"});
    EXPECT_EQ(FaceOf(0), AvatarExpresion::SAD);
    EXPECT_EQ(AvatarIn(Slot(0))->autoIdleExpressionDelay, AvatarIn(Slot(0))->autoIdleExpressionLines + 1);
    EXPECT_TRUE(canvas.pendingExpressions.empty() || canvas.pendingExpressions.begin()->second == "IDLE");
}

TEST_F(CastCommandsTest, GooutSendsOffWhomItsWordsName) {
    struct Case {
        Words words;
        Strings onStage;
        Strings onTopBar;
        bool topBarShown;
    };
    for (const Case& c : std::vector<Case>{
             {{}, {"-", "-"}, {}, false},
             {{"all"}, {"-", "-"}, {}, false},
             {{"all", "ella"}, {"ella", "-"}, {}, true},
             {{"all", "ella", "tobin"}, {"ella", "-"}, {"tobin"}, true},
             {{"boys"}, {"ella", "-"}, {"mia"}, true},
             {{"girls", "mia"}, {"-", "dario"}, {"mia", "tobin"}, true},
             {{"dario"}, {"ella", "-"}, {"mia", "tobin"}, true},
             {{"DARIO", "mia"}, {"ella", "-"}, {"tobin"}, true},
             {{"nobody"}, {"ella", "dario"}, {"mia", "tobin"}, true},
         }) {
        const std::string label = c.words.empty() ? "(none)" : c.words[0];
        Clear();
        Stage({"ella", "dario"}, {"mia", "tobin"});
        canvas.topMarovansBar->SetActive(true);
        auto run = Start(&NarrativeCanvas::Command_Goout, c.words);
        Seconds(3);
        EXPECT_EQ(run->completions, 1) << label;
        EXPECT_EQ(OnStage(), c.onStage) << label;
        EXPECT_EQ(OnTopBar(), c.onTopBar) << label;
        EXPECT_EQ(canvas.topMarovansBar->ActiveSelf(), c.topBarShown) << label;
    }
}

TEST_F(CastCommandsTest, GooutWaitsForTheDeparturesAndThePlayerSlidesOffAtOnce) {
    Stage({"ella", "dario"}, {});
    auto group = Start(&NarrativeCanvas::Command_Goout, {"all"});
    Seconds(0.4);  // two departures of a quarter second each, then a pause
    EXPECT_EQ(group->completions, 0);
    Seconds(0.5);
    EXPECT_EQ(group->completions, 1);

    Stage({"ella"}, {});
    auto single = Start(&NarrativeCanvas::Command_Goout, {"ella"});
    Seconds(0.3);
    EXPECT_EQ(single->completions, 1) << "one character leaves without the group's pause";

    auto player = Start(&NarrativeCanvas::Command_Goout, {"player"});
    EXPECT_EQ(player->completions, 1);
    Seconds(1.2);
    EXPECT_FLOAT_EQ(canvas.groupPlayer->GetTransform().AnchoredPosition().x, 1500);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Actor, {"player"}), 1);
    EXPECT_FLOAT_EQ(canvas.groupPlayer->GetTransform().AnchoredPosition().x, 0);
}

TEST_F(CastCommandsTest, NamedCharactersLeaveInTheOrderOfTheWordsEachSlotBeforeItsPortrait) {
    Stage({"ella", "dario"}, {"ella", "dario"});
    auto run = Start(&NarrativeCanvas::Command_Goout, {"dario", "ella"});
    Seconds(0.3);  // dario's slot has left, then at once his portrait; ella's slot is on its way
    EXPECT_EQ(OnStage(), (Strings{"ella", "-"}));
    EXPECT_EQ(OnTopBar(), Strings{"ella"});
    Seconds(0.5);
    EXPECT_EQ(run->completions, 1);
    EXPECT_EQ(OnStage(), (Strings{"-", "-"}));
    EXPECT_EQ(OnTopBar(), Strings{});
}

TEST_F(CastCommandsTest, EachCommandActsOnTheCharacterItsWordsName) {
    // "$x" and "{$x}" stand for a story variable's character; "topExp" reads only the braces form.
    engine::Object& runner = engine::Object::Create("Runner", &stage);
    canvas.vrellRunner = &runner.AddComponent<dialogue::DialogueRunner>();
    canvas.vrellRunner->variableStorage = &ram;
    ram.SetValue("$who", "Ella");
    canvas.groupPlayer->SetMarovan("player", AvatarDress::SWIMWEAR);
    StageAvatar& player = *AvatarIn(*canvas.groupPlayer);
    struct Case {
        const char* label;
        Command command;
        Words words;
        Strings inSlots, onTopBar;
        std::function<bool()> done;
    };
    const auto onStage = [this](Strings names) { return [this, names] { return OnStage() == names; }; };
    const auto faceOf = [this](std::size_t slot, AvatarExpresion face) {
        return [=, this] { return FaceOf(slot) == face; };
    };
    const auto topFace = [this](const char* face) {
        return [this, face] { return canvas.groupSnapshot[0]->currentExpression == face; };
    };
    const auto left = [this] { return OnStage() == Strings{"-", "-"} && Logged("EXIT <<ella>>"); };
    const auto locked = [this] { return Slot(0).locked; };
    for (const Case& c : std::vector<Case>{
             {"actor $x", &NarrativeCanvas::Command_Actor, {"$who"}, {}, {}, onStage({"ella", "-"})},
             {"actor {$x}", &NarrativeCanvas::Command_Actor, {"{$who}"}, {}, {}, onStage({"ella", "-"})},
             {"goout $x", &NarrativeCanvas::Command_Goout, {"$who"}, {"ella"}, {}, left},
             {"goout {$x}", &NarrativeCanvas::Command_Goout, {"{$who}"}, {"ella"}, {}, left},
             {"lock $x", &NarrativeCanvas::Command_ActorLock, {"$who"}, {"ella"}, {}, locked},
             {"lock {$x}", &NarrativeCanvas::Command_ActorLock, {"{$who}"}, {"ella"}, {}, locked},
             {"setExpression $x",
              &NarrativeCanvas::Command_SetExpression,
              {"$who", "happy"},
              {"ella"},
              {},
              faceOf(0, AvatarExpresion::HAPPY)},
             {"setExpression {$x}",
              &NarrativeCanvas::Command_SetExpression,
              {"{$who}", "sad"},
              {"ella"},
              {},
              faceOf(0, AvatarExpresion::SAD)},
             {"setExpression player",
              &NarrativeCanvas::Command_SetExpression,
              {"Player", "happy"},
              {},
              {},
              [&] {
                  return player.playingAnim == AvatarExpresion::HAPPY &&
                         player.autoIdleExpressionDelay == player.autoIdleExpressionLines + 1;
              }},
             {"playerExp",
              &NarrativeCanvas::Command_PlayerExp,
              {"SAD"},
              {},
              {},
              [&] { return player.playingAnim == AvatarExpresion::SAD; }},
             {"topExp {$x}", &NarrativeCanvas::Command_TopExp, {"{$who}", "happy"}, {}, {"ella"}, topFace("HAPPY")},
             {"topExp $x",
              &NarrativeCanvas::Command_TopExp,
              {"$who", "happy"},
              {},
              {"ella"},
              [this] { return canvas.groupSnapshot[0]->currentExpression != "HAPPY"; }},
             {"actorSceneSkin $x",
              &NarrativeCanvas::Command_ActorSceneSkin,
              {"$who", "daywear"},
              {},
              {},
              [] { return SceneSkinManager::GetSkin("ella") == "daywear"; }},
         }) {
        Clear();
        Stage(c.inSlots, c.onTopBar);
        lines->clear();
        EXPECT_EQ(Play(c.command, c.words), 1) << c.label;
        EXPECT_TRUE(c.done()) << c.label;
    }
}

TEST_F(CastCommandsTest, ShowTopWidensTheTopBarForSevenNamesOnly) {
    Stage({"ella"}, {});
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai"}), 1);
    EXPECT_EQ(canvas.groupSnapshot.size(), 6u);
    EXPECT_EQ(OnStage(), (Strings{"-", "-"}));
    EXPECT_EQ(OnTopBar(), (Strings{"dario", "ella", "ines", "kai", "mia", "tobin"}));

    Clear();
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai", "zed"}), 1);
    ASSERT_EQ(canvas.groupSnapshot.size(), 7u);
    EXPECT_EQ(canvas.groupSnapshot[6]->GetObject().Name(), "Snapshot-6");
    EXPECT_EQ(OnTopBar(), (Strings{"dario", "ella", "ines", "kai", "mia", "tobin", "zed"}));
    Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai", "zed"});
    EXPECT_EQ(canvas.groupSnapshot.size(), 7u);
}

TEST_F(CastCommandsTest, ALockedSlotIsNotReplacedUntilTheLocksAreReleased) {
    Stage({"ella", "dario"}, {});
    Slot(0).spawnTS = 10;
    Slot(1).spawnTS = 5;  // dario spoke less recently, so he would be replaced
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorLock, {"DARIO"}), 1);
    EXPECT_TRUE(Slot(1).locked);
    Play(&NarrativeCanvas::Command_Actor, {"mia"});
    EXPECT_EQ(OnStage(), (Strings{"mia", "dario"}));

    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorLock, {"end"}), 1);
    EXPECT_FALSE(Slot(0).locked || Slot(1).locked);
}

TEST_F(CastCommandsTest, GroupLooksChangeTheStageNowOnlyWithFlashOrNoflash) {
    struct Case {
        Command command;
        const char* mode;
        const char* item;
        AvatarDress worn;      // by ella on stage afterwards
        bool refreshed;        // ella's avatar rebuilt now
        AvatarDress portrait;  // mia's on the top bar, staged in sleepwear
        bool atOnce;
        std::optional<std::string> skin;     // the override for the girls, from their next placement
        std::optional<std::string> overlay;  // likewise
    };
    const Command wear = &NarrativeCanvas::Command_GroupSceneWear;
    const Command overlay = &NarrativeCanvas::Command_GroupSceneOverlay;
    const auto overlayOf = [](const char* name) -> std::optional<std::string> {
        const auto overlays = SceneSkinManager::GetOverlays(name);
        const std::string* found = overlays ? overlays->Find("OVERLAY") : nullptr;
        return found != nullptr ? std::optional(*found) : std::nullopt;
    };
    canvas.sceneDress = AvatarDress::PARTYWEAR;
    for (const Case& c : std::vector<Case>{
             {wear, "flash", "daywear", AvatarDress::DAYWEAR, true, AvatarDress::DAYWEAR, false, "daywear", {}},
             {wear, "noflash", "DAYWEAR", AvatarDress::DAYWEAR, true, AvatarDress::DAYWEAR, true, "daywear", {}},
             {wear, "noflash", "none", AvatarDress::PARTYWEAR, true, AvatarDress::PARTYWEAR, true, "partywear", {}},
             {wear, "later", "daywear", AvatarDress::SWIMWEAR, false, AvatarDress::SLEEP, true, "daywear", {}},
             // An overlay sets the portraits again in swimwear.
             {overlay, "flash", "hat", AvatarDress::SWIMWEAR, true, AvatarDress::SWIMWEAR, false, {}, "OVERLAY/HAT"},
             {overlay, "later", "hat", AvatarDress::SWIMWEAR, false, AvatarDress::SLEEP, true, {}, "OVERLAY/HAT"},
         }) {
        const std::string label = std::string(c.mode) + " " + c.item;
        Clear();
        SceneSkinManager::Reset();
        Stage({"ella", "dario"}, {});
        canvas.groupSnapshot[0]->Init(BOOK, "mia", AvatarDress::SLEEP);
        StageAvatar& ella = *AvatarIn(Slot(0));
        StageAvatar& dario = *AvatarIn(Slot(1));
        ella.refreshes = dario.refreshes = 0;
        auto run = Start(c.command, {c.mode, c.item, "girls"});
        EXPECT_EQ(run->completions, c.atOnce ? 1 : 0) << label;
        Seconds(1);
        EXPECT_EQ(run->completions, 1) << label;
        EXPECT_EQ(TransitionFX::Find(), nullptr) << "no fade is left up " << label;
        EXPECT_EQ(ella.playingDress, c.worn) << label;
        EXPECT_EQ(ella.refreshes, c.refreshed ? 1 : 0) << label;
        EXPECT_EQ(canvas.groupSnapshot[0]->GetDress(), c.portrait) << label;
        EXPECT_EQ(dario.refreshes, 0) << label;
        for (const char* girl : {"ella", "mia"}) {
            EXPECT_EQ(SceneSkinManager::GetSkin(girl), c.skin) << label << girl;
            EXPECT_EQ(overlayOf(girl), c.overlay) << label << girl;
        }
        EXPECT_EQ(SceneSkinManager::GetSkin("dario"), std::nullopt);
        EXPECT_EQ(overlayOf("dario"), std::nullopt);
    }
}

TEST_F(CastCommandsTest, GroupSceneWearInReplayDressesOnlyThePlayer) {
    canvas.groupPlayer->SetMarovan("player", AvatarDress::SWIMWEAR);
    Stage({"ella"}, {});
    StageAvatar& player = *AvatarIn(*canvas.groupPlayer);
    Replaying();
    EXPECT_EQ(Play(&NarrativeCanvas::Command_GroupSceneWear, {"flash", "sleep", "player", "ella"}, 0), 1);
    EXPECT_EQ(player.playingDress, AvatarDress::SLEEP);
    EXPECT_EQ(player.key, "Player");
    EXPECT_EQ(SceneSkinManager::GetSkin("player"), "sleep");
    EXPECT_EQ(AvatarIn(Slot(0))->playingDress, AvatarDress::SWIMWEAR);
    EXPECT_EQ(SceneSkinManager::GetSkin("ella"), std::nullopt);
}

TEST_F(CastCommandsTest, ActorDressRedressesTheSlotThatThePositionNamesUnderTheFade) {
    Stage({"ella", "dario"}, {});
    auto run = Start(&NarrativeCanvas::Command_ActorDress, {"right", "sleep"});
    EXPECT_EQ(run->completions, 0);
    EXPECT_NE(TransitionFX::Find(), nullptr);
    Seconds(1.2);
    EXPECT_EQ(run->completions, 1);
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the fade is down again";
    EXPECT_EQ(AvatarIn(Slot(1))->playingDress, AvatarDress::SLEEP);
    EXPECT_EQ(AvatarIn(Slot(0))->playingDress, AvatarDress::SWIMWEAR);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorDress, {"nowhere", "sleep"}, 0), 1);
}

TEST_F(CastCommandsTest, CommandsWithTooFewWordsOrInReplayCompleteAndChangeNothing) {
    ExpectEachChangesNothing({
        {&NarrativeCanvas::Command_Actor, {}},
        {&NarrativeCanvas::Command_ActorDress, {}},
        {&NarrativeCanvas::Command_ActorDress, {"left"}},
        {&NarrativeCanvas::Command_SetExpression, {"ella"}},
        {&NarrativeCanvas::Command_TopExp, {"mia"}},
        {&NarrativeCanvas::Command_PlayerExp, {}},
        {&NarrativeCanvas::Command_ActorLock, {}},
        {&NarrativeCanvas::Command_ActorSceneSkin, {"ella"}},
        {&NarrativeCanvas::Command_GroupSceneWear, {"flash", "sleep"}},
        {&NarrativeCanvas::Command_GroupSceneOverlay, {"flash", "hat"}},
    });
    Replaying();
    ExpectEachChangesNothing({
        {&NarrativeCanvas::Command_Actor, {"mia", "happy", "left"}},
        {&NarrativeCanvas::Command_Goout, {"all"}},
        {&NarrativeCanvas::Command_ShowTop7, {"ella", "tobin"}},
        {&NarrativeCanvas::Command_ActorLock, {"ella"}},
        {&NarrativeCanvas::Command_SetExpression, {"ella", "happy"}},
        {&NarrativeCanvas::Command_TopExp, {"mia", "happy"}},
        {&NarrativeCanvas::Command_ActorDress, {"left", "sleep"}},
        {&NarrativeCanvas::Command_ActorSceneSkin, {"ella", "daywear"}},
        {&NarrativeCanvas::Command_GroupSceneOverlay, {"flash", "hat", "girls"}},
    });
}

}  // namespace
}  // namespace core::testing
