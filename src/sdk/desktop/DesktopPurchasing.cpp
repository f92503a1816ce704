#include "sdk/desktop/DesktopPurchasing.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Files.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "engine/assets/Assets.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/ApplicationIdentifier.h"
#include "sdk/Services.h"
#include "sdk/desktop/LaterReports.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view PRODUCT_TABLE = "Sdk/StoreProducts";
constexpr std::string_view STORE_FOLDER = "store";
constexpr std::string_view UNFINISHED_FILE = "unfinished_purchases.json";
constexpr std::string_view TRANSACTION_PREFIX = "DESKTOP.";
constexpr double START_SECONDS = 0.2;
constexpr double FETCH_SECONDS = 0.2;
// Between the tap on "Buy" and the store's report: the payment is already kept by then, so a game killed in
// between hears of it at its next start.
constexpr double PAYMENT_SECONDS = 0.5;

struct TableEntry {
    std::string id;
    std::string title;
    double price = 0;
    void Map(base::JsonFields& fields) { fields("id", id)("title", title)("price", price); }
};

struct ProductTable {
    std::string currency;
    std::string symbol;
    std::vector<TableEntry> products;
    void Map(base::JsonFields& fields) { fields("currency", currency)("symbol", symbol)("products", products); }
};

// A purchase paid (or to be paid later) that the game has not completed yet.
struct Unfinished {
    std::string transaction;
    std::string product;
    bool deferred = false;
    void Map(base::JsonFields& fields) { fields("transaction", transaction)("product", product)("deferred", deferred); }
};

struct UnfinishedFile {
    std::vector<Unfinished> purchases;
    void Map(base::JsonFields& fields) { fields("purchases", purchases); }
};

ProductTable ReadProductTable() {
    const engine::Assets* assets = engine::Assets::CurrentOrNull();
    const auto text = assets != nullptr ? assets->ReadText(PRODUCT_TABLE) : std::nullopt;
    const auto json = text ? base::Json::TryParse(*text) : std::nullopt;
    if (!json) {
        base::Log::Warning("The store's product table " + std::string(PRODUCT_TABLE) + " is missing or unreadable");
        return {};
    }
    return base::FromJson<ProductTable>(*json);
}

// A store id answers to the id itself and to the id with the application identifier and a dot in front.
bool Names(const TableEntry& entry, std::string_view id) {
    const std::string prefixed = std::string(APPLICATION_IDENTIFIER) + "." + std::string(id);
    return entry.id == id || entry.id == prefixed;
}

class DesktopPurchasing final : public sdk::Purchasing, public engine::System {
public:
    DesktopPurchasing(engine::World& world, std::filesystem::path dataFolder)
        : world(world), file(dataFolder / STORE_FOLDER / UNFINISHED_FILE) {
        world.AddSystem(*this);
        ReadUnfinished();
    }
    ~DesktopPurchasing() override { world.RemoveSystem(*this); }
    DesktopPurchasing(const DesktopPurchasing&) = delete;
    DesktopPurchasing& operator=(const DesktopPurchasing&) = delete;

    PurchasingFaults faults;

    void Initialize(PurchasingListener* newListener, std::vector<std::string> productIds) override {
        listener = newListener;
        if (listener == nullptr) {
            reports.Clear();
            return;
        }
        Later(START_SECONDS, [this, productIds = std::move(productIds)] { Start(productIds); });
    }

    std::vector<Product> Products() const override { return products; }

    void FetchAdditionalProducts(std::vector<std::string> productIds, std::function<void()> onSuccess,
                                 std::function<void(InitializationFailureReason)> onFailed) override {
        const bool startedBefore = started;
        Later(FETCH_SECONDS, [this, startedBefore, productIds = std::move(productIds), onSuccess = std::move(onSuccess),
                              onFailed = std::move(onFailed)] {
            if (!startedBefore || faults.unavailable) {
                if (onFailed) onFailed(InitializationFailureReason::PurchasingUnavailable);
                return;
            }
            const std::size_t before = products.size();
            if (!Register(productIds)) {
                if (onFailed) onFailed(InitializationFailureReason::NoProductsAvailable);
                return;
            }
            if (onSuccess) onSuccess();
            ReportUnfinished(before);
        });
    }

    void InitiatePurchase(const std::string& definitionId) override {
        Later(0, [this, definitionId] { Purchase(definitionId); });
    }

    void SetDeferredPurchaseListener(std::function<void(const Product&)> newListener) override {
        deferredListener = std::move(newListener);
    }

    bool IsPurchasedProductDeferred(const Product& product) const override {
        const Unfinished* purchase = FindUnfinished(product.transactionId);
        return purchase != nullptr && purchase->deferred;
    }

