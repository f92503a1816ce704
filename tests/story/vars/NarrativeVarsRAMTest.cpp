/*
 * Checks how the variables of a running episode are looked up, changed and persisted, with the
 * persistent store and the run-time component attached to one object. A test fills the store first
 * and then loads an episode, because loading takes earlier values from the store and empties the
 * record of the episode being played. Saving the level writes running values back, and the result
 * is compared as JSON text. Analytics events are recorded so that warnings and failures can be
 * checked by their content.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/Services.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "story/vars/StoryValue.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core {
namespace {

class NarrativeVarsRAMTest : public testing::CoreTest {
protected:
    NarrativeVarsRAMTest() : store(root.AddComponent<NarrativeVars>()), ram(root.AddComponent<NarrativeVarsRAM>()) {
        // Sent casts the analytics service to this type without a check, so the recorder must be
        // in place before a test calls it.
        sdk::GetServices().analytics = std::make_unique<testing::RecordingAnalytics>();
    }

    void Play(int season, int episode) {
        NarrativeVarsRAM::Params params;
        params.bookID = season;
        params.bookKey = "sunvara_" + std::to_string(season);
        params.episodeID = episode;
        ram.LoadStoredVars(params, true);
    }
    // A missing season gives a text that no JSON dump equals, which keeps it apart from an episode
    // that exists but is empty and gives {}.
    std::string Stored(int season, int episode) const {
        const NarrativeVars_Season* record = store.GetSeasonVar(season);
        return record != nullptr ? record->GetEpisode(episode).var.Dump() : "no season";
    }

    // The events sent under that name, each as its parameters' texts.
    std::vector<std::vector<std::string>> Sent(std::string_view name, std::vector<std::string_view> keys) const {
        std::vector<std::vector<std::string>> sent;
        for (const auto& event : static_cast<testing::RecordingAnalytics&>(*sdk::GetServices().analytics).events) {
            if (event.name == name) {
                std::vector<std::string>& texts = sent.emplace_back();
                for (const std::string_view key : keys) texts.push_back(event.Text(key));
            }
        }
        return sent;
    }

    // Declared ahead of the two references because members are initialised in declaration order
    // and both are obtained from root.
    engine::Object& root = engine::Object::Create("CoreInstance");
    NarrativeVars& store;
    NarrativeVarsRAM& ram;
};

// For episode 3 the history covers the episodes before it in season 5. Season 6 adds nothing, even
// for a name that starts with $global.
TEST_F(NarrativeVarsRAMTest, HistoryHoldsTheEarlierEpisodesUnderTheRunningVariables) {
    store.SetEpisodeVar(5, 0, "$global_partner", "nolan");
    store.SetEpisodeVar(5, 2, "$global_partner", "ryan");  // the later episode wins
    store.SetEpisodeVar(5, 2, "$s05002_choice", 2);
    store.SetEpisodeVar(5, 3, "$s05003_old", true);  // the replayed episode: emptied
    store.SetEpisodeVar(5, 4, "$s05004_later", true);
    store.SetEpisodeVar(6, 1, "$global_other", 1);

    Play(5, 3);
    EXPECT_EQ(ram.GetValue("$GLOBAL_PARTNER").AsString(), "ryan");
    EXPECT_EQ(ram.GetValue("$s05002_choice").AsNumber(), 2);
    for (const char* unseen : {"$s05003_old", "$s05004_later", "$global_other", "$nowhere"}) {
        EXPECT_FALSE(ram.ExistValue(unseen)) << unseen;
        // An unset name reads as a false Bool, so only ExistValue tells it from a variable that
        // was set to false.
        EXPECT_EQ(ram.GetValue(unseen).GetType(), dialogue::Value::Type::Bool);
        EXPECT_FALSE(ram.GetValue(unseen).AsBool());
    }
    // Loading empties the replayed episode's record, while episode 4, though hidden from reads,
    // keeps its values in the store.
    EXPECT_EQ(Stored(5, 3), "{}");
    EXPECT_EQ(Stored(5, 4), R"({"$s05004_later":true})");

    EXPECT_EQ(ram.GetValue("$Season").AsNumber(), 5);
    EXPECT_EQ(ram.GetValue("$episode").AsNumber(), 3);
    EXPECT_EQ(ram.GetValue("$hashtag").AsString(), "#");
    EXPECT_TRUE(ram.ExistValue("$qa_playing"));

    // A running value shadows the history without changing it. Since the history still says ryan,
    // reading kai after both calls shows that neither one drops running variables.
    ram.SetValue("$Global_Partner", "kai");
    EXPECT_EQ(ram.GetValue("$global_partner").AsString(), "kai");
    ram.Clear();
    ram.ResetToDefaults();
    EXPECT_EQ(ram.GetValue("$global_partner").AsString(), "kai");
    EXPECT_EQ(ram.History().Find("$global_partner")->AsString(), "ryan");
}

TEST_F(NarrativeVarsRAMTest, OnlyGetValueReportsEveryReadOfANameSetNowhere) {
    Play(5, 3);
    ram.SetValue("$known", true);
    using Warning = std::vector<std::string>;
    // The level is the code of the loaded episode, and the name arrives in lower case however the
    // caller spelled it.
    const Warning nowhere{"$s05003", "$nowhere"};
    struct Case {
        std::string_view label;
        std::function<void()> read;
        std::vector<Warning> sent;
    };
    const Case cases[] = {
        {"an unset name, twice", [this] { ram.GetValue("$NoWhere"), ram.GetValue("$nowhere"); }, {nowhere, nowhere}},
        {"a set name", [this] { ram.GetValue("$KNOWN"); }, {}},
        {"without the report", [this] { ram.GetValueNoLog("$nowhere"); }, {}},
        {"an indirection", [this] { ram.ReplaceVars("$nowhere"); }, {}},
    };
    for (const Case& c : cases) {
        // The recorder lives through the whole test, so it is emptied to keep one case's events
        // out of the next case's count.
        static_cast<testing::RecordingAnalytics&>(*sdk::GetServices().analytics).events.clear();
        c.read();
        EXPECT_EQ(Sent("narrativeWarning", {"keylevel", "variable"}), c.sent) << c.label;
    }
}

TEST_F(NarrativeVarsRAMTest, AnEpisodeEndThatFailsIsReportedAndWritesNothing) {
    Play(5, 3);
    ram.SetValue("$global_partner", "nolan");
    // The store reference must not be used from here on, which is why the outcome is read from the
    // sent event and not through Stored.
    engine::Destroy(store);
    Frames(1);
    ram.SaveLevelVars();
    EXPECT_EQ(Sent("developer_log", {"tag", "info"}),
              (std::vector<std::vector<std::string>>{{"save_level_vars", "no story-variables store"}}));
}

// A name is kept when it carries the season's own prefix, here $s05, or starts with $global.
// $Seen_Pool, $season and $s begin with the same letter but lack the season number, so they are
// left out. The record follows the order in which the names were set.
TEST_F(NarrativeVarsRAMTest, EpisodeEndPersistsOnlyTheSeasonsNamesInTheirOrder) {
    Play(5, 3);
    ram.SetValue("$s05003_z", 1.0F);
    ram.SetValue("$Seen_Pool", true);
    ram.SetValue("$global_partner", "nolan");
    ram.SetValue("$s04003_wrong", 1.0F);
    ram.SetValue("$season", 9.0F);
    ram.SetValue("$s05003_a", false);
    ram.SetValue("$s", 1.0F);
    ram.SetValue("$scratch", std::numeric_limits<float>::quiet_NaN());  // never converted: dropped
    ram.SaveLevelVars();

    EXPECT_EQ(Stored(5, 3), R"({"$s05003_z":1,"$global_partner":"nolan","$s05003_a":false})");
    EXPECT_TRUE(Logged("INVALID SAVE VAR FOR THIS BOOK (wrong BookID):$s04003_wrong"));

    // Loading the next episode starts with fresh running variables: the partner returns through
    // the history, while the unsaved $seen_pool is gone. Season 6 then shows that a $global name
    // reaches only within its season.
    Play(5, 4);
    EXPECT_EQ(ram.GetValue("$global_partner").AsString(), "nolan");
    EXPECT_FALSE(ram.ExistValue("$seen_pool"));
    Play(6, 4);
    EXPECT_FALSE(ram.ExistValue("$global_partner"));
}

TEST_F(NarrativeVarsRAMTest, PersistedNumbersBecomeWholeNumbersWithoutStoppingTheSave) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Case {
        float number;
        std::int64_t stored;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond 32 bits stop
    // at the nearest limit, as 1e12 does at 2147483647, and NaN becomes 0.
    const Case cases[] = {
        {2.5F, 2},        {3.5F, 4},         {-1.5F, -2},
        {7.4F, 7},        {-0.4F, 0},        {std::numeric_limits<float>::quiet_NaN(), 0},
        {INF, INT32_MAX}, {-INF, INT32_MIN}, {1e12F, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoryValue::Stored(dialogue::Value(c.number)).AsInt64(), c.stored) << c.number;
    }
    Play(5, 1);
    ram.SetValue("$global_a", INF);
    ram.SetValue("$global_b", std::numeric_limits<float>::quiet_NaN());
    // A value without content is stored as null and its name is kept.
    ram.SetValue("$global_c", dialogue::Value());
    ram.SaveLevelVars();
    EXPECT_EQ(Stored(5, 1), R"({"$global_a":2147483647,"$global_b":0,"$global_c":null})");
}

// A text starting with $ is looked up in any letter case, and a whole number is written without
// decimals, so 3.0 gives 3. An unset name comes back in lower case and is logged; other text is
// returned as it is.
TEST_F(NarrativeVarsRAMTest, ReplaceVarsReadsTheNamedVariable) {
    Play(5, 1);
    ram.SetValue("$partner", "Nolan");
    ram.SetValue("$count", 3.0F);
    struct Case {
        std::string text, replaced;
    };
    for (const Case& c : {Case{"$PARTNER", "Nolan"}, Case{"$count", "3"}, Case{"nolan", "nolan"},
                          Case{"$Missing", "$missing"}, Case{"", ""}}) {
        EXPECT_EQ(ram.ReplaceVars(c.text), c.replaced) << c.text;
    }
    EXPECT_TRUE(Logged("Unable to find VAR: $missing"));
}

TEST_F(NarrativeVarsRAMTest, HomeScreensReadTheReachedEpisode) {
    store.SetEpisodeVar(6, 1, "$s06001_ryan_card", "ryan;Lifeguard");
    store.SetEpisodeVar(6, 2, "$s06002_x", 1);
    engine::Object& home = engine::Object::Create("Home");
    NarrativeVarsRAM& reached = NarrativeVarsRAM::NewFromStoredVars(home, "sunvara_6", 2);
    // Asking again for the same object, book and episode returns the existing component and adds
    // no second one.
    EXPECT_EQ(&NarrativeVarsRAM::NewFromStoredVars(home, "sunvara_6", 2), &reached);
    EXPECT_EQ(reached.GetEpisodeCode(), "$s06002");
    EXPECT_EQ(reached.GetValue("$s06001_ryan_card").AsString(), "ryan;Lifeguard");
    ASSERT_EQ(reached.CharacterCards().size(), 1u);
    // The card value is split at the semicolon: the first part is the key to find the card by, and
    // the rest becomes its lines.
    EXPECT_EQ(reached.CharacterCards().Find("ryan")->lines, std::vector<std::string>{"Lifeguard"});
    EXPECT_EQ(Stored(6, 2), "{}");
}

TEST_F(NarrativeVarsRAMTest, DebugViewListsRunningVariablesThenHistoryNewestFirst) {
    store.SetEpisodeVar(5, 0, "$global_a", 1);
    store.SetEpisodeVar(5, 0, "$global_b", "x");
    Play(5, 1);
    const std::string text = ram.DebugViewText();
    EXPECT_NE(text.find("VARIANT: </color><color=#a00000ff>BASE</color>"), std::string::npos);
    EXPECT_NE(text.find("$hashtag = \"#\""), std::string::npos);
    EXPECT_NE(text.find("$qa_playing = False"), std::string::npos);
    // Both names sit in episode 0, so newest first also holds within one episode: $global_b was
    // set last and is listed first.
    EXPECT_LT(text.find("$global_b = \"x\""), text.find("$global_a = 1"));
}

}  // namespace
}  // namespace core
