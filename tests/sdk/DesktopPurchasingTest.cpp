// The desktop store over its own product table: products registered by id (store ids with the application
// identifier in front answer too) and fetched later, the purchase sheet's outcomes, every purchase the game has not
// completed kept in its file and reported again at the next start, and the faults a test can switch on.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/scene/World.h"
#include "sdk/Purchasing.h"
#include "sdk/Services.h"
#include "sdk/desktop/DesktopPurchasing.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {
namespace {

constexpr double FRAME = 1.0 / 60;

// Records every report and answers each processed purchase as told.
class Listener : public PurchasingListener {
public:
    void OnInitialized() override { reports.emplace_back("started"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        reports.push_back("start failed " + base::EnumName(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        processed.push_back(product);
        deferred.push_back(store->IsPurchasedProductDeferred(product));
        reports.push_back("processed " + product.definitionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        reports.push_back("failed " + product.definitionId + " " + base::EnumName(reason));
    }

    Purchasing* store = nullptr;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::vector<std::string> reports;
    std::vector<Product> processed;
    std::vector<bool> deferred;
};

class DesktopPurchasingTest : public ::testing::Test {
protected:
    DesktopPurchasingTest() {
        assets.Mount(std::make_shared<engine::FolderSource>(
            "builtin", std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
    }

    // A start of the store, as a launch of the game gives one; the earlier store (an earlier run) is gone.
    Purchasing& Launch(std::vector<std::string> ids = {"gems_100", "tickets_3", "unknown_pack"}) {
        GetServices().purchasing.reset();
        listener = std::make_unique<Listener>();
        GetServices().purchasing = MakeDesktopPurchasing(world, host.DataFolder());
        store = GetServices().purchasing.get();
        listener->store = store;
        store->Initialize(listener.get(), std::move(ids));
        return *store;
    }
    void Seconds(double seconds) {
        for (long i = 0; i < std::lround(seconds / FRAME); ++i) world.Step(FRAME);
    }
    void Buy(const std::string& id, PurchaseSheetOutcome outcome) {
        store->InitiatePurchase(id);
        Seconds(0.1);
        ASSERT_NE(ShownSimulationSheet(), nullptr);
        ASSERT_TRUE(AnswerSimulationSheet(static_cast<int>(outcome)));
        Seconds(1);
    }
    std::vector<std::string> Reports() { return std::exchange(listener->reports, {}); }
    base::Json StoreFile() {
        return base::Json::Parse(
            base::ReadFile(host.DataFolder() / "store" / "unfinished_purchases.json").value_or("{}"));
    }

    engine::FakeHost host;
    engine::Assets assets;
    engine::World world{host};
    std::unique_ptr<Listener> listener;
    Purchasing* store = nullptr;
};

TEST_F(DesktopPurchasingTest, StartsOnALaterFrameWithThePricesOfItsTable) {
    Purchasing& purchasing = Launch();
    EXPECT_TRUE(purchasing.Products().empty()) << "empty before the start";
    EXPECT_TRUE(Reports().empty()) << "nothing inside the call";
    Seconds(0.5);
    EXPECT_EQ(Reports(), std::vector<std::string>{"started"});
    const std::vector<Product> products = purchasing.Products();
    ASSERT_EQ(products.size(), 2u) << "a product the table does not sell is left out";
    EXPECT_EQ(products[0].definitionId, "com.sunvara.stories.gems_100") << "its store id carries the identifier";
    EXPECT_EQ(products[0].metadata.localizedPriceString, "$1.99");
    EXPECT_DOUBLE_EQ(products[0].metadata.localizedPrice, 1.99);
    EXPECT_EQ(products[1].definitionId, "tickets_3");
    EXPECT_TRUE(products[1].availableToPurchase);
}

// Every product id the built-in catalogue registers is sold by the table, so that no store tile goes missing.
TEST_F(DesktopPurchasingTest, SellsEveryProductOfTheBuiltInCatalogue) {
    const base::Json catalogue = base::Json::Parse(*assets.ReadText("Data/ShopConfig"));
    std::vector<std::string> ids;
    for (const base::Json& id : catalogue["inapps"].Items()) ids.push_back(id.AsString());
    ASSERT_GT(ids.size(), 10u);
    Purchasing& purchasing = Launch(ids);
    Seconds(0.5);
    EXPECT_EQ(purchasing.Products().size(), ids.size());
}

TEST_F(DesktopPurchasingTest, TheSheetsOutcomesReachTheListener) {
    struct Case {
        PurchaseSheetOutcome outcome;
        std::string report;
        bool deferred;
    };
    const Case cases[] = {
        {PurchaseSheetOutcome::Buy, "processed tickets_3", false},
        {PurchaseSheetOutcome::Cancel, "failed tickets_3 UserCancelled", false},
        {PurchaseSheetOutcome::Decline, "failed tickets_3 PaymentDeclined", false},
        {PurchaseSheetOutcome::PayLater, "processed tickets_3", true},
    };
    Launch();
    Seconds(0.5);
    Reports();
    std::vector<std::string> heardDeferred;
    store->SetDeferredPurchaseListener([&](const Product& product) { heardDeferred.push_back(product.definitionId); });
    for (const Case& sample : cases) {
        listener->deferred.clear();
        Buy("tickets_3", sample.outcome);
        EXPECT_EQ(Reports(), std::vector<std::string>{sample.report}) << sample.report;
        if (sample.report.starts_with("processed")) {
            EXPECT_EQ(listener->deferred, std::vector<bool>{sample.deferred}) << sample.report;
            EXPECT_FALSE(listener->processed.back().transactionId.empty());
        }
    }
    EXPECT_EQ(heardDeferred, std::vector<std::string>{"tickets_3"});
    EXPECT_EQ(StoreFile()["purchases"].Items().size(), 1u) << "completed: consumed; to be paid later: kept";
}

// The game killed between the payment and the store's report hears of the purchase at its next start; a purchase
// to be paid later is reported as paid at a later start; a completed one is never reported again.
TEST_F(DesktopPurchasingTest, UnfinishedPurchasesAreReportedAgainAtTheNextStart) {
    Launch();
    Seconds(0.5);
    store->InitiatePurchase("com.sunvara.stories.gems_100");
    Seconds(0.1);
    ASSERT_TRUE(AnswerSimulationSheet(static_cast<int>(PurchaseSheetOutcome::Buy)));
    world.Step(FRAME);
    Reports();
    Launch();  // killed before the store's report
    Seconds(0.5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started", "processed com.sunvara.stories.gems_100"}));
    EXPECT_EQ(listener->deferred, std::vector<bool>{false});

    Buy("tickets_3", PurchaseSheetOutcome::PayLater);
    EXPECT_EQ(listener->deferred.back(), true);
    Launch();
    Seconds(0.5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started", "processed tickets_3"}));
    EXPECT_EQ(listener->deferred, std::vector<bool>{false}) << "paid since";

    // Answered Pending: kept, reported at the next start, and a second purchase of the product waits for it.
    listener->answer = PurchaseProcessingResult::Pending;
    Buy("tickets_3", PurchaseSheetOutcome::Buy);
    store->InitiatePurchase("tickets_3");
    Seconds(0.1);
    ASSERT_NE(ShownSimulationSheet(), nullptr);
    EXPECT_EQ(ShownSimulationSheet()->outcomes, std::vector<std::string>{"OK"}) << "the store says why";
    AnswerSimulationSheet(0);
    Seconds(0.1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"processed tickets_3", "failed tickets_3 ExistingPurchasePending"}));
    Launch();
    Seconds(0.5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started", "processed tickets_3"}));

    Launch();
    Seconds(0.5);
    EXPECT_EQ(Reports(), std::vector<std::string>{"started"});
    EXPECT_TRUE(StoreFile()["purchases"].Items().empty());

    // Killed while the sheet showed: nothing was paid, and a late answer reaches nothing.
    store->InitiatePurchase("tickets_3");
    Seconds(0.1);
    Launch();
    ASSERT_TRUE(AnswerSimulationSheet(static_cast<int>(PurchaseSheetOutcome::Buy)));
    Seconds(1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"started"});
    EXPECT_TRUE(StoreFile()["purchases"].Items().empty());
}

TEST_F(DesktopPurchasingTest, FetchesMoreProductsOnceStarted) {
    Purchasing& purchasing = Launch({"gems_100"});
    std::vector<std::string> fetched;
    const auto fetch = [&](std::vector<std::string> ids) {
        purchasing.FetchAdditionalProducts(
            std::move(ids), [&] { fetched.emplace_back("ok"); },
            [&](InitializationFailureReason reason) { fetched.push_back(base::EnumName(reason)); });
        Seconds(0.5);
    };
    fetch({"tickets_10"});
    Seconds(0.5);
    fetch({"special_weekend", "gems_100"});
    fetch({"no_such_pack"});
    EXPECT_EQ(fetched, (std::vector<std::string>{"PurchasingUnavailable", "ok", "NoProductsAvailable"}));
    ASSERT_EQ(purchasing.Products().size(), 2u);
    EXPECT_EQ(purchasing.Products()[1].definitionId, "com.sunvara.stories.special_weekend");
    EXPECT_EQ(purchasing.Products()[1].metadata.localizedPriceString, "$4.99");
}

TEST_F(DesktopPurchasingTest, FaultsSwitchedOnFailOrSilenceTheStore) {
    struct Case {
        PurchasingFaults faults;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {{true, false, false}, {"start failed PurchasingUnavailable"}},
        {{false, true, false}, {"start failed AppNotKnown"}},
        {{false, false, true}, {}},
    };
    for (const Case& sample : cases) {
        Launch();
        *DesktopPurchasingFaults() = sample.faults;
        Seconds(0.5);
        EXPECT_EQ(Reports(), sample.reports);
    }
    // Turned off after the start: every purchase fails so, without a sheet.
    Launch();
    Seconds(0.5);
    DesktopPurchasingFaults()->unavailable = true;
    store->InitiatePurchase("tickets_3");
    Seconds(0.1);
    EXPECT_EQ(ShownSimulationSheet(), nullptr);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started", "failed tickets_3 PurchasingUnavailable"}));
}

}  // namespace
}  // namespace sdk::desktop
