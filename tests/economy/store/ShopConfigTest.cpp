// The store catalogue: which documents load and which give way to the built-in copy, the pending purchases in their
// enciphered file across a restart, and the grant's lookups and bookkeeping.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "tests/economy/store/StoreFixture.h"

namespace core::testing {
namespace {

class ShopConfigTest : public StoreTest {
protected:
    // One pack of the tickets section whose document names another uid and no title or tile template.
    static constexpr std::string_view REMOTE = R"({"version": "7", "tag": "weekend",
        "shopItems": {"tickets_3": {"uid": "other", "order": 5, "content": [{"key": "lives", "quantity": 3}]},
                      "gems_100": {"order": 2, "prefab": "gems_1", "content": [{"key": "gems", "quantity": 100}]}},
        "inapps": ["tickets_3", "gems_100"]})";

    ShopConfigTest() { Shop().LoadFromJSON(FirebaseManager::ShopConfigJsonLocal(), false); }

    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const auto& item : Shop().GetItemList()) keys.push_back(item->uid);
        return keys;
    }
    std::filesystem::path PendingFile() { return host.DataFolder() / "Data" / "pending.dat"; }
};

TEST_F(ShopConfigTest, AValidDocumentLoadsWithItsKeysAsIdsAndAnyOtherGivesWayToTheBuiltInCopy) {
    struct Case {
        std::string_view name;
        std::string json;
        bool loads;
    };
    const std::string withoutInapps = base::ReplaceAll(REMOTE, R"("inapps": ["tickets_3", "gems_100"])", R"("x": 0)");
    const Case cases[] = {
        {"valid", std::string(REMOTE), true},
        {"empty in-app list", base::ReplaceAll(REMOTE, R"(["tickets_3", "gems_100"])", "[]"), false},
        {"no in-app list", withoutInapps, false},
        {"no items", R"({"shopItems": {}, "inapps": ["gems_100"]})", false},
        {"only a null item", R"({"shopItems": {"gems_100": null}, "inapps": ["gems_100"]})", false},
        {"null", "null", false},
        {"a list", "[1, 2]", false},
        {"not JSON", "<html>Bad gateway</html>", false},
    };
    for (const Case& sample : cases) {
        Shop().LoadFromJSON(sample.json, true);
        ASSERT_NE(Shop().Data(), nullptr) << sample.name;
        EXPECT_EQ(Shop().Data()->tag, sample.loads ? "weekend" : "built-in") << sample.name;
    }
    EXPECT_TRUE(Logged("ShopConfig no ha superado la validación. Cargando de resources"));
    EXPECT_TRUE(Logged("The store catalogue is not JSON"));

    Shop().LoadFromJSON(REMOTE, true);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"gems_100", "tickets_3"})) << "sorted by order";
    const ShopConfig::Item tickets = Shop().Find("tickets_3");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->uid, "tickets_3") << "the key, whatever the document says";
    EXPECT_EQ(tickets->title, "tickets_3");
    EXPECT_EQ(tickets->prefab, "tickets_3");
    EXPECT_EQ(Shop().Find("gems_100")->prefab, "gems_1");
    EXPECT_EQ(Shop().Find("other"), nullptr);
    EXPECT_EQ(*Shop().GetInAppList(), (std::vector<std::string>{"tickets_3", "gems_100"}));

    // A null in place of an item sells nothing: no tile, and a purchase of it is no grant of an empty pack.
    Shop().LoadFromJSON(base::ReplaceAll(REMOTE, R"("tickets_3": {"uid": "other",)", R"("tickets_3": null, "x": {)"),
                        true);
    EXPECT_EQ(Shop().Data()->tag, "weekend");
    EXPECT_EQ(Shop().Find("tickets_3"), nullptr);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"gems_100", "x"}));
}

// A remote catalogue that is not JSON gives way to the built-in copy without stopping the hand-out of the values
// after it: the initial values still open the profile's save gate.
TEST_F(ShopConfigTest, ARemoteCatalogueThatIsNotJsonLeavesTheOtherRemoteValuesAlone) {
    Remote().server["KEY_SHOP"] = "<html>Bad gateway</html>";
    StartUp();
    EXPECT_TRUE(InitialValues::Exists());
    EXPECT_EQ(Shop().Data()->tag, "built-in");
    EXPECT_TRUE(IAP::Instance()->Initialized());
}

