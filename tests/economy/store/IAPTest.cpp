// In-app purchasing over the desktop store: its start behind the backend, prices by catalogue id whatever prefix
// the store id carries, a purchase bought, cancelled or deferred, a purchase of no item kept with the store, the
// products a later remote catalogue adds, availability after purchases, and the store turned off.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "tests/economy/store/StoreFixture.h"

namespace core::testing {
namespace {

class IAPTest : public StoreTest {
protected:
    IAPTest() {
        IAP::onPurchase().Subscribe([this] { ++purchases; });
    }
    std::size_t StoreKept() {
        const auto text = base::ReadFile(host.DataFolder() / "store" / "unfinished_purchases.json");
        return text ? base::Json::Parse(*text)["purchases"].Items().size() : 0;
    }

    int purchases = 0;
};

TEST_F(IAPTest, StartsOnceTheBackendAndItsRemoteValuesRun) {
    Seconds(1);
    ASSERT_NE(IAP::Instance(), nullptr);
    EXPECT_FALSE(Store().Initialized());
    EXPECT_FALSE(Store().DoBuyConsumableAsync("gems_100"));
    EXPECT_TRUE(Logged("IAP purchases not initialized yet"));
    Start();
    EXPECT_TRUE(Logged("Loaded shop config from local config"));
    // The store knows the gem packs by the application identifier and a dot in front, the tickets by their id.
    EXPECT_EQ(Store().GetLocalizedText("gems_100"), "$1.99");
    EXPECT_EQ(Store().GetLocalizedText("gems_550_sale"), "$6.99");
    EXPECT_EQ(Store().GetLocalizedText("tickets_10"), "$4.99");
    EXPECT_DOUBLE_EQ(Store().GetPrice("gems_6500"), 99.99);
    EXPECT_EQ(Store().GetLocalizedText("no_such_pack"), "");
    EXPECT_TRUE(Logged("Not found inapp with id: no_such_pack"));
    EXPECT_EQ(Store().GetProducts().size(), Shop().GetInAppList()->size());
}

TEST_F(IAPTest, ABoughtPackIsGrantedOnceAndTheStoreConsumesIt) {
    Start();
    Profile().SetGems(5);
    ASSERT_TRUE(Tap("gems_100"));
    EXPECT_TRUE(App::IsLoading()) << "until the store answers";
    Answer(Outcome::Buy);
    EXPECT_EQ(Profile().Gems(), 105);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(Events("transactionIAP"), 1);
    EXPECT_EQ(Events("purchase_completed"), 1);
    EXPECT_FALSE(App::IsLoading());
    EXPECT_EQ(StoreKept(), 0u);
    EXPECT_EQ(Shop().FindInPending("gems_100"), nullptr) << "its pending entry went with the grant";
}

TEST_F(IAPTest, ACancelledPurchaseGrantsNothingAndTellsAnalyticsWhy) {
    Start();
    Profile().SetGems(5);
    ASSERT_TRUE(Tap("tickets_3"));
    Answer(Outcome::Cancel);
    EXPECT_EQ(Profile().Gems(), 5);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(Events("purchase_not_completed"), 1);
    EXPECT_TRUE(Logged("Purchase failed:UserCancelled"));
    EXPECT_EQ(PopupManager::FrontPopupName(), std::nullopt) << "no popup for a cancel";
    EXPECT_FALSE(App::IsLoading());
    EXPECT_NE(Shop().FindInPending("tickets_3"), nullptr) << "the entry stays";
}

// Paid later: the notice shows once, nothing is granted and the store keeps the purchase for a later start.
TEST_F(IAPTest, ADeferredPurchaseShowsItsNoticeOnceAndStaysWithTheStore) {
    Start();
    const int tickets = Profile().Tickets();
    ASSERT_TRUE(Tap("tickets_10"));
    Answer(Outcome::PayLater);
    EXPECT_EQ(Profile().Tickets(), tickets);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(InfoTitle(), App::T("deferred_title"));
    EXPECT_TRUE(PopupManager::CloseFront());
    Seconds(1);
    EXPECT_EQ(PopupManager::FrontPopupName(), std::nullopt) << "shown once";
    EXPECT_EQ(StoreKept(), 1u);
}

// Killed between the payment and the grant: the next start grants the pack as tapped, once.
TEST_F(IAPTest, APackPaidBeforeAKillIsGrantedAtTheNextStart) {
    Start();
    Profile().SetGems(0);
    ASSERT_TRUE(Tap("gems_2500"));
    Seconds(0.1);
    ASSERT_TRUE(sdk::desktop::AnswerSimulationSheet(static_cast<int>(Outcome::Buy)));
    Step(2);
    RestartPurchasing();
    EXPECT_EQ(Profile().Gems(), 2500);
    EXPECT_EQ(StoreKept(), 0u);
    EXPECT_EQ(Events("transactionIAP"), 1);
    RestartPurchasing();
    EXPECT_EQ(Profile().Gems(), 2500) << "granted once";
}

// A deferred purchase is paid by the next start and granted then.
TEST_F(IAPTest, ADeferredPurchaseIsGrantedOncePaid) {
    Start();
    const int tickets = Profile().Tickets();
    ASSERT_TRUE(Tap("tickets_25"));
    Answer(Outcome::PayLater);
    PopupManager::CloseFront();
    RestartPurchasing();
    EXPECT_EQ(Profile().Tickets(), tickets + 25);
    EXPECT_EQ(Events("transactionIAP"), 1);
    EXPECT_EQ(StoreKept(), 0u);
}

// A purchase the grant finds no item for is answered Pending: the store keeps it rather than consume it for nothing.
TEST_F(IAPTest, APurchaseOfNoItemIsKeptWithTheStore) {
    Start();
    ASSERT_TRUE(Store().DoBuyConsumableAsync("special_comeback"));
    Answer(Outcome::Buy);
    EXPECT_TRUE(Logged("Invalid BUY IAP:\nspecial_comeback"));
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(Events("transactionIAP"), 0);
    EXPECT_EQ(StoreKept(), 1u);
}

// After a restart the store reports the purchase by its store id; the grant looks it up without the prefix.
TEST_F(IAPTest, APrefixedPurchaseReportedAfterARestartFindsItsPendingEntry) {
    Start();
    auto tapped = std::make_shared<ShopConfig::ShopConfigItem>(*Item("gems_100"));
    tapped->content[0].quantity = 120;
    Shop().SetLastItemPurchased(tapped);
    RestartCatalogue();
    Profile().SetGems(0);
    sdk::Product reported = *Store().GetProduct("gems_100");
    ASSERT_EQ(reported.definitionId, IAP::prefix() + "gems_100");
    reported.definitionId += " ";
    EXPECT_EQ(Store().ProcessPurchase(reported), sdk::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Profile().Gems(), 120) << "the pack as tapped";
    EXPECT_EQ(Shop().FindInPending("gems_100"), nullptr);
}

// A remote catalogue after the start registers the ids not registered yet; one arriving while that fetch runs
// registers nothing.
TEST_F(IAPTest, ALaterRemoteCatalogueRegistersOnlyItsNewProducts) {
    const auto catalogue = [](std::string_view extra) {
        return R"({"shopItems": {"gems_100": {"content": [{"key": "gems", "quantity": 100}]}}, "inapps": ["gems_100")" +
               std::string(extra) + "]}";
    };
    Remote().server["KEY_SHOP"] = catalogue("");
    Start();
    EXPECT_TRUE(Logged("Loaded shop config from remote config"));
    EXPECT_EQ(Store().GetProducts().size(), 1u);
    Shop().LoadFromJSON(catalogue(R"(, "tickets_25")"), true);
    Shop().LoadFromJSON(catalogue(R"(, "tickets_25", "pack_mixed")"), true);
    Seconds(1);
    EXPECT_EQ(Store().GetLocalizedText("tickets_25"), "$9.99");
    EXPECT_EQ(Store().GetProduct("pack_mixed"), nullptr) << "asked for while the first fetch ran";
    Shop().LoadFromJSON(catalogue(R"(, "tickets_25", "pack_mixed")"), true);
    Seconds(1);
    EXPECT_NE(Store().GetProduct("pack_mixed"), nullptr);
}

TEST_F(IAPTest, APackIsSoldWhileTheStoreSellsItAndItsOneTimePurchaseIsNotMade) {
    Start();
    EXPECT_TRUE(Item("beginner")->CheckAvailableAfterPurchases());
    EXPECT_TRUE(App::OnBuyIAP("beginner"));
    EXPECT_FALSE(Item("beginner")->CheckAvailableAfterPurchases()) << "the beginner pack sells once";
    EXPECT_TRUE(App::OnBuyIAP("gems_100"));
    EXPECT_TRUE(App::OnBuyIAP("gems_100"));
    EXPECT_TRUE(Item("gems_100")->CheckAvailableAfterPurchases());
    // The offers bought are one text: a name inside another counts as bought.
    EXPECT_TRUE(Item("offer_starter")->CheckAvailableAfterPurchases());
    Prefs().SetString(Constants::PREFS_OFFERS_PURCHASED, "comeback,starter2");
    EXPECT_FALSE(Item("offer_starter")->CheckAvailableAfterPurchases());
    auto unsold = std::make_shared<ShopConfig::ShopConfigItem>(*Item("gems_100"));
    unsold->uid = "gems_9000";
    EXPECT_FALSE(unsold->CheckAvailableAfterPurchases()) << "no product in the store";
}

TEST_F(IAPTest, PurchasesTurnedOffOnTheDeviceAreExplained) {
    Faults().unavailable = true;
    StartUp();
    Seconds(1);
    EXPECT_FALSE(Store().Initialized());
    EXPECT_EQ(InfoTitle(), App::T("purchase"));
    EXPECT_FALSE(Store().DoBuyConsumableAsync("gems_100"));
}

TEST_F(IAPTest, PurchasesTurnedOffAfterTheStartAreExplainedAtTheTap) {
    Start();
    Faults().unavailable = true;
    ASSERT_TRUE(Tap("gems_100"));
    Seconds(1);
    EXPECT_EQ(InfoTitle(), App::T("purchase"));
    EXPECT_FALSE(App::IsLoading());
    EXPECT_EQ(Events("purchase_not_completed"), 1);
}

}  // namespace
}  // namespace core::testing
