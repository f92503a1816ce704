// The fifth episode of the default book, the last one released, played by the story player after the first four:
// what they left is put in the story-variables store as they store it, the fifth episode is compiled from its
// script and played from its start, and every choice is made through the option the story player offers for it (a
// choice button or a pin of the beach house's map). The wardrobe it opens is left at once. The lines it showed tell
// which branches it took; the stored variables and the gems tell what it leaves for the next episode.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/vars/NarrativeVars.h"
#include "tests/player/story/BookEpisodeFixture.h"

namespace core::testing {
namespace {

constexpr int SEASON = BookEpisodeTest::SEASON;

// What the first four episodes leave, as their choices and their couple commands store it.
struct EarlierEpisodes {
    bool tower;
    std::string chair;                        // the second episode's eighth chair
    std::string day, casa, clue, swim, date;  // the third episode's day, beach house room, clue, swim and plan
    std::string shirt, gift, red;             // the fourth episode's shirt, village gift and red outfit

    void Store(NarrativeVars& store) const {
        const auto in = [&store](int episode, const std::string& name, base::Json value) {
            store.SetEpisodeVar(SEASON, episode, name, std::move(value));
        };
        in(1, "$s06001_male", false);
        in(1, "$s06001_partner", "lucan");
        in(1, "$s06001_tower", tower);
        in(1, "$s06001_dario_couple_trait", "ines");
        in(1, "$s06001_ines_couple_trait", "dario");
        in(2, "$s06002_chair", chair);
        in(3, "$s06003_day", day);
        in(3, "$s06003_raft", BookEpisodeTest::RAFT);
        in(3, "$s06003_casa", casa);
        in(3, "$s06003_clue", clue);
        in(3, "$s06003_swim", swim);
        in(3, "$s06003_date", date);
        in(3, "$s06003_" + swim + "_couple_trait", "player");
        in(4, "$s06004_shirt", shirt);
        in(4, "$s06004_gift", gift);
        in(4, "$s06004_red", red);
    }
};

class EpisodeFiveTest : public BookEpisodeTest {
protected:
    EpisodeFiveTest() {
        if (PopupManager::Instance() == nullptr) {
            PopupManager::Initialize();
        }
        // The player dresses for the ball and leaves the wardrobe as it opens.
        NarrativeCanvas::closetOpener = [this](std::string_view, AvatarDress, NarrativeCanvas::Completion loaded,
                                               NarrativeCanvas::ClosetReturn back) {
            ++wardrobeVisits;
            loaded();
            back(nullptr);
        };
    }
    ~EpisodeFiveTest() override { NarrativeCanvas::closetOpener = nullptr; }

    int wardrobeVisits = 0;
};

TEST_F(EpisodeFiveTest, TheLastReleasedEpisodeFollowsTheEarlierChoicesAndLeavesItsOwn) {
    struct Case {
        const char* name;
        EarlierEpisodes earlier;
        std::vector<int> choices;           // the flag, the crew, the race, the beach house's pin, the dance
        std::vector<std::string> shown;     // lines that only this way through shows
        std::vector<std::string> notShown;  // lines of the other branches
        std::map<std::string, std::string> stored;
        int paid;  // gems
    };
    const std::vector<Case> cases = {
        // The shirt flies, Ines crews, the raft wins through the rocks (paid), the kitchen, the pier (paid).
        {"the win and the pier",
         {true, "sit", "beach", "kitchen", "boat", "tobin", "cliff", "wear", "pearls", "bought"},
         {0, 0, 0, 0, 0},
         {"just back from the cliff walk with Tobin", "I'm wearing it", "My shirt, on my mast", "Rule eleven",
          "Boat seven is stealing our wind", "The little light I saw from the roof", "one oar left like a salute",
          "The Lantern Queen came first", "just like the old days", "The red outfit has waited all day",
          "Now that is a ball outfit", "He promised me this fish", "the same neat hand as the invitation",
          "Don't dance much", "I give Tobin the pearls", "The first rocket goes up",
          "Whoever you are, O, I'll be there"},
         {"I'll ride with the harbour master", "the whole beach clapped", "A hand in a sailing glove",
          "Brave. Understated", "the shopping list"},
         {{"$s06005_flag", R"("shirt")"},
          {"$s06005_crew", R"("ines")"},
          {"$s06005_race", R"("won")"},
          {"$s06005_ball", R"("kitchen")"},
          {"$s06005_dance", R"("pier")"},
          {"$s06005_tobin_affinity_trait", "3"},
          {"$s06005_dario_affinity_trait", "1"},
          {"$s06005_ines_affinity_trait", "1"}},
         20 + 10},
        // A tea towel, Lucan, back for the rower's oar, the guest book, a dance in the crowd; no gift was bought.
        {"the oar and the guest book",
         {false, "card", "pool", "lounge", "guestbook", "soraya", "market", "fold", "", "returned"},
         {1, 1, 1, 1, 1},
         {"the night market with Soraya", "still folded", "Lemons of the Coast", "I promise I won't row",
          "ride with the harbour master", "We're actually moving", "wearing a sun hat", "A hand in a sailing glove",
          "the whole beach clapped", "You haven't changed a bit", "Something grander for the ball",
          "Brave. Understated", "Ten summers of blank pages", "The same hand", "I don't really dance",
          "I give Soraya a lemon", "We tread on Ines", "So much for the night market",
          "Whoever you are, O, I'll be there"},
         {"My brother's shirt", "Now that is a ball outfit", "I give Soraya the"},
         {{"$s06005_flag", R"("towel")"},
          {"$s06005_crew", R"("lucan")"},
          {"$s06005_race", R"("helped")"},
          {"$s06005_ball", R"("lounge")"},
          {"$s06005_dance", R"("crowd")"},
          {"$s06005_soraya_affinity_trait", "2"}},
         0},
        // The house's shirt, Soraya reads the wind, the raft sails with the fleet, the roof, the steps.
        {"the fleet and the roof",
         {false, "empty", "terrace", "rooftop", "list", "mireille", "cliff", "fold", "shades", "returned"},
         {0, 2, 2, 2, 2},
         {"A shirt of the house", "book of knots", "The wind turns at the point", "rowing like they know the bay",
          "Seventh of twelve", "I was watching too", "The water heater hums the march", "Storm. Tomorrow.",
          "I put you on my dance card", "I give Mireille the sunglasses", "We sit on the steps"},
         {"Ines. Loopholes", "tide table", "So much for the night market"},
         {{"$s06005_flag", R"("shirt")"},
          {"$s06005_crew", R"("soraya")"},
          {"$s06005_race", R"("fleet")"},
          {"$s06005_ball", R"("rooftop")"},
          {"$s06005_dance", R"("steps")"},
          {"$s06005_mireille_affinity_trait", "1"}},
         0},
    };
    Load(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->Reset();
        game->SetGems(100);
        wardrobeVisits = 0;
        c.earlier.Store(*store);
        // The red outfit, once bought, is what the player wears to the ball.
        game->SetCloset(ClosetSection::eveningwear, c.earlier.red == "bought" ? "2" : "1");
        ExpectLines(Play(c.choices), c.shown, c.notShown);
        ExpectStored(c.stored);
        EXPECT_EQ(wardrobeVisits, 1) << "the player dresses for the ball";
        EXPECT_EQ(100 - game->Gems(), c.paid);
        CloseStory();
    }
}

}  // namespace
}  // namespace core::testing
