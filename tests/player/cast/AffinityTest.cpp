/*
 * Runs the canvas's affinity, reaction and couple commands, and its ranking, comparison and text
 * functions, against a small staged cast. A command is checked on several sides: the number kept
 * in ram, the marker objects under a slot's affinityRoot, the face the avatar plays, and how often
 * and when the command completes. Value functions skip the stage and go through Call, which turns
 * their answer into a Value. Tests that show something depend on staged time, so they advance it
 * in steps and check before and after. The couple tests also reach the game profile and the
 * popups, which have to be set up before the command runs.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/popups/PopupManager.h"
#include "engine/motion/Particles.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "tests/player/cast/CastStageFixture.h"

namespace core::testing {
namespace {

using Words = NarrativeCanvas::Words;
using Strings = std::vector<std::string>;
using dialogue::Value;

class AffinityTest : public CastStageTest {
protected:
    // The record is dereferenced without a check, so the name has to be one that GetMarovan finds.
    int Affinity(const char* who) { return ram.GetMarovan(who)->affinity; }
    // Counts the direct children of the root, so the number is right as long as markers are the
    // one thing parented there.
    std::size_t Markers(std::size_t slot) { return Slot(slot).affinityRoot->Children().size(); }
    // Needs at least one child, because front() on an empty list is undefined. Callers assert the
    // marker count first.
    std::string MarkerName(std::size_t slot) { return Slot(slot).affinityRoot->Children().front()->Name(); }

    // Calls a value function with the arguments given.
    using Function = dialogue::Datum (NarrativeCanvas::*)(dialogue::Arguments);
    // The member pointer is applied to the canvas through a NarrativeCanvas reference, and the
    // Datum it returns becomes a Value so that tests can compare both content and type. An empty
    // vector is passed on as a count of zero.
    Value Call(Function function, const std::vector<Value>& arguments) {
        NarrativeCanvas& target = canvas;
        const dialogue::Arguments given(arguments.data(), arguments.size());
        return dialogue::MakeValue(std::invoke(function, target, given));
    }
    // Gives the characters their affinities for the episode.
    void Affinities(const std::vector<std::pair<const char*, int>>& values) {
        // Overwrites rather than adds, and characters who are not listed keep the affinity they
        // had.
        for (const auto& [who, value] : values) {
            ram.GetMarovan(who)->affinity = value;
        }
    }
};

TEST_F(AffinityTest, ChangesAddUpInTheEpisodesVariableAndTheRecord) {
    // An earlier episode left 3 points. Two changes of 1 in episode 1 then bring the record to 3 +
    // 1 + 1 = 5, while the variable of episode 1 holds just its own 2.
    store.SetEpisodeVar(SEASON, 0, "$s06000_ella_affinity_trait", 3);
    NarrativeVarsRAM::Params params;
    params.bookID = SEASON;
    params.bookKey = BOOK;
    params.episodeID = 1;
    ram.LoadStoredVars(params, true);
    Stage({"ella"}, {});

    EXPECT_EQ(Play(&NarrativeCanvas::Command_Affinity, {"ella", "1"}), 1);
    // The name is matched without regard to case, so this adds to the same record as the line
    // before.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Affinity, {"Ella", "1"}), 1);
    EXPECT_EQ(ram.GetValue("$s06001_ella_affinity_trait").AsNumber(), 2);
    EXPECT_EQ(Affinity("ella"), 5);
    // The second marker joins the first instead of replacing it, so both are still under the root
    // here.
    EXPECT_EQ(Markers(0), 2u);
    EXPECT_EQ(AvatarIn(Slot(0))->playingAnim, AvatarExpresion::HAPPY);
}

TEST_F(AffinityTest, EachAmountShowsItsOwnMarkerAndFace) {
    struct Case {
        Words words;
        const char* marker;  // none: no marker, and the command completes at once
        AvatarExpresion face;
        int change;
    };
    // Dario holds the first slot throughout. Ella is off stage until the last case, whose "show"
    // puts her in the second, which is why the slot index below depends on the name.
    Stage({"dario"}, {});
    // Having a marker and changing the number are separate matters: 3 is added in full although no
    // marker goes with it, while "lots" is not a number and adds nothing.
    for (const Case& c : std::vector<Case>{
             {{"dario", "2"}, "Plus2(Clone)", AvatarExpresion::HAPPY, 2},
             {{"dario", "-1"}, "Minus1(Clone)", AvatarExpresion::SAD, -1},
             {{"dario", "-2"}, "Minus2(Clone)", AvatarExpresion::SAD, -2},
             {{"dario", "3"}, nullptr, AvatarExpresion::IDLE, 3},
             {{"dario", "lots"}, nullptr, AvatarExpresion::IDLE, 0},
             // Placed for the change, but with no marker to show there is nothing to wait for, and no face.
             {{"ella", "3", "show"}, nullptr, AvatarExpresion::NONE, 3},
         }) {
        const std::string label = c.words[0] + " " + c.words[1];
        // Markers left from the case before would be counted again in this one.
        for (const auto& slot : canvas.groupMarovans) {
            for (const auto& marker : slot->affinityRoot->Children()) {
                engine::Destroy(*marker);
            }
        }
        // Starting from IDLE makes a leftover face from the previous case impossible to mistake
        // for this one's, and an expected IDLE then means the command left the face alone.
        Slot(0).SetMarovanExpression("IDLE", false);
        Seconds(0.1);
        // The affinity carries over between cases, so each is judged by its difference. Dario's
        // total runs 2, 1, -1, 2, 2.
        const int before = Affinity(c.words[0].c_str());
        auto run = Start(&NarrativeCanvas::Command_Affinity, c.words);
        // With a marker the command is still pending when Start returns and completes within the
        // next 0.2 seconds. Without one it has completed already.
        EXPECT_EQ(run->completions, c.marker == nullptr ? 1 : 0) << label;
        Seconds(0.2);
        EXPECT_EQ(run->completions, 1) << label;
        EXPECT_EQ(Affinity(c.words[0].c_str()) - before, c.change) << label;
        const std::size_t slot = c.words[0] == "dario" ? 0 : 1;
        ASSERT_TRUE(Slot(slot).IsMarovan(c.words[0])) << label;
        EXPECT_EQ(AvatarIn(Slot(slot))->playingAnim, c.face) << label;
        ASSERT_EQ(Markers(slot), c.marker == nullptr ? 0u : 1u) << label;
        if (c.marker != nullptr) {
            EXPECT_EQ(MarkerName(slot), c.marker);
        }
    }
}

TEST_F(AffinityTest, ShowPlacesACharacterWhoIsNotOnStageBeforeTheMarker) {
    // The command is given "{$who}", which resolves to "Mia" and then matches mia, so variables
    // and letter case are both handled before the character is looked up.
    ram.SetValue("$who", "Mia");
    auto run = Start(&NarrativeCanvas::Command_Affinity, {"{$who}", "1", "SHOW"});
    EXPECT_EQ(OnStage(), (Strings{"mia", "-"}));
    // Placement comes first: she is already in the slot but has no marker yet. The marker is there
    // by 0.15 seconds, and completion follows between 0.15 and 0.35 seconds.
    EXPECT_EQ(Markers(0), 0u);
    Seconds(0.15);
    EXPECT_EQ(Markers(0), 1u);
    EXPECT_EQ(run->completions, 0);
    Seconds(0.2);
    EXPECT_EQ(run->completions, 1);
    EXPECT_EQ(Affinity("mia"), 1);

    // Without show, a character off stage only has the change.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Affinity, {"tobin", "2"}, 0), 1);
    EXPECT_EQ(OnStage(), (Strings{"mia", "-"}));
    EXPECT_EQ(Affinity("tobin"), 2);
}

TEST_F(AffinityTest, InReplayTheChangeIsKeptAndNothingShows) {
    Stage({"ella"}, {});
    Replaying();
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Affinity, {"ella", "1"}, 0), 1);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Explojis, {"ella", "HEARTEYES"}, 0), 1);
    // The reaction adds nothing to the number, so this 1 comes from the affinity command alone.
    EXPECT_EQ(Affinity("ella"), 1);
    EXPECT_EQ(Markers(0), 0u);
    // A couple is story state too.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_CoupleNoView, {"ella", "dario"}, 0), 1);
    EXPECT_EQ(ram.GetMarovan("ella")->couple, "dario");
}

TEST_F(AffinityTest, AMarkerWithParticlesGoesOnceTheyHaveDiedOut) {
    Stage({"ella"}, {});
    // The marker shown is a clone of this object, so the particles have to be added before the
    // command makes the copy.
    auto& particles = Slot(0).affinityMinus1->AddComponent<engine::motion::Particles>();
    // A looping effect would never die out. This one emits for 0.5 seconds and its last particle
    // lives 0.5 more, so it is over after about 1 second: the marker is still there at 0.5 and
    // gone by 2.
    particles.loop = false;
    particles.duration = 0.5f;
    particles.lifetime = {0.5f, 0.5f};
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Affinity, {"ella", "-1"}, 0.5), 1);
    EXPECT_EQ(Markers(0), 1u);
    Seconds(1.5);
    EXPECT_EQ(Markers(0), 0u);
}

TEST_F(AffinityTest, ExplojiShowsOnlyItsTwoReactions) {
    Stage({"ella"}, {});
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Explojis, {"ella", "heartEyes"}), 1);
    EXPECT_EQ(Markers(0), 0u);
    // This reaction uses the Plus1 marker, yet the affinity stays at 0 because a reaction is
    // display and not a change.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Explojis, {"ella", "STARSTRUCK"}), 1);
    ASSERT_EQ(Markers(0), 1u);
    EXPECT_EQ(MarkerName(0), "Plus1(Clone)");
    EXPECT_EQ(Affinity("ella"), 0);
    EXPECT_EQ(AvatarIn(Slot(0))->playingAnim, AvatarExpresion::NONE);  // no face was ever asked for
}

TEST_F(AffinityTest, CouplingWithThePlayerSetsThePartnerAndSavesTheProfile) {
    // The profile is started and the save gate opened before any couple is made, since the checks
    // below read the partner from the running game and then from the stored profile.
    AddDefaultProfile();
    Game& game = StartProfile();
    OpenSaveGate();
    Frames(1);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_CoupleNoView, {"ella", "dario"}), 1);
    // Ella is still with dario here. The new couple moves her to the player and clears dario's
    // side, so no one is left pointing at a partner who has moved on.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Couple, {"player", "ella"}), 1);
    EXPECT_EQ(game.Partner(BOOK), "ella");
    EXPECT_EQ(ram.GetMarovan("ella")->couple, "player");
    EXPECT_EQ(ram.GetMarovan("dario")->couple, std::nullopt);
    // The variable is the first name's, as the next episode relinks it.
    EXPECT_EQ(ram.GetValue("$s06001_player_couple_trait").AsString(), "ella");
    const auto stored = StoredProfile();
    // The next check dereferences the stored profile, so the test has to stop here if there is
    // none.
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->Dump().find("ella"), std::string::npos);

    // A couple without the player in it leaves the profile's partner as it was.
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Couple, {"mia", "tobin"}), 1);
    EXPECT_EQ(game.Partner(BOOK), "ella");
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Uncouple, {"mia"}), 1);
    // The states differ: the character named in the command gets the text "NONE", the former
    // partner's field is emptied, and a character who leaves gets "OUT".
    EXPECT_EQ(ram.GetMarovan("mia")->couple, "NONE");
    EXPECT_EQ(ram.GetMarovan("tobin")->couple, std::nullopt);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Leave, {"$nobody"}), 1);
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Leave, {"Tobin"}), 1);
    EXPECT_EQ(ram.GetMarovan("tobin")->couple, "OUT");
}

TEST_F(AffinityTest, ALiveCoupleWaitsForItsPopupToCloseAndAReplayedOneShowsNone) {
    // The content folder is mounted before the popup manager is initialized, as the live case
    // further down needs a real popup to open.
    assets.Mount(std::make_shared<engine::FolderSource>(
        "kit", std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
    PopupManager::Initialize();

    Replaying();
    EXPECT_EQ(Play(&NarrativeCanvas::Command_Couple, {"mia", "tobin"}, 0), 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_EQ(ram.GetMarovan("mia")->couple, "tobin");

    // Dropping the playback ends the replay, so the next command runs live.
    canvas.runtimeProgress.runtimePlayback.reset();
    const auto run = Start(&NarrativeCanvas::Command_Couple, {"ella", "dario"});
    // Two seconds go by without a completion, which shows that the command waits for the popup to
    // close and not for a timer.
    Seconds(2);
    EXPECT_EQ(PopupManager::FrontPopupName(), "PopupCouple");
    EXPECT_EQ(run->completions, 0);
    EXPECT_EQ(ram.GetMarovan("ella")->couple, "dario") << "the couple is made before the popup shows";
    EXPECT_TRUE(PopupManager::CloseFront());
    Seconds(1);
    EXPECT_EQ(run->completions, 1);
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(AffinityTest, AffinityExRanksTheNamedCharacters) {
    // Ranks run from the highest affinity down, among the named characters alone. For ella, mia
    // and dario the order is mia 9, ella 5, dario 1, so rank 2 is ella; tobin's 7 plays no part
    // there.
    Affinities({{"ella", 5}, {"mia", 9}, {"dario", 1}, {"tobin", 7}});
    struct Case {
        std::vector<Value> arguments;
        Value result;
    };
    // Rank 0 counts as the first and -1 as the last, and ranks beyond either end are clamped: 7
    // gives dario and -9 gives mia. Names after "NOT", in any case, are taken out of the ranking,
    // and unknown names are skipped.
    const std::vector<Case> cases = {
        {{2, "ella", "mia", "dario"}, "ella"},
        {{1, "ella", "mia", "dario"}, "mia"},
        {{0, "ella", "mia", "dario"}, "mia"},
        {{-1, "ella", "mia", "dario"}, "dario"},
        {{7, "ella", "mia", "dario"}, "dario"},
        {{-9, "ella", "mia", "dario"}, "mia"},
        {{"1", "ella", "mia", "NOT", "mia", "tobin"}, "ella"},
        {{1, "stranger", "ella"}, "ella"},
        // Nobody left to rank, or a rank that is no whole number: no answer.
        {{1, "ella", "not", "ella"}, Value()},
        {{1}, Value()},
        {{1.5f, "ella"}, Value()},
        {{"first", "ella"}, Value()},
        {{}, Value()},
    };
    for (const Case& c : cases) {
        const Value got = Call(&NarrativeCanvas::Function_AffinityEX, c.arguments);
        // The type is compared too, so an answer of equal content but another type does not pass.
        // The message checks for an empty list because the last case has no rank to print.
        EXPECT_TRUE(got.Equals(c.result) && got.GetType() == c.result.GetType())
            << got.ToString() << " for " << c.arguments.size() << " arguments, rank "
            << (c.arguments.empty() ? "" : c.arguments[0].AsString());
    }
}

TEST_F(AffinityTest, ComparisonsChooseOnTiesAsScriptsExpect) {
    // Ella and mia are tied on purpose for the cases below: the minimum returns the first of them
    // and the maximum the second.
    Affinities({{"ella", 4}, {"mia", 4}, {"dario", 6}});
    struct Case {
        Function function;
        std::vector<Value> arguments;
        Value result;
    };
    // The number functions return the winner's position, counted from 0, so Max2 of 5 and 3 gives
    // 0. Ties differ by function: 3 and 3 gives 1 from Max2 but 0 from Min2, while 2, 2 and 5
    // gives 1 from Min3. Too few numbers still give a position. Names come back spelled as they
    // were passed, and an unknown one leaves no answer.
    for (const Case& c : std::vector<Case>{
             {&NarrativeCanvas::Function_Max2, {5, 3}, 0},
             {&NarrativeCanvas::Function_Max2, {3, 3}, 1},
             {&NarrativeCanvas::Function_Min2, {5, 3}, 1},
             {&NarrativeCanvas::Function_Min2, {3, 3}, 0},
             {&NarrativeCanvas::Function_Max3, {4, 4, 1}, 1},
             {&NarrativeCanvas::Function_Max3, {1, 2, 2}, 2},
             {&NarrativeCanvas::Function_Min3, {2, 2, 5}, 1},
             {&NarrativeCanvas::Function_Min3, {5, "1", 3}, 1},
             {&NarrativeCanvas::Function_Max3, {4, 4}, 2},
             {&NarrativeCanvas::Function_Min2, {4}, 0},
             {&NarrativeCanvas::Function_MinAffinity, {"ella", "mia"}, "ella"},
             {&NarrativeCanvas::Function_MaxAffinity, {"ella", "mia"}, "mia"},
             {&NarrativeCanvas::Function_MaxAffinity, {"Dario", "ella"}, "Dario"},
             {&NarrativeCanvas::Function_MinAffinity, {"ella", "stranger"}, Value()},
             {&NarrativeCanvas::Function_TraitAffinity, {"dario"}, 6},
             {&NarrativeCanvas::Function_TraitAffinity, {"stranger"}, Value()},
             {&NarrativeCanvas::Function_Trait, {"female", "ella"}, true},
             {&NarrativeCanvas::Function_Trait, {"height", "ella"}, Value()},
             {&NarrativeCanvas::Function_Trait, {"female", "player"}, Value()},
         }) {
        const Value got = Call(c.function, c.arguments);
        EXPECT_TRUE(got.Equals(c.result) && got.GetType() == c.result.GetType())
            << got.ToString() << " instead of " << c.result.ToString();
    }
}

TEST_F(AffinityTest, TextFunctionsFormatNamesAndHashtags) {
    // Each word gets a capital and the rest of it is lowered, accented letters included. Leading
    // spaces are kept, not trimmed.
    for (const auto& [text, formatted] : std::vector<std::pair<const char*, const char*>>{
             {"mARIA deL mar", "Maria Del Mar"},
             {"  ella", "  Ella"},
             {"élodie ÉCLAIR", "Élodie Éclair"},
             {"", ""},
         }) {
        EXPECT_EQ(Call(&NarrativeCanvas::Function_Name, {Value(text)}).AsString(), formatted);
    }
    // The function adds the # itself, inside the colour tag, so scripts pass the bare word.
    EXPECT_EQ(Call(&NarrativeCanvas::Function_HashTag, {Value("villa")}).AsString(), "<color=#6767ff>#villa</color>");
}

TEST_F(AffinityTest, CommandsWithTooFewWordsCompleteAndChangeNothing) {
    // Each row stops short of what its command needs. Affinity, explojis and the two couple
    // commands take at least two words, the others at least one.
    ExpectEachChangesNothing({
        {&NarrativeCanvas::Command_Affinity, {}},
        {&NarrativeCanvas::Command_Affinity, {"ella"}},
        {&NarrativeCanvas::Command_Explojis, {}},
        {&NarrativeCanvas::Command_Explojis, {"ella"}},
        {&NarrativeCanvas::Command_Couple, {"ella"}},
        {&NarrativeCanvas::Command_CoupleNoView, {"ella"}},
        {&NarrativeCanvas::Command_Uncouple, {}},
        {&NarrativeCanvas::Command_Leave, {}},
        {&NarrativeCanvas::Command_ResetAffinity, {}},
    });
}

}  // namespace
}  // namespace core::testing
