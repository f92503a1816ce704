/*
 * Checks the commands that bring characters on and off the stage, move them to the top bar, lock
 * their slots and change their faces and clothes. Most tests stage a cast, run one command and
 * compare who stands in the two slots and who is on the top bar. Table tests reuse one canvas, so
 * they call Clear before each case. Timing is part of what is checked: some commands complete at
 * once, others after a departure, a pause or a fade. In replay, group scene wear is expected to
 * dress the player alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/player/cast/CastStageFixture.h"

namespace core::testing {
namespace {

using Words = NarrativeCanvas::Words;
using Strings = std::vector<std::string>;

class CastCommandsTest : public CastStageTest {
protected:
    // Empties the stage between cases.
    void Clear() {
        // Slots and portraits are both emptied, because anyone left on the top bar would turn up
        // in the next case's lists.
        for (const auto& slot : canvas.groupMarovans) {
            slot->ReleaseNow();
        }
        for (const auto& portrait : canvas.groupSnapshot) {
            portrait->ReleaseNow();
        }
        // A face kept for a later entrance would otherwise be put on when the same character
        // enters in the next case.
        canvas.pendingExpressions.clear();
        Seconds(0.1);
    }
    AvatarExpresion FaceOf(std::size_t index) {
        // A slot without an avatar gives NONE, the same answer as an avatar that was never given a
        // face, so the occupant has to be checked separately.
        StageAvatar* avatar = AvatarIn(Slot(index));
        return avatar != nullptr ? avatar->playingAnim : AvatarExpresion::NONE;
    }
};

TEST_F(CastCommandsTest, ActorPlacesTheCharacterWithItsExpressionWhereThePositionSays) {
    // The expression can be joined to the name with an underscore, as in "ella_happy", or be a
    // word of its own. Mia has neither expression nor position and gets IDLE in the first slot.
    // "up" means the top bar and leaves both slots empty.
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
        EXPECT_EQ(Play(&NarrativeCanvas::Command_Actor, c.words), 1) << c.words[0];
        EXPECT_EQ(OnStage(), c.onStage) << c.words[0];
        EXPECT_EQ(OnTopBar(), c.onTopBar) << c.words[0];
        // When nobody is in a slot, as for tobin, this gives 1, but the index is then unused
        // because the expected face is NONE.
        const std::size_t placed = c.onStage[0] != "-" ? 0 : 1;
        if (c.face != AvatarExpresion::NONE) {
            EXPECT_EQ(FaceOf(placed), c.face) << c.words[0];
        }
    }
}

TEST_F(CastCommandsTest, ActorReplacingSomeoneCompletesAfterThePause) {
    // Both slots are taken, so placing mia on the left pushes ella out, and she ends up on the top
    // bar.
    Stage({"ella", "dario"}, {});
    auto run = Start(&NarrativeCanvas::Command_Actor, {"mia", "happy", "left"});
    EXPECT_EQ(run->completions, 0);
    Seconds(0.35);
    EXPECT_EQ(run->completions, 1);
    // The command completes before this, but the stage is compared after another second to give
    // the moves time to finish.
    Seconds(1);
    EXPECT_EQ(OnStage(), (Strings{"mia", "dario"}));
    EXPECT_EQ(OnTopBar(), Strings{"ella"});
}

TEST_F(CastCommandsTest, AnExpressionGivenOffStageIsUsedAtTheNextEntranceOnly) {
    Stage({}, {"ella"});
    EXPECT_EQ(Play(&NarrativeCanvas::Command_SetExpression, {"ella", "happy"}), 1);
    // The portrait on the top bar takes the expression at once, in upper case, while the face
    // itself waits for her entrance.
    EXPECT_EQ(canvas.groupSnapshot[0]->currentExpression, "HAPPY");

    Play(&NarrativeCanvas::Command_Actor, {"ella"});
    EXPECT_EQ(FaceOf(0), AvatarExpresion::HAPPY);
    EXPECT_EQ(OnTopBar(), Strings{});
    Play(&NarrativeCanvas::Command_Goout, {"ella"});
    Play(&NarrativeCanvas::Command_Actor, {"ella"});
    // The kept face was used up by the first entrance, so the second falls back to IDLE.
    EXPECT_EQ(FaceOf(0), AvatarExpresion::IDLE);

    // On stage the face changes at once and holds for a few lines.
    Play(&NarrativeCanvas::Command_SetExpression, {"ELLA", "sad"});
    EXPECT_EQ(FaceOf(0), AvatarExpresion::SAD);
    // The countdown starts one above the configured number of lines: a setting of 3 would start it
    // at 4.
    EXPECT_EQ(AvatarIn(Slot(0))->autoIdleExpressionDelay, AvatarIn(Slot(0))->autoIdleExpressionLines + 1);
    // A face set on stage must not also be kept for later, or SAD would come back at her next
    // entrance.
    EXPECT_TRUE(canvas.pendingExpressions.empty() || canvas.pendingExpressions.begin()->second == "IDLE");
}

TEST_F(CastCommandsTest, GooutSendsOffWhomItsWordsName) {
    // The first word decides how the rest are read. After "all", "boys" or "girls" the names are
    // those who stay, so "girls", "mia" sends ella off and keeps mia. When the first word is a
    // name, everyone named leaves. A name that matches nobody changes nothing.
    struct Case {
        Words words;
        Strings onStage;
        Strings onTopBar;
        // The bar is hidden when everyone is sent off without exception. With "all", "ella" it
        // stays active even though nobody is left on it.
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
        // An earlier case may have hidden the bar, so it is switched on again before each command.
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

    auto player = Start(&NarrativeCanvas::Command_Goout, {"player"});
    // The player's departure does not hold up the command: it completes at once and the slide to x
    // = 1500 goes on afterwards. Placing the player again brings the group back to 0.
    EXPECT_EQ(player->completions, 1);
    Seconds(1.2);
    EXPECT_FLOAT_EQ(canvas.groupPlayer->GetTransform().AnchoredPosition().x, 1500);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Actor, {"player"}), 1);
    EXPECT_FLOAT_EQ(canvas.groupPlayer->GetTransform().AnchoredPosition().x, 0);
}

TEST_F(CastCommandsTest, ShowTopWidensTheTopBarForSevenNamesOnly) {
    Stage({"ella"}, {});
    // Six names fit the six portraits, so none is added. Ella leaves her slot for the bar, and the
    // expected names are in alphabetical order rather than the order given.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai"}), 1);
    EXPECT_EQ(canvas.groupSnapshot.size(), 6u);
    EXPECT_EQ(OnStage(), (Strings{"-", "-"}));
    EXPECT_EQ(OnTopBar(), (Strings{"dario", "ella", "ines", "kai", "mia", "tobin"}));

    Clear();
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai", "zed"}), 1);
    ASSERT_EQ(canvas.groupSnapshot.size(), 7u);
    // The added portrait is named after its index, counted from 0, so the seventh is number 6.
    EXPECT_EQ(canvas.groupSnapshot[6]->GetObject().Name(), "Snapshot-6");
    EXPECT_EQ(OnTopBar(), (Strings{"dario", "ella", "ines", "kai", "mia", "tobin", "zed"}));
    // Running it again reuses the seventh portrait instead of adding an eighth.
    Play(&NarrativeCanvas::Command_ShowTop7, {"ella", "mia", "dario", "tobin", "ines", "kai", "zed"});
    EXPECT_EQ(canvas.groupSnapshot.size(), 7u);
}

TEST_F(CastCommandsTest, ALockedSlotIsNotReplacedUntilTheLocksAreReleased) {
    Stage({"ella", "dario"}, {});
    Slot(0).spawnTS = 10;
    Slot(1).spawnTS = 5;  // dario spoke less recently, so he would be replaced
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorLock, {"DARIO"}), 1);
    EXPECT_TRUE(Slot(1).locked);
    // The lock overrides the order of speaking: dario's lower spawnTS would make him the one to
    // go, but his slot is locked and ella is replaced instead.
    Play(&NarrativeCanvas::Command_Actor, {"mia"});
    EXPECT_EQ(OnStage(), (Strings{"mia", "dario"}));

    // "end" takes the place of a name and releases the locks of both slots.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorLock, {"end"}), 1);
    EXPECT_FALSE(Slot(0).locked || Slot(1).locked);
}

TEST_F(CastCommandsTest, GroupSceneWearChangesTheStageNowOnlyWithFlashOrNoflash) {
    struct Case {
        const char* mode;
        const char* outfit;
        AvatarDress worn;  // by the girls on stage and on the top bar afterwards
        bool atOnce;
    };
    // The outfit "none" falls back to this dress, which is why that case expects PARTYWEAR on
    // stage and "partywear" as the override.
    canvas.sceneDress = AvatarDress::PARTYWEAR;
    for (const Case& c : std::vector<Case>{
             {"flash", "daywear", AvatarDress::DAYWEAR, false},
             {"noflash", "DAYWEAR", AvatarDress::DAYWEAR, true},
             {"noflash", "none", AvatarDress::PARTYWEAR, true},
             {"later", "sleep", AvatarDress::SWIMWEAR, true},
         }) {
        Clear();
        // Overrides outlive a case, so they are reset to make the skins read at the end this
        // case's own.
        SceneSkinManager::Reset();
        Stage({"ella", "dario"}, {"mia"});
        StageAvatar& ella = *AvatarIn(Slot(0));
        StageAvatar& dario = *AvatarIn(Slot(1));
        // Counting starts after staging, so the numbers show the command's own work: one refresh
        // for each girl who is redressed, none in the "later" case.
        ella.refreshes = dario.refreshes = 0;
        auto run = Start(&NarrativeCanvas::Command_GroupSceneWear, {c.mode, c.outfit, "girls"});
        // "flash" is still running when Start returns, while the other modes complete at once.
        EXPECT_EQ(run->completions, c.atOnce ? 1 : 0) << c.mode;
        Seconds(1);
        EXPECT_EQ(run->completions, 1) << c.mode;
        EXPECT_EQ(ella.playingDress, c.worn) << c.mode << c.outfit;
        EXPECT_EQ(ella.refreshes, c.worn == AvatarDress::SWIMWEAR ? 0 : 1) << c.mode;
        EXPECT_EQ(canvas.groupSnapshot[0]->GetDress(), c.worn) << c.mode;
        EXPECT_EQ(dario.refreshes, 0);
        // The override dresses everyone of the group from their next placement.
        const std::string outfit = base::ToLower(c.outfit) == "none" ? "partywear" : base::ToLower(c.outfit);
        EXPECT_EQ(SceneSkinManager::GetSkin("ella"), outfit);
        EXPECT_EQ(SceneSkinManager::GetSkin("mia"), outfit);
        EXPECT_EQ(SceneSkinManager::GetSkin("dario"), std::nullopt);
    }
}

TEST_F(CastCommandsTest, GroupSceneWearInReplayDressesOnlyThePlayer) {
    // The player starts in SWIMWEAR, so SLEEP afterwards can only come from the command.
    canvas.groupPlayer->SetMarovan("player", AvatarDress::SWIMWEAR);
    Stage({"ella"}, {});
    StageAvatar& player = *AvatarIn(*canvas.groupPlayer);
    Replaying();
    // Both are named, but in replay ella gets neither the dress nor an override for her next
    // placement.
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
    // The fade is still running here. The second slot has the new dress and the command has
    // completed by 1.2 seconds, and the first slot keeps its own.
    EXPECT_EQ(run->completions, 0);
    Seconds(1.2);
    EXPECT_EQ(run->completions, 1);
    EXPECT_EQ(AvatarIn(Slot(1))->playingDress, AvatarDress::SLEEP);
    EXPECT_EQ(AvatarIn(Slot(0))->playingDress, AvatarDress::SWIMWEAR);
    // A position that names no slot still completes the command.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_ActorDress, {"nowhere", "sleep"}, 0), 1);
}

}  // namespace
}  // namespace core::testing