// The built-in copy stands as written: its ids are not rewritten from the keys.
TEST_F(ShopConfigTest, TheBuiltInCopyKeepsItsItemsAsWritten) {
    AddContent("Data/ShopConfig.json", R"({"tag": "built-in", "shopItems": {"gems_100": {"uid": "gems_100_store",
        "content": [{"key": "gems", "quantity": 100}]}}, "inapps": ["gems_100"]})");
    Shop().LoadFromJSON("{}", true);
    const ShopConfig::Item gems = Shop().Find("gems_100");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->uid, "gems_100_store");
    EXPECT_EQ(gems->prefab, "");
}

TEST_F(ShopConfigTest, TheBuiltInCatalogueSellsEveryPackOfTheStore) {
    EXPECT_EQ(Keys(), (std::vector<std::string>{"offer_starter", "beginner", "gems_100", "gems_550", "gems_1200",
                                                "gems_2500", "gems_6500", "tickets_3", "tickets_10", "tickets_25",
                                                "pack_mixed", "gems_legacy"}));
    const ShopConfig::Item mixed = Item("pack_mixed");
    ASSERT_NE(mixed->FindItem(GameItemType::lives_infinite), nullptr);
    EXPECT_EQ(mixed->FindItem(GameItemType::lives_infinite)->quantity, 120);
    EXPECT_EQ(mixed->FindItem(GameItemType::shoes), nullptr);
    EXPECT_TRUE(Item("gems_legacy")->hidden);
    EXPECT_EQ(Item("gems_550")->newpriceid, "gems_550_sale");
}

// Two taps, the first cancelled and the second completed: the second pack is granted, and the first one's entry
// stays in the file for a later grant of its product.
TEST_F(ShopConfigTest, TheTappedItemIsGrantedOnlyForItsOwnProduct) {
    Shop().SetLastItemPurchased(Item("gems_100"));
    Shop().SetLastItemPurchased(Item("gems_550"));
    EXPECT_EQ(Shop().TakeLastItemPurchased("tickets_3"), nullptr) << "a late purchase of another pack";
    EXPECT_EQ(Shop().TakeLastItemPurchased("gems_550_sale"), Item("gems_550")) << "its discount price";
    EXPECT_EQ(Shop().TakeLastItemPurchased("gems_550"), Item("gems_550")) << "stays set";

    RestartCatalogue();
    EXPECT_EQ(Shop().FindInPending("gems_550"), nullptr) << "taken by the grant";
    const ShopConfig::Item first = Shop().FindInPending("gems_100");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, Item("gems_100")) << "read back from the file";
    EXPECT_EQ(first->content.size(), 1u);
    EXPECT_EQ(first->content[0].quantity, 100);
}

// After a restart the reported product is found by its discount id first, then by its own; every entry of the
// product goes, and the oldest one, with the contents it had when tapped, is granted.
TEST_F(ShopConfigTest, APendingPurchaseIsFoundAfterARestartAndEveryEntryOfItsProductRemoved) {
    const auto tapped = [&](std::string_view id, int quantity) {
        auto copy = std::make_shared<ShopConfig::ShopConfigItem>(*Item(id));
        copy->content[0].quantity = quantity;
        Shop().SetLastItemPurchased(copy);
    };
    tapped("gems_550", 1);
    tapped("tickets_3", 2);
    tapped("gems_550", 3);
    tapped("tickets_3", 4);
    RestartCatalogue();
    ASSERT_TRUE(std::filesystem::exists(PendingFile()));
    EXPECT_FALSE(base::Contains(*base::ReadFile(PendingFile()), "gems_550")) << "enciphered";

    const ShopConfig::Item sale = Shop().FindInPending("gems_550_sale");
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->content[0].quantity, 1);
    EXPECT_EQ(Shop().FindInPending("gems_550"), nullptr) << "both entries went with the first grant";
    RestartCatalogue();
    const ShopConfig::Item tickets = Shop().FindInPending("tickets_3");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->content[0].quantity, 2);
    EXPECT_EQ(Shop().FindInPending("tickets_3"), nullptr);
}

