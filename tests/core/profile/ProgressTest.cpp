/*
 * Covers what a profile remembers of a player's progress: books and episodes, characters,
 * purchased options, quests, the wardrobe, starting balances and A/B variants. Most tests change
 * the shared profile, game, through its setters, then compare the getters with the raw node or
 * with the path queued in dictToUpload. Calls that name no book work on the one given to
 * App::SetBook, so that comes first. Tests that read the file back open the save gate beforehand,
 * either with OpenSaveGate or by loading initial values.
 */
#include "core/app/App.h"
#include "core/profile/ABTests.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

class ProgressTest : public ProfileTest {
protected:
    ProgressTest() { AddDefaultProfile(); }
    Game& game = StartProfile();
};

TEST_F(ProgressTest, BookProgressReadsWithDefaultsAndTheTicketMarkNeverGoesDown) {
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_6"), 1);
    EXPECT_EQ(game.TicketEpisodesGet("sunvara_6"), 1);
    game.TicketEpisodesSet("sunvara_6", 5);
    // The mark is a maximum: after 5, a write of 3 is dropped.
    game.TicketEpisodesSet("sunvara_6", 3);
    EXPECT_EQ(game.TicketEpisodesGet("sunvara_6"), 5);
    game.PlayerNameSet("sunvara_6", "   ");
    // A name of blanks only does not make the book a played one.
    EXPECT_FALSE(game.PlayedBook("sunvara_6"));
    game.PlayerNameSet("sunvara_6", " Sam ");
    EXPECT_EQ(game.PlayerNameGet("sunvara_6"), "Sam");
    // The getter trims the name, while the queue holds it with the spaces it was given.
    EXPECT_EQ(game.dictToUpload.at("/library/sunvara_6/name"), " Sam ");
    App::SetBook("sunvara_6");
    game.PlayingEpisodeBookIncrease();
    EXPECT_EQ(game.PlayingEpisode(), 2);
    game.SetEndOfChapterClaimed("sunvara_6", 3);
    EXPECT_FALSE(game.dictToUpload.contains("/library/sunvara_6/endofchapterclaimed")) << "local only";

    game.SetBookLast("sunvara_6");
    game.TicketEpisodesSet("sunvara_6", 6);
    game.SetGamesPlayed(1);
    // The default 20 gems come first; the 1 is the games played just set, followed by the last
    // book and its ticket mark, raised here from 5 to 6.
    EXPECT_EQ(game.SummaryCollect(), "20;2;1;sunvara_6;6");
}

TEST_F(ProgressTest, MetCharactersAreAddedUnlessTheUpperCaseKeyIsAlreadyListed) {
    const struct {
        const char* key;
        // The check looks for the upper-case form of the key but adds the key as given. A second
        // ROSA finds the first one; a second rosa looks for ROSA, does not find it and is added
        // again.
        const char* list;
    } cases[] = {{"ROSA", "ROSA"}, {"rosa", "rosa;rosa"}};
    for (const auto& test : cases) {
        game.CharactersSet("sunvara_4", "");
        game.CharactersAdd("sunvara_4", test.key, false);
        game.CharactersAdd("sunvara_4", test.key, false);
        EXPECT_EQ(game.Characters("sunvara_4"), test.list) << test.key;
    }
    // This is the list left by the last case, so it shows that splitting keeps duplicates.
    EXPECT_EQ(game.CharactersList("sunvara_4"), (std::vector<std::string>{"rosa", "rosa"}));
    // Blanks give an empty list, not a list with one blank name.
    game.CharactersSet("sunvara_4", "  ");
    EXPECT_TRUE(game.CharactersList("sunvara_4").empty());
}

TEST_F(ProgressTest, APurchasedOptionIsKeptPerVolumeAndEpisode) {
    EXPECT_FALSE(game.HasPurchasedOption("sunvara_6", 2, 3, "Choice_A"));
    game.SetOptionPurchased("sunvara_6", 2, 3, "Choice_A");
    game.SetOptionPurchased("", 2, 3, "Choice_A");
    // Option names are lower-cased both when stored and when looked up, so Choice_A and choice_a
    // are one option.
    EXPECT_TRUE(game.HasPurchasedOption("sunvara_6", 2, 3, "choice_a"));
    EXPECT_FALSE(game.HasPurchasedOption("sunvara_6", 2, 4, "Choice_A"));
    EXPECT_FALSE(game.HasPurchasedOption("sunvara_6", 2, 3, ""));
    // The volume and the episode are nested nodes, so the same option in episode 4 stays
    // unpurchased.
    EXPECT_EQ(game.GetBookNode("sunvara_6")["purchased_options"]["vol2"]["ep3"].GetString("choice_a"), "1");
    EXPECT_EQ(game.dictToUpload.at("/library/sunvara_6/purchased_options/vol2/ep3/choice_a"), "1");
}