    void Tick(engine::FramePhase phase) override {
        // A stalled store holds its reports back; none reaches a listener that has gone.
        if (phase == engine::FramePhase::Input && !faults.stall && listener != nullptr) {
            reports.Deliver();
        }
    }

private:
    void Later(double seconds, std::function<void()> report) { reports.Later(seconds, std::move(report)); }

    void Start(const std::vector<std::string>& productIds) {
        if (faults.unavailable) {
            listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                         "In-app purchases are turned off on this device");
            return;
        }
        if (faults.failStart) {
            listener->OnInitializeFailed(InitializationFailureReason::AppNotKnown,
                                         "The store does not know this application");
            return;
        }
        table = ReadProductTable();
        if (!Register(productIds)) {
            listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                         "The store sells none of the products asked for");
            return;
        }
        started = true;
        listener->OnInitialized();
        // What was to be paid later has been paid since.
        bool paid = false;
        for (Unfinished& purchase : unfinished) {
            paid = paid || purchase.deferred;
            purchase.deferred = false;
        }
        if (paid) {
            SaveUnfinished();
        }
        ReportUnfinished(0);
    }

    // Registers the ids the table sells and has not registered yet; false when it sells none of them.
    bool Register(const std::vector<std::string>& productIds) {
        bool known = false;
        for (const std::string& id : productIds) {
            const auto entry =
                std::ranges::find_if(table.products, [&id](const TableEntry& e) { return Names(e, id); });
            if (entry == table.products.end()) {
                base::Log::Warning("The store sells no product \"" + id + "\"");
                continue;
            }
            known = true;
            if (FindProduct(entry->id) == nullptr) {
                products.push_back(MakeProduct(*entry));
            }
        }
        return known;
    }

    Product MakeProduct(const TableEntry& entry) const {
        Product product;
        product.definitionId = entry.id;
        product.availableToPurchase = true;
        product.metadata.localizedPrice = entry.price;
        product.metadata.localizedPriceString = table.symbol + fmt::format("{:.2f}", entry.price);
        product.metadata.isoCurrencyCode = table.currency;
        product.metadata.localizedTitle = entry.title;
        return product;
    }

    const Product* FindProduct(std::string_view definitionId) const {
        const auto found =
            std::ranges::find_if(products, [definitionId](const Product& p) { return p.definitionId == definitionId; });
        return found != products.end() ? &*found : nullptr;
    }

    const Unfinished* FindUnfinished(std::string_view transaction) const {
        const auto found = std::ranges::find_if(
            unfinished, [transaction](const Unfinished& u) { return u.transaction == transaction; });
        return found != unfinished.end() ? &*found : nullptr;
    }

    // The unfinished purchases of the products registered from that index on, each on a frame of its own.
    void ReportUnfinished(std::size_t firstProduct) {
        for (const Unfinished& purchase : unfinished) {
            const auto product =
                std::ranges::find_if(products.begin() + static_cast<std::ptrdiff_t>(firstProduct), products.end(),
                                     [&purchase](const Product& p) { return p.definitionId == purchase.product; });
            if (product != products.end()) {
                Later(0, [this, transaction = purchase.transaction] { Process(transaction); });
            }
        }
    }

    void Purchase(const std::string& definitionId) {
        const Product* found = FindProduct(definitionId);
        Product product = found != nullptr ? *found : Product{definitionId, false, {}, {}};
        if (!started || faults.unavailable) {
            listener->OnPurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        if (found == nullptr) {
            listener->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable);
            return;
        }
        const bool unpaidBefore =
            std::ranges::any_of(unfinished, [&definitionId](const Unfinished& u) { return u.product == definitionId; });
        if (sheetShowing) {
            listener->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
            return;
        }
        sheetShowing = true;
        if (unpaidBefore) {
            // As a phone's store does, it says why before it refuses.
            ShowSimulationSheet({"Simulated purchase",
                                 product.metadata.localizedTitle +
                                     " was bought before and has not arrived in the game yet, so the store cannot "
                                     "sell it again until it has.",
                                 {"OK"}},
                                [this, alive = std::weak_ptr<bool>(life), product](int) {
                                    if (alive.expired()) {
                                        return;
                                    }
                                    sheetShowing = false;
                                    if (!faults.stall && listener != nullptr) {
                                        listener->OnPurchaseFailed(product,
                                                                   PurchaseFailureReason::ExistingPurchasePending);
                                    }
                                });
            return;
        }
        SheetRequest sheet{"Simulated purchase",
                           product.metadata.localizedTitle + " for " + product.metadata.localizedPriceString +
                               "\nA phone's store would take the payment here; one paid later arrives at the "
                               "next start.",
                           {"Buy", "Pay later", "Cancel", "Decline payment"}};
        ShowSimulationSheet(std::move(sheet), [this, alive = std::weak_ptr<bool>(life), product](int outcome) {
            if (alive.expired()) {
                return;
            }
            sheetShowing = false;
            if (faults.stall || listener == nullptr) {
                return;
            }
            Answer(product, static_cast<PurchaseSheetOutcome>(outcome));
        });
    }

    void Answer(Product product, PurchaseSheetOutcome outcome) {
        switch (outcome) {
            case PurchaseSheetOutcome::Buy:
            case PurchaseSheetOutcome::PayLater: {
                const bool deferred = outcome == PurchaseSheetOutcome::PayLater;
                product.transactionId = NewTransaction();
                unfinished.push_back({product.transactionId, product.definitionId, deferred});
                SaveUnfinished();
                Later(deferred ? 0 : PAYMENT_SECONDS, [this, product, deferred] {
                    if (deferred && deferredListener) {
                        deferredListener(product);
                    }
                    Process(product.transactionId);
                });
                return;
            }
            case PurchaseSheetOutcome::Cancel:
                listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
                return;
            case PurchaseSheetOutcome::Decline:
                listener->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
                return;
        }
    }

    // Hands a purchase to the game; one it completes is consumed, one it keeps pending stays for the next start.
    void Process(const std::string& transaction) {
        const Unfinished* purchase = FindUnfinished(transaction);
        const Product* registered = purchase != nullptr ? FindProduct(purchase->product) : nullptr;
        if (registered == nullptr) {
            return;
        }
        Product product = *registered;
        product.transactionId = transaction;
        const PurchaseProcessingResult result = listener->ProcessPurchase(product);
        const auto done = std::ranges::find_if(
            unfinished, [&transaction](const Unfinished& u) { return u.transaction == transaction && !u.deferred; });
        if (result == PurchaseProcessingResult::Complete && done != unfinished.end()) {
            unfinished.erase(done);
            SaveUnfinished();
        }
    }

    std::string NewTransaction() {
        return std::string(TRANSACTION_PREFIX) + std::to_string(world.GetHost().NowMilliseconds()) + "." +
               std::to_string(++serial);
    }

    void ReadUnfinished() {
        const auto text = base::ReadFile(file);
        if (!text) {
            return;
        }
        const auto json = base::Json::TryParse(*text);
        if (!json) {
            SetAsideUnreadable();
            return;
        }
        unfinished = base::FromJson<UnfinishedFile>(*json).purchases;
        std::erase_if(unfinished, [](const Unfinished& u) { return u.transaction.empty() || u.product.empty(); });
    }

    // The purchases an unreadable file may still hold are moved aside rather than saved over; kept in place when
    // they cannot be moved, and then nothing is saved in this run.
    void SetAsideUnreadable() {
        std::filesystem::path copy = file;
        copy += ".bad";
        std::string error;
        const auto aside = base::SetAside(file, copy, error);
        keepUnreadable = !aside;
        base::Log::Error("The store's file of unfinished purchases is unreadable: " + file.string() +
                         (aside ? ", moved to " + aside->string() : ", kept in place and not saved over"));
    }

    void SaveUnfinished() {
        if (keepUnreadable) {
            return;
        }
        std::filesystem::create_directories(file.parent_path());
        if (!base::WriteFileAtomic(file, base::ToJson(UnfinishedFile{unfinished}).Dump())) {
            base::Log::Error("The store could not keep its unfinished purchases in " + file.string());
        }
    }

    engine::World& world;
    std::filesystem::path file;
    bool keepUnreadable = false;
    LaterReports reports{world, "the store's report"};
    PurchasingListener* listener = nullptr;
    std::function<void(const Product&)> deferredListener;
    ProductTable table;
    std::vector<Product> products;
    std::vector<Unfinished> unfinished;
    bool started = false;
    bool sheetShowing = false;
    std::uint64_t serial = 0;
    // A sheet answered after the store has gone (the game was killed meanwhile) reaches nothing.
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};

}  // namespace

PurchasingFaults* DesktopPurchasingFaults() {
    auto* purchasing = dynamic_cast<DesktopPurchasing*>(GetServices().purchasing.get());
    return purchasing != nullptr ? &purchasing->faults : nullptr;
}

std::unique_ptr<sdk::Purchasing> MakeDesktopPurchasing(engine::World& world, std::filesystem::path dataFolder) {
    return std::make_unique<DesktopPurchasing>(world, std::move(dataFolder));
}

}  // namespace sdk::desktop
