/*
 * Checks how story variables are kept on disk and exchanged with the cloud. A test prepares files
 * in the data folder, starts a store that loads them, and then examines the store in memory, the
 * files left behind and the log. The fixture sets the pass phrase before a store starts, and the
 * same phrase serves the helpers that write and read enciphered files. Much of the checking
 * concerns files that cannot be read or enciphered: their old content has to survive. Cloud copies
 * replace the whole store and use their own spelling of the keys.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "core/app/App.h"
#include "core/crypto/Encrypter.h"
#include "core/util/Util.h"
#include "engine/scene/Object.h"
#include "services/cloud/CloudReconciliation.h"
#include "story/vars/NarrativeVars.h"
#include "tests/core/CoreFixture.h"

namespace core {
namespace {

class NarrativeVarsTest : public testing::CoreTest {
protected:
    static constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";

    // The store takes the phrase from the environment while the helpers use the constant, so both
    // must match for either side to read the other's files.
    NarrativeVarsTest() { host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE)); }

    // Each call makes a new object with its own store, which stands for a restart: what an earlier
    // store held reaches the new one only through the files.
    NarrativeVars& Start() { return engine::Object::Create("CoreInstance").AddComponent<NarrativeVars>(); }
    std::filesystem::path Stored(std::string_view name) const { return host.DataFolder() / "Data" / name; }
    // A failed ASSERT leaves only this helper, so the calling test still runs on after the failure
    // is recorded.
    void Write(std::string_view name, std::string_view text) { ASSERT_TRUE(base::WriteFileAtomic(Stored(name), text)); }
    void WriteEnciphered(std::string_view text) { Write("vars.dat", Encrypter::EncryptRijndael(text, PHRASE)); }
    // Gives nothing when the file is missing, when it does not decipher, or when the plain text is
    // not JSON.
    std::optional<base::Json> Deciphered(std::string_view name) const {
        const auto text = base::ReadFile(Stored(name));
        const auto plain = text ? Encrypter::DecryptRijndael(*text, PHRASE) : std::nullopt;
        return plain ? base::Json::TryParse(*plain) : std::nullopt;
    }
};

// With no file to load, starting is enough to write one; no Save call is needed.
TEST_F(NarrativeVarsTest, FirstStartWritesAnEmptyStore) {
    Start();
    const auto file = Deciphered("vars.dat");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Dump(), R"({"gameVersion":"gameVersionTBD","seasons":{},"globals":{}})");
}

TEST_F(NarrativeVarsTest, KeysAndCodesArePadded) {
    struct Case {
        int season, episode;
        std::string code;
    };
    // Seasons are padded to two digits and episodes to three. These are minimum widths, so season
    // 100 with episode 1000 gives $s1001000 and nothing is cut off.
    for (const Case& c : {Case{5, 3, "$s05003"}, Case{12, 15, "$s12015"}, Case{100, 1000, "$s1001000"}}) {
        EXPECT_EQ(NarrativeVars::GetEpisodeCode(c.season, c.episode), c.code);
    }
    // Every dollar sign is replaced, not just the leading one.
    EXPECT_EQ(NarrativeVars::GetCloudSafeKey("$s05$x"), "*s05*x");
}

TEST_F(NarrativeVarsTest, SavedStoreReloadsInInsertionOrder) {
    NarrativeVars& vars = Start();
    EXPECT_FALSE(vars.ClearEpisode(5, 1));  // no season yet
    vars.SetEpisodeVar(5, 2, "$s05002_z", 1);
    vars.SetEpisodeVar(5, 2, "$s05002_a", "Ada");
    vars.SetEpisodeVar(5, 2, "$s05002_z", 2);  // replaces in place
    vars.SetEpisodeVar(5, 1, "$global_met", true);
    vars.SetEpisodeVar(3, 1, "$s03001_x", nullptr);
    // Clearing succeeds once the season exists, even for an episode never set before. It leaves an
    // empty record under 004, which also survives the reload.
    EXPECT_TRUE(vars.ClearEpisode(5, 4));
    vars.Save();

    const NarrativeVars& reloaded = Start();
    const NarrativeVars_Season* season = reloaded.GetSeasonVar(5);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->GetEpisode(2).var.Dump(), R"({"$s05002_z":2,"$s05002_a":"Ada"})");
    EXPECT_EQ(season->GetEpisode(1).var.Dump(), R"({"$global_met":true})");
    EXPECT_TRUE(season->episodes.contains("004"));
    // An episode without a record reads as empty, whereas a missing season gives a null pointer
    // that callers have to check.
    EXPECT_EQ(season->GetEpisode(9).var.Size(), 0u);
    EXPECT_EQ(reloaded.Data().seasons.front().first, "05");  // seasons keep their insertion order
    EXPECT_EQ(reloaded.GetSeasonVar(7), nullptr);

    vars.SetEpisodeVar(7, 1, "$s07001_x", 1);
    // Works on a copy of the data, so the removal does not touch the running store. The remaining
    // seasons close up in their order, 03 before 07.
    NarrativeVars_Data data = vars.Data();
    data.RemoveSeason(5);
    ASSERT_EQ(data.seasons.size(), 2u);
    EXPECT_EQ(data.seasons[0].first, "03");
    EXPECT_EQ(data.seasons[1].first, "07");
}

TEST_F(NarrativeVarsTest, EachUnreadableFileIsSetAsideUnderAFreshNameBeforeAnEmptyStoreIsSaved) {
    struct Case {
        std::string_view label;
        std::function<void()> write;
        // Where the set-aside copy keeps the old text, and that text when it is not the file's.
        std::string_view kept;
        std::optional<std::string> text;
    };
    // The cases build on each other in one folder: each start finds the earlier copies and takes
    // the next free name, first without a number, then .2, then .3. Reordering them would change
    // the expected names.
    const Case cases[] = {
        {"no cipher text", [this] { Write("vars.dat", "not base64 at all"); }, "unreadable_vars.dat", {}},
        {"no JSON inside", [this] { WriteEnciphered("{not json"); }, "unreadable_vars.dat.2", {}},
        // A passing read error: the file is there but gives no text.
        {"cannot be read",
         [this] {
             // The file written by the previous start has to go first, since a folder cannot take
             // the name of an existing file.
             std::filesystem::remove(Stored("vars.dat"));
             Write("vars.dat/inside", "kept");
         },
         "unreadable_vars.dat.3/inside", "kept"},
    };
    for (const Case& c : cases) {
        c.write();
        // Read before Start, which moves the file away. The folder case supplies its text by hand
        // because reading the folder itself gives nothing.
        const auto before = c.text ? c.text : base::ReadFile(Stored("vars.dat"));
        Start();
        EXPECT_TRUE(Logged("Invalid VARS file")) << c.label;
        EXPECT_EQ(base::ReadFile(Stored(c.kept)), before) << c.label;
        // The old content has been moved and a new, readable store stands in its place.
        ASSERT_TRUE(Deciphered("vars.dat")) << c.label;
        EXPECT_EQ(Deciphered("vars.dat")->Find("seasons")->Size(), 0u);
    }
    EXPECT_EQ(base::ReadFile(Stored("unreadable_vars.dat")), "not base64 at all") << "the first copy is kept";
    Util::DeleteLocalData();
    // The folder that stood in for a file that cannot be read is no file for the wipe to delete.
    for (const char* copy : {"unreadable_vars.dat", "unreadable_vars.dat.2"}) {
        EXPECT_FALSE(std::filesystem::exists(Stored(copy))) << copy << " is wiped with the rest";
    }
}

// A plain file can still be loaded without the phrase and an enciphered one cannot, but in both
// cases the bytes on disk must stay as they were.
TEST_F(NarrativeVarsTest, WithoutAPassPhraseTheStoreLivesInMemoryAndNoFileIsMovedOrWritten) {
    struct Case {
        std::string_view label;
        std::function<void()> write;
        bool loads;
    };
    const Case cases[] = {
        {"plain", [this] { Write("vars.dat", R"({"seasons":{"05":{"episodes":{"001":{"var":{"$global_a":1}}}}}})"); },
         true},
        {"enciphered", [this] { WriteEnciphered(R"({"seasons":{"05":{"episodes":{}}}})"); }, false},
    };
    for (const Case& c : cases) {
        c.write();
        const std::string before = *base::ReadFile(Stored("vars.dat"));
        host.SetEnvironment("SUNVARA_PASS_PHRASE", "");
        // The message about keeping the store in memory is counted below, so lines from the
        // previous case must not add to it.
        lines->clear();
        NarrativeVars& vars = Start();
        EXPECT_EQ(vars.GetSeasonVar(5) != nullptr, c.loads) << c.label;
        vars.SetEpisodeVar(5, 2, "$s05002_x", 1);
        vars.Save();
        std::map<std::string, std::string> changes;
        // This replaces the store in memory, so the value just set in episode 2 is lost, and
        // *s05001_c turns into $s05001_c.
        vars.LoadFromCloud(R"({"05":{"001":{"*s05001_c":2}}})", changes);
        EXPECT_EQ(vars.GetSeasonVar(5)->GetEpisode(1).var.Dump(), R"({"$s05001_c":2})") << "the cloud copy is in";
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        vars.Save();  // a phrase that turns up later does not write the store over the file either

        EXPECT_EQ(base::ReadFile(Stored("vars.dat")), before) << c.label;
        EXPECT_FALSE(std::filesystem::exists(Stored("unreadable_vars.dat"))) << c.label;
        EXPECT_FALSE(std::filesystem::exists(Stored("backup_vars.dat"))) << c.label;
        // The message appears once per started store, although two saves and a cloud load come
        // after the start.
        EXPECT_EQ(
            std::ranges::count_if(
                Lines(), [](const std::string& line) { return line.find("kept in memory only") != std::string::npos; }),
            1)
            << c.label;
        EXPECT_FALSE(Logged("Invalid VARS file")) << c.label;
    }
}

TEST_F(NarrativeVarsTest, UnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
    Write("unreadable_vars.dat", "kept");
    // Occupies each name a copy could take. The first has no number, so the numbered ones begin at
    // 2 and run up to and including the limit.
    for (int copy = 2; copy <= base::MOST_SET_ASIDE_COPIES; ++copy) {
        Write("unreadable_vars.dat." + std::to_string(copy), "kept");
    }
    Write("vars.dat", "not a store at all");
    NarrativeVars& vars = Start();
    EXPECT_TRUE(Logged("Cannot set the unreadable story variables aside"));
    vars.SetEpisodeVar(5, 1, "$s05001_x", 1);
    // Neither an explicit save nor a cloud load may replace the file, because its old content
    // exists nowhere else.
    vars.Save();
    std::map<std::string, std::string> changes;
    vars.LoadFromCloud(R"({"05":{"001":{"*s05001_x":2}}})", changes);
    EXPECT_EQ(base::ReadFile(Stored("vars.dat")), "not a store at all");
    EXPECT_TRUE(Logged("Story variables not saved: the unreadable file could not be set aside"));
}

// A plain vars.dat is accepted even though a phrase is set. vars.json is read once vars.dat is
// gone, and unlike a start with no file at all, that start writes nothing.
TEST_F(NarrativeVarsTest, PlainStoreAndBundledCopyLoad) {
    Write("vars.dat", R"({"seasons":{"05":{"episodes":{"001":{"var":{"$global_a":1}}}}}})");
    EXPECT_TRUE(Start().GetSeasonVar(5));
    std::filesystem::remove(Stored("vars.dat"));
    Write("vars.json", R"({"seasons":{"06":{"episodes":{}}}})");
    NarrativeVars& bundled = Start();
    EXPECT_TRUE(bundled.GetSeasonVar(6));
    EXPECT_FALSE(std::filesystem::exists(Stored("vars.dat")));  // loaded, so nothing is written yet
}

TEST_F(NarrativeVarsTest, NullContainersAndUnstorableValuesAreSkipped) {
    WriteEnciphered(R"({"gameVersion":"x","seasons":{"05":{"episodes":{"001":{"var":{
        "$s05001_ok":3,"$s05001_obj":{},"$s05001_list":[1],"$s05001_big":9999999999,
        "$s05001_huge":18446744073709551615,"$s05001_half":1.5,
        "$s05001_text":"t"}},"002":{"var":null}}},"06":{"episodes":null}},"globals":null})");
    const NarrativeVars& vars = Start();
    ASSERT_NE(vars.GetSeasonVar(5), nullptr);
    // Whole numbers have to fit the stored range: 9999999999 is above the 32-bit limit of
    // 2147483647 and is dropped, as are the fraction, the object and the list. The good values
    // beside them are kept.
    EXPECT_EQ(vars.GetSeasonVar(5)->GetEpisode(1).var.Dump(), R"({"$s05001_ok":3,"$s05001_text":"t"})");
    EXPECT_EQ(vars.GetSeasonVar(5)->GetEpisode(2).var.Size(), 0u);
    ASSERT_NE(vars.GetSeasonVar(6), nullptr);
    EXPECT_TRUE(vars.GetSeasonVar(6)->episodes.empty());
    // Skipping single values does not make the file unreadable, so it is not set aside.
    EXPECT_FALSE(std::filesystem::exists(Stored("unreadable_vars.dat")));
}

TEST_F(NarrativeVarsTest, CloudCopyReplacesTheStoreAndReportsTheFirstGap) {
    struct Case {
        std::string json;
        std::map<std::string, std::string> changes;
    };
    // The reported number is the first episode missing when counting from 1. Episodes 1, 2 and 4
    // give 3; episodes 2 and 3 give 1; episode 0 alone also gives 1. Season 6 with 1 and 2 has no
    // gap and no entry. Keys that are not numbers are logged and skipped without counting as a
    // gap.
    const Case cases[] = {
        {R"({"05":{"001":{"*s05001_a":1},"002":{},"004":{"*s05004_b":"x"}}})", {{"sunvara_5", "3"}}},
        {R"({"05":{"002":{},"003":{}}})", {{"sunvara_5", "1"}}},
        {R"({"05":{"000":{}},"06":{"001":{},"002":{}}})", {{"sunvara_5", "1"}}},
        {R"({"xx":{"001":{}},"05":{"yy":{},"001":{"*s05001_c":null,"*s05001_o":{}}}})", {}},
    };
    NarrativeVars& vars = Start();
    for (const Case& c : cases) {
        // Put back before each load, so its absence afterwards proves that the load replaced the
        // store and did not merge into it.
        vars.SetEpisodeVar(9, 1, "$s09001_local", 1);
        std::map<std::string, std::string> changes;
        vars.LoadFromCloud(c.json, changes);
        EXPECT_EQ(changes, c.changes) << c.json;
        EXPECT_EQ(vars.GetSeasonVar(9), nullptr) << "the local store is replaced whole";
        // The backup holds the cloud text as received, including the keys and values that the
        // store itself skips.
        EXPECT_EQ(Deciphered("backup_vars.dat"), base::Json::Parse(c.json));
    }
    EXPECT_EQ(vars.GetSeasonVar(5)->GetEpisode(1).var.Dump(), R"({"$s05001_c":null})");
    EXPECT_TRUE(Logged("INVALID CLOUD KEY FOR SEASON:xx"));
    EXPECT_TRUE(Logged("INVALID CLOUD KEY FOR EPISODE:yy"));

    vars.SetEpisodeVar(5, 1, "$s05001_keep", 1);
    std::map<std::string, std::string> changes;
    // Text that is valid JSON but not an object is refused like broken text. Both throw before the
    // store changes, so the value set just above is still there.
    EXPECT_THROW(vars.LoadFromCloud("[1,2]", changes), base::JsonParseError);
    EXPECT_THROW(vars.LoadFromCloud("{oops", changes), base::JsonParseError);
    EXPECT_TRUE(vars.GetSeasonVar(5)->GetEpisode(1).var.Contains("$s05001_keep"));
}

TEST_F(NarrativeVarsTest, CloudOutletsUploadInStoreOrder) {
    NarrativeVars& vars = Start();
    vars.SetEpisodeVar(6, 1, "$s06001_z", 1);
    vars.SetEpisodeVar(6, 1, "$s06001_a", true);
    vars.SetEpisodeVar(2, 3, "$global_x", "y");
    // The test only starts the store and never connects the outlets itself, yet they answer from
    // that store. Order is that of insertion, so 06 comes before 02 and z before a, and the keys
    // go out with * in place of $.
    const auto full = CloudReconciliation::Outlets().fullCloudVars();
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].first, "06");
    EXPECT_EQ(full[0].second[0].first, "001");
    EXPECT_EQ(full[0].second[0].second[0].first, "*s06001_z");
    EXPECT_EQ(full[0].second[0].second[1].first, "*s06001_a");
    EXPECT_EQ(full[1].second[0].second[0].first, "*global_x");

    std::map<std::string, std::string> changes;
    // The way back goes through the outlets too and changes the same store: $s06001_z and
    // $s06001_a give way to the single cloud value.
    CloudReconciliation::Outlets().loadVarsFromCloud(R"({"06":{"001":{"*s06001_q":4}}})", changes);
    EXPECT_EQ(vars.GetSeasonVar(6)->GetEpisode(1).var.Dump(), R"({"$s06001_q":4})");
}

}  // namespace
}  // namespace core