TEST_F(ProgressTest, QuestGroupsKeepTheirOwnCountersAndClaims) {
    EXPECT_EQ(game.SaveQuestClaim(QuestGroup::global, "Episodes"), 1);
    // Each claim returns the new total of its group and category.
    EXPECT_EQ(game.SaveQuestClaim(QuestGroup::global, "Episodes"), 2);
    game.SaveQuestProgress(QuestGroup::daily, "Episodes", 4);
    // The same category in another group is a separate counter: the 4 saved under daily leaves
    // global at 0.
    EXPECT_EQ(game.GetQuestProgress(QuestGroup::global, "Episodes"), 0);
    EXPECT_EQ(game.GetQuestProgress(QuestGroup::daily, "episodes"), 4);
    EXPECT_EQ(game.dictToUpload.at("/questprogress/daily_episodes"), "4");
    EXPECT_TRUE(game.ResetQuestProgress(QuestGroup::global, "Episodes"));
    // The reset clears the claims as well, which stood at 2.
    EXPECT_EQ(game.GetQuestCategoryClaimed(QuestGroup::global, "Episodes"), 0);
    EXPECT_EQ(game.SetDailyQuestGroup("g2;1700000000"), "g2;1700000000");
    EXPECT_EQ(game.GetDailyQuestGroup(), "g2;1700000000");
    EXPECT_TRUE(game.dictToUpload.contains("/questprogress/dailygroup"));
}

TEST_F(ProgressTest, WardrobeChoicesHaveTheirDefaultsAndItemKeysHideTheirDots) {
    App::SetBook("sunvara_6");
    const struct {
        ClosetSection section;
        const char* choice;
    } defaults[] = {{ClosetSection::tint, "brunette"}, {ClosetSection::earrings, "_"},
                    {ClosetSection::hair, "1"},        {ClosetSection::body, "_"},
                    {ClosetSection::tattoolegs, "_"},  {ClosetSection::finaleprop, "_"},
                    {ClosetSection::shoes, "1"}};
    for (const auto& test : defaults) {
        // A section never chosen answers with its own default: a hair colour for tint, 1 for hair
        // and shoes, and an underscore for the others listed.
        EXPECT_EQ(game.GetCloset(test.section), test.choice) << ClosetSectionName(test.section);
    }
    game.SetCloset(ClosetSection::hair, "7");
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "7");
    EXPECT_EQ(game.dictToUpload.at("library/sunvara_6/closet/hair_id"), "7");

    // A key that already has a dot is taken as complete, even if its prefix differs from the
    // section passed in.
    EXPECT_EQ(Game::ClosetItem_GetDotKey(ClosetSection::shoes, "swimwear.bikini_red"), "swimwear.bikini_red");
    EXPECT_EQ(Game::ClosetItem_GetDotKey(ClosetSection::swimwear, "bikini_red"), "swimwear.bikini_red");
    game.ClosetItem_Save(ClosetSection::swimwear, "bikini_red", 30);
    // In the profile the dot becomes an at sign, and the number passed in is kept as text.
    EXPECT_EQ(game.GetBookNode("sunvara_6")["closet_unlocks"].GetString("swimwear@bikini_red"), "30");
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::swimwear, "bikini_red"));
    // Ownership belongs to a book, so the same item is not owned in sunvara_4.
    EXPECT_FALSE(game.ClosetItem_Owned(ClosetSection::swimwear, "bikini_red", "sunvara_4"));
}

TEST_F(ProgressTest, AQuestLockedItemIsFreedByUnlockingAndMarkedWornOnlyOnceFreed) {
    App::SetBook("sunvara_6");
    Game::GetOutlets().isClosetLocked = [](std::string_view dotKey) { return dotKey == "necklace.4"; };
    EXPECT_TRUE(game.ClosetItem_Locked(ClosetSection::necklace, "4"));
    // Wearing is not recorded while the item is locked; the call leaves no mark behind.
    game.ClosetUsedItem_Save("necklace.4");
    EXPECT_FALSE(game.IsClosetItemUsed("necklace.4"));
    game.ClosetItem_Unlock(ClosetSection::necklace, "4");
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::necklace, "4"));
    // The outlet still reports necklace.4 as locked, so it is the entry in closet_unlocks that
    // overrides it.
    EXPECT_FALSE(game.ClosetItem_Locked(ClosetSection::necklace, "4"));
    EXPECT_EQ(game.dictToUpload.at("/library/sunvara_6/closet_unlocks/necklace@4"), "2");
    game.ClosetUsedItem_Save("shoes.2");
    // shoes.2 was never locked by the outlet, so it can be marked without being unlocked first.
    EXPECT_TRUE(game.IsClosetItemUsed("shoes.2"));
}

TEST_F(ProgressTest, TheAvatarExistsOnlyWithASkinOtherThanNone) {
    App::SetBook("sunvara_6");
    EXPECT_FALSE(game.HasCloset());
    game.SetCloset(ClosetSection::skin, "tan");
    EXPECT_TRUE(game.HasCloset());
    // Deleting the wardrobe takes the skin with it, and the skin alone decides whether an avatar
    // exists.
    game.DeleteCloset();
    EXPECT_FALSE(game.HasCloset());
}

