// The in-app purchase controller: one component on the root object and the listener the store's purchasing
// reports to. It starts purchasing once the cloud backend and its remote values are up, registers the catalogue's
// product ids, buys them, grants each processed purchase through App::OnBuyIAP, handles failed and deferred
// purchases, gives the tiles their price texts and registers the ids a later remote catalogue adds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "sdk/Purchasing.h"

namespace core {

class ShopConfig;

class IAP : public engine::Component, public sdk::PurchasingListener {
public:
    // The controller on the root object, or null.
    static IAP* Instance();
    // Raised after every processed purchase that was granted.
    static engine::Event<>& onPurchase();
    // The bold red header line before every purchasing warning.
    static const std::string& logHeaderError();
    // The application identifier and a dot: store ids that carry it match the catalogue id without it.
    static std::string prefix();
    static std::string GetFullIAP(std::string_view id) { return std::string(id); }

    // Starts the start-up and returns at once.
    void Init();
    bool Initialized() const;
    // Starts the purchase of a catalogue product; false, with a warning, when it cannot.
    bool DoBuyConsumableAsync(std::string_view productId);
    // The product whose store id, without the prefix and trimmed, is the catalogue id; null with a warning. The
    // pointer holds until the next lookup.
    const sdk::Product* GetProduct(std::string_view catalogueId);
    // A store id as the catalogue knows it: without the prefix, trimmed.
    static std::string CatalogueId(std::string_view definitionId);
    std::vector<sdk::Product> GetProducts() const;
    // The store's price text; empty when the product or its price is missing.
    std::string GetLocalizedText(std::string_view catalogueId);
    double GetPrice(std::string_view catalogueId);
    // Registers the ids not yet known; nothing before the start or while a fetch runs.
    void FetchAdditionalProducts(const std::vector<std::string>& ids);

    // The store's reports.
    void OnInitialized() override;
    void OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) override;
    sdk::PurchaseProcessingResult ProcessPurchase(const sdk::Product& product) override;
    void OnPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason) override;
    void OnDeferredPurchase(const sdk::Product& product);

protected:
    void Wake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CR_Startup();
    engine::Routine CR_InitiatePurchase(std::string definitionId);
    static void LoadCatalogue(ShopConfig& shop);
    void StartPurchasing(ShopConfig& shop);
    void ListenForDeferredPurchases(sdk::Purchasing& service);

    // The store reported its start.
    bool started = false;
    // This controller asked the store to start and is its listener.
    bool listening = false;
    bool onDeferredPurchaseTriggered = false;
    bool fetchingAdditionalProducts = false;
    std::vector<std::string> inapps;
    // The products as last listed by the store, so that GetProduct can hand out a stable pointer.
    std::vector<sdk::Product> products;
};

}  // namespace core
