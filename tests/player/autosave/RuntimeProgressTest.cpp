/*
 * Builds autosave records step by step, writes them as JSON, reads them back and checks what a
 * later visit replays or refuses. A record starts when the episode is registered; after that a
 * line takes the scene registered last, so the order of those calls shows in the stored steps.
 * Tests save a record through RuntimeProgress_Save, or edit its JSON and put the text in place
 * with Store. The book in App and the overrides in SceneSkinManager live outside the record and
 * feed its file name and its skins, which is why the fixture sets both.
 */
#include "avatars/scene/SceneSkinManager.h"
#include "base/Json.h"
#include "core/app/App.h"
#include "home/library/BookCharacterCard.h"
#include "player/autosave/RuntimeProgress.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
const AutosaveEpisode EPISODE{std::string(BOOK), 6, 4};

class RuntimeProgressTest : public CoreTest {
protected:
    RuntimeProgressTest() {
        App::SetBook(std::string(BOOK));
        // Overrides left by another test would be copied into the skins of the steps recorded
        // here, and a step without overrides is expected to hold none.
        SceneSkinManager::Reset();
    }

    // A record of the episode with that many lines, the last one chosen as option 1.
    RuntimeProgress Played(int steps, const AutosaveEpisode& episode = EPISODE) {
        // With zero steps the result is a registered episode with an empty list, as a visit has
        // before its first line; the load tests start from that.
        RuntimeProgress progress;
        // ABC is the script hash of the running build; a stored record is refused when its own
        // differs.
        progress.RegisterCommands_RuntimeProgress(episode, "Books/BooksData/sunvara_6/Scripts/E4", "ABC");
        progress.OnRegisterRuntimeScene("beach", "In", "SWIMWEAR", 1);
        for (int i = 0; i < steps; ++i) {
            // Ids count from zero: three steps give line0 and line1 as plain lines and line2 as
            // the choice with option 1.
            progress.OnRegisterRuntimeProgress("line" + std::to_string(i), "Text",
                                               i + 1 == steps ? 1 : RuntimeSaveItem::LINE, {});
        }
        return progress;
    }
    void Store(std::string_view text, std::string_view name = "Autosave_sunvara_6.json") {
        ASSERT_TRUE(App::SaveText(name, {"Data"}, text));
    }
    std::string StoredText(std::string_view name = "Autosave_sunvara_6.json") {
        return App::LoadText(name, {"Data"}).value_or("");
    }
};

// A group needs its three fields: 3|lia comes back with id -1 and no name, losing even the fields
// it had. An id that is no number is milder, giving 0 with name and skin kept and no warning.
TEST_F(RuntimeProgressTest, PacksReadBackAndBrokenOnesAreRepairedWithAWarning) {
    const struct {
        std::string_view pack;
        int id;
        std::string_view name, skin;
        bool warns;
    } groups[] = {
        {"1|marco|PARTYWEAR", 1, "marco", "PARTYWEAR", false},
        {"x|marco|DAYWEAR", 0, "marco", "DAYWEAR", false},
        {"3|lia", -1, "", "", true},
        {"", -1, "", "", true},
    };
    for (const auto& test : groups) {
        lines->clear();
        const RuntimeSaveGroup group = RuntimeSaveGroup::Unpack(test.pack);
        EXPECT_EQ(group.id, test.id) << test.pack;
        EXPECT_EQ(group.name, test.name) << test.pack;
        EXPECT_EQ(group.skin, test.skin) << test.pack;
        EXPECT_EQ(Logged("Invalid Unpack of RuntimeSaveGroup: "), test.warns) << test.pack;
    }
    EXPECT_EQ((RuntimeSaveGroup{2, "lia", "NUDE"}.Pack()), "2|lia|NUDE");

    // Scenes are read more leniently than groups: pool|Fade warns but keeps its name and
    // animation, and a count that is no number becomes 0. An empty text is quiet and gives the
    // animation In, since a step recorded before the first scene stores exactly that.
    const struct {
        std::string_view pack;
        std::string_view name, anim, dress;
        int numChanges;
        bool warns;
    } scenes[] = {
        {"pool|Out|PARTYWEAR|3", "pool", "Out", "PARTYWEAR", 3, false},
        {"pool|In|DAYWEAR|many", "pool", "In", "DAYWEAR", 0, false},
        {"pool|Fade", "pool", "Fade", "", 0, true},
        {"", "", "In", "", 0, false},
    };
    for (const auto& test : scenes) {
        lines->clear();
        const RuntimeSceneItem scene = RuntimeSceneItem::Unpack(test.pack);
        EXPECT_EQ(scene.name, test.name) << test.pack;
        EXPECT_EQ(scene.anim, test.anim) << test.pack;
        EXPECT_EQ(scene.dress, test.dress) << test.pack;
        EXPECT_EQ(scene.numChanges, test.numChanges) << test.pack;
        EXPECT_EQ(Logged("Invalid Unpack of RuntimeSceneItem:"), test.warns) << test.pack;
    }
    EXPECT_EQ(RuntimeSceneItem::Unpack(RuntimeSceneItem{"villa", "In", "SLEEP", 5}.Pack()).numChanges, 5);
}

