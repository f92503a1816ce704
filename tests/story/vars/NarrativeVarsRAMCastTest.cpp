/*
 * Plays episodes of one season against a shared NarrativeVars store and checks the records
 * NarrativeVarsRAM keeps about each contestant: affinity, couple, traits and character cards. A
 * change made while playing updates a record and also writes a variable; SaveLevelVars moves the
 * variables to the store, and the next Play rebuilds the records from them. Many tests therefore
 * compare the state while playing with the state after a save and a load. Variables that a script
 * or the store sets directly reach the records only through such a load.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/cast/Marovans.h"
#include "base/Json.h"
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "engine/scene/Object.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"

namespace core {
namespace {

// Appears in the variable names as two digits followed by three for the episode: "$s06001_"
// belongs to season 6, episode 1.
constexpr int SEASON = 6;

// A season's cast, and the storage of its episodes over one story-variables store.
class CastRecordsTest : public testing::CoreTest {
protected:
    CastRecordsTest() {
        // The four differ in what they define: rosa has a trait of her own, dario is male, ines
        // has nothing, and tobin defines a name and an affinity that compete with the built-in
        // ones.
        for (const char* json : {R"({"name":"rosa","traits":{"female":true,"jealous":1}})",
                                 R"({"name":"dario","traits":{"female":false}})", R"({"name":"ines","traits":{}})",
                                 R"({"name":"tobin","traits":{"name":"Mr T","affinity":"high"}})"}) {
            book.push_back(MarovanDefinition::FromJson(base::Json::Parse(json)));
        }
        cast.AddAvatarList(&book, "sunvara_6");
    }

    // Starts an episode with what earlier episodes have stored. Anything not saved with
    // SaveLevelVars before this call is missing from the records afterwards.
    void Play(int episode) {
        NarrativeVarsRAM::Params params;
        params.bookID = SEASON;
        params.bookKey = "sunvara_6";
        params.episodeID = episode;
        ram.LoadStoredVars(params, true);
    }
    // The couple of every contestant that has one.
    std::map<std::string, std::string> Couples() {
        std::map<std::string, std::string> couples;
        for (const MarovanPtr& member : book) {
            if (const auto couple = ram.GetMarovan(member->name)->couple) {
                couples[member->name] = *couple;
            }
        }
        return couples;
    }
    int Affinity(const char* who) { return ram.GetMarovan(who)->affinity; }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Marovans& cast = root.AddComponent<Marovans>();
    NarrativeVars& store = root.AddComponent<NarrativeVars>();
    NarrativeVarsRAM& ram = root.AddComponent<NarrativeVarsRAM>();
    std::vector<MarovanPtr> book;
};

TEST_F(CastRecordsTest, AffinityVariablesHoldTheEpisodesTotalAndReloadToTheSameAffinity) {
    // Stored under episode 0, so the 3 is already part of the affinity when episode 1 starts.
    store.SetEpisodeVar(SEASON, 0, "$s06000_rosa_affinity_trait", 3);
    Play(1);
    EXPECT_EQ(Affinity("rosa"), 3);

    // The first change in an episode has no earlier total to add to, hence no accumulator entry.
    // The second finds the 1 and logs it. The variable then holds 2, this episode's share, while
    // the record holds 3 + 2 = 5.
    ram.AddTrait("affinity", "Rosa", 1);
    EXPECT_FALSE(Logged("Affinity Acumulator:"));
    ram.AddTrait("Affinity", "rosa", 1);
    EXPECT_TRUE(Logged("Affinity Acumulator:1"));
    EXPECT_EQ(ram.GetValue("$s06001_rosa_affinity_trait").AsNumber(), 2);
    EXPECT_EQ(Affinity("rosa"), 5);

    ram.AddTrait("affinity", "dario", 2);
    ram.AddTrait("affinity", "dario", -2);
    EXPECT_EQ(ram.GetValue("$s06001_dario_affinity_trait").AsNumber(), 0);
    EXPECT_EQ(Affinity("dario"), 0);
    lines->clear();
    ram.AddTrait("affinity", "dario", 4);  // a zero total starts again without the accumulator
    EXPECT_FALSE(Logged("Affinity Acumulator:"));

    ram.SetValue("$partner", "ines");
    // A name starting with "$" is looked up as a variable, in any letter case, so this change goes
    // to ines.
    ram.AddTrait("affinity", "$PARTNER", -1);
    EXPECT_EQ(Affinity("ines"), -1);
    ram.AddTrait("affinity", "$nobody", 1);  // the literal name: stored, but no one's affinity
    EXPECT_TRUE(Logged("Unable to find VAR: $nobody"));
    EXPECT_TRUE(Logged("CAN'T SET TRAIT AFFINITY FOR MAROVAN: $nobody"));
    EXPECT_TRUE(ram.ExistValue("$s06001_$nobody_affinity_trait"));
    // A change without a name must be tolerated; the checks after the reload show that the other
    // records are unharmed.
    ram.AddTrait("affinity", std::nullopt, 1);

    ram.SaveLevelVars();
    Play(2);
    // The reload adds the totals of both episodes: 3 from episode 0 and 2 from episode 1. Had the
    // variable held 5, the sum would come out as 8.
    EXPECT_EQ(Affinity("rosa"), 5);
    EXPECT_EQ(Affinity("dario"), 4);
    EXPECT_EQ(Affinity("ines"), -1);
}

TEST_F(CastRecordsTest, StoredTraitVariablesRebuildTheRecordsInOrder) {
    struct Case {
        const char* name;
        base::Json value;
        int rosa;  // rosa's affinity change
        const char* logged = nullptr;
    };
    // Numbers may come as text with spaces and a sign, fractions are cut off (2.5 counts as 2) and
    // true counts as 1. Text that is no number, and 3e12, which does not fit an int, are logged
    // and change nothing. The remaining names have one part too many, another trait, no trait
    // ending or an undefined contestant, and must not touch rosa's affinity either.
    const Case cases[] = {
        {"$s06000_rosa_affinity_trait", 2, 2},
        {"$S06000_ROSA_AFFINITY_TRAIT", 1, 1},
        {"$s06000_rosa_affinity_trait", " +4 ", 4},
        {"$s06000_rosa_affinity_trait", 2.5, 2},
        {"$s06000_rosa_affinity_trait", true, 1},
        {"$s06000_rosa_affinity_trait", "lots", 0, "Exception setting Trait:"},
        {"$s06000_rosa_affinity_trait", 3e12, 0, "Exception setting Trait:"},
        {"$s06000_rosa_big_affinity_trait", 5, 0, "INVALID TRAIT VAR > $s06000_rosa_big_affinity_trait"},
        {"$s06000_rosa_mood_trait", 5, 0},
        {"$s06000_rosa_affinity", 5, 0},
        {"$s06000_zed_affinity_trait", 5, 0, "CAN'T FIND DEF MAROVAN: zed"},
        {"$s06000_rosa_couple_trait", nullptr, 0, "Exception setting Trait:"},
    };
    for (const Case& c : cases) {
        // The cases use several variable names, so without clearing, the values of earlier cases
        // would be added to this one.
        store.ClearEpisode(SEASON, 0);
        store.SetEpisodeVar(SEASON, 0, c.name, c.value);
        lines->clear();
        Play(1);
        EXPECT_EQ(Affinity("rosa"), c.rosa) << c.name << " = " << c.value.Dump();
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged)) << c.name << " = " << c.value.Dump();
        }
    }

    // A script that sets a trait variable itself changes the records only from the next episode on.
    ram.SetValue("$s06001_rosa_affinity_trait", 7.0F);
    ram.SetValue("$s06001_rosa_couple_trait", "dario");
    // Still the value from the load of the last case, where rosa's affinity was 0.
    EXPECT_EQ(Affinity("rosa"), 0);
    EXPECT_FALSE(ram.GetMarovan("rosa")->couple);
    ram.SaveLevelVars();
    Play(2);
    EXPECT_EQ(Affinity("rosa"), 7);
    // Only rosa's variable was set; the load links the couple on both sides.
    EXPECT_EQ(ram.GetMarovan("dario")->couple, "rosa");
}

TEST_F(CastRecordsTest, CouplesRelinkAndReloadAsTheyWereLastMade) {
    struct Step {
        const char* who;
        const char* partner;
    };
    struct Case {
        std::vector<Step> steps;
        std::map<std::string, std::string> couples;
    };
    // A new couple frees the former partner of each side. In the second case rosa leaves dario for
    // ines, then ines leaves rosa for tobin, so only the last pair remains. "NONE", "OUT" and
    // "player" are kept as one-sided values: the former partner loses the link, and the player has
    // no record to link back. Given as the first name, the player is stored on the contestant
    // instead.
    const Case cases[] = {
        {{{"rosa", "dario"}, {"rosa", "ines"}}, {{"rosa", "ines"}, {"ines", "rosa"}}},
        {{{"rosa", "dario"}, {"rosa", "ines"}, {"ines", "tobin"}}, {{"ines", "tobin"}, {"tobin", "ines"}}},
        // The latest couple holds although the couple variable of one of its pair was first set earlier.
        {{{"rosa", "dario"}, {"ines", "tobin"}, {"rosa", "tobin"}}, {{"rosa", "tobin"}, {"tobin", "rosa"}}},
        {{{"rosa", "dario"}, {"ines", "tobin"}, {"dario", "tobin"}, {"rosa", "ines"}},
         {{"rosa", "ines"}, {"ines", "rosa"}, {"dario", "tobin"}, {"tobin", "dario"}}},
        {{{"rosa", "dario"}, {"rosa", "NONE"}}, {{"rosa", "NONE"}}},
        {{{"rosa", "dario"}, {"dario", "OUT"}}, {{"dario", "OUT"}}},
        {{{"rosa", "dario"}, {"rosa", "player"}}, {{"rosa", "player"}}},
        {{{"rosa", "dario"}, {"player", "dario"}}, {{"dario", "player"}}},
    };
    for (const Case& c : cases) {
        store.ClearEpisode(SEASON, 0);
        // Loads after the clearing, so that each case starts with no couples.
        Play(0);
        std::string story;
        for (const Step& step : c.steps) {
            ram.SetStringTrait("couple", step.who, step.partner);
            story += std::string(step.who) + "+" + step.partner + " ";
        }
        EXPECT_EQ(Couples(), c.couples) << story << "while playing";
        ram.SaveLevelVars();
        Play(1);
        // The same map is expected after the reload, so the stored variables must carry the order
        // in which the couples were made and not only the names.
        EXPECT_EQ(Couples(), c.couples) << story << "in the next episode";
    }
}

// Only each contestant's last couple value is stored, so a partner freed in passing is coupled again on reload.
TEST_F(CastRecordsTest, AFormerCoupleFreedInPassingComesBackInTheNextEpisode) {
    store.SetEpisodeVar(SEASON, 0, "$s06000_dario_couple_trait", "ines");
    Play(1);
    // Takes dario away from ines, who is left with no couple. The next line frees dario as well,
    // which leaves rosa's mark as the only value.
    ram.SetStringTrait("couple", "rosa", "dario");
    ram.SetStringTrait("couple", "rosa", "NONE");
    EXPECT_EQ(Couples(), (std::map<std::string, std::string>{{"rosa", "NONE"}})) << "while playing";
    ram.SaveLevelVars();
    Play(2);
    // The load links dario and ines again from episode 0. Episode 1 holds only rosa's last value,
    // "NONE", so nothing tells the load that dario was taken in between.
    EXPECT_EQ(Couples(), (std::map<std::string, std::string>{{"rosa", "NONE"}, {"dario", "ines"}, {"ines", "dario"}}))
        << "in the next episode";
}

TEST_F(CastRecordsTest, RecordsExistForDefinedContestantsOnly) {
    Play(1);
    ram.SetValue("$partner", "Rosa");
    const NarrativeVarMarovanPtr rosa = ram.GetMarovan("rosa");
    ASSERT_TRUE(rosa);
    // Compares the pointers: a name given through a variable leads to the same record and not to a
    // copy.
    EXPECT_EQ(ram.GetMarovan("$PARTNER"), rosa);
    EXPECT_EQ(rosa->definition->name, "rosa");

    lines->clear();
    // The marks are valid couple values but no contestants, so asking for them gives null without
    // a log entry, unlike an unknown name.
    for (const char* mark : {"OUT", "none", "Player"}) {
        EXPECT_FALSE(ram.GetMarovan(mark)) << mark;
    }
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(ram.GetMarovan("Zed"));
    EXPECT_TRUE(Logged("CAN'T FIND DEF MAROVAN: zed"));
    EXPECT_FALSE(ram.GetMarovan(std::nullopt));
    EXPECT_TRUE(Logged("CAN'T FIND MAROVAN null"));
    EXPECT_FALSE(ram.SetNewCouple("zed", "rosa", "$s06001"));
    // Records are made when asked for: four contestants are defined, yet only rosa has one, and
    // the failed calls before this have added none.
    EXPECT_EQ(ram.MarovanRecords().size(), 1u);

    ram.AddTrait("affinity", "rosa", 2);
    const std::string overlay = ram.DebugViewText();
    EXPECT_NE(overlay.find(R"(<color=#800080ff><b>rosa</b></color> {"affinity":2,"couple":null,"definition":{)"
                           R"("name":"rosa")"),
              std::string::npos)
        << overlay;
    // The record has to stand between the two headings, which pins the section it is printed in.
    EXPECT_LT(overlay.find("MAROVANS"), overlay.find("<b>rosa</b>"));
    EXPECT_LT(overlay.find("<b>rosa</b>"), overlay.find("HISTORY"));

    ram.Reset();
    EXPECT_TRUE(ram.MarovanRecords().empty());
    // The record is shared, so the pointer taken earlier keeps it alive after Reset has dropped
    // its own.
    EXPECT_EQ(rosa->affinity, 2) << "a record held elsewhere outlives the reset";
}

TEST_F(CastRecordsTest, CoupleMarks) {
    struct Case {
        std::optional<std::string> couple;
        bool coupled, withPlayer;
    };
    // "NONE" and "OUT" mean not coupled, in any letter case. "PLAYER" counts as a couple in both
    // questions, while a contestant's name such as "dario" counts only in the first.
    const Case cases[] = {
        {std::nullopt, false, false}, {"NONE", false, false}, {"none", false, false}, {"OUT", false, false},
        {"PLAYER", true, true},       {"player", true, true}, {"dario", true, false},
    };
    for (const Case& c : cases) {
        NarrativeVarMarovan record;
        record.couple = c.couple;
        EXPECT_EQ(record.IsCoupled(), c.coupled) << c.couple.value_or("null");
        EXPECT_EQ(record.IsCoupledWithPlayer(), c.withPlayer) << c.couple.value_or("null");
    }
}

TEST_F(CastRecordsTest, TraitsComeFromTheDefinitionThenTheRecord) {
    auto& language = root.AddComponent<Language>();
    App::State()._language = &language;
    // The table must exist before LoadLanguage reads it. The pronoun keys carry the gender, which
    // is chosen by a contestant's female trait.
    AddContent("Data/Languages/QORM2-InGame - EN.csv",
               "KEY,VALUE\npronouns.female.her,her\npronouns.female.she,she\npronouns.male.hers,his\n");
    ASSERT_TRUE(App::LoadLanguage());
    Play(1);
    ram.AddTrait("affinity", "rosa", 4);
    struct Case {
        const char *who, *trait;
        dialogue::Value value;
    };
    // A pronoun follows the case of the request: "her" stays small, while "Her" and "SHE" come
    // back with one capital. For dario, "hers" gives "his" from the male keys. A value in the
    // definition wins over the built-in one: tobin's affinity is the text "high" and not a number,
    // whereas rosa's comes from the record. An unknown trait gives a default Value.
    const Case cases[] = {
        {"rosa", "Her", "Her"},    {"rosa", "her", "her"},        {"rosa", "SHE", "She"},
        {"dario", "hers", "his"},  {"rosa", "name", "Rosa"},      {"rosa", "Affinity", 4},
        {"rosa", "jealous", 1},    {"rosa", "female", true},      {"rosa", "height", dialogue::Value()},
        {"tobin", "name", "Mr T"}, {"tobin", "affinity", "high"},
    };
    for (const Case& c : cases) {
        const dialogue::Value trait = ram.GetMarovan(c.who)->GetTrait(c.trait);
        // The type is checked as well, so that the number 1 and the value true cannot be mistaken
        // for each other, whatever Equals accepts.
        EXPECT_EQ(trait.GetType(), c.value.GetType()) << c.who << " " << c.trait;
        EXPECT_TRUE(trait.Equals(c.value)) << c.who << " " << c.trait << ": " << trait.ToString();
    }
}

TEST_F(CastRecordsTest, CardsJoinTheTableWhenTheVariablesLoad) {
    store.SetEpisodeVar(SEASON, 0, "$s06000_ryan_card", "ryan;Lifeguard");
    store.SetEpisodeVar(SEASON, 1, "$s06001_ryan_card", "ryan;Head lifeguard;Surfs");  // the latest wins
    store.SetEpisodeVar(SEASON, 1, "$s06001_extra1_card", "extra1;Waiter");
    // The underscore inside the name makes the key ambiguous, so it is rejected. The number stored
    // for nina below is no text to split and is logged as an error.
    store.SetEpisodeVar(SEASON, 1, "$s06001_a_b_card", "a_b;Broken");
    store.SetEpisodeVar(SEASON, 1, "$s06001_nina_card", 3);
    Play(2);
    // Only ryan's card is in the table: extra1 stays a plain variable without a card or an
    // expected log entry, and the other two are faulty.
    ASSERT_EQ(ram.CharacterCards().size(), 1u);
    EXPECT_EQ(ram.CharacterCards().Find("ryan")->lines, (std::vector<std::string>{"Head lifeguard", "Surfs"}));
    EXPECT_TRUE(ram.ExistValue("$s06001_extra1_card"));
    EXPECT_TRUE(Logged("INVALID CHARACTER-CARD VAR > $s06001_a_b_card"));
    EXPECT_TRUE(Logged("! Error updating Card Change. Key = $s06001_nina_card\n"));

    ram.SetValue("$partner", "Nolan");
    // The parts are split at the semicolons and trimmed, and an empty part is kept as an empty
    // line. $Partner is replaced by its value before the variable is named, which uses the
    // lower-case form "nolan" while the stored text keeps "Nolan".
    const std::optional<BookCharacterCard> nolan = ram.AddCharacterCard(" $Partner ; Barman ;; likes jazz");
    ASSERT_TRUE(nolan);
    EXPECT_EQ(nolan->keyName, "Nolan");
    EXPECT_EQ(nolan->lines, (std::vector<std::string>{"Barman", "", "likes jazz"}));
    EXPECT_EQ(ram.GetValue("$s06002_nolan_card").AsString(), "Nolan;Barman;;likes jazz");
    ASSERT_TRUE(ram.AddCharacterCard("Ryan;Captain"));
    EXPECT_EQ(ram.CharacterCards().size(), 1u) << "the running table waits for the next load";
    EXPECT_FALSE(ram.AddCharacterCard(std::nullopt));
    EXPECT_TRUE(Logged("Invalid Character card:"));
    ram.SetValue("$blank", "");
    // A card needs a name after trimming and after a variable has been replaced. The log shows the
    // text as it was given, which helps to find the line in the script.
    for (const char* keyless : {" ;Barman", "$blank;Barman"}) {
        lines->clear();
        EXPECT_FALSE(ram.AddCharacterCard(keyless)) << keyless;
        EXPECT_TRUE(Logged(std::string("Invalid Character card:") + keyless)) << keyless;
    }
    EXPECT_FALSE(ram.ExistValue("$s06002__card")) << "a card of no one is not stored";

    ram.SaveLevelVars();
    Play(3);
    // The key comes back in lower case although "Nolan" was stored; the lines keep their case and
    // the empty one is still there.
    EXPECT_EQ(ram.CharacterCards().Find("nolan")->GetPack(), "nolan;Barman;;likes jazz");
    // The card added in episode 2 replaces the one from episode 1 completely, so "Surfs" is gone.
    EXPECT_EQ(ram.CharacterCards().Find("ryan")->GetPack(), "ryan;Captain");
    EXPECT_EQ(ram.CharacterCards().size(), 2u);
}

}  // namespace
}  // namespace core
