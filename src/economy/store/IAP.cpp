#include "economy/store/IAP.h"

#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<IAP>("IAP");

}  // namespace

IAP* IAP::Instance() {
    return nullptr;
}

engine::Event<>& IAP::onPurchase() {
    static engine::Event<> event;
    return event;
}

const std::string& IAP::logHeaderError() {
    static const std::string header = "<b><color=red>IAP</color></b>\n";
    return header;
}

std::string IAP::prefix() {
    return {};
}

void IAP::Init() {}

bool IAP::Initialized() const {
    return false;
}

bool IAP::DoBuyConsumableAsync(std::string_view /*productId*/) {
    return false;
}

const sdk::Product* IAP::GetProduct(std::string_view /*catalogueId*/) {
    return nullptr;
}

std::vector<sdk::Product> IAP::GetProducts() const {
    return {};
}

std::string IAP::GetLocalizedText(std::string_view /*catalogueId*/) {
    return {};
}

double IAP::GetPrice(std::string_view /*catalogueId*/) {
    return 0;
}

void IAP::FetchAdditionalProducts(const std::vector<std::string>& /*ids*/) {}

void IAP::OnInitialized() {}

void IAP::OnInitializeFailed(sdk::InitializationFailureReason /*reason*/, const std::string& /*message*/) {}

sdk::PurchaseProcessingResult IAP::ProcessPurchase(const sdk::Product& /*product*/) {
    return sdk::PurchaseProcessingResult::Pending;
}

void IAP::OnPurchaseFailed(const sdk::Product& /*product*/, sdk::PurchaseFailureReason /*reason*/) {}

void IAP::OnDeferredPurchase(const sdk::Product& /*product*/) {}

void IAP::Update() {}

void IAP::OnDestroy() {}

engine::Routine IAP::CR_Startup() {
    co_return;
}

}  // namespace core
