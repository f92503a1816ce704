/*
 * Checks the wardrobe's rules on prices, quest locks, rewards, new-item marks and timed events.
 * The fixture supplies a catalogue, two book files and a profile. Reading a book's information
 * through the catalogue builds the closet's cache, on which event lookups and the new-item count
 * depend, while the lock table is built by LockedList for the current book. Closet and its
 * configuration are reached through static calls, so the order of calls within a test matters:
 * changing the current book or resetting a cache alters what later calls answer.
 */
#include <string>
#include <vector>

#include "avatars/closet/Closet.h"
#include "avatars/closet/ClosetConfig.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/ABTests.h"
#include "core/profile/Game.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Object.h"
#include "home/library/LibraryData.h"
#include "services/cloud/RemoteConfig.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using ::testing::AnyOf;

// The books the catalogue knows. The tests use sunvara_9 as an unknown book because it is not
// listed here.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"all": {"books": {
    "sunvara_4": {"episodes": 3}, "sunvara_5": {"episodes": 3}, "sunvara_6": {"episodes": 3}}}}})";

// The book being played. It prices two items, locks four swimwear pieces (one spelled with capitals, one owned
// in the fixture's profile), one pair of shoes and an item under a section that does not exist, and lists three
// new items: one in a running event, one in an event not yet begun and one in an event that has ended.
constexpr std::string_view PLAYED_BOOK = R"({
  "closetPrices": {"swimwear.2": 40, "hair.3": 10},
  "closetQuestLock": {"swimwear.1": "swimwear", "Swimwear.2": "SWIMWEAR", "swimwear.3": "swimwear",
                      "shoes.4": "shoes", "hair.9": "hairdo"},
  "closetNewItems": ["hair.5", "hair.6", "daywear.2"],
  "closetEvents": {
    "now": {"startTS": 1699999000, "endTS": 1700009000, "items": ["hair.5"]},
    "later": {"startTS": 1700005000, "endTS": 1700009000, "items": ["hair.6"]},
    "over": {"startTS": 1699990000, "endTS": 1699999000, "items": ["daywear.2", "hair.6"]}}})";
// Another book, with one swimwear piece to free and a timed event but no new-item list.
constexpr std::string_view OTHER_BOOK = R"({
  "closetPrices": {"swimwear.7": 25},
  "closetQuestLock": {"swimwear.7": "swimwear"},
  "closetEvents": {"now": {"startTS": 1699999000, "endTS": 1700009000, "items": ["hair.1"]}}})";

// Every test starts in sunvara_5 with swimwear.1 owned. Game and LibraryData sit on one object,
// which is declared first because both are added to it.
class ClosetTest : public CoreTest {
protected:
    ClosetTest() {
        AddContent("Books/BooksData/sunvara_5/sunvara_5.json", PLAYED_BOOK);
        AddContent("Books/BooksData/sunvara_6/sunvara_6.json", OTHER_BOOK);
        catalogue.Load(CATALOGUE);
        App::SetBook("sunvara_5");
        // More than one game played keeps this profile off the new-player path, which would mark
        // every listed item as seen when the book opens.
        game.SetGamesPlayed(5);
        game.ClosetItem_Save(ClosetSection::swimwear, "1", 40);
    }