TEST_F(RuntimeProgressTest, AStepRecordsTheCastInSlotOrderTheOverridesAndTheScene) {
    RuntimeProgress progress;
    progress.RegisterCommands_RuntimeProgress(EPISODE, "path", "ABC");
    progress.OnRegisterRuntimeProgress("intro", "Before any scene", RuntimeSaveItem::LINE, {});

    progress.OnRegisterRuntimeScene("pool", "In", "PARTYWEAR", 2);
    SceneSkinManager::SetSkin("player", "nude");
    StageCast stage;
    // Empty names are left out but their place still counts: portraits are numbered from 2, so
    // marco in the first is 2 and lia in the third is 4, with nothing for 3. Off-screen entries
    // take 0 and 1, and the third one is dropped.
    stage.onStage = {{"marco", AvatarDress::PARTYWEAR}, {"", AvatarDress::SWIMWEAR}};
    stage.offScreen = {{"lia", AvatarDress::DAYWEAR}, {"dario", AvatarDress::SLEEP}, {"ignored", AvatarDress::NUDE}};
    stage.portraits = {{"marco", AvatarDress::PARTYWEAR}, {"", AvatarDress::NUDE}, {"lia", AvatarDress::EVENINGWEAR}};
    progress.OnRegisterRuntimeProgress("choice", "Go swimming", 2, stage);

    const RuntimeSave& record = *progress.runtimeSave;
    ASSERT_EQ(record.VM.size(), 2u);
    const RuntimeSaveItem& intro = record.VM[0];
    EXPECT_EQ(intro.scn, "") << "a line before the first scene keeps no scene";
    EXPECT_EQ(intro.getScene().anim, "In");
    EXPECT_FALSE(intro.groups.has_value());
    EXPECT_FALSE(intro.skins.has_value()) << "an empty table is kept as none";

    const RuntimeSaveItem& choice = record.VM[1];
    EXPECT_EQ(choice.id, "choice");
    EXPECT_EQ(choice.option, 2);
    EXPECT_EQ(choice.tag, "Go swimming");
    EXPECT_EQ(choice.scn, "pool|In|PARTYWEAR|2");
    EXPECT_EQ(choice.groups, (std::vector<std::string>{"0|marco|PARTYWEAR", "0|lia|DAYWEAR", "1|dario|SLEEP",
                                                       "2|marco|PARTYWEAR", "4|lia|EVENINGWEAR"}));
    ASSERT_TRUE(choice.skins.has_value());
    EXPECT_EQ(choice.skins->Find(std::string("PLAYER"))->skin, "nude");

    // Changed after the step was recorded: a step that pointed at the live overrides would now
    // read daywear.
    SceneSkinManager::SetSkin("player", "daywear");
    EXPECT_EQ(progress.runtimeSave->VM[1].skins->Find(std::string("PLAYER"))->skin, "nude")
        << "each step keeps its own copy";
}

TEST_F(RuntimeProgressTest, WhileReplayingAMatchingLineTakesTheRecordedStageNotTheLiveOne) {
    RuntimeProgress progress = Played(2);
    // The playback is set by hand and then altered, so that the recorded stage, marco in a villa,
    // cannot be mistaken for the live one, lia on the beach.
    progress.runtimePlayback = progress.runtimeSave->CopyKeepingSteps(2);
    progress.runtimePlayback->VM[0].groups = std::vector<std::string>{"1|marco|NUDE"};
    progress.runtimePlayback->VM[0].scn = "villa|In|SLEEP|4";
    // Registering again starts a fresh list, so steps 0 and 1 below are the ones made during the
    // replay; the beach scene registered by Played stays current.
    progress.RegisterCommands_RuntimeProgress(EPISODE, "path", "ABC");
    EXPECT_TRUE(Logged("== REPLAY SAVED PROGRESS ["));

    const StageCast live{{{"lia", AvatarDress::DAYWEAR}}, {}, {}};
    progress.OnRegisterRuntimeProgress("line0", "Text", RuntimeSaveItem::LINE, live);
    // Moves the cursor from line0 to line1. The next line registered is called another, which does
    // not match line1, so its stage and scene come from the live play.
    progress.runtimePlayback->GetNextStep();
    progress.OnRegisterRuntimeProgress("another", "Text", RuntimeSaveItem::LINE, live);

    const auto& steps = progress.runtimeSave->VM;
    EXPECT_EQ(steps[0].groups, std::vector<std::string>{"1|marco|NUDE"});
    EXPECT_EQ(steps[0].scn, "villa|In|SLEEP|4");
    EXPECT_EQ(steps[1].groups, std::vector<std::string>{"0|lia|DAYWEAR"}) << "a line the record lacks is live";
    EXPECT_EQ(steps[1].scn, "beach|In|SWIMWEAR|1");
}

