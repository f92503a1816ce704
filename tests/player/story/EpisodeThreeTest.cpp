// The third episode of the default book, played by the story player after the first two: what they left is put in
// the story-variables store as they store it, the third episode is compiled from its script and played from its
// start, and every choice is made through the option the story player offers for it (a villa pin, a picture or a
// choice button, whichever the stage shows). The lines it showed tell which branches it took; the stored
// variables, the couple and the gems tell what it leaves for the next episode.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "story/popups/PopupObjectName.h"
#include "story/vars/NarrativeVars.h"
#include "tests/player/story/BookEpisodeFixture.h"

namespace core::testing {
namespace {

constexpr int SEASON = BookEpisodeTest::SEASON;

// What the first two episodes leave, as their choices and their couple commands store it.
struct EarlierEpisodes {
    bool male;
    std::string partner;  // the kitchen partner of episode 1
    bool tower;
    std::string door, dessert, chair;

    void Store(NarrativeVars& store) const {
        const auto first = [&store](const std::string& name, base::Json value) {
            store.SetEpisodeVar(SEASON, 1, "$s06001_" + name, std::move(value));
        };
        const auto second = [&store](const std::string& name, base::Json value) {
            store.SetEpisodeVar(SEASON, 2, "$s06002_" + name, std::move(value));
        };
        first("male", male);
        first("partner", partner);
        first("tower", tower);
        first("dario_couple_trait", "ines");
        first("ines_couple_trait", "dario");
        first(partner + "_couple_trait", "player");
        first(partner + "_affinity_trait", 1);
        second("door", door);
        second("favourite", partner);
        second("dessert", dessert);
        second("chair", chair);
    }
};

class EpisodeThreeTest : public BookEpisodeTest {
protected:
    EpisodeThreeTest() {
        if (PopupManager::Instance() == nullptr) {
            PopupManager::Initialize();
        }
        Load(3);
    }

    // One frame of the story, answering its popups as a player would: the raft gets its name, a new couple's
    // popup is tapped away.
    void Step() override {
        if (auto* naming = dynamic_cast<PopupObjectName*>(PopupManager::Instance()->FrontPopup())) {
            if (naming->GetState() == Popup::State::Idle) {
                naming->onAccept(RAFT, *naming);
            }
        }
        if (PopupManager::FrontPopupName() == "PopupCouple") {
            couplePopups += PopupManager::Instance()->FrontPopup() != lastCouple ? 1 : 0;
            lastCouple = PopupManager::Instance()->FrontPopup();
            PopupManager::CloseFront();
        }
        Frames(1);
    }

    int couplePopups = 0;
    const Popup* lastCouple = nullptr;
};

TEST_F(EpisodeThreeTest, TheThirdEpisodeFollowsTheEarlierChoicesAndLeavesItsOwn) {
    struct Case {
        const char* name;
        EarlierEpisodes earlier;
        std::vector<int>
            choices;  // the day's pin (and its own choice), the outfit, the house's pin, the swim, the date
        std::vector<std::string> shown;     // lines that only this way through shows
        std::vector<std::string> notShown;  // lines of the other branches
        std::map<std::string, std::string> stored;
        int paid;  // gems
    };
    const std::vector<Case> cases = {
        // The pool, a free outfit, the kitchen and a swim with the kitchen partner of the first episode.
        {"pool and Mireille",
         {false, "mireille", true, "reply", "tart", "sit"},
         {0, 1, 0, 0, 0, 0},
         {"I'm in O's chair", "From the tower I saw a light", "Ask Soraya what she'd wish for", "You match the sky",
          "My real one", "I built a raft out of the old diving board", "The Lantern Queen. Good name.",
          "O ordered my fish", "I texted O a single letter once", "Mireille and me, again",
          "Tomorrow there is nothing on my list", "The cliff walk, at sunrise", "Take a jumper for the cliffs",
          "O ordered the fish, wrote the list"},
         {"The water heater woke me", "Float beside Lucan", "Rowing Boat", "Linen!"},
         {{"$s06003_day", R"("pool")"},
          {"$s06003_outfit", R"("sunset")"},
          {"$s06003_raft", R"("Lantern Queen")"},
          {"$s06003_casa", R"("kitchen")"},
          {"$s06003_clue", R"("list")"},
          {"$s06003_swim", R"("mireille")"},
          {"$s06003_date", R"("cliff")"},
          {"$s06003_mireille_couple_trait", R"("player")"},
          {"$s06003_soraya_affinity_trait", "1"}},
         0},
        // The beach house by day (the priced pin) and the sequin gown (the priced picture), the roof and Tobin.
        {"the beach and the gown",
         {true, "lucan", false, "locked", "melon", "empty"},
         {3, 2, 2, 3, 1},
         {"The glass of water I poured for O is empty", "The water heater woke me", "A key on a hook",
          "I'm going to be a lighthouse", "You're sparkling", "Keep your melons", "The key on the kitchen hook",
          "I came here a stranger. Now I'm out at sea with Tobin", "Tomorrow I won't fix anything",
          "The night market in the village", "Skip the fish", "the little light rows back"},
         {"I texted O a single letter once", "Mireille and me, again"},
         {{"$s06003_day", R"("beach")"},
          {"$s06003_outfit", R"("sequin")"},
          {"$s06003_casa", R"("rooftop")"},
          {"$s06003_clue", R"("boat")"},
          {"$s06003_swim", R"("tobin")"},
          {"$s06003_date", R"("market")"},
          {"$s06003_tobin_couple_trait", R"("player")"},
          {"$s06003_dario_affinity_trait", "1"},
          {"$s06003_ines_affinity_trait", "1"}},
         10 + 20},
        // The terrace and the garden on two ways through, the linen suit, the lounge, Soraya and Lucan.
        {"terrace and Soraya",
         {false, "soraya", true, "peek", "village", "card"},
         {1, 1, 1, 2, 1},
         {"same handwriting as the card in my pocket", "a sad cabbage", "Linen!", "Ten summers ago",
          "Soraya and me, again", "I'll put the book down tomorrow", "Maybe this is next summer"},
         {"Good hands. Still good."},
         {{"$s06003_day", R"("terrace")"},
          {"$s06003_casa", R"("lounge")"},
          {"$s06003_clue", R"("guestbook")"},
          {"$s06003_swim", R"("soraya")"},
          {"$s06003_mireille_affinity_trait", "1"}},
         0},
        {"garden and Lucan",
         {true, "tobin", false, "locked", "melon", "sit"},
         {2, 0, 0, 1, 0},
         {"It finally retired", "The raft floats. We tested it with Lucan.", "Now I'm out at sea with Lucan",
          "no training, no rafts"},
         {"I built a raft out of the old diving board"},
         {{"$s06003_day", R"("garden")"},
          {"$s06003_swim", R"("lucan")"},
          {"$s06003_lucan_couple_trait", R"("player")"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->Reset();
        game->SetGems(100);
        couplePopups = 0;
        c.earlier.Store(*store);
        const std::string shown = Play(c.choices);
        ExpectLines(shown, c.shown, c.notShown);
        EXPECT_NE(shown.find("where nobody lit one"), std::string::npos) << "played to the end";
        ExpectStored(c.stored);
        EXPECT_EQ(couplePopups, 1) << "the swim makes a couple, and its popup shows";
        EXPECT_EQ(100 - game->Gems(), c.paid);
        CloseStory();
    }
}

}  // namespace
}  // namespace core::testing