TEST_F(ShopConfigTest, AnUnreadablePendingFileIsAnEmptyList) {
    for (std::string_view content : {std::string_view("not a cipher"), std::string_view("")}) {
        ASSERT_TRUE(base::WriteFileAtomic(PendingFile(), content));
        RestartCatalogue();
        EXPECT_EQ(Shop().FindInPending("gems_100"), nullptr);
    }
    EXPECT_TRUE(Logged("Pending purchases unreadable"));
    EXPECT_EQ(base::ReadFile(PendingFile().parent_path() / ShopConfig::UNREADABLE_PENDING_FILE), "not a cipher")
        << "the purchases it may hold are kept aside";
    Shop().SetLastItemPurchased(Item("gems_100"));
    RestartCatalogue();
    EXPECT_NE(Shop().FindInPending("gems_100"), nullptr) << "the next tap writes a sound file";
}

// The wipe of the local data takes the pending purchases with it: the next tap does not write them back.
TEST_F(ShopConfigTest, WipedPendingPurchasesStayWiped) {
    Shop().SetLastItemPurchased(Item("gems_100"));
    Util::DeleteLocalData();
    EXPECT_FALSE(std::filesystem::exists(PendingFile()));
    Shop().SetLastItemPurchased(Item("tickets_3"));
    RestartCatalogue();
    EXPECT_EQ(Shop().FindInPending("gems_100"), nullptr);
    EXPECT_NE(Shop().FindInPending("tickets_3"), nullptr);
}

class PurchaseGrantTest : public ShopConfigTest {
protected:
    PurchaseGrantTest() {
        StartUp();
        Profile().SetGems(10);
    }
};

TEST_F(PurchaseGrantTest, AGrantAddsTheContentsAndRecordsThePurchase) {
    struct Case {
        std::string_view id;
        int gems;
        int purchased;
        std::string offers;
    };
    const Case cases[] = {
        {"gems_100", 110, 1, ""},
        {"gems_100", 210, 2, ""},
        // Named and bought inside its window: recorded by name, not counted.
        {"offer_starter", 460, 0, "starter"},
        {"gems_550", 1010, 0, "starter,gems550sale"},
        {"tickets_10", 1010, 1, "starter,gems550sale"},
    };
    for (const Case& sample : cases) {
        EXPECT_TRUE(App::OnBuyIAP(sample.id)) << sample.id;
        EXPECT_EQ(Profile().Gems(), sample.gems) << sample.id;
        EXPECT_EQ(Purchased(sample.id), sample.purchased) << sample.id;
        EXPECT_EQ(Prefs().GetString(Constants::PREFS_OFFERS_PURCHASED), sample.offers) << sample.id;
    }
    EXPECT_TRUE(Profile().InfiniteTickets()) << "the starter offer's infinite lives";
    EXPECT_TRUE(Profile().Payer());
    EXPECT_EQ(Profile().TimeLastPurchase(), std::to_string(NetworkTime::NowTS()));
}

TEST_F(PurchaseGrantTest, AnOfferOutsideItsWindowCountsLikeAnyPack) {
    Item("offer_starter")->end = static_cast<std::int32_t>(NetworkTime::NowTS() - 1);
    EXPECT_TRUE(App::OnBuyIAP("offer_starter"));
    EXPECT_EQ(Purchased("offer_starter"), 1);
    EXPECT_EQ(Prefs().GetString(Constants::PREFS_OFFERS_PURCHASED), "");
}

TEST_F(PurchaseGrantTest, AProductOfNoItemGrantsNothing) {
    EXPECT_FALSE(App::OnBuyIAP("no_such_pack"));
    EXPECT_TRUE(Logged("Invalid BUY IAP:\nno_such_pack"));
    EXPECT_EQ(Profile().Gems(), 10);
    EXPECT_FALSE(Profile().Payer());
}

// A player who bought before on this device is a payer, even where the profile does not say so yet.
TEST_F(PurchaseGrantTest, APreviousPurchaseOfACatalogueProductMakesAPayer) {
    EXPECT_FALSE(Profile().FindPreviousPurchases());
    Prefs().SetInt("purchased_tickets_25", 1);
    EXPECT_TRUE(Profile().FindPreviousPurchases());
    EXPECT_TRUE(Profile().Payer());
}

}  // namespace
}  // namespace core::testing