TEST_F(RuntimeProgressTest, AChoiceWritesAFileThatTheNextVisitReplays) {
    SceneSkinManager::SetSkin("player", "nude");
    RuntimeProgress progress = Played(3);
    progress.OnRegisterRuntimeView("CLOSE");
    // The card's name and its texts are stored as one entry joined by semicolons,
    // marco;Lifeguard;Loves the sea.
    BookCharacterCard card{"marco", {"Lifeguard", "Loves the sea"}};
    progress.OnRegisterRuntimeNewCard(card);
    ASSERT_TRUE(progress.RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName()));

    const base::Json file = base::Json::Parse(StoredText());
    std::vector<std::string> fields;
    for (const auto& [name, value] : file.Members()) fields.push_back(name);
    EXPECT_EQ(fields, (std::vector<std::string>{"bookKey", "bookID", "episodeID", "timestamp", "fullPath", "md5",
                                                "version", "view", "VM", "Cards", "progressID"}));
    // Both sides are printed by the same routine, so spacing does not matter here, but names,
    // values and order do. The groups are null because Played passes an empty stage.
    EXPECT_EQ(file["VM"][2].Pretty(), base::Json::Parse(R"({"id": "line2", "option": 1, "tag": "Text",
        "groups": null, "skins": {"PLAYER": {"skin": "nude", "variant": null, "overlays": null}},
        "scn": "beach|In|SWIMWEAR|1"})")
                                          .Pretty());
    EXPECT_NE(StoredText().find("\n  \"bookKey\": \"sunvara_6\""), std::string::npos) << "indented by two";

    const auto home = RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->Cards, std::vector<std::string>{"marco;Lifeguard;Loves the sea"});
    EXPECT_EQ(home->view, "CLOSE");
    ASSERT_TRUE(home->VM[0].skins.has_value());
    EXPECT_EQ(home->VM[0].skins->Find(std::string("PLAYER"))->skin, "nude") << "the outfit overrides read back";

    RuntimeProgress next = Played(0);
    const auto load = next.TryAutoload(EPISODE);
    ASSERT_TRUE(load.has_value());
    EXPECT_TRUE(load->Accepted()) << load->error;
    EXPECT_TRUE(next.IsReplaying());
    EXPECT_EQ(next.runtimePlayback->VM.size(), 3u);
    EXPECT_FALSE(next.TryAutoload(EPISODE).has_value()) << "a restart never reads the file again";
}

TEST_F(RuntimeProgressTest, AWriteThatFailsIsLoggedAndReportedWithoutThrowing) {
    const struct {
        std::string_view what;
        bool registered;
        std::string_view log;
    } cases[] = {
        {"no record of the episode", false, "SAVE EXCEPTION:no record of the episode was made"},
        {"no file can be written", true, "Error saving at:"},
    };
    // A folder in the file's place: nothing can be written under its name.
    const Subfolders inPlace{"Data", "Autosave_sunvara_6.json"};
    // Saving a text beneath the autosave's own name creates a folder with that name. The text
    // inside also shows, at the end, that the failed writes removed nothing.
    ASSERT_TRUE(App::SaveText("inside", inPlace, "kept"));
    for (const auto& test : cases) {
        lines->clear();
        RuntimeProgress progress = test.registered ? Played(2) : RuntimeProgress{};
        EXPECT_FALSE(progress.RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName())) << test.what;
        EXPECT_TRUE(Logged(test.log)) << test.what;
    }
    EXPECT_EQ(App::LoadText("inside", inPlace), "kept");
}