TEST_F(ProgressTest, InitialValuesApplyOnceToANewProfileAndOpenTheSaveGate) {
    InitialValues::LoadJson(R"({"gems":"80","tickets":1})");
    EXPECT_TRUE(InitialValues::Exists());
    // The first load left gems unset and tickets at 1, so this one fills in 50 gems and its 4
    // tickets are ignored.
    InitialValues::LoadJson(R"({"gems":50,"tickets":4})");
    EXPECT_EQ(InitialValues::Gems(), 50) << "a text is no number; a held value stays";
    EXPECT_EQ(InitialValues::Tickets(), 1);

    game.CheckForInitialValues();
    EXPECT_EQ(game.Gems(), 50);
    EXPECT_EQ(game.Tickets(), 1);
    EXPECT_EQ(game.TicketsOriginTS(), host.NowSeconds());
    ASSERT_TRUE(StoredProfile());
    EXPECT_EQ((*StoredProfile())["progress"]["timestamp"].AsString(), "") << "not stamped before the cloud check";
    // 20 is what an untouched profile reads, so the balance would not stop a second gift; only the
    // flag kept in the profile does.
    game.SetGems(20);
    game.CheckForInitialValues();
    EXPECT_EQ(game.Gems(), 20) << "once per profile";
}

TEST_F(ProgressTest, InitialValuesThatArriveLateOrMeetAnOwnBalanceChangeNothing) {
    game.SetGems(25);
    game.CheckForInitialValues();
    // The check marks the profile even when it has nothing to give, so the 90 gems loaded below
    // come too late.
    EXPECT_EQ(game.GetInt("initialgems", &game.prefs(), 0), 1) << "flags set although nothing had arrived";
    InitialValues::LoadJson(R"({"gems":90})");
    game.CheckForInitialValues();
    EXPECT_EQ(game.Gems(), 25);
    InitialValues::LoadJson("not json");
    EXPECT_EQ(game.Gems(), 25);
}

TEST_F(ProgressTest, ABAssignmentsAreKeptOnceMadeAndTheirSavesDoNotStampTheTime) {
    OpenSaveGate();
    ABTests::LoadTestNarrative(R"({"5":{"3":"B "}})");
    // The variant is trimmed and lower-cased for the caller, while the profile keeps the text as
    // it was served.
    EXPECT_EQ(ABTests::AB_Narrative(5, 3), "b");
    ABTests::LoadTestNarrative(R"({"5":{"3":"A","4":"C"}})");
    // The second load offers A for season 5, key 3, but the assignment already made wins; only the
    // new key 4 is added.
    EXPECT_EQ(ABTests::AB_Narrative(5, 3), "b");
    EXPECT_EQ(ABTests::AB_Narrative(5, 4), "c");
    EXPECT_EQ(ABTests::AB_Narrative(6, 1), "");
    EXPECT_EQ(game.ABNarrative()["5"].GetString("3"), "B ");

    ABTests::LoadTestS5UnlockAllCloset(R"({"enabled":true})");
    // A later false does not take back a switch that has been turned on.
    ABTests::LoadTestS5UnlockAllCloset(R"({"enabled":false})");
    EXPECT_TRUE(ABTests::AB_S5UnlockAllCloset());
    EXPECT_TRUE(game.ABS5UnlockAllCloset());
    ABTests::LoadTestS5UnlockAllCloset("{}");
    EXPECT_TRUE(Logged("--- S5UnlockAllCloset empty config"));
    ASSERT_TRUE(StoredProfile());
    EXPECT_EQ((*StoredProfile())["abtests"]["s5unlockallcloset"].AsString(), "1");
    EXPECT_EQ((*StoredProfile())["progress"]["timestamp"].AsString(), "");
}

// The two A/B values as the backend may serve them damaged: cut short, no JSON, a list, a season or a switch of the
// wrong type. Each is read without a fault, assigns no variant and switches nothing on, and a whole value served
// later still assigns its variants.
TEST_F(ProgressTest, DamagedABValuesAssignNothingAndAWholeOneLaterStillDoes) {
    OpenSaveGate();
    // Every text goes to both loaders, so each one also meets JSON that is whole but meant for the
    // other or of the wrong shape.
    constexpr std::string_view DAMAGED[] = {R"({"5":{"3":"B)",  "\x01\x9f\xff{", "[1, 2, 3]",
                                            R"({"5": [1, 2]})", R"("enabled")",  R"({"enabled": "yes"})"};
    for (const std::string_view text : DAMAGED) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(ABTests::LoadTestNarrative(text));
        EXPECT_NO_THROW(ABTests::LoadTestS5UnlockAllCloset(text));
        EXPECT_EQ(ABTests::AB_Narrative(5, 3), "");
        EXPECT_FALSE(ABTests::AB_S5UnlockAllCloset());
    }
    // Assignments are permanent once made, so a damaged value must leave nothing behind that could
    // block this one.
    ABTests::LoadTestNarrative(R"({"6":{"2":"B"}})");
    EXPECT_EQ(ABTests::AB_Narrative(6, 2), "b");
}

}  // namespace
}  // namespace core::testing
