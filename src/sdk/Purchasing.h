// The app store's in-app purchasing: consumable products registered by id and fetched in batches, each with its
// localised price; a purchase by product id that the store reports as processed, failed or deferred; and, as a
// real store does, every purchase the game has not completed reported again at the next start.
//
// Every report comes on the main thread on a later frame, never inside the call that caused it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/Enum.h"

namespace sdk {

// Why the service could not start.
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// Why a purchase did not go through.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

constexpr auto EnumNames(InitializationFailureReason) {
    using Reason = InitializationFailureReason;
    return std::to_array<base::EnumEntry<Reason>>({{Reason::PurchasingUnavailable, "PurchasingUnavailable"},
                                                   {Reason::NoProductsAvailable, "NoProductsAvailable"},
                                                   {Reason::AppNotKnown, "AppNotKnown"}});
}

constexpr auto EnumNames(PurchaseFailureReason) {
    using Reason = PurchaseFailureReason;
    return std::to_array<base::EnumEntry<Reason>>({{Reason::PurchasingUnavailable, "PurchasingUnavailable"},
                                                   {Reason::ExistingPurchasePending, "ExistingPurchasePending"},
                                                   {Reason::ProductUnavailable, "ProductUnavailable"},
                                                   {Reason::SignatureInvalid, "SignatureInvalid"},
                                                   {Reason::UserCancelled, "UserCancelled"},
                                                   {Reason::PaymentDeclined, "PaymentDeclined"},
                                                   {Reason::DuplicateTransaction, "DuplicateTransaction"},
                                                   {Reason::Unknown, "Unknown"}});
}

// What the game answers to a processed purchase: Complete consumes it; Pending keeps it with the store, which
// reports it again (at the latest at the next start).
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

struct ProductMetadata {
    // As the store formats it for the player's country: "$4.99".
    std::string localizedPriceString;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedTitle;
};

struct Product {
    // The id the store knows the product by; it may carry the application identifier and a dot in front.
    std::string definitionId;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    // Set on a product handed to ProcessPurchase: the purchase's transaction.
    std::string transactionId;
};

// Whoever the store reports to; the game's purchase controller.
class PurchasingListener {
public:
    virtual ~PurchasingListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class Purchasing {
public:
    virtual ~Purchasing() = default;

    // Registers the consumable products and starts; the listener hears OnInitialized or OnInitializeFailed, then
    // ProcessPurchase for every purchase still unfinished from an earlier run. Null stops all reports (the
    // listener is going away).
    virtual void Initialize(PurchasingListener* listener, std::vector<std::string> productIds) = 0;
    // The registered products, in the order they were registered; empty before the start.
    virtual std::vector<Product> Products() const = 0;
    // Registers more products; one of the two callbacks runs once.
    virtual void FetchAdditionalProducts(std::vector<std::string> productIds, std::function<void()> onSuccess,
                                         std::function<void(InitializationFailureReason)> onFailed) = 0;
    // Shows the purchase sheet; the listener hears ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& definitionId) = 0;

    // The Android store's notion of a deferred purchase: one the player chose to pay later. The listener hears it
    // at once; the purchase itself is processed again once paid.
    virtual void SetDeferredPurchaseListener(std::function<void(const Product&)> listener) = 0;
    virtual bool IsPurchasedProductDeferred(const Product& product) const = 0;
};

}  // namespace sdk