TEST_F(RuntimeProgressTest, ARecordIsReplayedOnlyWhenItIsWholeAndOfThisEpisodeAndScript) {
    const auto stored = [this](int steps, const AutosaveEpisode& episode) {
        return Played(steps, episode).runtimeSave->GetJSON();
    };
    const std::string good = stored(2, EPISODE);
    const auto edited = [&](std::string_view key, base::Json value) {
        base::Json json = base::Json::Parse(good);
        json.Set(key, std::move(value));
        return json.Dump();
    };
    // Takes the place of the second step, so the list still has two entries and the refusal comes
    // from the null, not from the length.
    base::Json nullStep = base::Json::Parse(good);
    (*nullStep.Find("VM")->AsArray())[1] = nullptr;
    // Wrong in two ways, episode and hash. The expected message names the episode, which fixes
    // that check ahead of the hash.
    base::Json earlierEpisode = base::Json::Parse(stored(2, {std::string(BOOK), 6, 3}));
    earlierEpisode.Set("md5", "OLD");
    using Outcome = AutosaveLoad::Outcome;
    // A row is a stored text, the name it is stored under, and the result with a part of its
    // message. A record for episode 0 is discarded under the autosave name, but under
    // debugProgress.json it gets as far as the episode comparison and fails there. One step is too
    // few to replay; two are enough.
    const struct {
        std::string_view what;
        std::string text;
        std::string_view fileName;
        Outcome outcome;
        std::string_view error;
    } cases[] = {
        {"two steps", good, "Autosave_sunvara_6.json", Outcome::Accepted, ""},
        {"no file", "", "Autosave_sunvara_6.json", Outcome::NotFound,
         "PROGRESS FILE 'Autosave_sunvara_6.json' NOT FOUND!"},
        {"no JSON", "{\"VM\": [", "Autosave_sunvara_6.json", Outcome::Unreadable, "EXCEPTION IN JSON FILE"},
        {"an array", "[]", "Autosave_sunvara_6.json", Outcome::Unreadable, "EXCEPTION IN JSON FILE"},
        {"test level", stored(2, {std::string(BOOK), 6, 0}), "Autosave_sunvara_6.json", Outcome::Rejected,
         "PROGRESS FILE IS FOR TEST-LEVEL. DISCARD!"},
        {"test level under the debug name", stored(2, {std::string(BOOK), 6, 0}), "debugProgress.json",
         Outcome::Rejected,
         "Can't playback saved <b>sunvara_6 episode 0</b>\nwhile playing\n<b>sunvara_6 episode 4</b>"},
        {"another episode, another hash too", earlierEpisode.Dump(), "Autosave_sunvara_6.json", Outcome::Rejected,
         "Can't playback saved <b>sunvara_6 episode 3</b>\nwhile playing\n<b>sunvara_6 episode 4</b>"},
        {"another hash", edited("md5", "OLD"), "Autosave_sunvara_6.json", Outcome::Rejected,
         "<b>Invalid MD5 Hash.</b>\nSaved: OLD Build: ABC"},
        {"another version", edited("version", "3"), "Autosave_sunvara_6.json", Outcome::Rejected,
         "<b>Invalid Runtime Version.</b> Saved: 3 Build: 4"},
        {"one step", stored(1, EPISODE), "Autosave_sunvara_6.json", Outcome::Rejected,
         "<b>Invalid Autosaved Version.</b> No VM steps found"},
        {"a null list", edited("VM", nullptr), "Autosave_sunvara_6.json", Outcome::Rejected, "No VM steps found"},
        {"a null step", nullStep.Dump(), "Autosave_sunvara_6.json", Outcome::Rejected, "No VM steps found"},
    };
    for (const auto& test : cases) {
        Store(test.text, test.fileName);
        RuntimeProgress progress = Played(0);
        const AutosaveLoad load = progress.RuntimeProgress_Load(test.fileName, EPISODE);
        EXPECT_EQ(load.outcome, test.outcome) << test.what << ": " << load.error;
        EXPECT_NE(load.error.find(test.error), std::string::npos) << test.what << ": " << load.error;
        EXPECT_EQ(progress.IsReplaying(), test.outcome == Outcome::Accepted || test.outcome == Outcome::Rejected)
            << test.what << ": a rejected record is left for the replay's end to release the scene";
    }
}

