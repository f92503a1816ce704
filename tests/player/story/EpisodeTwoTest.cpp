// The second episode of the default book, played by the story player after the first one: what the first
// episode left (its choices, the affinities and couples of its cast) is put in the story-variables store as the
// first episode stores it, the second episode is compiled from its script and played from its start on a stage
// with the player's slot and the choice buttons, and the lines it shows tell which branches it took.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "story/vars/NarrativeVars.h"
#include "tests/player/story/BookEpisodeFixture.h"

namespace core::testing {
namespace {

constexpr int SEASON = BookEpisodeTest::SEASON;

// One way through the first episode, as its choices and its affinity and couple commands store it.
struct FirstEpisode {
    bool male;
    std::string arrival, pool;
    bool tower;
    std::string phone, partner;

    // Each choice's affinity change, added up per character as the episode's trait variables hold them.
    std::map<std::string, int> Affinities() const {
        std::map<std::string, int> sums;
        sums["mireille"] += arrival == "charm" ? 1 : arrival == "joke" ? -1 : 0;
        sums[pool] += 1;
        sums["ines"] += tower ? -1 : 1;
        sums["mireille"] += phone == "basket" ? 1 : 0;
        sums[partner] += 1;
        return sums;
    }
    void Store(NarrativeVars& store) const {
        const auto set = [&store](const std::string& name, base::Json value) {
            store.SetEpisodeVar(SEASON, 1, "$s06001_" + name, std::move(value));
        };
        set("male", male);
        set("arrival", arrival);
        set("pool", pool);
        set("tower", tower);
        set("phone", phone);
        set("partner", partner);
        set("dario_couple_trait", "ines");
        set("ines_couple_trait", "dario");
        set(partner + "_couple_trait", "player");
        for (const auto& [who, sum] : Affinities()) {
            if (sum != 0) {
                set(who + "_affinity_trait", sum);
            }
        }
    }
};

class EpisodeTwoTest : public BookEpisodeTest {
protected:
    EpisodeTwoTest() { Load(2); }
};

TEST_F(EpisodeTwoTest, TheSecondEpisodeFollowsTheFirstEpisodesChoicesAndItsCast) {
    struct Case {
        const char* name;
        FirstEpisode first;
        std::vector<int> choices;           // the door, the dessert, the eighth chair
        std::vector<std::string> shown;     // lines that only this way through shows
        std::vector<std::string> notShown;  // lines of the other branches
        std::map<std::string, std::string> stored;
        bool paid;  // the premium dessert
    };
    const std::vector<Case> cases = {
        // Mireille likes the player best, Ines lost the tower, the partner is outgoing, Soraya beats Lucan.
        {"tower and Mireille",
         {true, "charm", "soraya", true, "basket", "mireille"},
         {0, 1, 1},
         {"tower balcony", "place card, Mr Robin", "Unknown number. I labelled it Unknown.",
          "Mireille has saved you a seat", "drafted an appeal", "charming before coffee", "the hat drew us as a pair",
          "list of the lists", "negotiate oven time", "Slice a melon", "If the ghost sits down",
          "A melon! Honest food.", "pour O a glass of water", "locked the wrong one", "The butler lied again"},
         {"water heater hums", "sunglasses case", "Sit by me", "barbecue", "club member"},
         {{"$s06002_door", R"("locked")"},
          {"$s06002_favourite", R"("mireille")"},
          {"$s06002_dessert", R"("melon")"},
          {"$s06002_chair", R"("empty")"},
          {"$s06002_mireille_affinity_trait", "2"}},
         false},
        // Tobin likes the player best, Ines kept the tower, the partner is quiet, Soraya and Lucan tie.
        {"box room and Tobin",
         {false, "joke", "tobin", false, "pocket", "tobin"},
         {1, 2, 2},
         {"water heater hums", "place card, Ms Robin", "sunglasses case", "I oiled it", "Tobin has saved you a seat",
          "Sit by me", "no surprises today", "Brought the hammer", "barbecue", "price sticker", "not scared of ghosts",
          "bakery by the harbour", "Slip the place card", "oiled the gate at one in the morning"},
         {"tower balcony", "drafted an appeal", "negotiate oven time", "club member", "The butler lied again"},
         {{"$s06002_door", R"("peek")"},
          {"$s06002_favourite", R"("tobin")"},
          {"$s06002_dessert", R"("village")"},
          {"$s06002_chair", R"("card")"}},
         false},
        // The premium tart with a quiet partner who is the favourite; Dario is jealous of its praise.
        {"the tart with Soraya",
         {true, "letter", "soraya", true, "basket", "soraya"},
         {2, 0, 0},
         {"Y what?", "Soraya has saved you a seat", "Two letters from O", "read the recipe twice", "barbecue",
          "smelling of lemons and victory", "This is my tart", "writing your names down", "If the ghost sits down",
          "Sit in O's chair", "texted me a menu"},
         {"Rule three, I cook alone", "Honest food"},
         {{"$s06002_door", R"("reply")"},
          {"$s06002_favourite", R"("soraya")"},
          {"$s06002_dessert", R"("tart")"},
          {"$s06002_chair", R"("sit")"},
          {"$s06002_soraya_affinity_trait", "2"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->Reset();
        game->SetGems(100);
        c.first.Store(*store);
        const std::string shown = Play(c.choices);
        ExpectLines(shown, c.shown, c.notShown);
        EXPECT_NE(shown.find("The fish, as fish do, says nothing."), std::string::npos) << "played to the end";
        ExpectStored(c.stored);
        EXPECT_EQ(game->Gems() < 100, c.paid);
        CloseStory();
    }
}

}  // namespace
}  // namespace core::testing