    // Reads the played book's information as the catalogue does when the wardrobe or the preview open.
    void OpenPlayedBook() { ASSERT_TRUE(catalogue.GetBookInfo("sunvara_5")); }
    // The key already carries its section, as in "swimwear.3", so the section argument stays
    // unknown. The book is named because one reward can reach several books.
    bool OwnedIn(std::string_view book, std::string_view key) {
        return game.ClosetItem_Owned(ClosetSection::unknown, key, book);
    }
    // The seasons are the keys of the books in which the reward is to free an item.
    static GameItem Reward(GameItemType type, std::vector<std::string> seasons) {
        GameItem item(type, 1);
        item.seasons = std::move(seasons);
        return item;
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
};

TEST_F(ClosetTest, TheRemoteOverrideWinsOverTheBookAndIsReadUnderTheCurrentBook) {
    RemoteConfig::GetReceivers().closet(
        R"({"sunvara_5": {"closetPrices": {"swimwear.2": 15, "hair.3": 0, "hair.4": "12", "shoes.1": 30}}})");
    const Closet::PriceTable table{{"bag.1", 8}};
    struct Case {
        std::string_view key;
        std::string_view book;
        const Closet::PriceTable* prices;
        int gems;
    };
    for (const Case& c : {
             Case{"swimwear.2", "sunvara_5", nullptr, 15},  // both price it: the override's value
             Case{"hair.3", "sunvara_5", nullptr, 0},       // an override of 0 makes a priced item free
             Case{"hair.4", "sunvara_5", nullptr, 0},       // a price that is no number is no override
             Case{"hair.8", "sunvara_5", nullptr, 0},       // in neither table: free
             Case{"swimwear.7", "sunvara_6", nullptr, 25},  // another book's own price
             Case{"shoes.1", "sunvara_6", nullptr, 30},     // the override still speaks for the current book
             Case{"bag.1", "", &table, 8},                  // a table handed in
             Case{"bag.1", "sunvara_5", &table, 8},
             Case{"bag.2", "", &table, 0},
         }) {
        EXPECT_EQ(Closet::GetPrice(c.key, c.book, c.prices), c.gems) << c.key << " in " << c.book;
    }

    // The book asked about stays sunvara_5, but the override is looked up under the current book,
    // which has no entry in it. The price therefore goes from 15 back to the book's own 40.
    App::SetBook("sunvara_6");
    EXPECT_EQ(Closet::GetPrice("swimwear.2", "sunvara_5"), 40) << "the override of another book is not read";
    ClosetConfig::LoadJson("");
    // -1 means that no override exists, which must stay distinct from 0, an override that makes
    // the item free.
    EXPECT_EQ(ClosetConfig::GetPrice("shoes.1"), -1);
    App::SetBook("sunvara_5");
    EXPECT_EQ(ClosetConfig::GetPrice("shoes.1"), 30) << "an empty value keeps the override";
    ClosetConfig::LoadJson("{ not json");
    EXPECT_EQ(Closet::GetPrice("swimwear.2", "sunvara_5"), 40) << "a broken value drops it";
}

TEST_F(ClosetTest, APriceWithoutAnythingToReadItFromIsFreeAndLogged) {
    AddContent("Books/BooksData/sunvara_4/sunvara_4.json", R"({"closetQuestLock": {}})");
    struct Case {
        std::string_view key;
        std::string_view book;
        std::string_view logged;
    };
    // The four cases stop at successive stages: no key, no book or table to read, a book that
    // cannot be found, and a book found but without prices.
    for (const Case& c : {
             Case{"", "sunvara_5", "--- GetPrice: item is null or empty"},
             Case{"hair.3", "", "--- GetPrice: book is null or empty and prices is null"},
             Case{"hair.3", "sunvara_9", "--- GetPrice: bookInfo is null for book \"sunvara_9\""},
             Case{"hair.3", "sunvara_4", "--- GetPrice: bookInfo.closetPrices is null"},
         }) {
        EXPECT_EQ(Closet::GetPrice(c.key, c.book), 0) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
}

TEST_F(ClosetTest, TheLockTableIsTheCurrentBooksAndLocksOnlyWhatThePlayerDoesNotOwn) {
    // Five entries give four locks, because "hairdo" names no section and hair.9 is dropped.
    // Section names parse in any case, while keys keep their spelling. The owned swimwear.1 is
    // still listed: ownership is weighed only when ClosetItem_Locked is asked.
    EXPECT_EQ(Closet::LockedList(), (std::vector<std::string>{"swimwear.1", "Swimwear.2", "swimwear.3", "shoes.4"}));
    EXPECT_TRUE(Logged("Enum Parse, probable error, key: hair.9, error: "));
    EXPECT_TRUE(Logged("4 Quest Locked Items"));
    EXPECT_EQ(Closet::GetLockedList("sunvara_6"), std::vector<std::string>{"swimwear.7"});
    EXPECT_TRUE(Closet::GetLockedList("sunvara_9").empty());
    EXPECT_EQ(Closet::GetLockedItemById("sunvara_5", "shoes.4"),
              (Closet::LockBySection{"shoes.4", ClosetSection::shoes}));
    EXPECT_FALSE(Closet::GetLockedItemById("sunvara_5", "swimwear.2")) << "keys match as written";
    EXPECT_FALSE(Closet::GetLockedItemById("sunvara_6", "swimwear.7")) << "only the current book's table is built";

    EXPECT_TRUE(game.ClosetItem_Locked(ClosetSection::shoes, "4"));
    EXPECT_FALSE(game.ClosetItem_Locked(ClosetSection::swimwear, "1")) << "owned";
    EXPECT_FALSE(game.ClosetItem_Locked(ClosetSection::hair, "9"));
}

TEST_F(ClosetTest, ARewardFreesOneNotOwnedItemOfItsSectionInEachOfItsBooks) {
    Closet::LockedList();
    std::vector<std::string> unlocked;
    int changes = 0;
    Closet::OnUnlock().Subscribe([&](const std::string& key) { unlocked.push_back(key); });
    Closet::OnCurrentUnlockChange().Subscribe([&] { ++changes; });

    // In sunvara_5 the owned swimwear.1 is passed over, which leaves two candidates, and the test
    // accepts either. Ownership is then looked up in lower case, since the lock table may spell
    // the key "Swimwear.2".
    EXPECT_TRUE(Closet::UnlockClosetItem(Reward(GameItemType::bikini, {"sunvara_5", "sunvara_6"})));
    ASSERT_EQ(unlocked.size(), 1u) << "only the current book's unlock is announced";
    EXPECT_THAT(unlocked[0], AnyOf("Swimwear.2", "swimwear.3"));
    EXPECT_TRUE(OwnedIn("sunvara_5", base::ToLower(unlocked[0])));
    EXPECT_TRUE(OwnedIn("sunvara_6", "swimwear.7")) << "another book's unlock is stored all the same";
    EXPECT_TRUE(Logged("Closet Unlock: there is no item with id swimwear.7"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Closet::UnlockedCount(), 1);

    // The second reward must take whichever piece the first one left, so both are owned now
    // whatever the earlier choice was.
    EXPECT_TRUE(Closet::UnlockClosetItem(Reward(GameItemType::bikini, {"sunvara_5"})));
    EXPECT_TRUE(OwnedIn("sunvara_5", "swimwear.2") && OwnedIn("sunvara_5", "swimwear.3"));
    EXPECT_TRUE(Logged("Skip Item swimwear.1. Already owned"));

    unlocked.clear();
    // All three pieces of sunvara_5 are owned, so the search fails there and ends. Had it gone on
    // to sunvara_6, the owned swimwear.7 would have been logged as skipped.
    EXPECT_FALSE(Closet::UnlockClosetItem(Reward(GameItemType::bikini, {"sunvara_5", "sunvara_6"})));
    EXPECT_TRUE(Logged("Not found locked item for swimwear."));
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(Logged("Skip Item swimwear.7")) << "the book after the one with nothing left is not visited";

    // A true result therefore does not prove that an item was freed: with no books to visit,
    // nothing fails either.
    EXPECT_TRUE(Closet::UnlockClosetItem(Reward(GameItemType::shoes, {})));
    EXPECT_FALSE(game.ClosetItem_Owned(ClosetSection::shoes, "4")) << "no season list: nothing is freed";
}

TEST_F(ClosetTest, TheProfileGrantsWardrobeRewardsThroughTheCloset) {
    // The same grant by way of the profile: ItemAdd has to pass a wardrobe reward on to the closet
    // for the shoes to become owned.
    game.ItemAdd(Reward(GameItemType::shoes, {"sunvara_5"}), "REWARDQUEST");
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::shoes, "4"));
    EXPECT_FALSE(Closet::UnlockClosetItem(Reward(GameItemType::gems, {"sunvara_5"})));
    EXPECT_TRUE(Logged("Invalid GameItemType gems used as Closet Item"));
}

TEST_F(ClosetTest, ItemsFreedThisRunAreNewUntilTheirOptionIsChosen) {
    Closet::LockedList();
    // Without a cache, what follows can rest only on the list of items freed in this run.
    Closet::ResetCache();
    Closet::Unlock(ClosetSection::shoes, "shoes.4", "");
    Closet::UnlockedAdd("sunvara_5", {"hair.2", ClosetSection::hair});
    Closet::UnlockedAdd("sunvara_5", {"shoes.4", ClosetSection::shoes});
    Closet::UnlockedAdd("sunvara_6", {"sleep.1", ClosetSection::sleep});
    // The current book's list now holds shoes.4 twice and hair.2 once, yet each section is
    // reported once, in order of first arrival. The entry of sunvara_6 is kept apart.
    EXPECT_EQ(Closet::UnlockedSections(), (std::vector<ClosetSection>{ClosetSection::shoes, ClosetSection::hair}));
    EXPECT_TRUE(Closet::IsItemNew(ClosetSection::shoes, "4"));
    EXPECT_TRUE(Closet::FindNewItemInSection(ClosetSection::hair)) << "even without a cache";
    EXPECT_EQ(Closet::HasNewItems(), 0) << "the badge counts nothing without a cache";

    // Three entries less one leave two, and the second shoes.4 still marks the item as freed.
    // Removing it once more after that finds nothing and does no harm.
    Closet::UnlockedRemove(ClosetSection::shoes, "4");
    EXPECT_EQ(Closet::UnlockedCount(), 2);
    EXPECT_TRUE(Closet::UnlockedExistId(ClosetSection::shoes, "4")) << "one removal takes one entry";
    Closet::UnlockedRemove(ClosetSection::shoes, "4");
    Closet::UnlockedRemove(ClosetSection::shoes, "4");
    EXPECT_FALSE(Closet::UnlockedExistSection(ClosetSection::shoes));
    EXPECT_FALSE(Closet::UnlockedExistSection(ClosetSection::sleep)) << "another book's list";
}

TEST_F(ClosetTest, TheFirstBookKeepsItsSeenMarksWithoutTheBookKey) {
    struct Case {
        std::string_view book;
        std::string_view key;
    };
    for (const Case& c : {Case{"sunvara_4", "ClosetSeen-hair.2"}, Case{"Sunvara_4", "ClosetSeen-hair.2"},
                          Case{"sunvara_5", "ClosetSeen-sunvara_5-hair.2"}}) {
        // The first two cases expect the same key, so a mark left by the first would let the
        // second pass without writing anything.
        preferences.DeleteAll();
        Closet::SetClosetSeen(c.book, "hair.2");
        EXPECT_EQ(preferences.GetInt(c.key, 0), 1) << c.book;
        EXPECT_TRUE(Closet::IsClosetSeen(c.book, "hair.2"));
    }
}

TEST_F(ClosetTest, NewItemsOfEventsThatAreNotRunningAreNeitherCountedNorPointedAt) {
    OpenPlayedBook();
    ASSERT_TRUE(Closet::Cache());
    // Gives the cache the section of each listed item, by which FindNewItemInSection is asked
    // below.
    Closet::SetItemSectionCache(
        {{"hair.5", ClosetSection::hair}, {"hair.6", ClosetSection::hair}, {"daywear.2", ClosetSection::daywear}});
    EXPECT_EQ(Closet::HasNewItems(), 1) << "hair.5 alone: its event is running";
    EXPECT_TRUE(Closet::FindNewItemInSection(ClosetSection::hair));
    EXPECT_FALSE(Closet::FindNewItemInSection(ClosetSection::daywear));
    EXPECT_TRUE(Closet::IsItemInElapsedEvent("hair.6"));
    // hair.6 is in "later" and in "over". The entry read last replaces the earlier one, so the
    // start is 1699990000 and the item counts as elapsed, not as yet to come.
    EXPECT_EQ(Closet::IsClosetEventItem("hair.6")->startTS, 1699990000) << "a key of two events keeps the later one";
    EXPECT_TRUE(Closet::IsItemNew(ClosetSection::hair, "6")) << "the mark itself ignores the event";
    EXPECT_EQ(Closet::IsClosetEventItem(ClosetSection::hair, "5")->endTS, 1700009000);

    std::vector<std::string> seen;
    Closet::OnNewItemSeen().Subscribe([&](const std::string& key) { seen.push_back(key); });
    // Seeing the item removes the only one that counted, and listeners receive the full key
    // "hair.5", not the bare id.
    Closet::MarkItemAsSeen(ClosetSection::hair, "5");
    EXPECT_EQ(seen, std::vector<std::string>{"hair.5"});
    EXPECT_EQ(Closet::HasNewItems(), 0);
    EXPECT_FALSE(Closet::FindNewItemInSection(ClosetSection::hair));

    Closet::LockedList();
    Closet::Unlock(ClosetSection::shoes, "shoes.4", "sunvara_5");
    EXPECT_EQ(Closet::HasNewItems(), 1) << "something freed in this run, nothing new";
}

TEST_F(ClosetTest, AFreshPlayerFindsEveryListedItemAlreadySeen) {
    // This must come before the book is opened, because the items are marked as seen while its
    // cache is being built.
    game.SetGamesPlayed(1);
    OpenPlayedBook();
    EXPECT_TRUE(Logged("-- NEW GAME: MARK ALL THE ITEMS AS SEEN --"));
    EXPECT_EQ(Closet::HasNewItems(), 0);
    EXPECT_FALSE(Closet::IsItemNew(ClosetSection::hair, "5"));
    EXPECT_EQ(preferences.GetInt("ClosetSeen-sunvara_5-daywear.2", 0), 1) << "stored, so a restart keeps it";
}

TEST_F(ClosetTest, ABookWithEventsButNoNewItemListHasNoEventItems) {
    App::SetBook("sunvara_6");
    ASSERT_TRUE(catalogue.GetBookInfo("sunvara_6"));
    EXPECT_TRUE(Logged("-- RESET CLOSET CACHE --"));
    // hair.1 is in a running event of this book, but without a new-item list the events are not
    // taken up, and the lookup finds nothing.
    EXPECT_FALSE(Closet::IsClosetEventItem("hair.1"));
    EXPECT_TRUE(Logged("CLOSET EVENTS data not found in book sunvara_6!!!"));
    EXPECT_FALSE(Closet::IsItemInElapsedEvent("hair.1"));
    EXPECT_EQ(Closet::HasNewItems(), 0);
}

TEST_F(ClosetTest, TheCacheFollowsTheBookWhoseInformationWasLastLoaded) {
    // No book has been opened yet, so there is no cache to search: the lookup logs this and gives
    // nothing back.
    EXPECT_FALSE(Closet::IsClosetEventItem("hair.5"));
    EXPECT_TRUE(Logged("Exception Checking Closet Item..."));
    OpenPlayedBook();
    catalogue.GetBookInfo("sunvara_5", false);
    EXPECT_TRUE(Logged("-- SKIP REBUILD CLOSET CACHE --"));

    ASSERT_TRUE(catalogue.GetBookInfo("sunvara_6"));
    EXPECT_EQ(Closet::Cache()->bookKey, "sunvara_6");
    // The cache belongs to sunvara_6 while sunvara_5 is being played, so counting drops it and
    // asks for the played book. The catalogue still holds that book's information and hands it
    // over without a build, which leaves no cache and a count of 0.
    EXPECT_EQ(Closet::HasNewItems(), 0) << "the played book's information comes from the catalogue's cache";
    EXPECT_EQ(Closet::Cache(), nullptr);

    // Once the catalogue forgets its books, the same steps read sunvara_5 from its file again, and
    // that read does build the cache.
    catalogue.ResetBooksCache();
    ASSERT_TRUE(catalogue.GetBookInfo("sunvara_6"));
    EXPECT_EQ(Closet::HasNewItems(), 1) << "read from its file, it builds the played book's cache";
    EXPECT_EQ(Closet::Cache()->bookKey, "sunvara_5");
    catalogue.ResetBooksCache();
    EXPECT_EQ(Closet::Cache(), nullptr);
}

// Both conditions are needed: the switch is off in the first check, and in the last it is on but
// the book is another one.
TEST_F(ClosetTest, EveryEpisodeItemIsOfferedAtOnceOnlyInTheSecondBookWithItsSwitchOn) {
    EXPECT_FALSE(Closet::OffersEveryEpisodeItem("sunvara_5"));
    ABTests::LoadTestS5UnlockAllCloset(R"({"enabled": true})");
    EXPECT_TRUE(Closet::OffersEveryEpisodeItem("sunvara_5"));
    EXPECT_FALSE(Closet::OffersEveryEpisodeItem("sunvara_6"));
}

TEST_F(ClosetTest, CleaningForgetsTheStateAndItsListeners) {
    OpenPlayedBook();
    Closet::LockedList();
    // This add comes before the subscription, so it cannot raise the counter. The one after
    // CleanInstance would, if the listener were still attached.
    Closet::UnlockedAdd("sunvara_5", {"shoes.4", ClosetSection::shoes});
    int raised = 0;
    Closet::OnCurrentUnlockChange().Subscribe([&] { ++raised; });
    Closet::CleanInstance();
    EXPECT_EQ(Closet::Cache(), nullptr);
    EXPECT_EQ(Closet::UnlockedCount(), 0);
    EXPECT_FALSE(Closet::GetLockedItemById("sunvara_5", "shoes.4"));
    Closet::UnlockedAdd("sunvara_5", {"shoes.4", ClosetSection::shoes});
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace core::testing