TEST_F(RuntimeProgressTest, TheReplayCursorStartsAtTheFirstStepAndWalksToTheEnd) {
    base::Json json = base::Json::Parse(Played(2).runtimeSave->GetJSON());
    json.Set("progressID", -5);
    RuntimeSave record = *RuntimeSave::FromJSON(json.Dump());
    EXPECT_EQ(record.progressID, 0);
    EXPECT_EQ(record.GetCurrentStep()->id, "line0");
    // GetNextStep hands out the step under the cursor and then moves on, so the first call returns
    // line0 again. After line1 the cursor is past the end, and the further call that finds nothing
    // is counted too, giving 3 for two steps.
    EXPECT_EQ(record.GetNextStep()->id, "line0");
    EXPECT_EQ(record.GetNextStep()->id, "line1");
    EXPECT_FALSE(record.HasStep());
    EXPECT_EQ(record.GetNextStep(), nullptr);
    EXPECT_TRUE(Logged("||  END OF PLAYBACK. PROCESSED STEPS 3"));
    EXPECT_EQ(record.GetCurrentStep(), nullptr);
    EXPECT_TRUE(Logged("||  NO STEP FOR PLAYBACK. PROCESSED STEPS 3"));
    EXPECT_EQ(record.getLast()->id, "line1");
    EXPECT_EQ(record.CopyKeepingSteps(1).VM.size(), 1u);
    EXPECT_EQ(RuntimeSave{}.getLast(), nullptr);
    EXPECT_TRUE(Logged("INVALID VM SLOT:0"));

    // Missing fields are filled with defaults when a record is read, so a step written as an empty
    // object becomes a plain line with id 0 and tag Unset.
    const RuntimeSave defaults = *RuntimeSave::FromJSON(R"({"VM": [{}]})");
    EXPECT_EQ(defaults.VM[0].id, "0");
    EXPECT_EQ(defaults.VM[0].option, RuntimeSaveItem::LINE);
    EXPECT_EQ(defaults.VM[0].tag, "Unset");
}

TEST_F(RuntimeProgressTest, TheProfileAndTheRestartPopupFindAndDeleteABooksAutosave) {
    Played(2).RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName());
    // The log joins book key and episode without a space, so sunvara_6 and episode 4 read
    // sunvara_64. The other two rows miss for different reasons: a record of another episode, and
    // a book with no file of its own.
    const struct {
        std::string_view book;
        int episode;
        bool playing;
        std::string_view log;
    } cases[] = {
        {BOOK, 4, true, "Yes. Found Temporal SaveGame sunvara_64"},
        {BOOK, 5, false, "Not found (Episode Mismatch)"},
        {"sunvara_2", 4, false, "Not found"},
    };
    for (const auto& test : cases) {
        lines->clear();
        EXPECT_EQ(RuntimeProgress::RuntimeProgress_IsPlayingEpisode(test.book, test.episode), test.playing)
            << test.book;
        EXPECT_TRUE(Logged(test.log)) << test.book;
    }
    // Replaces the saved record. A text that does not parse counts as no autosave for both
    // lookups, and neither throws.
    Store("not json");
    EXPECT_FALSE(RuntimeProgress::RuntimeProgress_IsPlayingEpisode(BOOK, 4));
    EXPECT_TRUE(Logged("Not found (Error)"));
    EXPECT_EQ(RuntimeProgress::RuntimeProgress_GetAutosave(BOOK), std::nullopt);
    // Episode 0 is asked for and episode 0 is stored, yet the answer is no: the test level does
    // not count as a game to resume.
    Played(2, {std::string(BOOK), 6, 0}).RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName());
    EXPECT_FALSE(RuntimeProgress::RuntimeProgress_IsPlayingEpisode(BOOK, 0));
    EXPECT_TRUE(Logged("Not found (Episode 0)"));

    const auto names = RuntimeProgress::GetAutoSaveNames(BOOK);
    EXPECT_EQ(names, (std::array<std::string, 2>{"Autosave_sunvara_6.json", "Autosave_sunvara_6_Cloud.json"}));
    lines->clear();
    // Just the first of the two files exists. The missing one is logged as an error and does not
    // keep the other from being deleted.
    RuntimeProgress::RuntimeProgress_Delete(names);
    EXPECT_TRUE(Logged("PROGRESS DELETE: [Autosave_sunvara_6.json]"));
    EXPECT_TRUE(Logged("Error deleting file $Autosave_sunvara_6_Cloud.json"));
    EXPECT_EQ(StoredText(), "");
    EXPECT_FALSE(RuntimeProgress::RuntimeProgress_Delete(""));

    // With no book set, Unknown takes the key's place, so a file name is still formed.
    App::SetBook("");
    EXPECT_EQ(RuntimeProgress::GetAutoSaveNames(),
              (std::array<std::string, 2>{"Autosave_Unknown.json", "Autosave_Unknown_Cloud.json"}));
}

}  // namespace
}  // namespace core::testing
